#pragma once

#include <QObject>

#include <functional>

class SchedulerTimer;

// Source of timers. Production code asks Scheduler::current() for its
// timers, so a test can install a virtual clock and run time forward
// without sleeping (see tests/support/VirtualScheduler.h).
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    // A stopped timer owned by parent.
    virtual SchedulerTimer *createTimer(QObject *parent = nullptr) = 0;
    // Milliseconds since the scheduler started.
    virtual qint64 elapsedMs() const = 0;

    // Runs fn once, one frame (1/60 s) from now, unless context goes first.
    static void callNextFrame(QObject *context, std::function<void()> fn);
    static constexpr int FrameMs = 16;

    static Scheduler &current();
    // Installs a scheduler (nullptr restores the system one); not owned.
    static void setCurrent(Scheduler *scheduler);
};

// A one-shot or repeating timer, the seam over QTimer.
class SchedulerTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool singleShot READ isSingleShot WRITE setSingleShot)
    Q_PROPERTY(bool active READ isActive)

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    int interval() const { return m_interval; }
    void setInterval(int ms) { m_interval = ms < 0 ? 0 : ms; }
    bool isSingleShot() const { return m_singleShot; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }

    void start(int ms)
    {
        setInterval(ms);
        start();
    }

Q_SIGNALS:
    void timeout();

private:
    int m_interval = 0;
    bool m_singleShot = false;
};
