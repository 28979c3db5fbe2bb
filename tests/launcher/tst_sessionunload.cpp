// The end of a session on its own: closeGame, the unload handler's exit
// codes, the failure the player reads before the host hears of the end, and
// the close-game window's dismissal or time bound, each road as a script of
// steps and the log of what the teardown hooks, the window and the host saw.

#include "support/VirtualScheduler.h"

#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "lobby/launcher/LauncherLayout.h"
#include "lobby/launcher/LauncherWindows.h"
#include "lobby/launcher/SessionUnload.h"
#include "platform/EventDispatcher.h"
#include "utils/ResourceManager.h"

#include <QtTest>

// Runs SessionUnload against a real event dispatcher, window layout and resource manager, with
// time under a virtual clock. Each data row pairs a list of step words with the exact log they
// must produce. For each row, roads builds a new set of objects, wires the hooks, the close-game
// window and two event listeners to one shared string log, then plays the steps in order. Since
// every observer appends to the same list, the final comparison checks the order across hooks,
// window and events as well as their presence.
class TestSessionUnload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roads_data();
    void roads();
};

void TestSessionUnload::roads_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // The full teardown sequence, which rows extend before or after. Exit code 1 does not use it:
    // that road logs neither the request nor gameClose.
    const QStringList teardown{QStringLiteral("request"), QStringLiteral("gameClose"), QStringLiteral("release"),
                               QStringLiteral("ended")};
    // Takes the first list by value, so appending leaves teardown unchanged for later rows. Nested
    // calls put entries in front: window with (teardown with "unloaded 0 2") gives window,
    // request, gameClose, release, ended, unloaded 0 2.
    const auto with = [](QStringList list, const QStringList &more) { return list << more; };

    QTest::newRow("closeGame") << QStringList{QStringLiteral("close")}
                               << with(teardown, {QStringLiteral("unloaded 0 0")});
    QTest::newRow("exit code 1 tears down like 0, the process fails")
        << QStringList{QStringLiteral("unload 1")}
        << QStringList{QStringLiteral("release"), QStringLiteral("ended"), QStringLiteral("unloaded 1 1")};
    QTest::newRow("exit code 2 asks first; dismissed, the end has code 0")
        << QStringList{QStringLiteral("unload 2"), QStringLiteral("dismiss")}
        << with(QStringList{QStringLiteral("window")}, with(teardown, {QStringLiteral("unloaded 0 2")}));
    QTest::newRow("exit code 2 unanswered ends by itself")
        << QStringList{QStringLiteral("unload 2"), QStringLiteral("wait")}
        << with(QStringList{QStringLiteral("window")}, with(teardown, {QStringLiteral("unloaded 0 2")}));
    QTest::newRow("a failure is read before the host hears of the end")
        << QStringList{QStringLiteral("fail"), QStringLiteral("dismiss")}
        << with(teardown, {QStringLiteral("window"), QStringLiteral("unloaded 0 1")});
    QTest::newRow("a failure's window goes by itself, after the game-over text")
        << QStringList{QStringLiteral("fail"), QStringLiteral("wait")}
        << with(teardown, {QStringLiteral("window"), QStringLiteral("gameOver"), QStringLiteral("unloaded 0 1")});
    // The second close repeats request, gameClose and release, but neither ended nor a second
    // unloaded event.
    QTest::newRow("only the first teardown reports")
        << QStringList{QStringLiteral("close"), QStringLiteral("close")}
        << with(teardown, {QStringLiteral("unloaded 0 0"), QStringLiteral("request"), QStringLiteral("gameClose"),
                           QStringLiteral("release")});
    // Once closed, neither exit code 2 nor a failure may open the window or add any other entry.
    QTest::newRow("nothing is asked or failed after the end")
        << QStringList{QStringLiteral("close"), QStringLiteral("unload 2"), QStringLiteral("fail")}
        << with(teardown, {QStringLiteral("unloaded 0 0")});
    // The same wait that ends a failure's window must leave this one open, so no teardown entry
    // follows.
    QTest::newRow("no money: the window stays until the player dismisses it")
        << QStringList{QStringLiteral("noMoney"), QStringLiteral("wait")} << QStringList{QStringLiteral("window")};
    QTest::newRow("no money, dismissed: a normal end")
        << QStringList{QStringLiteral("noMoney"), QStringLiteral("dismiss")}
        << with(QStringList{QStringLiteral("window")}, with(teardown, {QStringLiteral("unloaded 0 0")}));
}

void TestSessionUnload::roads()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    ScopedVirtualScheduler clock;
    EventDispatcher events;
    ResourceManager resources;
    LauncherLayout view;
    LauncherWindows windows(&resources);
    windows.setView(&view);
    SessionUnload unload(&events, &windows, &resources);

    QStringList log;
    connect(view.closeGameWindow(), &LauncherWindow::showRequested, this, [&log] { log << QStringLiteral("window"); });
    SessionUnload::Hooks hooks;
    hooks.closeGameModule = [&log] { log << QStringLiteral("gameClose"); };
    hooks.release = [&log] { log << QStringLiteral("release"); };
    hooks.ended = [&log] { log << QStringLiteral("ended"); };
    hooks.showGameOver = [&log] { log << QStringLiteral("gameOver"); };
    // The hooks are moved in, so all of them must be filled before this call.
    unload.setHooks(std::move(hooks));
    events.addEventListener(QStringLiteral("gameCloseRequest"), [&log](Event &) { log << QStringLiteral("request"); });
    events.addEventListener(GameUnloadedEvent::UNLOADED, [&log](Event &event) {
        auto *unloaded = qobject_cast<GameUnloadedEvent *>(&event);
        QVERIFY(unloaded);
        // Exit code first, then exit status: "unloaded 0 2" is code 0 with status 2.
        log << QStringLiteral("unloaded %1 %2").arg(unloaded->exitCode()).arg(unloaded->exitStatus());
    });

    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("close"))
            unload.closeGame();
        else if (step.startsWith(QLatin1String("unload ")))
            unload.unloadHandler(step.mid(7).toInt());
        else if (step == QLatin1String("fail"))
            unload.failSession(QStringLiteral("GAME_LOAD_FAILED_TITLE"), QStringLiteral("the game did not load"));
        else if (step == QLatin1String("noMoney"))
            unload.onStartGameFailedNoMoney(QStringLiteral("Insufficient funds"));
        else if (step == QLatin1String("dismiss"))
            view.closeGameWindow()->closed();
        else if (step == QLatin1String("wait"))
            clock->advance(10000); // a failure's window waits ten seconds for the player
        else
            QFAIL(qPrintable(step));
    }
    // Compares whole lists, so an extra, missing or reordered entry fails the row.
    QCOMPARE(log, expected);
}

QTEST_MAIN(TestSessionUnload)
#include "tst_sessionunload.moc"
