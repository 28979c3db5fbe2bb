#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Where everything a game loads may come from: http(s) only, and only from
// the origins (scheme, host and port) added here; the launcher adds the
// server root's, the games location's and the game description's own. Any
// other origin, and every other scheme (file: above all), is refused.
class LoadOrigins
{
public:
    LoadOrigins() = default;
    explicit LoadOrigins(const QList<QUrl> &urls);

    // Adds the origin of url; a URL that is not http(s) with a host adds none.
    void add(const QUrl &url);
    bool allows(const QUrl &url) const;
    bool isEmpty() const { return m_origins.isEmpty(); }
    // Why url is refused, for the one log line and the error ("" when allowed).
    QString refusal(const QUrl &url) const;
    // http or https, the only schemes outside input may name for a load.
    static bool isWebScheme(const QUrl &url);

private:
    struct Origin
    {
        QString scheme;
        QString host;
        int port = -1;
        bool operator==(const Origin &) const = default;
    };
    static bool originOf(const QUrl &url, Origin *origin);

    QList<Origin> m_origins;
};
