#pragma once

#include <QString>
#include <QUrl>

// A URL as it may appear in a log line or an error text: without its query
// (session tokens, signatures), user info or fragment.
inline QString loggableUrl(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}
