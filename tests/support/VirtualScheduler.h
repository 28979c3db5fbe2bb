#pragma once

#include "platform/Scheduler.h"

#include <QList>
#include <QPointer>

// A scheduler on virtual time: timers fire only when the test advances the
// clock, in the order of their due times (then of their start). Timers that
// outlive it simply stop.
class VirtualScheduler final : public Scheduler
{
public:
    VirtualScheduler();
    ~VirtualScheduler() override;

    SchedulerTimer *createTimer(QObject *parent = nullptr) override;
    qint64 elapsedMs() const override { return m_now; }

    // Moves the clock forward by ms, firing every timer that falls due.
    void advance(qint64 ms);
    int activeTimerCount() const;

private:
    friend class VirtualTimer;
    struct Due
    {
        QPointer<SchedulerTimer> timer;
        qint64 at = 0;
        quint64 order = 0;
    };
    void schedule(SchedulerTimer *timer, qint64 at);
    void unschedule(SchedulerTimer *timer);

    QList<Due> m_due;
    QList<QPointer<SchedulerTimer>> m_timers;
    qint64 m_now = 0;
    quint64 m_order = 0;
};

// Installs a VirtualScheduler for the lifetime of a test.
class ScopedVirtualScheduler
{
public:
    ScopedVirtualScheduler() { Scheduler::setCurrent(&m_scheduler); }
    ~ScopedVirtualScheduler() { Scheduler::setCurrent(nullptr); }
    VirtualScheduler *operator->() { return &m_scheduler; }
    VirtualScheduler &get() { return m_scheduler; }

private:
    VirtualScheduler m_scheduler;
};
