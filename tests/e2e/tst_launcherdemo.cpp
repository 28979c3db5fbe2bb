/*
 * Runs the demo game inside a whole launcher, with the site and the game server reached through
 * one local port. A site is set up first, then a session started against it, and each test waits
 * for the game to show a balance before it spins. What the player would see is read from named
 * items and properties and held against the server's own record. Each test follows its session to
 * the exit code, whether the end comes from a close call, a lost connection or a button.
 */
#include "DemoFileServer.h"
#include "DemoGameServer.h"
#include "DemoHost.h"

#include "lobby/jackpot/WinClip.h"
#include "lobby/launcher/Launcher.h"
#include "resources/Decryptor.h"
#include "utils/LauncherParams.h"

#include <QQuickItem>
#include <QtTest>

namespace {
// The demo server as scripts/demo runs it: the site and the game server on one port.
struct DemoSite
{
    explicit DemoSite(int jackpotEvery = 0, quint32 seed = DemoGameServer::Options().seed)
        : files(QStringLiteral(QL_DEMO_SITE)), game(options(jackpotEvery, seed))
    {
        files.listen(QHostAddress::LocalHost, 0);
        game.setSharedEndpoint(QStringLiteral("ws://127.0.0.1:%1/game").arg(files.port()));
        // An upgraded socket is handed from the file server to the game server, which is how one
        // port serves both. The handler keeps this object's address, so a site must stay where it
        // was built.
        files.setUpgradeHandler([this](QTcpSocket *socket) { game.takeConnection(socket); });
    }
    // Static, so that a session can read the same session and sign texts the server was built
    // with. Both hold characters with a meaning in a URL: put unescaped into a query, "sig&n=2"
    // would be read as the sign "sig" and a second value n.
    static DemoGameServer::Options options(int jackpotEvery = 0, quint32 seed = DemoGameServer::Options().seed)
    {
        DemoGameServer::Options o;
        o.seed = seed;
        o.session = QStringLiteral("e2e session/1");
        o.sign = QStringLiteral("sig&n=2");
        o.jackpotPushMs = 0;
        o.jackpotHitEveryRounds = jackpotEvery;
        return o;
    }
    DemoFileServer files;
    DemoGameServer game;
};

// One launcher in a window, started against the demo site.
struct Session
{
    explicit Session(DemoSite &site, const QString &profile = QString())
    {
        // Without a profile the key is not set here at all, rather than set to an empty text.
        if (!profile.isEmpty())
            params.setValue(QStringLiteral("profile"), profile);
        DemoHost::fillLaunchValues(&params, site.files.baseUrl(), site.game.endpoint(), DemoSite::options().session,
                                   DemoSite::options().sign, QStringLiteral("demo_orchard"));
        // Connected before start(), so an exit during the start is recorded too.
        QObject::connect(&host, &DemoHost::unloaded, [this](int code) { exitCodes << code; });
        host.start(&params);
    }
    // The game on stage with the server's balance shown.
    QObject *waitForGame()
    {
        QObject *game = nullptr;
        // The game is looked up again on each pass, as it is not there from the start; "-" is what
        // it shows until a balance has come.
        const bool onStage = QTest::qWaitFor([&] {
            game = host.findGame(QStringLiteral("demoSlot"));
            return game && game->property("balanceText").toString() != QLatin1String("-");
        }, 30000);
        // On a timeout the game may have been found but still show "-", so the result of the wait
        // decides and not the pointer. Callers must check for null.
        return onStage ? game : nullptr;
    }

    // Declared before the host, which is given its address, so it is destroyed after it.
    LauncherParams params;
    DemoHost host;
    // A list and not a single number, so that a second exit shows up as well.
    QList<int> exitCodes;
};
} // namespace

class TestLauncherDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function. The phrase has to last from
    // one to the other, which a local variable here could not do.
    void init() { m_phrase = std::make_unique<Decryptor::ScopedPhrase>(QStringLiteral(QL_DEMO_PHRASE)); }
    void cleanup() { m_phrase.reset(); }
    void playsARoundReceivesABalanceAndUnloads();
    void aGameServerKilledMidRoundEndsTheSession();
    void theBarTheJackpotWinAndTheSessionWindows();

private:
    std::unique_ptr<Decryptor::ScopedPhrase> m_phrase;
};

void TestLauncherDemo::playsARoundReceivesABalanceAndUnloads()
{
    DemoSite site;
    Session session(site);
    QObject *game = session.waitForGame();
    QVERIFY2(game, "the demo game never came on stage");
    QCOMPARE(game->property("balanceText").toString(), QStringLiteral("1000.00"));

    QSignalSpy finished(game, SIGNAL(roundFinished(QString,QString)));
    QSignalSpy failed(game, SIGNAL(roundFailed(QString)));
    QVariant started;
    QVERIFY(QMetaObject::invokeMethod(game, "spin", Q_RETURN_ARG(QVariant, started)));
    QVERIFY(started.toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 20000);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(game->property("balanceText").toString(), site.game.balance());

    // A deposit no call answered reaches the game only as a push.
    site.game.credit(QStringLiteral("5.00"));
    QTRY_COMPARE_WITH_TIMEOUT(game->property("balanceText").toString(), site.game.balance(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!site.game.seen().clientInfo.isEmpty(), 10000);

    session.host.launcher()->closeGame();
    // Compares the whole list: exactly one exit, with code 0.
    QTRY_COMPARE_WITH_TIMEOUT(session.exitCodes, QList<int>{0}, 10000);
    QVERIFY2(site.game.seen().verified(), qPrintable(site.game.report()));
    QCOMPARE(site.game.seen().roundsEnded, 1);
    session.host.view()->grabWindow().save(qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/e2e-unloaded.png"));
}

void TestLauncherDemo::aGameServerKilledMidRoundEndsTheSession()
{
    DemoSite site;
    Session session(site);
    QObject *game = session.waitForGame();
    QVERIFY2(game, "the demo game never came on stage");
    // The server goes away as the round starts, before it answers.
    QObject::connect(&site.game, &DemoGameServer::callReceived, &site.game, [&site](const QString &method) {
        // Earlier calls pass untouched, so the game is fully on stage before the connection goes.
        if (method == QLatin1String("START_GAME"))
            site.game.dropClient();
    });
    QVariant started;
    QVERIFY(QMetaObject::invokeMethod(game, "spin", Q_RETURN_ARG(QVariant, started)));
    // The size is awaited first because first() must not be called on an empty list.
    QTRY_COMPARE_WITH_TIMEOUT(session.exitCodes.size(), 1, 30000);
    QCOMPARE(session.exitCodes.first(), 0);
    auto *over = session.host.launcher()->findChild<QQuickItem *>(QStringLiteral("gameOverLabel"));
    QVERIFY(over);
    QTRY_VERIFY_WITH_TIMEOUT(over->isVisible(), 10000);
    session.host.view()->grabWindow().save(qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/e2e-server-killed.png"));
    // Counted again after the label and the picture, since the event loop ran meanwhile and could
    // have brought a second exit.
    QCOMPARE(session.exitCodes.size(), 1);
}

// The whole table around the demo game: its bar with the server's balance,
// a round that wins the jackpot held behind the win clip until a key closes
// it, the play statistics, and the idle countdown that ends the session.
void TestLauncherDemo::theBarTheJackpotWinAndTheSessionWindows()
{
    DemoSite site(1, 16); // every round wins the jackpot; the first spin of seed 16 wins on its lines too
    Session session(site, QStringLiteral("conf-timers.xml"));
    const QString shots = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QObject *game = session.waitForGame();
    QVERIFY2(game, "the demo game never came on stage");
    Launcher *launcher = session.host.launcher();
    QTRY_VERIFY_WITH_TIMEOUT(launcher->menuBarObj(), 10000);
    // Turns null if the bar is destroyed, which the balance check after the round allows for.
    QPointer<QObject> bar = launcher->menuBarObj();
    QTRY_COMPARE_WITH_TIMEOUT(bar->property("balanceText").toString(), QStringLiteral("1000.00"), 10000);
    QVERIFY(bar->property("started").toBool());
    session.host.view()->grabWindow().save(shots + QStringLiteral("/e2e-menu-bar.png"));

    QSignalSpy finished(game, SIGNAL(roundFinished(QString,QString)));
    QVariant started;
    QVERIFY(QMetaObject::invokeMethod(game, "spin", Q_RETURN_ARG(QVariant, started)));
    WinClip *clip = launcher->winClip();
    QTRY_VERIFY_WITH_TIMEOUT(clip->isShowing(), 15000);
    // The clip is up and the round has not been reported as finished: it is held, and the launcher
    // refuses to close the game meanwhile.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(launcher->canCloseGame(), false);
    session.host.view()->grabWindow().save(shots + QStringLiteral("/e2e-win-clip.png"));
    QTest::keyClick(session.host.view(), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QVERIFY(!clip->isShowing());
    QCOMPARE(site.game.seen().jackpotHits, 1);
    // The bar shows the balance after the round, wins and jackpot paid.
    QTRY_COMPARE_WITH_TIMEOUT(bar ? bar->property("balanceText").toString() : QString(), site.game.balance(), 10000);

    auto *statistics = launcher->findChild<QQuickItem *>(QStringLiteral("realtyStatWindow"));
    QTRY_VERIFY_WITH_TIMEOUT(statistics->isVisible(), 15000);
    // The round's win, as the server paid it, is counted once its features ended
    // (the window is filled anew every interval, so the next one shows it).
    QVERIFY2(site.game.seen().totalWin.signum() > 0, "the seed's first round wins nothing");
    const QString won = site.game.seen().totalWin.toString();
    auto *info = launcher->findChild<QQuickItem *>(QStringLiteral("realtyInfoLabel"));
    // Picks the one line by its start, so the amount cannot be matched in another line. From
    // "Games played: 1" and "Total win: 2.40" it returns the second. An empty result, while no
    // such line is there, just keeps the wait below going.
    auto totalWinLine = [info] {
        const QStringList lines = info->property("text").toString().split(u'\n');
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("Total win:")))
                return line;
        return QString();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(totalWinLine().contains(won), qPrintable(totalWinLine() + QStringLiteral(" lacks ") + won), 15000);
    const QString text = info->property("text").toString();
    QVERIFY2(text.contains(QStringLiteral("Games played: 1")), qPrintable(text));
    session.host.view()->grabWindow().save(shots + QStringLiteral("/e2e-statistics.png"));
    // Raises the button's signal by name, so the test does not depend on where the button lies.
    QMetaObject::invokeMethod(launcher->findChild<QQuickItem *>(QStringLiteral("continueGameButton")), "clicked");

    auto *countdown = launcher->findChild<QQuickItem *>(QStringLiteral("sessionExpiredWindow"));
    QTRY_VERIFY_WITH_TIMEOUT(countdown->isVisible(), 20000);
    // The statistics may have come up again during the wait; they are closed once more before the
    // countdown is pictured and answered.
    if (statistics->isVisible())
        QMetaObject::invokeMethod(launcher->findChild<QQuickItem *>(QStringLiteral("continueGameButton")), "clicked");
    session.host.view()->grabWindow().save(shots + QStringLiteral("/e2e-session-countdown.png"));
    QMetaObject::invokeMethod(launcher->findChild<QQuickItem *>(QStringLiteral("endGameButton")), "clicked");
    QTRY_COMPARE_WITH_TIMEOUT(session.exitCodes, QList<int>{0}, 10000);
}

// The test functions run in the order they are declared; a failed check leaves only its own
// function, and the next one starts with a new site and session.
QTEST_MAIN(TestLauncherDemo)
#include "tst_launcherdemo.moc"
