/*
 * Gives each watched call a one-shot timer under a growing id and merges their time-outs into one
 * overdue signal, followed by one caughtUp when the table empties.
 */
#include "UnansweredCalls.h"

#include "platform/Scheduler.h"

UnansweredCalls::UnansweredCalls(int waitMs, QObject *parent)
    : QObject(parent)
    , m_waitMs(waitMs)
{
}

quint64 UnansweredCalls::started()
{
    if (!m_watching)
        return 0;
    const quint64 id = ++m_next;
    SchedulerTimer *timer = Scheduler::current().createTimer(this);
    timer->setSingleShot(true);
    connect(timer, &SchedulerTimer::timeout, this, [this] {
        // Of three calls running late, only the first finds the flag unset and emits.
        if (!std::exchange(m_overdue, true))
            Q_EMIT overdue();
    });
    m_waiting.insert(id, timer);
    timer->start(m_waitMs);
    return id;
}

void UnansweredCalls::answered(quint64 id)
{
    // Ids start at 1, so 0 finds no timer, like an id already cleared.
    SchedulerTimer *timer = m_waiting.take(id);
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    if (!m_waiting.isEmpty())
        return;
    if (std::exchange(m_overdue, false))
        Q_EMIT caughtUp();
}

void UnansweredCalls::clear()
{
    for (SchedulerTimer *timer : std::as_const(m_waiting)) {
        timer->stop();
        timer->deleteLater();
    }
    m_waiting.clear();
    m_overdue = false;
}
