#include "Config.h"

#include "utils/FoundationLogging.h"
#include "platform/AppStorage.h"
#include "utils/XmlSafeText.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

Config::Config(const QString &url, QObject *parent)
    : utils::Config(EN_LOCALE, parent)
    , m_url(url.isEmpty() ? AppStorage::filePath(FileName) : url)
{
    setDocumentRules(Limits, &Config::unescapeEntries);
}

QString Config::localPath(const QString &path) const
{
    const QString chosen = path.isEmpty() ? m_url : path;
    const QUrl asUrl(chosen);
    return asUrl.isLocalFile() ? asUrl.toLocalFile() : chosen;
}

namespace {
const QString kParams = QStringLiteral("params");
const QString kParam = QStringLiteral("param");
const QString kId = QStringLiteral("id");
// Marks an entry whose id and text are in the escaped form of XmlSafeText.
const QString kEscaped = QStringLiteral("escaped");

template<typename Visit>
void forEachEntry(const QDomDocument &document, Visit visit)
{
    for (QDomElement params = document.documentElement().firstChildElement(kParams); !params.isNull();
         params = params.nextSiblingElement(kParams)) {
        for (QDomElement entry = params.firstChildElement(kParam); !entry.isNull();
             entry = entry.nextSiblingElement(kParam))
            visit(entry);
    }
}

void setText(QDomElement &entry, const QString &text)
{
    while (entry.hasChildNodes())
        entry.removeChild(entry.firstChild());
    if (!text.isEmpty())
        entry.appendChild(entry.ownerDocument().createTextNode(text));
}
} // namespace

QByteArray Config::serialized() const
{
    // A copy, so that the entries in memory keep their own text.
    QDomDocument copy = configXml().cloneNode(true).toDocument();
    // The file never carries a declaration, also when the one read had it.
    for (QDomNode node = copy.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction() && node.toProcessingInstruction().target() == QLatin1String("xml"))
            copy.removeChild(node);
        node = next;
    }
    forEachEntry(copy, [](QDomElement &entry) {
        const QString id = entry.attribute(kId);
        const QString text = entry.text();
        if (!XmlSafeText::needsEscape(id, XmlSafeText::Place::Attribute)
            && !XmlSafeText::needsEscape(text, XmlSafeText::Place::Text))
            return;
        entry.setAttribute(kId, XmlSafeText::escape(id, XmlSafeText::Place::Attribute));
        entry.setAttribute(kEscaped, QStringLiteral("true"));
        setText(entry, XmlSafeText::escape(text, XmlSafeText::Place::Text));
    });
    QString text = copy.toString(2);
#ifdef Q_OS_WIN
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
#endif
    return text.toUtf8();
}

Checked<utils::SettingsDocument> Config::parseLocal(const QByteArray &bytes)
{
    return utils::SettingsDocument::parse(bytes, Limits, &Config::unescapeEntries);
}

void Config::unescapeEntries(QDomDocument &document)
{
    forEachEntry(document, [](QDomElement &entry) {
        if (entry.attribute(kEscaped) != QLatin1String("true"))
            return;
        entry.removeAttribute(kEscaped);
        entry.setAttribute(kId, XmlSafeText::unescape(entry.attribute(kId)));
        setText(entry, XmlSafeText::unescape(entry.text()));
    });
}

QString Config::saveMe(const QString &path)
{
    const QString target = localPath(path);
    if (target == m_readAheadPath) {
        // What was read ahead is the file as it was before this save.
        m_readAhead = {};
        m_readAheadPath.clear();
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    const auto failure = [&](const QString &why) {
        const QString text = QStringLiteral("Cannot save %1: %2").arg(target, why);
        qCWarning(lcFoundation).noquote() << text;
        return text;
    };
    // Unbuffered, so that a short write (full disk, size limit) shows in the
    // count write() returns: a buffered flush at commit can pass it over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    const QByteArray bytes = serialized();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failure(QStringLiteral("the file could not be written whole"));
    }
    if (!file.commit())
        return failure(file.errorString());
    return QStringLiteral("");
}

Config::LocalRead Config::readLocal(const QString &path)
{
    LocalRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.openError = file.errorString();
        return read;
    }
    // One byte past the limit is enough to tell a file that is too large.
    const QByteArray bytes = file.read(Limits.maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        read.openError = file.errorString();
        return read;
    }
    read.parsed = parseLocal(bytes);
    return read;
}

void Config::readAhead()
{
    const QString path = localPath(QString());
    if (m_readAhead.isValid() && m_readAheadPath == path)
        return;
    m_readAheadPath = path;
    m_readAhead = QtConcurrent::run([path] { return readLocal(path); });
}

QString Config::loadMeLocal(const QString &path)
{
    const QString target = localPath(path);
    LocalRead read;
    if (m_readAhead.isValid() && target == m_readAheadPath) {
        read = m_readAhead.result();
        m_readAhead = {};
        m_readAheadPath.clear();
    } else {
        read = readLocal(target);
    }
    if (!read.openError.isEmpty())
        return read.openError;
    if (!read.parsed.ok())
        keepAside(target, read.parsed.error);
    adoptParsed(read.parsed);
    return QStringLiteral("");
}

void Config::keepAside(const QString &path, const QString &why)
{
    const QString aside = path + BadSuffix;
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qCWarning(lcFoundation).noquote()
            << "the settings file" << path
            << QStringLiteral("cannot be read (") + why + QStringLiteral("); kept aside as") << aside;
    else
        qCWarning(lcFoundation).noquote()
            << "the settings file" << path
            << QStringLiteral("cannot be read (") + why + QStringLiteral(") and could not be kept aside");
}

void Config::loadMe(const QString &path)
{
    const QString chosen = path.isEmpty() ? m_url : path;
    // A plain path is a local file to the URL loader.
    load(QUrl(chosen).scheme().size() > 1 ? chosen : QUrl::fromLocalFile(chosen).toString());
}
