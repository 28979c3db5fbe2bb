#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <utility>

// Runs job on the global thread pool and hands its result to then on the
// event loop's thread, unless context is gone by then. The result comes back
// as one queued call: a QFutureWatcher posts several events per job and is
// itself a QObject to make and delete later, which a game's many small jobs
// paid for on the loop's thread. The call goes to the application, which
// waits for the pool before it goes, so no job posts to an object being
// deleted; context is only looked at on the loop's thread.
template<typename Job, typename Then>
void runOnPool(QObject *context, Job job, Then then)
{
    QObject *loop = QCoreApplication::instance();
    QThreadPool::globalInstance()->start(
        [guard = QPointer<QObject>(context), loop, job = std::move(job), then = std::move(then)]() mutable {
            auto result = job();
            QMetaObject::invokeMethod(
                loop,
                [guard = std::move(guard), then = std::move(then), result = std::move(result)]() mutable {
                    if (guard)
                        then(std::move(result));
                },
                Qt::QueuedConnection);
        });
}
