#pragma once

#include "sylvara/client/api/Method.h"
#include "sylvara/client/websocket/SylvaraClient.h"

#include <QList>

// A game-server client that records its calls and lets the test decide
// their outcomes and the connection state.
class FakeSylvaraClient : public SylvaraClient
{
    Q_OBJECT

public:
    struct Sent
    {
        QString method;
        QVariant payload;
        Success success;
        Fault fault;
    };

    using SylvaraClient::SylvaraClient;

    void open() override { setConnected(true); }
    void close() override
    {
        ++closes;
        setConnected(false);
    }
    bool connected() const override { return m_connected; }
    void invoke(sylvara::client::Method *method, const QVariant &payload, Success success, Fault fault) override
    {
        sent << Sent{method ? method->name() : QString(), payload, std::move(success), std::move(fault)};
    }

    void setConnected(bool on)
    {
        m_connected = on;
        Q_EMIT connectedChanged();
    }
    QStringList methods() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.method;
        return out;
    }
    // The outcome events live in a scope the test clears; listeners may keep
    // them. As on the wire, a result made in the scope belongs to the
    // message's records, which the event shares.
    void succeed(int index, const QVariant &result)
    {
        RpcMessage records = std::make_shared<QObject>();
        if (QObject *object = result.value<QObject *>(); object && object->parent() == &scope)
            object->setParent(records.get());
        sent[index].success(new RpcResultEvent(result, std::move(records), &scope));
    }
    void failWith(int index, const RpcFault &fault)
    {
        sent[index].fault(new RpcFaultEvent(fault, {}, &scope));
    }
    void failLast(const RpcFault &fault) { failWith(int(sent.size()) - 1, fault); }
    void succeedLast(const QVariant &result) { succeed(int(sent.size()) - 1, result); }

    QList<Sent> sent;
    int closes = 0;
    QObject scope;

private:
    bool m_connected = true;
};
