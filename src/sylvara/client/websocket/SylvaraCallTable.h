#pragma once

#include "SylvaraClient.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace sylvara::client {
class MethodInvocation;
}

// The part of the game-server protocol that both clients share: building a
// call with a fresh request id, the table of calls awaiting their reply, and
// the reading of one received message into a reply or a push.
class SylvaraCallTable
{
public:
    struct Handler
    {
        SylvaraClient::Success success;
        SylvaraClient::Fault fault;
    };

    // What a received message turned out to be. A push comes with the
    // root of its records; the caller raises the event.
    struct Received
    {
        enum Kind { Reply, Push, Ignored, Undecodable } kind = Ignored;
        QVariant payload;
        QString error;
        RpcMessage message;
    };

    // A fresh id: 8-4-4-4-12 upper-case hex digits from a random source and the clock.
    static QString newRequestId();

    // Enters the call and returns its bytes; throws TransportError (and
    // enters nothing) when the invocation cannot be encoded.
    QByteArray add(sylvara::client::Method *method, const QVariant &payload, SylvaraClient::Success success,
                   SylvaraClient::Fault fault, QString *requestId = nullptr);
    void remove(const QString &requestId) { m_pending.remove(requestId); }
    int size() const { return int(m_pending.size()); }

    // Decodes one message; a reply is answered here (its callback runs
    // before this returns), anything else is described in the result.
    Received receive(const QByteArray &bytes);

    // The event type of a pushed payload (jackpot, balance, payment), or
    // empty for a payload nobody expects.
    static QString pushType(const QVariant &payload);

    // Ends every call still waiting: the connection that would carry its
    // reply is gone.
    void failAll(const QString &why);

    SylvaraCallTable();
    ~SylvaraCallTable();
    SylvaraCallTable(const SylvaraCallTable &) = delete;
    SylvaraCallTable &operator=(const SylvaraCallTable &) = delete;

private:
    QHash<QString, Handler> m_pending;
    std::unique_ptr<sylvara::client::MethodInvocation> m_envelope;
};
