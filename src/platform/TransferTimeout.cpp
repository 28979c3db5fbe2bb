/*
 * Arms an inactivity timer on a network reply, with one process-wide limit read at arming. Traffic
 * restarts the timer, finishing stops it, and an expiry calls onTimeout only if the reply is still
 * running.
 */
#include "TransferTimeout.h"

#include "Scheduler.h"

#include <QNetworkReply>

namespace {
int g_timeoutMs = 30000;
} // namespace

int TransferTimeout::milliseconds()
{
    return g_timeoutMs;
}

void TransferTimeout::setMilliseconds(int ms)
{
    g_timeoutMs = ms < 0 ? 0 : ms;
}

SchedulerTimer *TransferTimeout::arm(QNetworkReply *reply, const QObject *context, std::function<void()> onTimeout)
{
    if (!reply || g_timeoutMs <= 0)
        return nullptr;
    SchedulerTimer *timer = Scheduler::current().createTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(g_timeoutMs);
    QObject::connect(timer, &SchedulerTimer::timeout, context, [reply, onTimeout = std::move(onTimeout)] {
        if (!reply->isFinished())
            onTimeout();
    });
    // readyRead comes with each chunk; Qt spaces out downloadProgress, so it
    // alone would miss bytes that did arrive.
    const auto restart = [timer] {
        // With a limit of 30000 ms, a chunk at 20000 ms moves the expiry to 50000 ms. A timer that
        // was stopped or has expired is not revived by late bytes.
        if (timer->isActive())
            timer->start();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, restart);
    QObject::connect(reply, &QNetworkReply::readyRead, timer, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::finished, timer, [timer] { timer->stop(); });
    timer->start();
    return timer;
}
