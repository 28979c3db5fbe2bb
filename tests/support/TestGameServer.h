#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebSocketServer>

#include <functional>

class QWebSocket;

// A game server for tests on 127.0.0.1 (ephemeral port) that speaks the
// protocol for real: the "amf3" subprotocol, AMF3 method invocations
// answered by request id, invocation errors, pushed messages. Replies are
// scripted per method (at once, delayed, or held and answered later in any
// order); the server can also drop the connection, send bytes that are not
// a valid message, or never answer the handshake.
//
//   TestGameServer server;
//   server.onCall("GET_BALANCE", [&](const TestGameServer::Call &c) {
//       server.reply(c, server.record("sylvara.client.Balance", {{"balance", amount}, {"currency", "EUR"}}));
//   });
//   SylvaraClientImpl client(server.url().toString());
class TestGameServer : public QObject
{
    Q_OBJECT

public:
    struct Call
    {
        QString requestId;
        QString method;   // the Method constant's name
        QVariant payload; // decoded; owned by the server
        QObject *methodConstant = nullptr;
    };
    using Script = std::function<void(const Call &call)>;

    explicit TestGameServer(QObject *parent = nullptr);
    ~TestGameServer() override;

    QUrl url(const QString &pathAndQuery = QStringLiteral("/game?session=s&sign=x")) const;

    // Calls of this method go to the script; without one they are held.
    void onCall(const QString &method, Script script);
    // Replies with a result (a record, a plain value or null).
    void reply(const Call &call, const QVariant &result, int delayMs = 0);
    // Replies with an invocation error; a null message is sent as absent.
    void replyError(const Call &call, const QString &code, const QString &message = QString(),
                    int delayMs = 0);
    // Pushes a message outside any call.
    void push(const QVariant &payload);
    // Any bytes as one binary message (a broken message, a bare record).
    void sendBinary(const QByteArray &bytes);
    void sendText(const QString &text);
    void dropConnection();
    void closeConnection();
    // While silent, new connections are never answered (the handshake waits forever).
    void setSilent(bool silent);

    // A record of a registered class with its fields set; owned by the server.
    QObject *record(const QString &alias, const QVariantMap &fields = {});
    // The shared constant of a registered enumeration, read as the wire does.
    static QObject *constant(const QString &alias, const QString &name);
    // The bytes of a reply, written by a small encoder of our own.
    static QByteArray errorReplyBytes(const QString &requestId, const QString &code, const QString &message);

    QList<Call> calls() const { return m_calls; }
    QList<Call> callsOf(const QString &method) const;
    bool hasClient() const { return !m_client.isNull(); }
    int connectionCount() const { return m_connections; }
    // The URL (with its query) the last client connected with.
    QUrl lastRequestUrl() const { return m_lastRequestUrl; }

Q_SIGNALS:
    void callReceived(const TestGameServer::Call &call);
    void clientConnected();
    void clientDisconnected();

private:
    void onNewConnection();
    void onMessage(const QByteArray &bytes);
    void sendLater(const QByteArray &bytes, int delayMs);

    QWebSocketServer m_server;
    QPointer<QWebSocket> m_client;
    QHash<QString, Script> m_scripts;
    QList<Call> m_calls;
    QObject m_owner; // decoded calls and made records
    int m_connections = 0;
    QUrl m_lastRequestUrl;
};
