#include "Config.h"

#include "platform/LoggableUrl.h"
#include "platform/NetworkAccess.h"
#include "utils/ErrorEvent.h"
#include "utils/FoundationLogging.h"
#include "utils/Helpers.h"
#include "utils/PathUtils.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

#include <limits>

namespace utils {

namespace {
QString urlWithoutQuery(const QString &url)
{
    return loggableUrl(QUrl(url));
}
} // namespace

Config::Config(const QString &defaultLocale, QObject *parent)
    : EventDispatcher(parent)
    , m_defaultLocale(defaultLocale)
{
}

Config::~Config() = default;

void Config::setDocumentRules(const SettingsLimits &limits, SettingsDocument::Prepare prepare)
{
    m_limits = limits;
    m_prepare = prepare;
}

QString Config::refusal(const QUrl &) const
{
    return {};
}

QString Config::parameter(const QString &id, const QString &defValue) const
{
    QString result = defValue.isNull() ? QStringLiteral("") : defValue;
    const QDomElement entry = m_document.entry(id);
    if (!entry.isNull() && !entry.text().isEmpty())
        result = entry.text();
    if (id == QLatin1String("locale") && result.isEmpty())
        result = m_defaultLocale;
    return result.trimmed();
}

bool Config::paramExists(const QString &id) const
{
    const QDomElement entry = m_document.entry(id);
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
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i + 2 < text.size() && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X')) && digitValue(text[i + 2], 16) >= 0) {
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
    QDomElement entry = m_document.entry(id);
    if (entry.isNull())
        entry = m_document.append(id);
    while (entry.hasChildNodes())
        entry.removeChild(entry.firstChild());
    entry.appendChild(entry.ownerDocument().createTextNode(text));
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
    const QDomElement params = configXml().documentElement().firstChildElement(QStringLiteral("params"));
    const QString param = QStringLiteral("param");
    for (QDomElement p = params.firstChildElement(param); !p.isNull(); p = p.nextSiblingElement(param)) {
        const QString key = p.attribute(QStringLiteral("id"), QStringLiteral(""));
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
    if (const QString why = refusal(target); !why.isEmpty()) {
        m_isError = true;
        raiseError(ErrorEvent::IoError, QStringLiteral("%1: %2").arg(why, urlWithoutQuery(url)),
                   ErrorEvent::RequestError);
        return;
    }
    QNetworkRequest request(target);
    if (keepsRedirectsInOrigin())
        NetworkAccess::keepRedirectsInOrigin(request);
    QNetworkReply *reply = NetworkAccess::manager()->get(request);
    // Owned by the store: a store that goes away takes its requests along.
    reply->setParent(this);
    NetworkAccess::armTimeout(reply);
    NetworkAccess::armBodyLimit(reply, qMin(m_limits.maxBytes, NetworkAccess::maxBodyBytes()));
    if (keepsRedirectsInOrigin())
        NetworkAccess::armRedirectRule(reply);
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
    if (NetworkAccess::redirectRefused(reply)) {
        m_isError = true;
        raiseError(ErrorEvent::IoError, NetworkAccess::RedirectRefusedText + QStringLiteral(": ") + where,
                   ErrorEvent::RequestError);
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
        const QString why = status >= 300 ? QStringLiteral("HTTP status %1").arg(status) : NetworkAccess::errorText(reply);
        raiseError(ErrorEvent::IoError, QStringLiteral("Error loading %1: %2").arg(where, why),
                   ErrorEvent::NetworkError);
        return;
    }
    // Parsed on the pool: a large or hostile document never stalls the loop.
    // A store gone meanwhile drops the outcome.
    const QByteArray body = reply->readAll();
    const SettingsLimits limits = m_limits;
    const SettingsDocument::Prepare prepareStep = m_prepare;
    // The watcher is the store's child: it goes with the store, and with it the outcome.
    auto *watcher = new QFutureWatcher<Checked<SettingsDocument>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        adoptParsed(watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run([body, limits, prepareStep] { return SettingsDocument::parse(body, limits, prepareStep); }));
}

const QDomDocument &Config::createConfigXml(const QString &text)
{
    adoptParsed(SettingsDocument::parse(text, m_limits, m_prepare));
    return configXml();
}

void Config::adoptParsed(const Checked<SettingsDocument> &parsed)
{
    if (!parsed.ok()) {
        m_isError = true;
        raiseError(ErrorEvent::IoError, parsed.error, ErrorEvent::ParseError);
        return;
    }
    // An empty text holds no entry: the current entries stay in force.
    if (!parsed.value.isNull()) {
        m_document = parsed.value;
        Q_EMIT parametersChanged();
    }
    m_isLoaded = true;
    Event complete(Complete);
    dispatchEvent(complete);
}

void Config::raiseError(const QString &type, const QString &text, int errorId)
{
    qCWarning(lcFoundation) << type << text;
    ErrorEvent event(type, text, errorId);
    dispatchEvent(event);
}

} // namespace utils
