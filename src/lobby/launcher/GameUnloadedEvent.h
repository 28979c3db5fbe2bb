#pragma once

#include "platform/Event.h"

// Raised once when a session has been torn down, with the exit code the
// game (or the launcher) ended it with.
class GameUnloadedEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(int exitCode READ exitCode CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the launcher")

public:
    static inline const QString UNLOADED = QStringLiteral("unloadGame");

    explicit GameUnloadedEvent(int exitCode = 0, QObject *parent = nullptr)
        : Event(UNLOADED, false, parent)
        , m_exitCode(exitCode)
    {
    }

    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode = 0;
};
