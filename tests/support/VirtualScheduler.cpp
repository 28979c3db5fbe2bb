#include "VirtualScheduler.h"

#include <algorithm>

class VirtualTimer final : public SchedulerTimer
{
public:
    VirtualTimer(VirtualScheduler *scheduler, QObject *parent)
        : SchedulerTimer(parent)
        , m_scheduler(scheduler)
    {
    }
    ~VirtualTimer() override
    {
        if (m_scheduler)
            m_scheduler->unschedule(this);
    }

    // The scheduler went away first (a timer outliving its test's clock).
    void detach()
    {
        m_scheduler = nullptr;
        m_active = false;
    }

    void start() override
    {
        if (!m_scheduler)
            return;
        m_active = true;
        m_scheduler->schedule(this, m_scheduler->elapsedMs() + interval());
    }
    void stop() override
    {
        m_active = false;
        if (m_scheduler)
            m_scheduler->unschedule(this);
    }
    bool isActive() const override { return m_active; }

    void fire()
    {
        if (isSingleShot())
            m_active = false;
        else
            m_scheduler->schedule(this, m_scheduler->elapsedMs() + std::max(1, interval()));
        Q_EMIT timeout();
    }

private:
    VirtualScheduler *m_scheduler;
    bool m_active = false;
};

VirtualScheduler::VirtualScheduler() = default;
VirtualScheduler::~VirtualScheduler()
{
    for (const auto &timer : std::as_const(m_timers)) {
        if (timer)
            static_cast<VirtualTimer *>(timer.data())->detach();
    }
}

SchedulerTimer *VirtualScheduler::createTimer(QObject *parent)
{
    auto *timer = new VirtualTimer(this, parent);
    m_timers.removeIf([](const QPointer<SchedulerTimer> &t) { return t.isNull(); });
    m_timers.append(timer);
    return timer;
}

void VirtualScheduler::schedule(SchedulerTimer *timer, qint64 at)
{
    unschedule(timer);
    m_due.append({timer, at, m_order++});
}

void VirtualScheduler::unschedule(SchedulerTimer *timer)
{
    m_due.removeIf([timer](const Due &d) { return d.timer == timer || d.timer.isNull(); });
}

void VirtualScheduler::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        m_due.removeIf([](const Due &d) { return d.timer.isNull(); });
        auto next = std::min_element(m_due.begin(), m_due.end(), [](const Due &a, const Due &b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
        if (next == m_due.end() || next->at > end)
            break;
        m_now = next->at;
        auto *timer = static_cast<VirtualTimer *>(next->timer.data());
        m_due.erase(next);
        timer->fire();
    }
    m_now = end;
}

int VirtualScheduler::activeTimerCount() const
{
    return int(std::count_if(m_due.begin(), m_due.end(), [](const Due &d) { return !d.timer.isNull(); }));
}
