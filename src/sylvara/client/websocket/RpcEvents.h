#pragma once

#include "RpcFault.h"
#include "platform/Event.h"

#include <QVariant>

// The outcome of a successful call. It owns what the reply decoded to: a
// listener that keeps the event (or the result) beyond its callback takes
// the event over with setParent().
class RpcResultEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QVariant result READ result CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the game-server client")

public:
    static inline const QString RESULT = QStringLiteral("result");

    explicit RpcResultEvent(const QVariant &result, QObject *parent = nullptr)
        : Event(RESULT, false, parent), m_result(result)
    {
    }
    QVariant result() const { return m_result; }

private:
    friend class SylvaraCallTable; // fills in the result it decoded into the event
    QVariant m_result;
};

// The outcome of a failed call.
class RpcFaultEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(RpcFault fault READ fault CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the game-server client")

public:
    static inline const QString FAULT = QStringLiteral("fault");

    explicit RpcFaultEvent(const RpcFault &fault, QObject *parent = nullptr)
        : Event(FAULT, false, parent), m_fault(fault)
    {
    }
    RpcFault fault() const { return m_fault; }

private:
    RpcFault m_fault;
};

namespace RpcOwnership {
// Puts wrapper where inner stood in the object tree and inner under it, so
// that whoever keeps the wrapper keeps everything it was made from.
inline void wrap(QObject *wrapper, QObject *inner)
{
    wrapper->setParent(inner->parent());
    inner->setParent(wrapper);
}
} // namespace RpcOwnership
