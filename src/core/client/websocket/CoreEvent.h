/*
 * Carries one launch-channel happening through the event dispatcher: a type string plus a QVariant
 * whose content depends on that type. WebSocketCoreClient gives FAIL the reason as text,
 * CHANNEL_OPEN nothing, and LAUNCH, PAYMENT and BALANCE the decoded record as a QObject pointer.
 */
#pragma once

#include "platform/Event.h"

#include <QVariant>

// A connection change or a record pushed by the core launch service. The
// event owns a pushed record; keep it with setParent().
class CoreEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QVariant message READ message CONSTANT)
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the launch-channel client")

public:
    static inline const QString LAUNCH = QStringLiteral("launch");
    static inline const QString PAYMENT = QStringLiteral("payment");
    static inline const QString BALANCE = QStringLiteral("balance");
    static inline const QString SUSPEND = QStringLiteral("suspend");
    static inline const QString FAIL = QStringLiteral("fail");
    static inline const QString CHANNEL_OPEN = QStringLiteral("channelOpen");

    CoreEvent(const QString &type, const QVariant &message = {}, bool bubbles = false, bool cancelable = false,
              QObject *parent = nullptr)
        : Event(type, cancelable, parent), m_message(message), m_bubbles(bubbles)
    {
    }
    // For a record this is a bare pointer inside the variant: copying the variant does not copy
    // the record or extend its life.
    QVariant message() const { return m_message; }
    bool bubbles() const { return m_bubbles; }

private:
    QVariant m_message;
    bool m_bubbles = false;
};
