/*
 * Plays three rounds of the demo game in an offscreen scene against a local game server and checks
 * that what the game shows agrees with what the server booked. The client is opened first and the
 * remoting service put on top of it; the game gets that service only once its movie is loaded and
 * parented to the window. From then on the balance text and the round signals carry the outcome,
 * compared round by round and once more as a sum.
 */
#include "controls/QuickScene.h"

#include "DemoGameServer.h"

#include "platform/movies/MovieLoader.h"
#include "rpc/PlayerRemotingService.h"
#include "sylvara/client/websocket/SylvaraClientImpl.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "sylvara/client/api/ClientInfo.h"
#include "support/QmlModules.h"
#include "transport/WireClassRegistration.h"

#include <QFile>
#include <QJSEngine>
#include <QQmlEngine>
#include <QtTest>

namespace {
QByteArray demoMovie()
{
    QFile f(QStringLiteral(QL_DEMO_MOVIE));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing demo movie");
    return f.readAll();
}

QString endpointWith(const DemoGameServer &server, const QString &session, const QString &sign)
{
    // Both values go in with one arg() call, so a "%2" inside the session text stays as it is; two
    // chained calls would replace it with the sign.
    return server.endpoint() + QStringLiteral("?session=%1&sign=%2").arg(session, sign);
}

// The demo game loaded into an offscreen window, as a launcher would host it.
struct HostedGame
{
    explicit HostedGame(QuickScene &scene) : loader(&scene.movies())
    {
        loader.loadBytes(demoMovie());
    }
    bool waitLoaded()
    {
        // An error ends the wait as well, so a broken movie fails at once and not after 10
        // seconds; isLoaded() below then tells the two cases apart.
        if (!QTest::qWaitFor([this] { return loader.isLoaded() || !loader.errorString().isEmpty(); }, 10000))
            return false;
        return loader.isLoaded();
    }
    QObject *root() const { return loader.root(); }

    MovieLoader loader;
};
} // namespace

class TestDemoRound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demoGamePlaysRoundsThroughTheTransport();
};

void TestDemoRound::initTestCase()
{
    QuickScene::registerTypes();
    registerQmlModules<QmlModule::Transport>();
    WireClassRegistration::registerAll();
}

void TestDemoRound::demoGamePlaysRoundsThroughTheTransport()
{
    DemoGameServer::Options options;
    options.jackpotPushMs = 0;
    DemoGameServer server(options);
    // Port 0 lets the system pick a free one, so the endpoint is read only after this call.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    SylvaraClientImpl client(endpointWith(server, options.session, options.sign));
    bool open = false;
    // Added before open(), so that the event cannot pass unheard.
    client.addEventListener(SylvaraEvent::OPEN, [&open](Event &) { open = true; });
    client.open();
    QTRY_VERIFY(open);
    PlayerRemotingService service(&client);
    sylvara::client::ClientInfo info;
    info.setProperty("data", QStringLiteral("LNX 1.0 demo test"));
    service.postClientInfo(&info, RpcHandler(), RpcHandler());

    QuickScene scene(960, 600);
    HostedGame game(scene);
    QVERIFY2(game.waitLoaded(), qPrintable(game.loader.errorString()));
    auto *item = qobject_cast<QQuickItem *>(game.root());
    QVERIFY(item);
    item->setParentItem(scene.window()->contentItem());
    // Nothing of it is drawn by frames, so no timeline ticks while it waits.
    QVERIFY(!game.root()->property("playing").toBool());

    // A QJSValue belongs to the engine that made it, so both callbacks are made in the engine the
    // game itself runs in.
    QJSEngine *js = qjsEngine(game.root());
    QVERIFY(js);
    const QJSValue noDefaults = js->evaluate(QStringLiteral("(function () { return null })"));
    const QJSValue keepSettings = js->evaluate(QStringLiteral("(function (settings) { return settings })"));
    QVERIFY(QMetaObject::invokeMethod(game.root(), "set_transport", Q_ARG(QVariant, QVariant::fromValue<QObject *>(&service))));
    QVERIFY(QMetaObject::invokeMethod(game.root(), "set_load_complete", Q_ARG(QVariant, QVariant::fromValue(noDefaults)),
                                      Q_ARG(QVariant, QVariant::fromValue(keepSettings))));
    QTRY_COMPARE(game.root()->property("balanceText").toString(), QStringLiteral("1000.00"));
    scene.grab(QStringLiteral("demo-game-ready"));

    QSignalSpy finished(game.root(), SIGNAL(roundFinished(QString,QString)));
    DecimalAmount wins;
    QSignalSpy failed(game.root(), SIGNAL(roundFailed(QString)));
    for (int round = 1; round <= 3; ++round) {
        QVariant started;
        QVERIFY(QMetaObject::invokeMethod(game.root(), "spin", Q_RETURN_ARG(QVariant, started)));
        QVERIFY(started.toBool());
        // The spies keep their entries over all rounds: in round 2 the wait ends at the second
        // finished signal. A failure ends it early, and the next check prints its reason.
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() == round || !failed.isEmpty(), 20000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        // The balance shown is the server's, to the cent.
        QCOMPARE(game.root()->property("balanceText").toString(), server.balance());
        // The win shown is what the server paid for the round: the features' wins came back.
        const std::optional<DecimalAmount> shown = DecimalAmount::parse(finished.last().at(1).toString());
        QVERIFY2(shown, qPrintable(finished.last().at(1).toString()));
        QCOMPARE(shown->compareTo(server.seen().lastRoundWin), 0);
        wins = wins + *shown;
    }
    // Every round played its base game as a feature, and the seed's second round its free games too.
    QVERIFY(server.seen().features > 3);
    // With no win at all, the comparison of the sums could pass as zero against zero.
    QVERIFY(server.seen().totalWin.signum() > 0);
    QCOMPARE(wins.compareTo(server.seen().totalWin), 0);
    scene.grab(QStringLiteral("demo-game-played"));
    QCOMPARE(server.seen().roundsStarted, 3);
    QCOMPARE(server.seen().roundsEnded, 3);
    QVERIFY(server.seen().verified());
}

// The class is declared in a .cpp file, so its moc output has to be included here for its
// meta-object to be linked.
QTEST_MAIN(TestDemoRound)
#include "tst_demoround.moc"
