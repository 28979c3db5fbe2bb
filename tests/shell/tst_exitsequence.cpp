/*
 * Takes an ExitSequence through failures, dismissals, ordinary exits and terminate calls, and
 * checks what it asks of the process and of the app. init() builds fresh fakes, and make() then
 * creates the sequence on the recording runtime and gives it the hooks of the FakeApp. The effects
 * come out as recorded lists: opened addresses, exit codes, watchdogs, shown texts and lobby
 * notices. Time moves when a test advances the virtual clock, and the lobby answers when a test
 * calls noticeOut(), so the order of notice, deadline and exit can be checked step by step.
 */
#include "shell/ExitSequence.h"
#include "shell/ShellRuntime.h"

#include "utils/LauncherParams.h"

#include "support/FakeRuntimeFacts.h"
#include "support/VirtualScheduler.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Records each request and carries none of them out. Since exit() returns here, the test goes on,
// and a second exit would show as a second entry in the list.
class RecordingRuntime final : public ShellRuntime
{
public:
    QList<QUrl> opened;
    QList<int> exits;
    QList<QPair<int, int>> watchdogs;
    void openUrl(const QUrl &url, const QString &) override { opened << url; }
    void setKeepAwake(bool) override { }
    void exit(int code) override { exits << code; }
    void armExitWatchdog(int ms, int code) override { watchdogs.append({ms, code}); }
};

// The app's side of the hooks, recording what the sequence asked of it.
struct FakeApp
{
    // Becomes null by itself when the test destroys the parameters, so the params hook then
    // answers null and not a dangling pointer.
    QPointer<LauncherParams> params;
    bool linkRoad = false;
    bool hasLobby = false;
    int launcherStatus = 0;
    QStringList shown;
    int lobbyNotices = 0;
    // The sequence's callback, kept until the test calls it. This is how a test plays a lobby that
    // answers late or not at all.
    std::function<void()> noticeOut;

    // The hooks capture this object by address, so it must stay in place for as long as the
    // sequence can call them.
    ExitSequence::Hooks hooks()
    {
        return {
            .params = [this] { return params.data(); },
            .linkRoad = [this] { return linkRoad; },
            .showGameOver = [this] { shown << QStringLiteral("game over"); },
            .showMessage =
                [this](const QString &text, bool asInfo) {
                    // The prefix puts the asInfo flag into the recorded text, so one list
                    // comparison checks wording, kind and order.
                    shown << (asInfo ? QStringLiteral("info: ") : QStringLiteral("error: ")) + text;
                },
            .notifyLobby =
                [this](std::function<void()> done) {
                    // False tells the sequence that there is no lobby to wait for. The callback is
                    // then dropped, so the sequence has to go on without it.
                    if (!hasLobby)
                        return false;
                    ++lobbyNotices;
                    noticeOut = std::move(done);
                    return true;
                },
            .launcherExitStatus = [this] { return launcherStatus; },
        };
    }
};
} // namespace

class TestExitSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void failureHoldsItsMessageThenExits();
    void dismiss_data();
    void dismiss();
    void roadBack_data();
    void roadBack();
    void oneDeadlineForEverything();
    void terminateDuringTheExitEndsNow();
    void exitCode_data();
    void exitCode();

private:
    ExitSequence &make(const QString &platform);

    std::unique_ptr<FakeRuntimeFacts> m_facts;
    std::unique_ptr<ScopedVirtualScheduler> m_clock;
    std::unique_ptr<RecordingRuntime> m_runtime;
    FakeApp m_app;
    std::unique_ptr<LauncherParams> m_params;
    std::unique_ptr<ExitSequence> m_exit;
};

void TestExitSequence::init()
{
    m_facts = std::make_unique<FakeRuntimeFacts>();
    m_clock = std::make_unique<ScopedVirtualScheduler>();
    m_runtime = std::make_unique<RecordingRuntime>();
    // Assigned over the old value and not created anew: the address that the hooks capture stays
    // the same, while the lists and flags of the previous test are cleared.
    m_app = FakeApp();
}

void TestExitSequence::cleanup()
{
    // The sequence goes first because it holds the runtime pointer and the hooks. The runtime
    // itself stays until init() replaces it, when no sequence refers to it any more.
    m_exit.reset();
    m_params.reset();
    m_clock.reset();
    m_facts.reset();
}

ExitSequence &TestExitSequence::make(const QString &platform)
{
    // The platform is set before the sequence is created, so it is in place whenever the sequence
    // asks for it. The returned reference is good until the next make() or cleanup().
    m_facts->versionText = platform;
    m_exit = std::make_unique<ExitSequence>(m_runtime.get());
    m_exit->setHooks(m_app.hooks());
    return *m_exit;
}

