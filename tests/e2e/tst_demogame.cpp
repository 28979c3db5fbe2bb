/*
 * Checks the demo's slot arithmetic, web server and game server without starting the launcher. The
 * slot is tested as a plain function: a window and a line count go in, an outcome comes out. The
 * servers are tested over real loopback sockets, each on a port picked by the system, with server
 * and client sharing the test's event loop. So the tests poll with QTRY macros, which keep that
 * loop running. For the game server, a connection arrives at the web server and is handed on
 * through the upgrade handler.
 */
#include "controls/QuickScene.h"

#include "DemoFileServer.h"
#include "DemoGameServer.h"
#include "DemoSlot.h"

#include "sylvara/client/websocket/SylvaraClientImpl.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "support/QmlModules.h"
#include "transport/WireClassRegistration.h"

#include <QtTest>

namespace {
// Session and sign must already be percent-encoded. Both go into one arg() call, which replaces in
// a single pass, so an escape such as %20 in the session is not taken for a place marker.
QString endpointWith(const DemoGameServer &server, const QString &session, const QString &sign)
{
    return server.endpoint() + QStringLiteral("?session=%1&sign=%2").arg(session, sign);
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row, so
// the two must be renamed together.
class TestDemoGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void slotPaysLinesFromTheLeft_data();
    void slotPaysLinesFromTheLeft();
    void fileServerStaysInItsFolder_data();
    void fileServerStaysInItsFolder();
    void fileServerAnswersTheKeepAlivePing_data();
    void fileServerAnswersTheKeepAlivePing();
    void gameServerRefusesAWrongSession_data();
    void gameServerRefusesAWrongSession();
};

void TestDemoGame::initTestCase()
{
    QuickScene::registerTypes();
    registerQmlModules<QmlModule::Transport>();
    WireClassRegistration::registerAll();
}

void TestDemoGame::slotPaysLinesFromTheLeft_data()
{
    // The outer list holds five reels from left to right, each inner list one reel's three symbols
    // from top to bottom.
    QTest::addColumn<QList<QList<int>>>("window");
    QTest::addColumn<int>("lines");
    // A row's value must have exactly the column's type, which is why the rows write 500.0 and not
    // 500.
    QTest::addColumn<double>("credits");
    QTest::addColumn<QList<int>>("winning");
    QTest::addColumn<bool>("freeGames");

    using W = QList<QList<int>>;
    // Symbols: 0 cherry 1 lemon 2 orange 3 plum 4 bar 5 seven 6 star.
    QTest::newRow("five sevens on the middle line") << W{{0, 5, 1}, {1, 5, 2}, {2, 5, 3}, {3, 5, 4}, {4, 5, 0}} << 10 << 500.0
                                                    << QList<int>{0} << false;
    QTest::newRow("three cherries on the top line") << W{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {1, 4, 2}, {2, 1, 3}} << 10 << 5.0
                                                    << QList<int>{1} << false;
    QTest::newRow("a line not played pays nothing") << W{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {1, 4, 2}, {2, 1, 3}} << 1 << 0.0
                                                    << QList<int>{} << false;
    // The top row reads 5, 0, 5, 5, 5: four sevens, but the run from the left ends after one.
    QTest::newRow("a break on the second reel pays nothing") << W{{5, 1, 2}, {0, 2, 3}, {5, 3, 4}, {5, 4, 2}, {5, 1, 3}} << 10
                                                             << 0.0 << QList<int>{} << false;
    QTest::newRow("three stars anywhere start free games") << W{{6, 1, 2}, {0, 2, 3}, {1, 6, 4}, {1, 4, 2}, {2, 1, 6}} << 10 << 0.0
                                                           << QList<int>{} << true;
    // The middle row reads 6, 6, 6, 4, 1, a run of three on the played line, yet it brings free
    // games and no credits.
    QTest::newRow("stars pay no line") << W{{0, 6, 1}, {1, 6, 2}, {2, 6, 3}, {1, 4, 2}, {2, 1, 3}} << 1 << 0.0
                                       << QList<int>{} << true;
}

void TestDemoGame::slotPaysLinesFromTheLeft()
{
    QFETCH(QList<QList<int>>, window);
    QFETCH(int, lines);
    QFETCH(double, credits);
    QFETCH(QList<int>, winning);
    QFETCH(bool, freeGames);
    const DemoSlot::Outcome outcome = DemoSlot::evaluate(window, lines);
    QCOMPARE(outcome.winCredits, credits);
    QCOMPARE(outcome.winningLines, winning);
    QCOMPARE(outcome.freeGames, freeGames);
}

void TestDemoGame::fileServerStaysInItsFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("a file") << "/conf.xml" << 200;
    QTest::newRow("a nested file, with a query") << "/games/demo/orchard/game.xml?v=3" << 200;
    QTest::newRow("escaped dots") << "/games/%2E%2E/%2E%2E/%2E%2E/secret.txt" << 404;
    // This names a file that the test does write, one level above the served folder, so the 404
    // means refused and not absent.
    QTest::newRow("dots") << "/../secret.txt" << 404;
    // The folder exists, because the test makes site/games/demo/orchard.
    QTest::newRow("a folder") << "/games" << 404;
    QTest::newRow("nothing there") << "/missing.swf" << 404;
}

