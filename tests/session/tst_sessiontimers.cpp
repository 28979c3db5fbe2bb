// The idle-session countdown and the play-statistics schedule, on virtual time.

#include "config/CasinoAppConfig.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "lobby/session/TimerSeconds.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Each test installs the virtual clock before it creates a timer object, so waits of minutes or
// weeks pass at once and can be checked to the millisecond on both sides of a limit.
class TstSessionTimers : public QObject
{
    Q_OBJECT

private:
    // All three values are in seconds, and -1 switches the timeout or the statistics off. The
    // caller keeps ownership, since the timer objects are handed only the bare pointer.
    static std::unique_ptr<CasinoAppConfig> profile(int timeout, int countdown, int realty)
    {
        auto p = std::make_unique<CasinoAppConfig>();
        p->setAsInt(QStringLiteral("sessionTimeout"), timeout);
        p->setAsInt(QStringLiteral("sessionCountdownInterval"), countdown);
        p->setAsInt(QStringLiteral("realtyCheckInterval"), realty);
        return p;
    }

private Q_SLOTS:
    void countdownRunsFromIntervalToZeroThenCloses()
    {
        ScopedVirtualScheduler clock;
        auto p = profile(300, 60, -1);
        SessionTimeout session;
        session.setProfile(p.get());
        QSignalSpy expired(&session, &SessionTimeout::expired);
        QSignalSpy finished(&session, &SessionTimeout::countdownFinished);
        QList<int> shown;
        // Collects each announced value in order, so a skipped or repeated second shows up in the
        // comparison below.
        connect(&session, &SessionTimeout::countdownTimeChanged, this, [&](int s) { shown << s; });

        session.arm();
        // 300 s is 300,000 ms. One millisecond short of it nothing may have happened, and the next
        // one brings the expiry.
        clock->advance(299'999);
        QCOMPARE(expired.count(), 0);
        clock->advance(1);
        QCOMPARE(expired.count(), 1);
        // The expiry itself starts the countdown at its full value. No session call is needed
        // between the two phases.
        QCOMPARE(session.countdownTime(), 60);
        QVERIFY(session.isCounting());

        // After 59 ticks of one second, 60 - 59 = 1 is left, and the end is not yet reported.
        clock->advance(59'000);
        QCOMPARE(session.countdownTime(), 1);
        QCOMPARE(finished.count(), 0);
        clock->advance(1000);
        QCOMPARE(session.countdownTime(), 0);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!session.isCounting());

        // The announced values run from 59 down to 0. The starting 60 is not announced, so a view
        // has to read countdownTime() when the session expires.
        QList<int> expected;
        for (int s = 59; s >= 0; --s)
            expected << s;
        QCOMPARE(shown, expected);
        // An hour later both counts still stand at one: the end of the countdown does not arm the
        // idle wait again.
        clock->advance(3'600'000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(expired.count(), 1);
    }

    void resetDuringCountdownRearmsTheFullInterval()
    {
        ScopedVirtualScheduler clock;
        auto p = profile(10, 5, -1);
        SessionTimeout session;
        session.setProfile(p.get());
        QSignalSpy expired(&session, &SessionTimeout::expired);
        QSignalSpy finished(&session, &SessionTimeout::countdownFinished);

        session.arm();
        clock->advance(10'000 + 3'000); // three seconds into the countdown
        // The first 10 s use up the idle wait and the other 3 s belong to the countdown: 5 - 3 =
        // 2.
        QCOMPARE(session.countdownTime(), 2);

        session.reset(); // a start-game result
        QVERIFY(!session.isCounting());
        // The reset puts the countdown back to its full 5, so the next one does not go on from 2.
        QCOMPARE(session.countdownTime(), 5);
        // The wait after a reset is the whole 10 s. Had the old countdown kept running, it would
        // have finished 2 s into this step.
        clock->advance(9'999);
        QCOMPARE(expired.count(), 1);
        clock->advance(1);
        QCOMPARE(expired.count(), 2);
        QCOMPARE(session.countdownTime(), 5);
        clock->advance(4'000);
        // The countdown that was cut short must not report an end. The only report comes from the
        // second one, after its fifth second.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(session.countdownTime(), 1);
        clock->advance(1'000);
        QCOMPARE(finished.count(), 1);
    }

    void actionsBeforeExpiryPostponeIt()
    {
        ScopedVirtualScheduler clock;
        auto p = profile(10, 60, -1);
        SessionTimeout session;
        session.setProfile(p.get());
        QSignalSpy expired(&session, &SessionTimeout::expired);
        session.arm();
        // Five rounds of 9 s make 45 s, far more than the limit of 10 s, but no single gap reaches
        // it. The wait is measured from the last reset, not from arm().
        for (int i = 0; i < 5; ++i) {
            clock->advance(9'000);
            session.reset();
        }
        QCOMPARE(expired.count(), 0);
        clock->advance(10'000);
        QCOMPARE(expired.count(), 1);
    }

    void timeoutSettings_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("countdown");
        QTest::addColumn<bool>("expires");
        QTest::addColumn<int>("countdownFrom");
        // Where no expiry is expected, the countdownFrom column is not used, because the test
        // returns before reading it.
        QTest::newRow("off") << -1 << 60 << false << 0;
        QTest::newRow("zero is not a time") << 0 << 60 << false << 0;
        QTest::newRow("negative is not a time") << -5 << 60 << false << 0;
        // A countdown that is not positive does not switch the countdown off; it becomes 60. This
        // differs from the timeout, where such a value means no expiry at all.
        QTest::newRow("countdown of zero falls back to 60") << 1 << 0 << true << 60;
        QTest::newRow("negative countdown falls back to 60") << 1 << -3 << true << 60;
        QTest::newRow("one second") << 1 << 1 << true << 1;
    }

    void timeoutSettings()
    {
        QFETCH(int, timeout);
        QFETCH(int, countdown);
        QFETCH(bool, expires);
        QFETCH(int, countdownFrom);
        ScopedVirtualScheduler clock;
        auto p = profile(timeout, countdown, -1);
        SessionTimeout session;
        session.setProfile(p.get());
        QSignalSpy expired(&session, &SessionTimeout::expired);
        QSignalSpy finished(&session, &SessionTimeout::countdownFinished);
        session.arm();
        // Counting the timers shows that a switched-off session starts none, which is stronger
        // than seeing no signal within one second.
        QCOMPARE(clock->activeTimerCount(), expires ? 1 : 0);
        clock->advance(1'000);
        QCOMPARE(expired.count(), expires ? 1 : 0);
        if (!expires)
            return;
        QCOMPARE(session.countdownTime(), countdownFrom);
        clock->advance(qint64(countdownFrom) * 1000);
        QCOMPARE(finished.count(), 1);
        // Once the countdown is over, no timer may be left running.
        QCOMPARE(clock->activeTimerCount(), 0);
    }

    void secondsToMilliseconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << qint64(0) << 0;
        QTest::newRow("one") << qint64(1) << 1000;
        // 2,147,483 s gives 2,147,483,000 ms, which still fits an int. One second more would need
        // 2,147,484,000, above the int limit of 2,147,483,647, so the result is held at that
        // limit.
        QTest::newRow("largest exact") << qint64(2'147'483) << 2'147'483'000;
        QTest::newRow("past the int range waits as long as it can") << qint64(2'147'484) << 2'147'483'647;
        QTest::newRow("int max") << qint64(2'147'483'647) << 2'147'483'647;
        // A negative time becomes 0 and does not reach the timer as a negative wait.
        QTest::newRow("negative") << qint64(-1) << 0;
    }

    void secondsToMilliseconds()
    {
        QFETCH(qint64, seconds);
        QFETCH(int, ms);
        QCOMPARE(session::secondsToTimerMs(seconds), ms);
    }

    void hugeTimeoutDoesNotFireAtOnce()
    {
        ScopedVirtualScheduler clock;
        // In 32-bit arithmetic this many seconds times 1000 would wrap round to a negative number,
        // and the timer would be due at once. Held at the int limit, both waits last 2,147,483,647
        // ms.
        auto p = profile(2'147'484, 60, 2'147'484);
        SessionTimeout session;
        session.setProfile(p.get());
        StatisticsTimer stats;
        stats.setProfile(p.get());
        QSignalSpy expired(&session, &SessionTimeout::expired);
        QSignalSpy due(&stats, &StatisticsTimer::due);
        session.arm();
        stats.start();
        // One millisecond less than the longest wait an int can hold, so neither timer may have
        // fired.
        clock->advance(2'147'483'646);
        QCOMPARE(expired.count(), 0);
        QCOMPARE(due.count(), 0);
    }

    void stopEndsEverything()
    {
        ScopedVirtualScheduler clock;
        auto p = profile(1, 60, 1);
        SessionTimeout session;
        session.setProfile(p.get());
        StatisticsTimer stats;
        stats.setProfile(p.get());
        QSignalSpy finished(&session, &SessionTimeout::countdownFinished);
        QSignalSpy due(&stats, &StatisticsTimer::due);
        session.arm();
        stats.start();
        // At 2 s the session has expired and is one tick into its countdown, and the statistics
        // have come due at 1 s and again at 2 s.
        clock->advance(2'000);
        QVERIFY(session.isCounting());
        QCOMPARE(due.count(), 2);
        session.stop();
        stats.stop();
        // After stop() a reset must not arm the session again, or a closed session would expire
        // later. The timer count of zero checks this directly.
        session.reset(); // a late game action after the teardown
        QCOMPARE(clock->activeTimerCount(), 0);
        // 600 s is ten times the countdown, so a timer that survived would have shown itself.
        clock->advance(600'000);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(due.count(), 2);
    }

    void statisticsReopenAtEachInterval()
    {
        ScopedVirtualScheduler clock;
        auto p = profile(-1, 60, 30);
        StatisticsTimer stats;
        stats.setProfile(p.get());
        QSignalSpy due(&stats, &StatisticsTimer::due);
        stats.start();
        clock->advance(29'999);
        QCOMPARE(due.count(), 0);
        clock->advance(1);
        QCOMPARE(due.count(), 1);
        // One long advance covers three whole intervals and each of them fires: 1 + 3 = 4. The
        // timer therefore starts its next wait by itself.
        clock->advance(30'000 * 3);
        QCOMPARE(due.count(), 4);
    }

    void statisticsIntervalIsReadAgain()
    {
        ScopedVirtualScheduler clock;
        auto p = profile(-1, 60, 10);
        StatisticsTimer stats;
        stats.setProfile(p.get());
        QSignalSpy due(&stats, &StatisticsTimer::due);
        stats.start();
        clock->advance(10'000);
        QCOMPARE(due.count(), 1);
        // The profile goes: the wait already begun still ends, and the
        // interval read then (none) ends the chain.
        p.reset();
        clock->advance(100'000);
        // The second signal belongs to the wait from 10 s to 20 s, which was already running. Had
        // the interval of 10 been kept, the 110 s in all would have brought 11.
        QCOMPARE(due.count(), 2);
        QCOMPARE(clock->activeTimerCount(), 0);
    }

    void statisticsOffSettings_data()
    {
        // No value that is zero or below counts as an interval, not just -1.
        QTest::addColumn<int>("interval");
        QTest::newRow("off") << -1;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -7;
    }

    void statisticsOffSettings()
    {
        QFETCH(int, interval);
        ScopedVirtualScheduler clock;
        auto p = profile(-1, 60, interval);
        StatisticsTimer stats;
        stats.setProfile(p.get());
        QSignalSpy due(&stats, &StatisticsTimer::due);
        stats.start();
        // start() must not set a timer at all here. An interval of zero taken literally would come
        // due without a pause.
        QCOMPARE(clock->activeTimerCount(), 0);
        clock->advance(10'000);
        QCOMPARE(due.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TstSessionTimers)
#include "tst_sessiontimers.moc"