// The message stays up for its time, a second failure only changes the
// text, and then the exit runs once, ending with a failure's code.
void TestExitSequence::failureHoldsItsMessageThenExits()
{
    ExitSequence &exit = make(QStringLiteral("LNX 6,4"));
    QSignalSpy exiting(&exit, &ExitSequence::exitingChanged);
    exit.failAndExit(QStringLiteral("Game launch failed"));
    QCOMPARE(exit.stage(), ExitSequence::Stage::Failing);
    // Arrives while the first message is still up. The new text is shown, here as information, and
    // the stage remains Failing.
    exit.failAndExit(QStringLiteral("Unknown platform we are running on!"), true);
    QCOMPARE(m_app.shown, (QStringList{QStringLiteral("error: Game launch failed"),
                                       QStringLiteral("info: Unknown platform we are running on!")}));
    // One millisecond before the message's time is over, no exit may have begun. The next one runs
    // the whole exit, as there is no lobby to wait for.
    m_clock->get().advance(ExitSequence::FailureShowMs - 1);
    QCOMPARE(exit.stage(), ExitSequence::Stage::Failing);
    QVERIFY(m_runtime->exits.isEmpty());
    m_clock->get().advance(1);
    QCOMPARE(exit.stage(), ExitSequence::Stage::Finished);
    QCOMPARE(exiting.count(), 1);
    QCOMPARE(m_runtime->exits.size(), 1);
    // Only a code other than zero is required, so the exact failure code may change without
    // touching this test.
    QVERIFY(m_runtime->exits.first() != 0);
    // Long enough for a leftover message timer and a leftover deadline to fire. Neither may end
    // the process again.
    m_clock->get().advance(ExitSequence::FailureShowMs + ExitSequence::ExitDeadlineMs);
    QCOMPARE(m_runtime->exits.size(), 1);
}

void TestExitSequence::dismiss_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("exits");
    QTest::newRow("nothing to dismiss") << false << false;
    QTest::newRow("a failure's message") << true << true;
}

// Only a failure's message can be dismissed, and that begins the exit.
void TestExitSequence::dismiss()
{
    QFETCH(bool, failed);
    QFETCH(bool, exits);
    ExitSequence &exit = make(QStringLiteral("LNX 6,4"));
    if (failed)
        exit.failAndExit(QStringLiteral("Game launch failed"));
    // The clock is not advanced after this, so the exit has to follow from the dismissal itself
    // and not from the message's time running out.
    exit.dismissMessage();
    QCOMPARE(exit.isExiting(), exits);
    QCOMPARE(m_runtime->exits.size(), exits ? 1 : 0);
}

void TestExitSequence::roadBack_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("linkRoad");
    QTest::addColumn<bool>("gameOver");
    QTest::addColumn<bool>("callback");
    QTest::addColumn<bool>("lobbyTold");
    QTest::newRow("android") << "AND 32,0" << false << false << true << false;
    QTest::newRow("ios") << "IOS 32,0" << false << true << true << false;
    QTest::newRow("linux, desktop lobby") << "LNX 6,4" << false << false << false << true;
    QTest::newRow("windows, desktop lobby") << "WIN 6,4" << false << false << false << true;
    // The same platform as the desktop row, but the start by a link turns the road round: the
    // callback is opened and the lobby is not told, although there is one.
    QTest::newRow("linux, started by a link") << "LNX 6,4" << true << false << true << false;
    // An unknown platform takes none of the roads, yet the process still has to end with code 0.
    QTest::newRow("unknown platform") << "MAC 6,4" << false << false << false << false;
}

