#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QWebSocketServer>

class QWebSocket;

// What the tests' loopback services share: an "amf3" WebSocket server on
// 127.0.0.1 (ephemeral port) with one client at a time (a new connection
// replaces the former one), records made of registered classes, and the
// faults a test asks for (a dropped connection, a silent handshake).
// Subclasses read the client's messages.
class LoopbackAmfServer : public QObject
{
    Q_OBJECT

public:
    ~LoopbackAmfServer() override;

    // A record of a registered class with its fields set; owned by the server.
    QObject *record(const QString &alias, const QVariantMap &fields = {});
    // Any bytes as one binary message (a broken message, a bare record).
    void sendBinary(const QByteArray &bytes);
    void dropConnection();
    // While silent, new connections are never answered (the handshake waits forever).
    void setSilent(bool silent);

    bool hasClient() const { return !m_client.isNull(); }
    int connectionCount() const { return m_connections; }
    // The URL (with its query) the last client connected with.
    QUrl lastRequestUrl() const { return m_lastRequestUrl; }

Q_SIGNALS:
    void clientConnected();
    void clientDisconnected();

protected:
    // name: the server's name, also the start of its warnings.
    LoopbackAmfServer(const QString &name, QObject *parent);

    QUrl urlOf(const QString &pathAndQuery) const;
    QWebSocket *client() const;
    // Owns what the server decodes and makes.
    QObject *owner() { return &m_owner; }
    QString name() const { return m_name; }

    virtual void onMessage(const QByteArray &bytes) = 0;

private:
    void onNewConnection();

    QString m_name;
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_client;
    QObject m_owner;
    int m_connections = 0;
    QUrl m_lastRequestUrl;
};
