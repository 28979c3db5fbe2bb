#pragma once

#include "platform/Event.h"

// Raised once when a session has been torn down, with the exit code the
// game (or the launcher) ended it with. exitStatus is what the process
// should end with: 0 when the session ended as the player, the lobby or
// the game wanted, else the code of the failure (1 general, 2 the game
// found no configuration); failureText is what the player was shown.
class GameUnloadedEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(int exitCode READ exitCode CONSTANT)
    Q_PROPERTY(int exitStatus READ exitStatus CONSTANT)
    Q_PROPERTY(QString failureText READ failureText CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the launcher")

public:
    static inline const QString UNLOADED = QStringLiteral("unloadGame");

    explicit GameUnloadedEvent(int exitCode = 0, QObject *parent = nullptr)
        : GameUnloadedEvent(exitCode, 0, QString(), parent)
    {
    }
    GameUnloadedEvent(int exitCode, int exitStatus, const QString &failureText, QObject *parent = nullptr)
        : Event(UNLOADED, false, parent)
        , m_exitCode(exitCode)
        , m_exitStatus(exitStatus)
        , m_failureText(failureText)
    {
    }

    int exitCode() const { return m_exitCode; }
    int exitStatus() const { return m_exitStatus; }
    QString failureText() const { return m_failureText; }

private:
    int m_exitCode = 0;
    int m_exitStatus = 0;
    QString m_failureText;
};
