#pragma once

#include "utils/Checked.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <QWaitCondition>

#include <functional>

// The cache copies being written on the thread pool, by path. A caching
// loader hands its users the downloaded bytes at once and lets the copy land
// in the background, so the game's load never waits on the disk; whatever
// touches the same path next (a load of the same URL, the removal of an
// unusable copy, clearing a folder) waits for that write first and so never
// races it. Lives in the thread of the event loop.
//
// One job on the thread pool writes the copies in the order they came and
// reports them in batches: a game hands over its files in a burst, and a job
// and a report per file cost a thread wake-up and an event each on the
// loop's thread, in the middle of the load.
class PendingCacheWrites : public QObject
{
    Q_OBJECT

public:
    static PendingCacheWrites &instance();

    // Writes bytes as the copy at path (with its seal) below the cache folder
    // root on the thread pool.
    // A write already under way for the path is left to finish alone: both
    // came from the same URL. logName names the copy in a failure's log line.
    void write(const QString &root, const QString &path, const QByteArray &bytes, const QString &logName);

    bool isWriting(const QString &path) const { return m_writes.contains(path); }
    int count() const { return int(m_writes.size()); }

    // Runs then once the write of path is over, on a later turn of the loop
    // (never inside this call); a gone context drops it. With no write under
    // way for the path, then runs on the next turn.
    void whenWritten(const QString &path, QObject *context, std::function<void()> then);

    // Blocks until every write is over (what waited on them runs on the next
    // turn). Only for steps that must see the disk settled (clearing a cache
    // folder) and for tests.
    void waitForAll();

Q_SIGNALS:
    void written(const QString &path, bool ok);

private:
    explicit PendingCacheWrites(QObject *parent);

    struct Waiter
    {
        QPointer<QObject> context;
        bool hadContext = false;
        std::function<void()> then;
    };
    struct Write
    {
        quint64 id = 0; // tells this write's report from an earlier one's of the same path
        QString logName;
        QList<Waiter> waiting;
    };
    // What the writing job takes and gives back (guarded by m_lock).
    struct Job
    {
        QString root;
        QString path;
        QByteArray bytes;
        quint64 id = 0;
    };
    struct Done
    {
        QString path;
        quint64 id = 0;
        Checked<bool> saved;
    };
    void drain();
    void collectDone();
    void finish(const QString &path, const Checked<bool> &saved);
    void runLater(Waiter waiter);

    QHash<QString, Write> m_writes;
    quint64 m_lastId = 0;

    QMutex m_lock;
    QWaitCondition m_idle; // the writing job has ended
    QList<Job> m_queue;
    QList<Done> m_done;
    bool m_draining = false;
    QRunnable *m_drainJob = nullptr; // while queued and not started yet
    bool m_reportPosted = false;
};