// Which way the player goes back: the callback on a phone (and after a
// link), the lobby's notice on a desktop, the game-over screen on iOS. The
// process ends only once the lobby's notice is out.
void TestExitSequence::roadBack()
{
    QFETCH(QString, platform);
    QFETCH(bool, linkRoad);
    QFETCH(bool, gameOver);
    QFETCH(bool, callback);
    QFETCH(bool, lobbyTold);
    // The callback target and the lobby are there for every row. Where one of them goes unused,
    // that is the sequence's choice and not a lack of means.
    m_params = std::make_unique<LauncherParams>(
        QVariantMap{{QStringLiteral("callbackTarget"), QStringLiteral("http://127.0.0.1:1/back")}});
    m_app.params = m_params.get();
    m_app.linkRoad = linkRoad;
    m_app.hasLobby = true;
    ExitSequence &exit = make(platform);
    exit.exitApp();
    QCOMPARE(m_app.shown.contains(QStringLiteral("game over")), gameOver);
    QCOMPARE(m_runtime->opened,
             callback ? QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:1/back"))} : QList<QUrl>{});
    QCOMPARE(m_app.lobbyNotices, lobbyTold ? 1 : 0);
    // With a notice under way the sequence must wait in Exiting. For the other rows exitApp() has
    // already finished by the time it returns.
    if (lobbyTold) {
        QVERIFY(m_runtime->exits.isEmpty());
        QCOMPARE(exit.stage(), ExitSequence::Stage::Exiting);
        m_app.noticeOut();
    }
    QCOMPARE(m_runtime->exits, QList<int>{0});
    QCOMPARE(exit.stage(), ExitSequence::Stage::Finished);
}

// A lobby that never takes the notice holds the exit up to the deadline,
// not longer; its late answer ends nothing twice.
void TestExitSequence::oneDeadlineForEverything()
{
    m_params = std::make_unique<LauncherParams>(QVariantMap{});
    m_app.params = m_params.get();
    m_app.hasLobby = true;
    ExitSequence &exit = make(QStringLiteral("LNX 6,4"));
    exit.exitApp();
    // A second request during the exit changes nothing: there is still one notice and one
    // watchdog.
    exit.exitApp();
    QCOMPARE(m_app.lobbyNotices, 1);
    // The watchdog waits for the deadline plus a grace time, so the sequence's own deadline comes
    // first and the watchdog is left for a process that cannot get that far.
    QCOMPARE(m_runtime->watchdogs,
             (QList<QPair<int, int>>{{ExitSequence::ExitDeadlineMs + ExitSequence::ExitGraceMs, 0}}));
    m_clock->get().advance(ExitSequence::ExitDeadlineMs - 1);
    QVERIFY(m_runtime->exits.isEmpty());
    m_clock->get().advance(1);
    QCOMPARE(m_runtime->exits, QList<int>{0});
    // The answer comes after the deadline has already ended the process. The callback must still
    // be callable then and must not add a second exit.
    m_app.noticeOut();
    QCOMPARE(m_runtime->exits, QList<int>{0});
}

void TestExitSequence::terminateDuringTheExitEndsNow()
{
    m_params = std::make_unique<LauncherParams>(QVariantMap{});
    m_app.params = m_params.get();
    m_app.hasLobby = true;
    ExitSequence &exit = make(QStringLiteral("LNX 6,4"));
    // The first terminate() begins an ordinary exit, with the lobby told and waited for. Only the
    // second one gives up the wait.
    exit.terminate();
    QCOMPARE(exit.stage(), ExitSequence::Stage::Exiting);
    QCOMPARE(m_app.lobbyNotices, 1);
    exit.terminate();
    QCOMPARE(exit.stage(), ExitSequence::Stage::Finished);
    QCOMPARE(m_runtime->exits, QList<int>{0});
    // Passes the moment at which the deadline would have struck, to show that the early end leaves
    // no second exit behind.
    m_clock->get().advance(ExitSequence::ExitDeadlineMs);
    QCOMPARE(m_runtime->exits, QList<int>{0});
}

void TestExitSequence::exitCode_data()
{
    QTest::addColumn<QList<int>>("noted");
    QTest::addColumn<int>("sessionStatus");
    QTest::addColumn<int>("code");
    QTest::newRow("nothing failed") << QList<int>{} << 0 << 0;
    QTest::newRow("the session's own code") << QList<int>{} << 7 << 7;
    // A noted code goes before the session's own status, and among noted codes the first that is
    // not zero is kept: 0 then 4 gives 4, while 3 then 5 gives 3.
    QTest::newRow("a noted code wins") << QList<int>{3} << 7 << 3;
    QTest::newRow("the first noted code") << QList<int>{3, 5} << 0 << 3;
    QTest::newRow("a zero notes nothing") << QList<int>{0, 4} << 0 << 4;
}

// The watchdog and the end carry the same code.
void TestExitSequence::exitCode()
{
    QFETCH(QList<int>, noted);
    QFETCH(int, sessionStatus);
    QFETCH(int, code);
    m_app.launcherStatus = sessionStatus;
    // Without a lobby the exit is over when exitApp() returns. No parameters are set either, so
    // this also runs the case where the params hook gives null.
    ExitSequence &exit = make(QStringLiteral("AND 32,0"));
    // The codes have to be noted before exitApp(), because the watchdog receives its code during
    // that call.
    for (int status : noted)
        exit.noteExitStatus(status);
    exit.exitApp();
    QCOMPARE(m_runtime->watchdogs.size(), 1);
    QCOMPARE(m_runtime->watchdogs.first().second, code);
    QCOMPARE(m_runtime->exits, QList<int>{code});
}

QTEST_GUILESS_MAIN(TestExitSequence)
#include "tst_exitsequence.moc"
