#include "support/VirtualScheduler.h"
#include "utils/Helpers.h"
#include "utils/ResourceManager.h"

#include <QtTest>

// A display element that counts the writes to its two flags.
class FakeElement : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(bool includeInLayout READ includeInLayout WRITE setIncludeInLayout)

public:
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; ++writes; }
    bool includeInLayout() const { return m_layout; }
    void setIncludeInLayout(bool v) { m_layout = v; ++writes; }

    bool m_visible = false;
    bool m_layout = false;
    int writes = 0;
};

class tst_Helpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseBool_data();
    void parseBool();
    void showAndHideWriteOnlyWhatDiffers_data();
    void showAndHideWriteOnlyWhatDiffers();
    void scheduleTaskRunsOnceLaterAndCanBeCancelled();
    void scheduleTaskNeverRunsInsideTheCall();
    void scheduleTaskStoppedTimerLivesOnlyWithItsHandle_data();
    void scheduleTaskStoppedTimerLivesOnlyWithItsHandle();
    void scheduleTaskWithContextDiesWithIt();
    void scheduleTaskOutlivingItsClockGoesWithItsContext();
    void repeatTimerCountsAndCompletes();
    void nullTimersAreIgnored();
    void resourceTextsFollowTheLocaleChain_data();
    void resourceTextsFollowTheLocaleChain();
    void assertionHasNoEffect();
};

void tst_Helpers::parseBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("empty") << "" << false;
    for (const char *t : {"1", "true", "TRUE", "True", "yes", "YES", "yEs"})
        QTest::addRow("true %s", t) << QString::fromUtf8(t) << true;
    for (const char *f : {"0", "false", "FALSE", "no", "No"})
        QTest::addRow("false %s", f) << QString::fromUtf8(f) << false;
    QTest::newRow("not trimmed") << " no" << true;
    QTest::newRow("leading space false") << " false" << true;
    QTest::newRow("on") << "on" << true;
    QTest::newRow("two") << "2" << true;
}

void tst_Helpers::parseBool()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(utils::parseBool(text), value);
}

void tst_Helpers::showAndHideWriteOnlyWhatDiffers_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("inLayout");
    QTest::addColumn<int>("call"); // 0 show(true,false), 1 show(), 2 hide(), 3 hide(false)
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<bool>("inLayoutAfter");
    QTest::addColumn<int>("writes");
    QTest::newRow("show without layout") << false << false << 0 << true << false << 1;
    QTest::newRow("show with layout") << false << false << 1 << true << true << 2;
    QTest::newRow("show already shown") << true << true << 1 << true << true << 0;
    QTest::newRow("hide already hidden") << false << false << 2 << false << false << 0;
    QTest::newRow("hide with layout") << true << true << 2 << false << false << 2;
    QTest::newRow("hide keeps layout") << true << true << 3 << false << true << 1;
}

void tst_Helpers::showAndHideWriteOnlyWhatDiffers()
{
    QFETCH(bool, visible);
    QFETCH(bool, inLayout);
    QFETCH(int, call);
    FakeElement e;
    e.m_visible = visible;
    e.m_layout = inLayout;
    switch (call) {
    case 0: utils::showElement(&e, true, false); break;
    case 1: utils::showElement(&e); break;
    case 2: utils::hideElement(&e); break;
    default: utils::hideElement(&e, false); break;
    }
    QFETCH(bool, visibleAfter);
    QFETCH(bool, inLayoutAfter);
    QFETCH(int, writes);
    QCOMPARE(e.visible(), visibleAfter);
    QCOMPARE(e.includeInLayout(), inLayoutAfter);
    QCOMPARE(e.writes, writes);
}

