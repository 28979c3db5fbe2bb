/*
 * Maps http and https URLs to files below one root folder and reads, writes and removes the copies
 * there. Each operation on a URL starts with getCachedPathFromUrl(); an empty path from it means
 * the URL has no place in the cache, which the callers turn into false or a failure. The host
 * becomes the first folder, the path segments follow, and the query is folded into the file name.
 * encodeSegment() makes the names acceptable to file systems, and underRoot() decides last whether
 * a path stays inside.
 */
#include "lobby/Cache.h"

#include "lobby/CacheCopyWriter.h"
#include "lobby/LobbyLogging.h"
#include "platform/AppStorage.h"
#include "utils/PathUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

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
    : m_cachePath(QDir::cleanPath(QDir(cachePath).absolutePath()))
{
    // The result is not checked here; saveToCache() creates the folders again and reports when
    // that fails.
    QDir().mkpath(m_cachePath);
}

QString Cache::defaultCachePath()
{
    return AppStorage::cacheDirectory();
}

QString Cache::encodeSegment(const QString &segment, bool inQuery)
{
    // A character escape has at least two hex digits and a literal "%" turns into "%25", so "%E"
    // is free to serve as a marker.
    if (segment.isEmpty())
        return QStringLiteral("%E"); // no encoded segment can look like this
    // Unescaped, these names would be taken as folder steps by cleanPath() in underRoot(); ".."
    // becomes "%2E%2E".
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        return QString(segment).replace(QLatin1Char('.'), QStringLiteral("%2E"));
    QString out;
    out.reserve(segment.size());
    for (const QChar c : segment) {
        // ":" becomes "%3A"; the padding makes a tab "%09" and not "%9".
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
    // cleanPath() resolves ".." before the comparison: with the root /c, the path /c/../x becomes
    // /x and is refused. The "/" added to the prefix keeps a sibling such as /c2/x out, and the
    // root itself is refused because it can't be a copy.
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
    // This prefix test also matches a sibling folder whose name merely begins like the root;
    // underRoot() then turns it down.
    if (url.startsWith(m_cachePath))
        return underRoot(url);
    if (!hasScheme && PathUtils::isRelativeUrl(url))
        return underRoot(PathUtils::join(m_cachePath, url));

    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || parsed.host().isEmpty())
        return QString();

    // The tail as written: everything after the first "/" behind the host,
    // query included, fragment dropped.
    QString tail = PathUtils::getTail(url);
    // The fragment has to go before the query is looked for, since a "?" behind the "#" belongs to
    // the fragment.
    const int hash = tail.indexOf(u'#');
    if (hash >= 0)
        tail.truncate(hash);
    QString query;
    const int mark = tail.indexOf(u'?');
    if (mark >= 0) {
        query = tail.mid(mark);
        tail.truncate(mark);
    }
    // split() gives one empty segment even for an empty tail, so last() is valid, and that segment
    // is later written as "%E".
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
            // For the tail a/b?x=1/2 this gives the file b%3Fx=1%2F2 in the folder a. An empty
            // name gets no "%E" here, because the escaped "?" already makes the file name
            // non-empty.
            path += QLatin1Char('/') + (name.isEmpty() ? QString() : encodeSegment(name, false))
                    + encodeSegment(segment.mid(q + 1), true);
        }
    }
    return underRoot(path);
}

bool Cache::isCachedResource(const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

Checked<bool> Cache::saveToCache(const QByteArray &bytes, const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    if (path.isEmpty())
        return Checked<bool>::failure(QStringLiteral("The URL has no place in the cache"));
    // Creates the missing parents as well, the root included, so saving works again after clear().
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Checked<bool>::failure(QStringLiteral("Cannot create the cache folder of a copy"));
    return writeCacheCopy(path, bytes);
}

Checked<bool> Cache::saveStringToCache(const QString &text, const QString &url) const
{
    return saveToCache(text.toUtf8(), url);
}

Checked<QByteArray> Cache::loadFromCache(const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    // A copy that isn't there gets its own error, so callers can tell it from one that exists but
    // can't be read.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Checked<QByteArray>::failure(NoResourceError);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Checked<QByteArray>::failure(QStringLiteral("Cannot read a cache copy: %1").arg(file.errorString()));
    return Checked<QByteArray>::success(file.readAll());
}

bool Cache::removeFromCache(const QString &url) const
{
    const QString path = getCachedPathFromUrl(url);
    return !path.isEmpty() && QFile::remove(path);
}

void Cache::clear() const
{
    // Removes the root folder too, not just what is in it.
    QDir dir(m_cachePath);
    if (dir.exists())
        dir.removeRecursively();
}
