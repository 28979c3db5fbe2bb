#include "support/VirtualScheduler.h"

#include <QtTest>

class tst_VirtualScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firesInDueOrder();
    void stopAndDeleteCancel();
    void timerMayOutliveTheClock();
};

void tst_VirtualScheduler::firesInDueOrder()
{
    ScopedVirtualScheduler clock;
    QStringList log;
    QObject owner;
    SchedulerTimer *repeating = Scheduler::current().createTimer(&owner);
    SchedulerTimer *once = Scheduler::current().createTimer(&owner);
    once->setSingleShot(true);
    QObject::connect(repeating, &SchedulerTimer::timeout,
                     [&] { log << QStringLiteral("r%1").arg(clock->elapsedMs()); });
    QObject::connect(once, &SchedulerTimer::timeout, [&] { log << QStringLiteral("o%1").arg(clock->elapsedMs()); });
    repeating->start(25);
    once->start(60);
    clock->advance(100);
    QCOMPARE(log, QStringList({QStringLiteral("r25"), QStringLiteral("r50"), QStringLiteral("o60"),
                               QStringLiteral("r75"), QStringLiteral("r100")}));
    QVERIFY(!once->isActive());
    QVERIFY(repeating->isActive());
}

void tst_VirtualScheduler::stopAndDeleteCancel()
{
    ScopedVirtualScheduler clock;
    int fired = 0;
    auto *a = Scheduler::current().createTimer();
    auto *b = Scheduler::current().createTimer();
    QObject::connect(a, &SchedulerTimer::timeout, [&] { ++fired; });
    QObject::connect(b, &SchedulerTimer::timeout, [&] { ++fired; });
    a->start(10);
    b->start(10);
    a->stop();
    delete b;
    clock->advance(50);
    QCOMPARE(fired, 0);
    QCOMPARE(clock->activeTimerCount(), 0);
    delete a;
}

void tst_VirtualScheduler::timerMayOutliveTheClock()
{
    SchedulerTimer *survivor = nullptr;
    {
        ScopedVirtualScheduler clock;
        survivor = Scheduler::current().createTimer();
        survivor->start(10);
    }
    QVERIFY(!survivor->isActive());
    survivor->start(10); // a no-op now, never a use of the dead clock
    survivor->stop();
    delete survivor;
}

QTEST_GUILESS_MAIN(tst_VirtualScheduler)
#include "tst_virtualscheduler.moc"
