#include "Config.h"

#include "http/NetworkAccess.h"
#include "platform/LoggableUrl.h"
#include "utils/ErrorEvent.h"
#include "utils/FoundationLogging.h"
#include "utils/Helpers.h"
#include "utils/PathUtils.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

#include <limits>

namespace utils {

namespace {
const QString kParams = QStringLiteral("params");
const QString kParam = QStringLiteral("param");
const QString kId = QStringLiteral("id");

QDomDocument initialDocument()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("config"));
    root.appendChild(document.createElement(kParams));
    document.appendChild(root);
    return document;
}

QString urlWithoutQuery(const QString &url)
{
    return loggableUrl(QUrl(url));
}
} // namespace

Config::Config(const QString &defaultLocale, QObject *parent)
    : EventDispatcher(parent)
    , m_document(initialDocument())
    , m_defaultLocale(defaultLocale)
{
}

Config::~Config() = default;

QList<QDomElement> Config::paramsList() const
{
    QList<QDomElement> list;
    for (QDomElement e = m_document.documentElement().firstChildElement(kParams); !e.isNull();
         e = e.nextSiblingElement(kParams))
        list.append(e);
    return list;
}

QDomElement Config::findEntry(const QString &id) const
{
    for (const QDomElement &params : paramsList()) {
        for (QDomElement p = params.firstChildElement(kParam); !p.isNull(); p = p.nextSiblingElement(kParam)) {
            if (p.attribute(kId) == id)
                return p;
        }
    }
    return {};
}

QString Config::parameter(const QString &id, const QString &defValue) const
{
    QString result = defValue.isNull() ? QStringLiteral("") : defValue;
    const QDomElement entry = findEntry(id);
    if (!entry.isNull() && !entry.text().isEmpty())
        result = entry.text();
    if (id == QLatin1String("locale") && result.isEmpty())
        result = m_defaultLocale;
    return result.trimmed();
}

bool Config::paramExists(const QString &id) const
{
    const QDomElement entry = findEntry(id);
    return !entry.isNull() && !entry.text().isEmpty();
}

bool Config::asBool(const QString &id, bool def) const
{
    return parseBool(parameter(id, def ? QStringLiteral("true") : QStringLiteral("false")));
}

int Config::asInt(const QString &id, int def) const
{
    return readInt(parameter(id, QString::number(def)));
}

double Config::asNum(const QString &id, double def) const
{
    return readNumber(parameter(id, QString::number(def, 'g', 17)));
}

int Config::readInt(const QString &text)
{
    const auto digitValue = [](QChar c, int base) {
        const char l = c.unicode() < 128 ? char(c.unicode()) : '\0';
        if (l >= '0' && l <= '9')
            return l - '0';
        if (base == 16 && l >= 'a' && l <= 'f')
            return l - 'a' + 10;
        if (base == 16 && l >= 'A' && l <= 'F')
            return l - 'A' + 10;
        return -1;
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && digitValue(text[i + 2], 16) >= 0) {
        base = 16;
        i += 2;
    }
    quint64 value = 0; // wraps modulo 2^64, whose low 32 bits are the 2^32 wrap
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            break;
        value = value * quint64(base) + quint64(digit);
    }
    if (negative)
        value = ~value + 1;
    return static_cast<qint32>(static_cast<quint32>(value));
}

double Config::readNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    return match.captured(0).toDouble();
}

void Config::setParameter(const QString &id, const QString &value)
{
    const QString text = value.isNull() ? QStringLiteral("null") : value;
    QDomElement entry = findEntry(id);
    if (entry.isNull()) {
        QList<QDomElement> params = paramsList();
        if (params.isEmpty()) {
            // A foreign or empty document: give it the shape of the initial one.
            QDomElement root = m_document.documentElement();
            if (root.isNull()) {
                root = m_document.createElement(QStringLiteral("config"));
                m_document.appendChild(root);
            }
            params.append(root.appendChild(m_document.createElement(kParams)).toElement());
        }
        entry = m_document.createElement(kParam);
        entry.setAttribute(kId, id);
        params.first().appendChild(entry);
    }
    while (entry.hasChildNodes())
        entry.removeChild(entry.firstChild());
    entry.appendChild(m_document.createTextNode(text));
    Q_EMIT parametersChanged();
}

