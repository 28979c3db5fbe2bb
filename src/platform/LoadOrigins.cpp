/*
 * Reduces each URL to scheme, host and port and compares the result with a list of permitted
 * origins. Adding and checking both go through originOf(), so the two sides are normalised alike.
 * An empty list allows nothing.
 */
#include "LoadOrigins.h"

#include "platform/LoggableUrl.h"

LoadOrigins::LoadOrigins(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        add(url);
}

// Writes to origin only when it returns true. An https URL without a port and one with port 443
// both give 443 and so match; one with port 8443 is another origin.
bool LoadOrigins::originOf(const QUrl &url, Origin *origin)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // An explicit default port is the same origin as none.
    if (scheme == QLatin1String("http"))
        *origin = {scheme, url.host().toLower(), url.port(80)};
    else if (scheme == QLatin1String("https"))
        *origin = {scheme, url.host().toLower(), url.port(443)};
    else
        return false;
    return true;
}

void LoadOrigins::add(const QUrl &url)
{
    Origin origin;
    if (originOf(url, &origin) && !m_origins.contains(origin))
        m_origins.append(origin);
}

bool LoadOrigins::allows(const QUrl &url) const
{
    Origin origin;
    return originOf(url, &origin) && m_origins.contains(origin);
}

bool LoadOrigins::isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString LoadOrigins::refusal(const QUrl &url) const
{
    if (allows(url))
        return QString();
    if (!isWebScheme(url))
        return QStringLiteral("Refused to load %1: game files are fetched over http(s) only").arg(loggableUrl(url));
    return QStringLiteral(
               "Refused to load %1: it lies outside the server's, the games location's and the game's origins")
        .arg(loggableUrl(url));
}
