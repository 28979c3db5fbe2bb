#pragma once

#include "RpcEvents.h"
#include "platform/EventDispatcher.h"

#include <QVariant>

#include <functional>

namespace sylvara::client {
class Method;
}

// The game session's one connection to the game server: open, close, and
// calls matched to their replies by request id. Connection changes and
// pushed messages arrive as SylvaraEvents.
class SylvaraClient : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Built by the launcher")

public:
    // Exactly one of the two is called, later, with the call's outcome.
    using Success = std::function<void(RpcResultEvent *)>;
    using Fault = std::function<void(RpcFaultEvent *)>;

    using EventDispatcher::EventDispatcher;

    Q_INVOKABLE virtual void open() = 0;
    Q_INVOKABLE virtual void close() = 0;
    virtual bool connected() const = 0;

    // Sends one call of `method` with `payload` (a record, an enumeration
    // value or null). Throws TransportError when the call cannot be sent;
    // its callbacks are then never called.
    virtual void invoke(sylvara::client::Method *method, const QVariant &payload, Success success,
                        Fault fault) = 0;

Q_SIGNALS:
    void connectedChanged();

protected:
    // Raises a connection event (OPEN, CLOSE, FAIL, ...).
    void raise(const QString &type, const QVariant &message = {});
    // Raises a pushed message as its event; the event shares the message's
    // records, and a listener that keeps the record takes it over with
    // setParent(). A payload nobody expects raises nothing and gives false.
    bool dispatchPush(const QVariant &payload, const RpcMessage &message);
};