void tst_Helpers::scheduleTaskRunsOnceLaterAndCanBeCancelled()
{
    ScopedVirtualScheduler clock;
    // Timers go with deleteLater: gone before the clock.
    const auto flush = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    int runs = 0;
    std::shared_ptr<RepeatTimer> timer = utils::scheduleTask([&] { ++runs; }, 3000);
    QVERIFY(timer);
    clock->advance(2999);
    QCOMPARE(runs, 0);
    clock->advance(1);
    QCOMPARE(runs, 1);
    clock->advance(10000);
    QCOMPARE(runs, 1);

    int cancelledRuns = 0;
    std::shared_ptr<RepeatTimer> cancelled = utils::scheduleTask([&] { ++cancelledRuns; }, 3000);
    clock->advance(1500);
    utils::resetTimer(cancelled.get());
    clock->advance(5000);
    QCOMPARE(cancelledRuns, 0);
    // Started again, it waits the whole delay anew.
    utils::startTimer(cancelled.get());
    clock->advance(2999);
    QCOMPARE(cancelledRuns, 0);
    clock->advance(1);
    QCOMPARE(cancelledRuns, 1);
}

void tst_Helpers::scheduleTaskNeverRunsInsideTheCall()
{
    ScopedVirtualScheduler clock;
    bool ran = false;
    QPointer<RepeatTimer> watched;
    {
        std::shared_ptr<RepeatTimer> timer = utils::scheduleTask([&] { ran = true; }, 0);
        watched = timer.get();
        QVERIFY(!ran);
        QVERIFY(timer->isRunning());
    }
    // The handle is gone, but a running timer keeps itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched);
    clock->advance(0);
    QVERIFY(ran);
    // Once its task has run, a timer nobody holds goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
}

void tst_Helpers::scheduleTaskStoppedTimerLivesOnlyWithItsHandle_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("stopped") << false;
    QTest::newRow("reset") << true;
}

void tst_Helpers::scheduleTaskStoppedTimerLivesOnlyWithItsHandle()
{
    QFETCH(bool, reset);
    ScopedVirtualScheduler clock;
    int runs = 0;
    QPointer<RepeatTimer> watched;
    {
        std::shared_ptr<RepeatTimer> timer = utils::scheduleTask([&] { ++runs; }, 100);
        watched = timer.get();
        clock->advance(50);
        reset ? utils::resetTimer(timer.get()) : utils::stopTimer(timer.get());
        // Kept by its handle while stopped, so it can be started again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched);
    }
    // Stopped and no longer held: freed, never to run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
    clock->advance(1000);
    QCOMPARE(runs, 0);
}

// A task left running when its clock went (a test's virtual clock, say)
// still goes with its context, whoever dropped the handle.
void tst_Helpers::scheduleTaskOutlivingItsClockGoesWithItsContext()
{
    std::weak_ptr<RepeatTimer> left;
    auto *context = new QObject;
    {
        ScopedVirtualScheduler clock;
        left = utils::scheduleTask([] {}, 100, context);
        QVERIFY(!left.expired()); // a running task holds itself
    }
    delete context;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(left.expired());
}

void tst_Helpers::scheduleTaskWithContextDiesWithIt()
{
    ScopedVirtualScheduler clock;
    const auto flush = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    int runs = 0;
    auto *context = new QObject;
    std::shared_ptr<RepeatTimer> timer = utils::scheduleTask([&] { ++runs; }, 100, context);
    delete context;
    QVERIFY(!timer->isRunning());
    clock->advance(200);
    QCOMPARE(runs, 0);
    // Its task went with the context: a restart calls nothing.
    timer->start();
    clock->advance(200);
    QCOMPARE(runs, 0);

    QObject owner;
    std::shared_ptr<RepeatTimer> kept = utils::scheduleTask([&] { ++runs; }, 100, &owner);
    clock->advance(100);
    QCOMPARE(runs, 1);
    // The listener is gone: starting the kept timer again calls nothing.
    kept->start();
    clock->advance(100);
    QCOMPARE(runs, 1);
}

