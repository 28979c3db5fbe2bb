#pragma once

#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// The demo's web server: answers GET and HEAD for the files below one
// folder (the query is ignored, as the launcher adds version parameters),
// one request per connection. Paths that leave the folder are refused.
// A WebSocket upgrade on the same port goes to the upgrade handler, as on a
// game server that serves its files and its endpoint from one address.
// "/lobby/ping", the launcher's keep-alive of the lobby session, is answered
// as a lobby would, noting whether the lobby's cookie came with it.
class DemoFileServer : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype MaxRequestBytes = 16 * 1024;
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    explicit DemoFileServer(const QString &root, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const;
    int hits(const QString &path) const { return m_hits.value(path); }
    int pings() const { return m_pings; }
    int pingsWithCookie() const { return m_pingsWithCookie; }
    void setUpgradeHandler(std::function<void(QTcpSocket *)> handler) { m_upgrade = std::move(handler); }

    // The file a request path names, or "" when it names none inside the folder.
    QString resolve(const QString &path) const;

Q_SIGNALS:
    void served(const QString &path, int status);

private:
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QByteArray &type, const QByteArray &body, bool head);

    QDir m_root;
    QTcpServer m_server;
    QHash<QString, int> m_hits;
    int m_pings = 0;
    int m_pingsWithCookie = 0;
    std::function<void(QTcpSocket *)> m_upgrade;
};
