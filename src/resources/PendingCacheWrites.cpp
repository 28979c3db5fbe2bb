#include "resources/PendingCacheWrites.h"

#include "resources/Cache.h"
#include "resources/ResourcesLogging.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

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
    // (decryption in place) works on its own copy. It reports back with one
    // queued call (a watcher would post three events per write); the
    // application waits for the thread pool before it deletes this object.
    entry.future = QtConcurrent::run([this, root, path, bytes, id = entry.id] {
        const Checked<bool> saved = Cache::saveCopyAt(root, path, bytes);
        QMetaObject::invokeMethod(
            this,
            [this, path, id, saved] {
                const auto it = m_writes.constFind(path);
                if (it != m_writes.constEnd() && it->id == id)
                    finish(path, saved);
            },
            Qt::QueuedConnection);
        return saved;
    });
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
    while (!m_writes.isEmpty()) {
        const QString path = m_writes.constBegin().key();
        QFuture<Checked<bool>> future = m_writes.constBegin()->future;
        future.waitForFinished();
        finish(path, future.result());
    }
}
