/*
 * Runs two timers in turn: a single-shot idle timer, then a one-second countdown that is created
 * at the first expiry. arm() starts the first, onExpired() leads to the second, and reset()
 * returns from either to a fresh idle wait. stop() sets a flag that nothing here clears, so later
 * calls to arm() or reset() do nothing.
 */
#include "SessionTimeout.h"

#include "TimerSeconds.h"
#include "config/CasinoAppConfig.h"
#include "utils/RepeatTimer.h"

SessionTimeout::SessionTimeout(QObject *parent)
    : QObject(parent)
    , m_timeout(new RepeatTimer(0, 1, this))
{
    connect(m_timeout, &RepeatTimer::timer, this, &SessionTimeout::onExpired);
}

void SessionTimeout::setProfile(CasinoAppConfig *profile)
{
    m_profile = profile;
}

int SessionTimeout::timeoutSeconds() const
{
    return m_profile ? m_profile->sessionTimeout() : CasinoAppConfig::INFINITE_TIMEOUT;
}

int SessionTimeout::countdownInterval() const
{
    const int seconds = m_profile ? m_profile->sessionCountdownInterval() : kDefaultCountdownInterval;
    // A countdown of no seconds would never reach its end.
    return seconds > 0 ? seconds : kDefaultCountdownInterval;
}

bool SessionTimeout::isCounting() const
{
    return m_countdown && m_countdown->isRunning();
}

bool SessionTimeout::isArmed() const
{
    return m_timeout->isRunning();
}

void SessionTimeout::arm()
{
    if (m_stopped)
        return;
    const int seconds = timeoutSeconds();
    // Off, or a time that would expire the session at every game action.
    if (seconds <= 0)
        return;
    // Restores the full interval before the wait begins, so listeners of expired() read it rather
    // than what an earlier countdown left.
    setCountdownTime(countdownInterval());
    m_timeout->reset();
    m_timeout->setDelay(session::secondsToTimerMs(seconds));
    m_timeout->start();
}

void SessionTimeout::reset()
{
    if (m_stopped)
        return;
    // Taken before the timer is reset, because afterwards isCounting() could not tell whether
    // there was a countdown to report as ended.
    const bool wasCounting = isCounting();
    if (m_countdown)
        m_countdown->reset();
    if (wasCounting)
        Q_EMIT countingChanged(false);
    arm();
}

void SessionTimeout::stop()
{
    // Set first, so that a listener of countingChanged that calls reset() or arm() cannot start
    // the timer again.
    m_stopped = true;
    m_timeout->reset();
    const bool wasCounting = isCounting();
    if (m_countdown)
        m_countdown->reset();
    if (wasCounting)
        Q_EMIT countingChanged(false);
}

void SessionTimeout::onExpired()
{
    Q_EMIT expired();
    // A listener of expired() may have called stop(); the countdown must not start after that.
    if (m_stopped)
        return;
    if (!m_countdown) {
        // Made once, with the interval as it stands now, as its repeat count.
        m_countdown = new RepeatTimer(1000, countdownInterval(), this);
        connect(m_countdown, &RepeatTimer::timer, this, &SessionTimeout::onTick);
        connect(m_countdown, &RepeatTimer::timerComplete, this, [this] {
            // The counting state is withdrawn first, then the end is announced.
            Q_EMIT countingChanged(false);
            Q_EMIT countdownFinished();
        });
    }
    m_countdown->start();
    Q_EMIT countingChanged(true);
}

void SessionTimeout::onTick()
{
    // From 60, the first tick gives 59 and the sixtieth gives 0.
    setCountdownTime(m_countdownTime - 1);
}

void SessionTimeout::setCountdownTime(int seconds)
{
    // Arming again with the full interval still showing emits nothing.
    if (m_countdownTime == seconds)
        return;
    m_countdownTime = seconds;
    Q_EMIT countdownTimeChanged(seconds);
}
