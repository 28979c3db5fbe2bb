#pragma once

#include "RpcFault.h"
#include "platform/Event.h"

#include <QPointer>
#include <QVariant>

#include <memory>

// What one received message decoded to: a root that owns its records,
// shared by every outcome event made from that message, so that whoever
// keeps one of them (or the root) keeps the records. Records are made under
// the root once and never move.
using RpcMessage = std::shared_ptr<QObject>;

// The outcome of a successful call. It shares what the reply decoded to: a
// listener that keeps the event beyond its callback takes it over with
// setParent(); one that keeps only a record takes the record over.
class RpcResultEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QVariant result READ result CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the game-server client")

public:
    static inline const QString RESULT = QStringLiteral("result");

    explicit RpcResultEvent(const QVariant &result, RpcMessage message = {}, QObject *parent = nullptr)
        : Event(RESULT, false, parent), m_result(result), m_message(std::move(message))
    {
    }
    QVariant result() const { return m_result; }
    // The records the result belongs to (none for a result made here).
    const RpcMessage &message() const { return m_message; }

private:
    QVariant m_result;
    RpcMessage m_message;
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

    explicit RpcFaultEvent(const RpcFault &fault, RpcMessage message = {}, QObject *parent = nullptr)
        : Event(FAULT, false, parent), m_fault(fault), m_message(std::move(message))
    {
    }
    RpcFault fault() const { return m_fault; }
    // The records of the reply the fault was made from, if any.
    const RpcMessage &message() const { return m_message; }

private:
    RpcFault m_fault;
    RpcMessage m_message;
};

// The records behind an outcome event, for an outcome made from another.
inline RpcMessage messageOf(const Event *event)
{
    if (auto *result = qobject_cast<const RpcResultEvent *>(event))
        return result->message();
    if (auto *fault = qobject_cast<const RpcFaultEvent *>(event))
        return fault->message();
    return {};
}

// An outcome made from another stands where the other stands, so that it
// lives as long; one made from an outcome of the client's own lives through
// the callbacks (see RaisedEvent). Returns made.
template<class E>
E *besideOf(E *made, const QObject *source)
{
    if (source && source->parent())
        made->setParent(source->parent());
    return made;
}

// An outcome event made for the callbacks of one call: deleted when they
// are over, unless a listener took it over by giving it a parent.
template<class E>
class RaisedEvent
{
public:
    explicit RaisedEvent(E *event) : m_event(event) {}
    ~RaisedEvent()
    {
        if (m_event && !m_event->parent())
            delete m_event.data();
    }
    RaisedEvent(const RaisedEvent &) = delete;
    RaisedEvent &operator=(const RaisedEvent &) = delete;

    E *get() const { return m_event.data(); }
    E *operator->() const { return m_event.data(); }
    E &operator*() const { return *m_event; }
    explicit operator bool() const { return !m_event.isNull(); }

private:
    QPointer<E> m_event;
};
