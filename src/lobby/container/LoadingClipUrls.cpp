/*
 * Builds clip addresses: resolve() picks the rule, and for an overridden clip it fills in what
 * gameName() takes from the game's URL.
 */
#include "LoadingClipUrls.h"

#include "config/MvUrlUtils.h"
#include "utils/PathUtils.h"

#include <QStringList>

namespace LoadingClipUrls {

QString gameName(const QString &gameUrl)
{
    // One backslash makes it the sole separator: "g\a/b.xml" gives "g/a/b.xml", while "x/a/b.xml"
    // gives "a/b.xml".
    const QChar separator = gameUrl.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    const QStringList parts = gameUrl.split(separator);
    if (parts.size() < 2)
        return QString();
    return parts.at(parts.size() - 2) + QLatin1Char('/') + parts.last();
}

QString resolve(const QString &url, bool overriden, const QString &gameUrl)
{
    if (!overriden)
        return PathUtils::joinIfTailRel(gameUrl, url);
    QString named = url;
    static const QString Placeholder = QStringLiteral("{gameName}");
    // Only the first placeholder is filled in.
    const qsizetype at = named.indexOf(Placeholder);
    if (at >= 0)
        named.replace(at, Placeholder.size(), gameName(gameUrl));
    return MvUrlUtils::makeResUrl(named);
}

} // namespace LoadingClipUrls