void Config::setAsBool(const QString &id, bool value)
{
    setParameter(id, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void Config::setAsInt(const QString &id, int value)
{
    setParameter(id, QString::number(value));
}

void Config::setAsNum(const QString &id, double value)
{
    setParameter(id, QString::number(value, 'f', 2));
}

QVariantMap Config::extractParams() const
{
    QVariantMap out;
    const QList<QDomElement> params = paramsList();
    if (params.isEmpty())
        return out;
    for (QDomElement p = params.first().firstChildElement(kParam); !p.isNull(); p = p.nextSiblingElement(kParam)) {
        const QString key = p.attribute(kId, QStringLiteral(""));
        if (!out.contains(key))
            out.insert(key, p.text());
    }
    return out;
}

void Config::load(const QString &url)
{
    const QString requested = PathUtils::addParam(url, QStringLiteral("t"),
                                                  QString::number(QDateTime::currentMSecsSinceEpoch()));
    const QUrl target(requested);
    if (url.isEmpty() || !target.isValid() || target.scheme().isEmpty()) {
        m_isError = true;
        raiseError(ErrorEvent::IoError, QStringLiteral("Cannot request \"%1\"").arg(urlWithoutQuery(url)),
                   ErrorEvent::RequestError);
        return;
    }
    QNetworkRequest request(target);
    QNetworkReply *reply = NetworkAccess::manager()->get(request);
    // Owned by the store: a store that goes away takes its requests along.
    reply->setParent(this);
    NetworkAccess::armTimeout(reply);
    NetworkAccess::armBodyLimit(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
}

void Config::onReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString where = urlWithoutQuery(reply->url().toString());
    if (NetworkAccess::timedOut(reply)) {
        m_isError = true;
        raiseError(ErrorEvent::IoError, NetworkAccess::TimeoutText + QStringLiteral(": ") + where,
                   ErrorEvent::TimeoutError);
        return;
    }
    if (NetworkAccess::tooLarge(reply)) {
        m_isError = true;
        raiseError(ErrorEvent::IoError, NetworkAccess::TooLargeText + QStringLiteral(": ") + where,
                   ErrorEvent::NetworkError);
        return;
    }
    if (error == QNetworkReply::SslHandshakeFailedError) {
        m_isError = true;
        raiseError(ErrorEvent::SecurityError, QStringLiteral("Secure connection refused: ") + where,
                   ErrorEvent::SecurityFailure);
        return;
    }
    if (error != QNetworkReply::NoError || (status != 0 && (status < 200 || status >= 300))) {
        m_isError = true;
        const QString why = status >= 300 ? QStringLiteral("HTTP status %1").arg(status) : reply->errorString();
        raiseError(ErrorEvent::IoError, QStringLiteral("Error loading %1: %2").arg(where, why),
                   ErrorEvent::NetworkError);
        return;
    }
    createConfigXml(QString::fromUtf8(reply->readAll()));
}

const QDomDocument &Config::createConfigXml(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        // An empty text holds no entry: the current entries stay in force.
        m_isLoaded = true;
        Event complete(Complete);
        dispatchEvent(complete);
        return m_document;
    }
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(text, &message, &line, &column)) {
        m_isError = true;
        raiseError(ErrorEvent::IoError,
                   QStringLiteral("Malformed XML at line %1, column %2: %3").arg(line).arg(column).arg(message),
                   ErrorEvent::ParseError);
        return m_document;
    }
    m_document = parsed;
    m_isLoaded = true;
    documentReplaced();
    Q_EMIT parametersChanged();
    Event complete(Complete);
    dispatchEvent(complete);
    return m_document;
}

void Config::raiseError(const QString &type, const QString &text, int errorId)
{
    qCWarning(lcFoundation) << type << text;
    ErrorEvent event(type, text, errorId);
    dispatchEvent(event);
}

} // namespace utils
