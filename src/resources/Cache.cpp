#include "resources/Cache.h"

#include "platform/AppStorage.h"
#include "platform/BackupExclusion.h"
#include "resources/CacheCopyWriter.h"
#include "resources/PendingCacheWrites.h"
#include "resources/ResourceLimits.h"
#include "resources/ResourcesLogging.h"
#include "utils/PathUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QtConcurrent/QtConcurrentRun>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <zlib.h>

#include <algorithm>

namespace {
// Characters no common file system accepts in a name, plus "%" itself so the
// encoding stays one-to-one.
bool needsEscape(QChar c, bool inQuery)
{
    const ushort u = c.unicode();
    if (u < 0x20 || u == 0x7f)
        return true;
    switch (u) {
    case '%': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
    case '/':
        return inQuery;
    default:
        return false;
    }
}
} // namespace

Cache::Cache(const QString &cachePath)
    : m_cachePath(localFolder(cachePath))
{
    // Looked for first: a caching loader makes one of these per file, and
    // making a folder that is there costs a failed mkdir and a stat.
    const bool there = QFileInfo(m_cachePath).isDir() || QDir().mkpath(m_cachePath);
    if (there && !BackupExclusion::current().exclude(m_cachePath))
        qCWarning(lcResources) << "The cache folder could not be excluded from device backups";
}

QString Cache::defaultCachePath()
{
    return AppStorage::cacheDirectory();
}

QString Cache::localFolder(const QString &address)
{
    QString path = address;
    if (address.startsWith(PathUtils::StoragePrefix))
        path = AppStorage::filePath(address.mid(PathUtils::StoragePrefix.size()));
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString Cache::encodeSegment(const QString &segment, bool inQuery)
{
    if (segment.isEmpty())
        return QStringLiteral("%E"); // no encoded segment can look like this
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        return QString(segment).replace(QLatin1Char('.'), QStringLiteral("%2E"));
    // Most segments are plain names: shared as they are, no copy made.
    const bool plain = std::none_of(segment.cbegin(), segment.cend(), [inQuery](QChar c) { return needsEscape(c, inQuery); });
    if (plain && !segment.endsWith(u'.') && !segment.endsWith(u' '))
        return segment;
    QString out;
    out.reserve(segment.size());
    for (const QChar c : segment) {
        if (needsEscape(c, inQuery))
            out += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    // Windows drops trailing dots and blanks from names.
    if (out.endsWith(u'.') || out.endsWith(u' '))
        out += QStringLiteral("%E");
    return out;
}

QString Cache::underRoot(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    if (clean == m_cachePath || !clean.startsWith(m_cachePath + QLatin1Char('/')))
        return QString();
    return clean;
}

QString Cache::getCachedPathFromUrl(const QString &url) const
{
    if (url.isEmpty())
        return QString();
    // Paths inside the cache folder, and relative ones, are local already:
    // they only have to stay inside.
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    const bool hasScheme = scheme.size() > 1; // a drive letter is no scheme
    if (url.startsWith(m_cachePath))
        return underRoot(url);
    if (!hasScheme && PathUtils::isRelativeUrl(url))
        return underRoot(PathUtils::join(m_cachePath, url));

    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || parsed.host().isEmpty())
        return QString();

    // The tail as written: everything after the first "/" behind the host,
    // query and fragment included; both stay in the file name.
    QString tail = PathUtils::getTail(url);
    QString query;
    const int hash = tail.indexOf(u'#');
    const int mark = tail.indexOf(u'?');
    const int suffixStart = mark >= 0 && (hash < 0 || mark < hash) ? mark : hash;
    if (suffixStart >= 0) {
        query = tail.mid(suffixStart);
        tail.truncate(suffixStart);
    }
    QStringList segments = tail.split(u'/');
    if (!query.isEmpty())
        segments.last() += QLatin1Char('\x01') + query; // joined below, encoded as part of the name

    QString path = m_cachePath + QLatin1Char('/') + encodeSegment(parsed.host(), false);
    for (const QString &segment : std::as_const(segments)) {
        const int q = segment.indexOf(QLatin1Char('\x01'));
        if (q < 0) {
            path += QLatin1Char('/') + encodeSegment(segment, false);
        } else {
            // The query stays in the file name; "/" in it does not make folders.
            const QString name = segment.left(q);
            path += QLatin1Char('/') + (name.isEmpty() ? QString() : encodeSegment(name, false))
                    + encodeSegment(segment.mid(q + 1), true);
        }
    }
    return underRoot(path);
}

bool Cache::isCachedResource(const QString &url) const
{
    return hasCopyAt(getCachedPathFromUrl(url));
}

bool Cache::hasCopyAt(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() && QFileInfo(sealPathOf(path)).isFile();
}

QByteArray Cache::sealOf(const QByteArray &bytes)
{
    // zlib's crc32 takes its length as a 32-bit count: feed it in pieces.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 30) {
        const auto piece = uInt(std::min<qsizetype>(bytes.size() - at, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData() + at), piece);
    }
    return SealMagic + ' ' + QByteArray::number(bytes.size()) + ' '
           + QByteArray::number(quint32(crc), 16).rightJustified(8, '0') + '\n';
}

