#pragma once

#include "platform/Event.h"

// An outcome of the launch negotiation.
class WalkerEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    static inline const QString ERROR = QStringLiteral("error");
    static inline const QString LAUNCH = QStringLiteral("launch");

    // message says, for the log, why a negotiation failed (never a secret).
    explicit WalkerEvent(const QString &type, bool bubbles = false, bool cancelable = false,
                         const QString &message = QString(), QObject *parent = nullptr)
        : Event(type, cancelable, parent)
        , m_bubbles(bubbles)
        , m_message(message)
    {
    }

    bool bubbles() const { return m_bubbles; }
    QString message() const { return m_message; }

private:
    bool m_bubbles = false;
    QString m_message;
};
