/*
 * Counts the ticks of a Scheduler timer and turns them into timer and timerComplete signals. start
 * and stop do nothing when the timer is already in the wanted state. The count survives stop, so a
 * timer of 3 repetitions stopped after 1 has 2 left.
 */
#include "RepeatTimer.h"

#include "platform/Scheduler.h"

RepeatTimer::RepeatTimer(int delay, int repeatCount, QObject *parent)
    : QObject(parent)
    , m_timer(Scheduler::current().createTimer(this))
{
    setDelay(delay);
    setRepeatCount(repeatCount);
    connect(m_timer, &SchedulerTimer::timeout, this, &RepeatTimer::onTick);
}

void RepeatTimer::setDelay(int ms)
{
    m_delay = ms < 0 ? 0 : ms;
    m_timer->setInterval(m_delay);
}

bool RepeatTimer::isRunning() const
{
    return m_timer->isActive();
}

void RepeatTimer::start()
{
    if (m_timer->isActive())
        return;
    if (m_repeatCount > 0 && m_currentCount >= m_repeatCount)
        m_currentCount = 0; // a finished timer started again runs a full round
    m_timer->start(m_delay);
    Q_EMIT runningChanged(true);
}

void RepeatTimer::stop()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    Q_EMIT runningChanged(false);
}

void RepeatTimer::reset()
{
    // Cleared first, because stop returns early on an idle timer and runningChanged listeners
    // should already see zero.
    m_currentCount = 0;
    stop();
}

void RepeatTimer::onTick()
{
    ++m_currentCount;
    const bool last = m_repeatCount > 0 && m_currentCount >= m_repeatCount;
    QPointer<RepeatTimer> guard(this);
    // Stopping comes before the last timer signal, so its listeners find the timer idle and can
    // start it again. A listener may also delete this object, hence the guard between signals.
    if (last) {
        m_timer->stop();
        Q_EMIT runningChanged(false);
        if (!guard)
            return;
    }
    Q_EMIT timer();
    if (last && guard)
        Q_EMIT timerComplete();
}
