#include "NetworkAccess.h"

#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {
constexpr char kTimedOut[] = "ql_timedOut";
int g_timeoutMs = 30000;
} // namespace

QNetworkAccessManager *NetworkAccess::manager()
{
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed, but never from https down to http.
        instance->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return instance;
}

int NetworkAccess::transferTimeoutMs()
{
    return g_timeoutMs;
}

void NetworkAccess::setTransferTimeoutMs(int ms)
{
    g_timeoutMs = ms < 0 ? 0 : ms;
}

void NetworkAccess::armTimeout(QNetworkReply *reply)
{
    if (!reply || g_timeoutMs <= 0)
        return;
    SchedulerTimer *timer = Scheduler::current().createTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(g_timeoutMs);
    QObject::connect(timer, &SchedulerTimer::timeout, reply, [reply] {
        if (reply->isFinished())
            return;
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
    const auto restart = [timer] {
        if (timer->isActive())
            timer->start();
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::finished, timer, [timer] { timer->stop(); });
    timer->start();
}

bool NetworkAccess::timedOut(const QNetworkReply *reply)
{
    return reply && reply->property(kTimedOut).toBool();
}
