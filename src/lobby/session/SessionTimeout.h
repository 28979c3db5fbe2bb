#pragma once

#include <QObject>
#include <QPointer>

class CasinoAppConfig;
class RepeatTimer;

// Warns an idle player before the session expires. After the profile's
// sessionTimeout it asks for the session window with a one-second countdown
// of sessionCountdownInterval; when the countdown runs out it asks for the
// game to close. Every game action (reset) starts the idle time again.
class SessionTimeout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int countdownTime READ countdownTime NOTIFY countdownTimeChanged)
    Q_PROPERTY(bool counting READ isCounting NOTIFY countingChanged)

public:
    static constexpr int kDefaultCountdownInterval = 60;

    explicit SessionTimeout(QObject *parent = nullptr);

    // The profile is read at every arming; without one the timer is off.
    void setProfile(CasinoAppConfig *profile);

    int countdownTime() const { return m_countdownTime; }
    bool isCounting() const;
    bool isArmed() const;

    // Starts the idle time (at the hand-over).
    void arm();
    // A game action or the window's close: stops a countdown and arms again.
    void reset();
    // The teardown: nothing fires any more.
    void stop();

Q_SIGNALS:
    // The idle time ran out: show the session window (countdownTime holds the
    // full interval).
    void expired();
    void countdownTimeChanged(int seconds);
    void countingChanged(bool counting);
    // The last second of the countdown has passed.
    void countdownFinished();

private:
    int timeoutSeconds() const;
    int countdownInterval() const;
    void onExpired();
    void onTick();
    void setCountdownTime(int seconds);

    QPointer<CasinoAppConfig> m_profile;
    RepeatTimer *m_timeout = nullptr;
    RepeatTimer *m_countdown = nullptr;
    int m_countdownTime = kDefaultCountdownInterval;
    bool m_stopped = false;
};
