/*
 * Puts QTimer and a monotonic clock behind the scheduler seam. Scheduler::current picks the
 * installed scheduler or the system one, and callNextFrame takes its timer from there, so a
 * virtual clock drives it too.
 */
#include "SystemScheduler.h"

#include <QTimer>

namespace {

class QtSchedulerTimer final : public SchedulerTimer
{
public:
    explicit QtSchedulerTimer(QObject *parent)
        : SchedulerTimer(parent)
        , m_timer(this)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &SchedulerTimer::timeout);
    }

    void start() override
    {
        // The base class only stores mode and interval, so a change made while the timer runs
        // takes effect at the next start.
        m_timer.setSingleShot(isSingleShot());
        m_timer.start(interval());
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

Scheduler *g_current = nullptr;

} // namespace

SystemScheduler::SystemScheduler()
{
    m_clock.start();
}

SchedulerTimer *SystemScheduler::createTimer(QObject *parent)
{
    return new QtSchedulerTimer(parent);
}

qint64 SystemScheduler::elapsedMs() const
{
    return m_clock.elapsed();
}

Scheduler &Scheduler::current()
{
    // Built on first use, which is also when its elapsedMs starts counting.
    static SystemScheduler system;
    return g_current ? *g_current : system;
}

void Scheduler::setCurrent(Scheduler *scheduler)
{
    g_current = scheduler;
}

void Scheduler::callNextFrame(QObject *context, std::function<void()> fn)
{
    SchedulerTimer *timer = current().createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &SchedulerTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // Deferred, because the timer is still emitting and its connection holds fn.
        timer->deleteLater();
        fn();
    });
    timer->start(FrameMs);
}
