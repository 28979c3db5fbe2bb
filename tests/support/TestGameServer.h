#pragma once

#include "LoopbackAmfServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUrl>
#include <QVariant>

#include <functional>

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
class TestGameServer : public LoopbackAmfServer
{
    Q_OBJECT

public:
    struct Call
    {
        QString requestId;
        QString method; // the Method constant's name
        QVariant payload; // decoded; owned by the server
        QObject *methodConstant = nullptr;
    };
    using Script = std::function<void(const Call &call)>;

    explicit TestGameServer(QObject *parent = nullptr);

    QUrl url(const QString &pathAndQuery = QStringLiteral("/game?session=s&sign=x")) const
    {
        return urlOf(pathAndQuery);
    }

    // Calls of this method go to the script; without one they are held.
    void onCall(const QString &method, Script script);
    // Replies with a result (a record, a plain value or null).
    void reply(const Call &call, const QVariant &result, int delayMs = 0);
    // Replies with an invocation error; a null message is sent as absent.
    void replyError(const Call &call, const QString &code, const QString &message = QString(), int delayMs = 0);
    // Pushes a message outside any call.
    void push(const QVariant &payload);
    void sendText(const QString &text);
    void closeConnection();

    // The shared constant of a registered enumeration, read as the wire does.
    static QObject *constant(const QString &alias, const QString &name);
    // The bytes of a reply, written by a small encoder of our own.
    static QByteArray errorReplyBytes(const QString &requestId, const QString &code, const QString &message);

    QList<Call> calls() const { return m_calls; }
    QList<Call> callsOf(const QString &method) const;

Q_SIGNALS:
    void callReceived(const TestGameServer::Call &call);

protected:
    void onMessage(const QByteArray &bytes) override;

private:
    void sendLater(const QByteArray &bytes, int delayMs);

    QHash<QString, Script> m_scripts;
    QList<Call> m_calls;
};