void tst_Helpers::repeatTimerCountsAndCompletes()
{
    ScopedVirtualScheduler clock;
    RepeatTimer timer(25, 3);
    int ticks = 0;
    int completes = 0;
    QList<int> counts;
    connect(&timer, &RepeatTimer::timer, [&] { ++ticks; counts << timer.currentCount(); });
    connect(&timer, &RepeatTimer::timerComplete, [&] { ++completes; });
    timer.start();
    clock->advance(100);
    QCOMPARE(ticks, 3);
    QCOMPARE(counts, QList<int>({1, 2, 3}));
    QCOMPARE(completes, 1);
    QVERIFY(!timer.isRunning());

    timer.reset();
    QCOMPARE(timer.currentCount(), 0);
    RepeatTimer endless(10, 0);
    int foreverTicks = 0;
    connect(&endless, &RepeatTimer::timer, [&] { ++foreverTicks; });
    endless.start();
    clock->advance(95);
    QCOMPARE(foreverTicks, 9);
    endless.stop();
    QCOMPARE(endless.currentCount(), 9); // stop keeps the count, reset clears it
}

void tst_Helpers::nullTimersAreIgnored()
{
    // Nothing to act on: no warning, no throw, and a real timer beside them is untouched.
    ScopedVirtualScheduler clock;
    RepeatTimer other(10, 1);
    other.start();
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY_THROWS_NO_EXCEPTION(utils::startTimer(nullptr));
    QVERIFY_THROWS_NO_EXCEPTION(utils::stopTimer(nullptr));
    QVERIFY_THROWS_NO_EXCEPTION(utils::resetTimer(nullptr));
    QVERIFY(other.isRunning());
    clock->advance(10);
    QCOMPARE(other.currentCount(), 1);
}

void tst_Helpers::resourceTextsFollowTheLocaleChain_data()
{
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QStringList en{QStringLiteral("en_US")};
    const QStringList ruEn{QStringLiteral("ru_RU"), QStringLiteral("en_US")};
    QTest::newRow("found") << en << "NO_CONFIG_TITLE" << "No configuration";
    QTest::newRow("missing shows key") << en << "MISSING_KEY" << "MISSING_KEY";
    QTest::newRow("empty shows key") << en << "EMPTY_TEXT" << "EMPTY_TEXT";
    QTest::newRow("escapes") << en << "GREETING" << "Hello\nplayer";
    QTest::newRow("unicode escapes") << en << "ESCAPED" << QString::fromUtf8("été \\ done");
    QTest::newRow("first locale wins") << ruEn << "GREETING" << QString::fromUtf8("Привет");
    QTest::newRow("empty falls through the chain") << ruEn << "NO_CONFIG_TITLE" << "No configuration";
    QTest::newRow("later locale") << ruEn << "ONLY_EN" << "English only";
    QTest::newRow("unknown locale") << QStringList{QStringLiteral("xx_XX")} << "GREETING"
                                    << "GREETING";
}

void tst_Helpers::resourceTextsFollowTheLocaleChain()
{
    QFETCH(QStringList, chain);
    QFETCH(QString, key);
    QFETCH(QString, text);
    ResourceManager resources(chain);
    resources.setSearchRoot(QFINDTESTDATA("bundles"));
    QCOMPARE(utils::getResStr(&resources, QStringLiteral("client"), key), text);
    QCOMPARE(utils::getResStr(&resources, QStringLiteral("NoSuchBundle"), key), key);
    QCOMPARE(utils::getResStr(nullptr, QStringLiteral("client"), key), key);
}

void tst_Helpers::assertionHasNoEffect()
{
    // A failed expectation logs nothing, throws nothing, and the code after it runs.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    int after = 0;
    QVERIFY_THROWS_NO_EXCEPTION(utils::expectThat(false, QStringLiteral("Path to the game should be absolute!")));
    ++after;
    QCOMPARE(after, 1);
}

QTEST_GUILESS_MAIN(tst_Helpers)
#include "tst_helpers.moc"