Cache::Copy Cache::readCopy(const QString &path, qint64 maxBytes)
{
    Copy copy;
    QFile seal(sealPathOf(path));
    QFile file(path);
    if (!file.exists())
        return copy; // Missing
    copy.state = CopyState::Torn;
    // A seal is one short line; anything else is not one of ours.
    const QByteArray sealText = seal.open(QIODevice::ReadOnly) ? seal.read(64) : QByteArray();
    const QList<QByteArray> fields = sealText.trimmed().split(' ');
    bool sizeOk = false;
    const qint64 size = fields.size() == 3 && fields.at(0) == SealMagic ? fields.at(1).toLongLong(&sizeOk) : -1;
    if (!sizeOk || size < 0) {
        copy.error = QStringLiteral("the copy has no valid seal");
        return copy;
    }
    if (size > maxBytes) {
        copy.error = QStringLiteral("the copy is larger than the limit of %1 bytes").arg(maxBytes);
        return copy;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        copy.state = CopyState::Unreadable;
        copy.error = file.errorString();
        return copy;
    }
    if (file.size() != size) {
        copy.error = QStringLiteral("the copy holds %1 of %2 bytes").arg(file.size()).arg(size);
        return copy;
    }
    copy.bytes = file.read(size);
    if (copy.bytes.size() != size) {
        copy.state = CopyState::Unreadable;
        copy.error = file.errorString();
        copy.bytes.clear();
        return copy;
    }
    if (sealOf(copy.bytes) != sealText) {
        copy.error = QStringLiteral("the copy's checksum does not match its seal");
        copy.bytes.clear();
        return copy;
    }
    copy.state = CopyState::Whole;
    return copy;
}

Checked<bool> Cache::saveToCache(const QByteArray &bytes, const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    if (path.isEmpty())
        return Checked<bool>::failure(QStringLiteral("The URL has no place in the cache"));
    return saveCopyAt(m_cachePath, path, bytes);
}

Checked<bool> Cache::saveCopyAt(const QString &root, const QString &path, const QByteArray &bytes)
{
    if (!QFileInfo(root).isDir())
        return Checked<bool>::failure(QStringLiteral("The cache folder is gone"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Checked<bool>::failure(QStringLiteral("Cannot create the cache folder of a copy"));
    // The old seal goes just before the new copy replaces the old one, and
    // the new seal comes last: a copy is served only under a seal written
    // after it. A write that fails midway leaves the former copy and seal.
    const QString sealPath = sealPathOf(path);
    const Checked<bool> written = writeCacheCopy(path, bytes, [&sealPath] { QFile::remove(sealPath); });
    if (!written.ok())
        return written;
    return writeCacheCopy(sealPath, sealOf(bytes));
}

Checked<bool> Cache::saveStringToCache(const QString &text, const QString &url) const
{
    return saveToCache(text.toUtf8(), url);
}

Checked<QByteArray> Cache::loadFromCache(const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    if (path.isEmpty())
        return Checked<QByteArray>::failure(NoResourceError);
    Copy copy = readCopy(path, ResourceLimits::maxFileBytes());
    switch (copy.state) {
    case CopyState::Whole:
        return Checked<QByteArray>::success(std::move(copy.bytes));
    case CopyState::Unreadable:
        return Checked<QByteArray>::failure(QStringLiteral("Cannot read a cache copy: %1").arg(copy.error));
    case CopyState::Torn:
        removeCopyAt(path); // fetched again by the next load
        break;
    case CopyState::Missing:
        break;
    }
    return Checked<QByteArray>::failure(NoResourceError);
}

bool Cache::removeFromCache(const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    return !path.isEmpty() && removeCopyAt(path);
}

bool Cache::removeCopyAt(const QString &path)
{
    // A copy still being written would land after its removal: it goes once
    // it is in.
    PendingCacheWrites &writes = PendingCacheWrites::instance();
    if (writes.isWriting(path)) {
        writes.whenWritten(path, nullptr, [path] { removeCopyAt(path); });
        return true;
    }
    QFile::remove(sealPathOf(path));
    return QFile::remove(path);
}

QFuture<void> Cache::removeVersionCopies(const QString &folder, const QString &version)
{
    // The loaders put the version last: "...?v=7" or "...&v=7", encoded as
    // the file name's end.
    const QString value = encodeSegment(version, true);
    const QString first = QStringLiteral("%3Fv=") + (version.isEmpty() ? QString() : value);
    const QString later = QStringLiteral("&v=") + (version.isEmpty() ? QString() : value);
    const QString root = localFolder(folder);
    return QtConcurrent::run([root, first, later] {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            if (name.endsWith(first) || name.endsWith(later)) {
                QFile::remove(sealPathOf(path));
                QFile::remove(path);
            }
        }
    });
}

void Cache::clear() const
{
    PendingCacheWrites::instance().waitForAll();
    QDir dir(m_cachePath);
    if (dir.exists())
        dir.removeRecursively();
}
