#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebSocketServer>

class QWebSocket;

// The core launch service for tests, on 127.0.0.1 (ephemeral port): an
// "amf3" WebSocket that takes bare records from the client and pushes
// bare records (a launch, a payment, a balance, a fault) back.
class TestLaunchChannelServer : public QObject
{
    Q_OBJECT

public:
    explicit TestLaunchChannelServer(QObject *parent = nullptr);
    ~TestLaunchChannelServer() override;

    QUrl url(const QString &pathAndQuery = QStringLiteral("/core?session=s&sign=x")) const;

    // A record of a registered class with its fields set; owned by the server.
    QObject *record(const QString &alias, const QVariantMap &fields = {});
    void push(QObject *record);
    void pushLaunch(const QString &content, const QString &type = QString());
    void sendBinary(const QByteArray &bytes);
    void dropConnection();
    // While silent, new connections are never answered.
    void setSilent(bool silent);

    // What the client sent, decoded (owned by the server).
    QList<QObject *> received() const { return m_received; }
    bool hasClient() const { return !m_client.isNull(); }
    int connectionCount() const { return m_connections; }
    // The URL (with its query) the last client connected to.
    QUrl lastRequestUrl() const { return m_lastRequestUrl; }

Q_SIGNALS:
    void clientConnected();
    void recordReceived(QObject *record);

private:
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_client;
    QList<QObject *> m_received;
    QObject m_owner;
    int m_connections = 0;
    QUrl m_lastRequestUrl;
};
