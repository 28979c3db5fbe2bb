#include "resources/PendingCacheWrites.h"

#include "resources/Cache.h"
#include "resources/ResourcesLogging.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <utility>

PendingCacheWrites::PendingCacheWrites(QObject *parent)
    : QObject(parent)
{
}

PendingCacheWrites &PendingCacheWrites::instance()
{
    // Owned by the application, so its watchers go with it; the thread pool
    // itself lets every write end before the application is gone.
    static QPointer<PendingCacheWrites> writes;
    if (!writes)
        writes = new PendingCacheWrites(QCoreApplication::instance());
    return *writes;
}

void PendingCacheWrites::write(const QString &root, const QString &path, const QByteArray &bytes,
                               const QString &logName)
{
    if (m_writes.contains(path))
        return;
    Write &entry = m_writes[path];
    entry.id = ++m_lastId;
    entry.logName = logName;
    // The job shares the received buffer; a user that changes its bytes
    // (decryption in place) works on its own copy.
    QMutexLocker locker(&m_lock);
    m_queue.append(Job{root, path, bytes, entry.id});
    if (m_draining)
        return; // the running job takes it without being woken
    m_draining = true;
    // The application waits for the thread pool before it deletes this
    // object, so the job never outlives it.
    m_drainJob = QRunnable::create([this] { drain(); });
    QThreadPool::globalInstance()->start(m_drainJob);
}

void PendingCacheWrites::drain()
{
    QMutexLocker locker(&m_lock);
    m_drainJob = nullptr; // started: the pool deletes it once it returns
    while (!m_queue.isEmpty()) {
        const QList<Job> jobs = std::exchange(m_queue, {});
        locker.unlock();
        QList<Done> done;
        done.reserve(jobs.size());
        for (const Job &job : jobs)
            done.append(Done{job.path, job.id, Cache::saveCopyAt(job.root, job.path, job.bytes)});
        locker.relock();
        m_done.append(std::move(done));
        // One report for whatever is done until the loop gets to it.
        if (!m_reportPosted) {
            m_reportPosted = true;
            QMetaObject::invokeMethod(this, &PendingCacheWrites::collectDone, Qt::QueuedConnection);
        }
    }
    m_draining = false;
    m_idle.wakeAll();
}

void PendingCacheWrites::collectDone()
{
    QList<Done> done;
    {
        QMutexLocker locker(&m_lock);
        done = std::exchange(m_done, {});
        m_reportPosted = false;
    }
    for (const Done &write : std::as_const(done)) {
        const auto it = m_writes.constFind(write.path);
        if (it != m_writes.constEnd() && it->id == write.id)
            finish(write.path, write.saved);
    }
}

void PendingCacheWrites::whenWritten(const QString &path, QObject *context, std::function<void()> then)
{
    Waiter waiter{context, context != nullptr, std::move(then)};
    const auto it = m_writes.find(path);
    if (it != m_writes.end())
        it->waiting.append(std::move(waiter));
    else
        runLater(std::move(waiter));
}

void PendingCacheWrites::runLater(Waiter waiter)
{
    // A context that went meanwhile drops it; the timer drops it when the
    // context goes before the next turn.
    if (waiter.hadContext && !waiter.context)
        return;
    QTimer::singleShot(0, waiter.context ? waiter.context.data() : this, std::move(waiter.then));
}

void PendingCacheWrites::finish(const QString &path, const Checked<bool> &saved)
{
    Write entry = m_writes.take(path);
    if (!saved.ok())
        qCWarning(lcResources) << "Not cached:" << entry.logName << saved.error;
    Q_EMIT written(path, saved.ok());
    // On a later turn, as promised: a waiter may start the next write of
    // the same path.
    for (Waiter &waiter : entry.waiting)
        runLater(std::move(waiter));
}

void PendingCacheWrites::waitForAll()
{
    QMutexLocker locker(&m_lock);
    // A job still queued behind busy pool threads is taken back and run
    // here: the wait must not hang on threads that may be waiting for this
    // one. (It has not started, so it is not deleted meanwhile.)
    if (m_drainJob && QThreadPool::globalInstance()->tryTake(m_drainJob)) {
        const std::unique_ptr<QRunnable> job(std::exchange(m_drainJob, nullptr));
        locker.unlock();
        job->run();
        locker.relock();
    }
    while (m_draining)
        m_idle.wait(&m_lock);
    locker.unlock();
    collectDone();
}
