/*
 * Resolves the launcher's addresses and picks apart launch links. Everything rests on two
 * process-wide optionals: an override of the application URL, and a root URL that is derived from
 * it on the first read and then kept. The resource, profile and context helpers go through these
 * accessors and hold no state of their own. A root already read does not follow a later setAppUrl;
 * unsetRootUrl makes it be computed again.
 */
#include "MvUrlUtils.h"

#include "platform/NetworkAccess.h"
#include "utils/PathUtils.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {
// Unset means "ask the runtime", which differs from an override set to empty text.
std::optional<QString> &appUrlOverride()
{
    static std::optional<QString> url;
    return url;
}

std::optional<QString> &storedRootUrl()
{
    static std::optional<QString> url;
    return url;
}
} // namespace

QString MvUrlUtils::appUrl()
{
    if (appUrlOverride())
        return *appUrlOverride();
    if (!QCoreApplication::instance())
        return QStringLiteral("");
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString();
}

void MvUrlUtils::setAppUrl(const QString &url)
{
    // Only a null text clears the override; an empty but non-null one is stored and returned as it
    // is.
    if (url.isNull())
        appUrlOverride().reset();
    else
        appUrlOverride() = url;
}

QString MvUrlUtils::rootUrl()
{
    if (!storedRootUrl())
        storedRootUrl() = PathUtils::getRoot(appUrl());
    return *storedRootUrl();
}

void MvUrlUtils::setRootUrl(const QString &url)
{
    if (url.isNull())
        storedRootUrl().reset();
    else
        storedRootUrl() = url;
}

void MvUrlUtils::unsetRootUrl()
{
    storedRootUrl().reset();
}

QString MvUrlUtils::makeUrl(const QString &a, const QString &b)
{
    return PathUtils::join(a, b);
}

QString MvUrlUtils::getResUrl(const QString &path)
{
    return PathUtils::join(rootUrl(), path);
}

QString MvUrlUtils::makeResUrl(const QString &path)
{
    return PathUtils::joinIfTailRel(rootUrl(), path);
}

Checked<QString> MvUrlUtils::profileUrl(const QString &name)
{
    const QString url = makeResUrl(name);
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return Checked<QString>::failure(QStringLiteral("The profile is refused: it is loaded over http(s) only"));
    // The check runs on the resolved URL, so a name that is itself absolute is held to the root's
    // origin too.
    if (!NetworkAccess::sameOrigin(target, QUrl(rootUrl())))
        return Checked<QString>::failure(QStringLiteral("The profile is refused: it comes from the server root's origin only"));
    return Checked<QString>::success(url);
}

Checked<QVariantMap> MvUrlUtils::parseUrlVars(const QString &url, const QStringList &required)
{
    const int q = url.indexOf(QLatin1Char('?'));
    if (q < 0)
        return Checked<QVariantMap>::failure(ParametersAbsentError);
    QVariantMap vars;
    const QStringList pairs = url.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        // Only the first "=" separates, so "t=a=b" gives the name t and the value "a=b".
        const int eq = pair.indexOf(QLatin1Char('='));
        QString name = eq < 0 ? pair : pair.left(eq);
        QString value = eq < 0 ? QString(QLatin1String("")) : pair.mid(eq + 1);
        // Form decoding: "+" is a space, then the escapes.
        name = QUrl::fromPercentEncoding(name.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
        // The order matters: with "+" replaced first, "a%2Bb+c" becomes "a+b c", while decoding
        // first would turn the escaped plus into a space as well.
        value = QUrl::fromPercentEncoding(value.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
        if (!vars.contains(name)) // the first of a repeated name wins
            vars.insert(name, value);
    }
    for (const QString &name : required) {
        // An absent name reads as an invalid variant, whose text is empty, so one test covers both
        // cases. As the first value wins, "k=&k=5" fails for a required k.
        if (vars.value(name).toString().isEmpty())
            return Checked<QVariantMap>::failure(ParametersAbsentError);
    }
    return Checked<QVariantMap>::success(vars);
}

QString MvUrlUtils::appContext()
{
    const QString url = appUrl();
    if (!PathUtils::isRemoteUrl(url))
        return QStringLiteral("");
    QStringList pieces = PathUtils::getTail(url).split(QLatin1Char('/'));
    // Drops the file name: a tail of "a/b/main.swf" leaves "a/b", and "main.swf" alone leaves "".
    // split keeps empty parts here, so there is always a piece to remove.
    pieces.removeLast();
    return pieces.join(QLatin1Char('/'));
}

QString MvUrlUtils::defaultMainSwf()
{
    const QString context = appContext();
    return context.isEmpty() ? QStringLiteral("main.swf") : PathUtils::join(context, QStringLiteral("main.swf"));
}

QString MvUtils::extractJson(const QString &text)
{
    // The match is greedy, so nested objects stay whole and "{a} or {b}" is returned as one piece.
    static const QRegularExpression pattern(QStringLiteral("\\{[^\\r\\n]+\\}"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(0) : QStringLiteral("");
}
