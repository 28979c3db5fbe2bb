#pragma once

#include <QString>
#include <QUrl>

namespace EndpointUrl {

// "{endpoint}?session={session}&sign={sign}" with both values
// percent-encoded, so a value can never add or change query parameters; a
// value that is already URL-safe comes out unchanged.
QString withSession(const QString &endpoint, const QString &session, const QString &sign);

// The URL as it may appear in a log line: no query (it carries the session
// and its signature), no user info.
QString forLog(const QUrl &url);

} // namespace EndpointUrl
