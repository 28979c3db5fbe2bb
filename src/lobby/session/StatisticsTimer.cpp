#include "StatisticsTimer.h"

#include "TimerSeconds.h"
#include "config/CasinoAppConfig.h"
#include "utils/RepeatTimer.h"

StatisticsTimer::StatisticsTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new RepeatTimer(0, 1, this))
{
    connect(m_timer, &RepeatTimer::timer, this, &StatisticsTimer::onFired);
}

void StatisticsTimer::setProfile(CasinoAppConfig *profile)
{
    m_profile = profile;
}

bool StatisticsTimer::isArmed() const
{
    return m_timer->isRunning();
}

void StatisticsTimer::start()
{
    m_stopped = false;
    arm();
}

void StatisticsTimer::stop()
{
    m_stopped = true;
    m_timer->reset();
}

void StatisticsTimer::arm()
{
    const int seconds = m_profile ? m_profile->realtyCheckInterval() : CasinoAppConfig::INFINITE_TIMEOUT;
    // An interval of no time would show the window in a busy loop.
    if (seconds <= 0)
        return;
    m_timer->reset();
    m_timer->setDelay(session::secondsToTimerMs(seconds));
    m_timer->start();
}

void StatisticsTimer::onFired()
{
    arm(); // the next one first, then the window
    Q_EMIT due();
    if (m_stopped)
        m_timer->reset();
}
