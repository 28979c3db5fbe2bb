/*
 * Splits, joins and classifies paths and URLs by plain text search, without a URL parser.
 * isRelativeUrl decides for joinIfTailRel whether join is applied, and getTail cuts off the length
 * that getRoot reports. canonicalizeUrl alone reports failure, through a Checked result.
 */
#include "PathUtils.h"

#include <QRegularExpression>

namespace {
const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");

bool startsWithHttp(const QString &text)
{
    return text.startsWith(kHttp) || text.startsWith(kHttps);
}

// Index just past the "//" that follows the scheme, or -1.
int authorityStart(const QString &url)
{
    const int at = url.indexOf(QLatin1String("//"));
    return at < 0 ? -1 : at + 2;
}
} // namespace

const QStringList &PathUtils::urlMarkers()
{
    static const QStringList markers{kHttp, kHttps, QStringLiteral("file:///"), QStringLiteral("wss://"),
                                     QStringLiteral("ws://"), StoragePrefix, AppPrefix};
    return markers;
}

QString PathUtils::join(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    // An empty tail still yields a closing slash: "a" becomes "a/".
    if (b.isEmpty())
        return a.endsWith(QLatin1Char('/')) ? a : a + QLatin1Char('/');
    const bool aSlash = a.endsWith(QLatin1Char('/'));
    const bool bSlash = b.startsWith(QLatin1Char('/'));
    if (aSlash && bSlash)
        return a + b.mid(1);
    if (!aSlash && !bSlash)
        return a + QLatin1Char('/') + b;
    return a + b;
}

QString PathUtils::joinIfTailRel(const QString &base, const QString &path)
{
    return isRelativeUrl(path) ? join(base, path) : path;
}

bool PathUtils::isRelativeUrl(const QString &text)
{
    for (const QString &marker : urlMarkers()) {
        if (text.contains(marker))
            return false;
    }
    return true;
}

bool PathUtils::isRemoteUrl(const QString &text)
{
    return !text.isNull() && startsWithHttp(text);
}

QString PathUtils::getRoot(const QString &url)
{
    if (!startsWithHttp(url))
        return QStringLiteral("/");
    const int start = url.indexOf(QLatin1String("//")) + 2;
    const int slash = url.indexOf(QLatin1Char('/'), start);
    return (slash < 0 ? url : url.left(slash)) + QLatin1Char('/');
}

QString PathUtils::getTail(const QString &url)
{
    const qsizetype n = getRoot(url).size();
    return n >= url.size() ? QString(QLatin1String("")) : url.mid(n);
}

QString PathUtils::getRootUrl(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("[A-Za-z]+:\\/\\/\\/?\\S+?\\/"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(0) : QString(QLatin1String(""));
}

QString PathUtils::getHostWithPort(const QString &url)
{
    const int start = authorityStart(url);
    if (start < 0)
        return QString(QLatin1String(""));
    const int slash = url.indexOf(QLatin1Char('/'), start);
    return slash < 0 ? url.mid(start) : url.mid(start, slash - start);
}

QString PathUtils::getScheme(const QString &url)
{
    const int marker = url.indexOf(QLatin1String(":/"));
    const int slash = url.indexOf(QLatin1Char('/'));
    if (marker < 0 || marker >= slash)
        return QString(QLatin1String(""));
    return url.left(marker);
}

QString PathUtils::getLastFolder(const QString &path)
{
    if (path.isEmpty())
        return QString(QLatin1String(""));
    const QStringList pieces = path.split(path.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/'));
    // "a/b/c" and "a/b/" both give "b", since a trailing separator leaves an empty last piece; a
    // single piece is returned as it came.
    return pieces.size() >= 2 ? pieces.at(pieces.size() - 2) : path;
}

QString PathUtils::addParam(const QString &url, const QString &key, const QString &value)
{
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + key + QLatin1Char('=')
           + value;
}

QString PathUtils::trimParams(const QString &url)
{
    const int q = url.indexOf(QLatin1Char('?'));
    // A question mark at index 0 is left alone, so text that is all query comes back unchanged.
    return q >= 1 ? url.left(q) : url;
}

Checked<QString> PathUtils::canonicalizeUrl(const QString &url, const QString &sep)
{
    if (url.isNull() || sep.isEmpty())
        return Checked<QString>::failure(InvalidUrlError);
    QStringList pieces = url.split(sep);
    int i = 0;
    // The index advances only past a piece that is kept. In "a/./b/../c" the "." is removed at
    // index 1, then ".." at index 2 takes "b" with it and i falls back to 1, which now holds "c",
    // giving "a/c".
    while (i < pieces.size()) {
        if (pieces[i] == QLatin1String(".")) {
            pieces.removeAt(i);
        } else if (pieces[i] == QLatin1String("..")) {
            if (i == 0)
                return Checked<QString>::failure(InvalidUrlError);
            pieces.remove(i - 1, 2);
            --i;
        } else {
            ++i;
        }
    }
    return Checked<QString>::success(pieces.join(sep));
}
