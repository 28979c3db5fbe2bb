#pragma once

#include "Scheduler.h"

#include <QElapsedTimer>

// The production scheduler: QTimer and the monotonic clock.
class SystemScheduler final : public Scheduler
{
public:
    SystemScheduler();

    SchedulerTimer *createTimer(QObject *parent = nullptr) override;
    qint64 elapsedMs() const override;

private:
    QElapsedTimer m_clock;
};