void TestDemoGame::fileServerStaysInItsFolder()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("site/games/demo/orchard"));
    for (const QString &file : {QStringLiteral("secret.txt"), QStringLiteral("site/conf.xml"), QStringLiteral("site/games/demo/orchard/game.xml")}) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<x/>");
    }
    DemoFileServer server(dir.filePath(QStringLiteral("site")));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Sent as written: the client must not tidy the dots away first.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    // The system completes the connection for a listening socket, so this blocking wait works
    // although the server shares the thread.
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray answer;
    // Each poll adds what has arrived since the last one, so an answer split over several reads
    // still matches.
    QTRY_VERIFY((answer += socket.readAll()).contains("\r\n\r\n"));
    // Twelve characters cover "HTTP/1.1 " and the three status digits.
    QCOMPARE(answer.left(12), "HTTP/1.1 " + QByteArray::number(status));
}

void TestDemoGame::fileServerAnswersTheKeepAlivePing_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("withCookie");
    QTest::newRow("with the lobby cookie") << QByteArray("Cookie: sid=7\r\n") << 1;
    QTest::newRow("without a cookie") << QByteArray() << 0;
}

void TestDemoGame::fileServerAnswersTheKeepAlivePing()
{
    QFETCH(QByteArray, headers);
    QFETCH(int, withCookie);
    QTemporaryDir dir;
    // The served folder is empty, so the 200 cannot come from a file.
    DemoFileServer server(dir.path());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    // Each non-empty header brings its own line end, so the last "\r\n" closes the header block in
    // both rows.
    socket.write("GET /lobby/ping HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n");
    QByteArray answer;
    QTRY_VERIFY((answer += socket.readAll()).contains("\r\n\r\n"));
    QCOMPARE(answer.left(12), QByteArray("HTTP/1.1 200"));
    QCOMPARE(server.pings(), 1);
    QCOMPARE(server.pingsWithCookie(), withCookie);
}

void TestDemoGame::gameServerRefusesAWrongSession_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<bool>("accepted");
    // The space, the & and the slash show that the values survive the query: a bare & would cut
    // the session short at "s 1".
    QTest::newRow("the launch values") << "s 1&2" << "x/y" << true;
    QTest::newRow("another session") << "s 1&3" << "x/y" << false;
    QTest::newRow("another signature") << "s 1&2" << "x" << false;
    QTest::newRow("none") << "" << "" << false;
}

void TestDemoGame::gameServerRefusesAWrongSession()
{
    QFETCH(QString, session);
    QFETCH(QString, sign);
    QFETCH(bool, accepted);
    DemoGameServer::Options options;
    options.session = QStringLiteral("s 1&2");
    options.sign = QStringLiteral("x/y");
    options.jackpotPushMs = 0;
    // The game server answers on the web server's port, as the demo runs it.
    QTemporaryDir site;
    DemoFileServer files(site.path());
    QVERIFY(files.listen(QHostAddress::LocalHost, 0));
    DemoGameServer server(options);
    // Port 0 lets the system choose, so the real port is known only after listen() and the
    // endpoint is set after it.
    server.setSharedEndpoint(QStringLiteral("ws://127.0.0.1:%1/game").arg(files.port()));
    files.setUpgradeHandler([&server](QTcpSocket *socket) { server.takeConnection(socket); });
    SylvaraClientImpl client(endpointWith(server, QString::fromLatin1(QUrl::toPercentEncoding(session)),
                                          QString::fromLatin1(QUrl::toPercentEncoding(sign))));
    QStringList events;
    for (const QString &type : {SylvaraEvent::OPEN, SylvaraEvent::CLOSE, SylvaraEvent::FAIL})
        client.addEventListener(type, [&events, type](Event &) { events << type; });
    client.open();
    // FAIL ends the wait in every row, so a broken connection does not have to time out. The
    // counts below then decide.
    QTRY_VERIFY(events.contains(accepted ? SylvaraEvent::OPEN : SylvaraEvent::CLOSE) || events.contains(SylvaraEvent::FAIL));
    QCOMPARE(server.seen().rightSession, accepted ? 1 : 0);
    QCOMPARE(server.seen().wrongSession, accepted ? 0 : 1);
    // Opening with the right values is not enough for verified(), so this holds for the accepted
    // row too.
    QVERIFY(!server.seen().verified());
}

// The class is declared in this source file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestDemoGame)
#include "tst_demogame.moc"
