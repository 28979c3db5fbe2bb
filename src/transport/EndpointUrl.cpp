/*
 * Builds the session URL by plain joining, so the endpoint must not carry a query yet; a session
 * "a&b" is written as "a%26b".
 */
#include "transport/EndpointUrl.h"

#include "platform/LoggableUrl.h"

namespace EndpointUrl {

QString withSession(const QString &endpoint, const QString &session, const QString &sign)
{
    return endpoint + QStringLiteral("?session=") + QString::fromLatin1(QUrl::toPercentEncoding(session))
        + QStringLiteral("&sign=") + QString::fromLatin1(QUrl::toPercentEncoding(sign));
}

QString forLog(const QUrl &url)
{
    return loggableUrl(url);
}

} // namespace EndpointUrl
