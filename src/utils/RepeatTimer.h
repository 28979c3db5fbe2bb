#pragma once

#include <QObject>
#include <QPointer>

class SchedulerTimer;

// A timer with a delay, a repeat count (0 repeats for ever) and the count of
// repetitions done, over the Scheduler so that tests run it on virtual time.
// timer() fires on each repetition, timerComplete() after the last one.
class RepeatTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int delay READ delay WRITE setDelay)
    Q_PROPERTY(int repeatCount READ repeatCount WRITE setRepeatCount)
    Q_PROPERTY(int currentCount READ currentCount)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    explicit RepeatTimer(int delay = 0, int repeatCount = 0, QObject *parent = nullptr);

    int delay() const { return m_delay; }
    // Takes effect at the next start, like a new delay on a running timer.
    void setDelay(int ms);
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count) { m_repeatCount = count < 0 ? 0 : count; }
    int currentCount() const { return m_currentCount; }
    bool isRunning() const;

    // Starting a running timer does nothing; a stopped one waits a whole delay.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // Stops and sets the count of repetitions done back to zero.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void timer();
    void timerComplete();
    // Started, or stopped (by stop, reset or after the last repetition).
    void runningChanged(bool running);

private:
    void onTick();

    SchedulerTimer *m_timer = nullptr;
    int m_delay = 0;
    int m_repeatCount = 0;
    int m_currentCount = 0;
};
