/*
 * Drives LaunchWalker from a launch address to its outcome, a launch event with the connection
 * details or an error event. An http address is asked for JSON, whose type decides what follows:
 * SYLVARA ends the walk, while CASINO leads to a channel that can announce a further address to
 * ask. An address of another scheme is taken as the channel itself. Local servers play the other
 * side, and the listeners must be attached before start(), since an error can be raised inside it.
 */
#include "events/LaunchEvent.h"
#include "events/WalkerEvent.h"
#include "shell/LaunchWalker.h"
#include "shell/Quaylight.h"

#include "support/FakeRuntimeFacts.h"
#include "support/TestHttpServer.h"
#include "support/TestLaunchChannelServer.h"

#include <QtTest>

namespace {
// What the walker raised, in order.
struct Outcomes
{
    // Gets one entry for each event, while launches grows only on a launch event, so the two lists
    // need not have the same length.
    QStringList types;
    QList<QStringList> launches; // endpoint, session, signature, game, main movie

    // The listeners keep a pointer to this object, so it must stay where it is, neither copied nor
    // moved, while the walker can still raise events.
    void watch(LaunchWalker &walker)
    {
        walker.addEventListener(WalkerEvent::ERROR, [this](Event &e) { types << e.type(); });
        walker.addEventListener(WalkerEvent::LAUNCH, [this](Event &e) {
            types << e.type();
            // The listener receives a plain Event; the cast relies on LAUNCH being raised with a
            // LaunchEvent.
            auto &launch = static_cast<LaunchEvent &>(e);
            launches << QStringList{launch.endpoint(), launch.sessionId(), launch.signature(), launch.gamePath(),
                                    launch.mainSwfUrl()};
        });
    }
};

TestHttpServer::Reply json(const QByteArray &body)
{
    return TestHttpServer::Reply::ok(body, "application/json");
}
} // namespace

class TestLaunchWalker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // As the application does at start, before any channel exists.
    void initTestCase() { Quaylight::registerWireClasses(); }
    void isHttpUrl_data();
    void isHttpUrl();
    void channelUrlEncodesValues();
    void emptyUrlCannotStart();
    void httpAnswers_data();
    void httpAnswers();
    void casinoAnswerJoinsTheChannel();
    void channelFailsBeforeAnnouncing();
    void badChannelUrlFails();
};

void TestLaunchWalker::isHttpUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("expected");
    QTest::newRow("http") << "http://lobby/launch" << true;
    QTest::newRow("https") << "https://lobby/launch" << true;
    QTest::newRow("capitals") << "HTTP://lobby/launch" << false;
    QTest::newRow("mixed case") << "Https://lobby/launch" << false;
    QTest::newRow("websocket") << "ws://core/launch" << false;
    QTest::newRow("leading blank") << " http://lobby" << false;
    QTest::newRow("no slashes") << "http:lobby" << false;
}

void TestLaunchWalker::isHttpUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, expected);
    QCOMPARE(LaunchWalker::isHttpUrl(url), expected);
}

// Each value is escaped as a query component, so a separator inside it cannot split it. In "a
// b&c=d" the blank becomes %20, & becomes %26 and = becomes %3D. An unescaped # would begin a
// fragment and cut the query short.
void TestLaunchWalker::channelUrlEncodesValues()
{
    QCOMPARE(LaunchWalker::channelUrl(QStringLiteral("ws://h/core"), QStringLiteral("s1"), QStringLiteral("x")),
             QStringLiteral("ws://h/core?session=s1&sign=x"));
    QCOMPARE(LaunchWalker::channelUrl(QStringLiteral("ws://h/core"), QStringLiteral("a b&c=d"), QStringLiteral("x/y?z#")),
             QStringLiteral("ws://h/core?session=a%20b%26c%3Dd&sign=x%2Fy%3Fz%23"));
}

// This is the one case here in which start() answers with a message. The other tests expect an
// empty string from it and learn the outcome from an event.
void TestLaunchWalker::emptyUrlCannotStart()
{
    LaunchWalker walker{QString()};
    QCOMPARE(walker.start(), QStringLiteral("There is no launchUrl specified"));
}

// The launch column follows the order in which Outcomes stores the fields. An empty list means
// that no launch event is expected.
void TestLaunchWalker::httpAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("launch");

    QTest::newRow("sylvara")
        << 200
        << QByteArray(
               R"({"type":"SYLVARA","endpoint":"wss://gs/ws","sessionId":"S","sign":"G","game":"games/slot","mainSwfUrl":"m.swf"})")
        << "launch"
        << QStringList{QStringLiteral("wss://gs/ws"), QStringLiteral("S"), QStringLiteral("G"),
                       QStringLiteral("games/slot"), QStringLiteral("m.swf")};
    // The JSON numbers 12345 and 7 arrive as the texts "12345" and "7", and the absent game and
    // mainSwfUrl give empty strings instead of an error.
    QTest::newRow("numbers become text, missing keys empty")
        << 200 << QByteArray(R"({"type":"SYLVARA","endpoint":"ws://gs","sessionId":12345,"sign":7})") << "launch"
        << QStringList{QStringLiteral("ws://gs"), QStringLiteral("12345"), QStringLiteral("7"), QStringLiteral(""),
                       QStringLiteral("")};
    QTest::newRow("error status") << 500 << QByteArray("{}") << "error" << QStringList();
    QTest::newRow("not found") << 404 << QByteArray() << "error" << QStringList();
    QTest::newRow("not json") << 200 << QByteArray("<html>") << "error" << QStringList();
    // The object inside the array has a known type, so this row shows that the top level itself
    // has to be an object.
    QTest::newRow("json array") << 200 << QByteArray(R"([{"type":"SYLVARA"}])") << "error" << QStringList();
    // Here and in the next row the endpoint is a ws address, as in the accepted row above; the
    // type alone makes them fail.
    QTest::newRow("unknown type") << 200 << QByteArray(R"({"type":"OTHER","endpoint":"ws://gs"})") << "error" << QStringList();
    QTest::newRow("no type") << 200 << QByteArray(R"({"endpoint":"ws://gs"})") << "error" << QStringList();
}

void TestLaunchWalker::httpAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    QFETCH(QStringList, launch);

    TestHttpServer server;
    server.route(QStringLiteral("/launch"), TestHttpServer::Reply::withStatus(status, body));
    // The route is registered without a query while the address has one. The token has to reach
    // the server along with the walker's own Accept header.
    LaunchWalker walker(server.url(QStringLiteral("/launch?token=t")).toString());
    Outcomes seen;
    seen.watch(walker);
    QCOMPARE(walker.start(), QString());
    QTRY_COMPARE(seen.types.size(), 1);
    QCOMPARE(seen.types.first(), outcome);
    QCOMPARE(server.lastRequest(QStringLiteral("/launch")).header("accept"), QByteArray("application/json"));
    QCOMPARE(server.lastRequest(QStringLiteral("/launch")).queryValue(QStringLiteral("token")), QStringLiteral("t"));
    // Error rows leave launches empty, so calling first() on it there would read past the end.
    if (!launch.isEmpty())
        QCOMPARE(seen.launches.first(), launch);
}

// Covers the longest walk: the HTTP answer names a channel, the walker joins it and sends a
// message, the server announces a new address there, and the answer from that address ends in a
// launch.
void TestLaunchWalker::casinoAnswerJoinsTheChannel()
{
    FakeRuntimeFacts facts;
    TestLaunchChannelServer core;
    TestHttpServer server;
    const QString endpoint = core.url(QStringLiteral("/core")).toString();
    // "a&b" and "c d" both need escaping, so the request the channel server sees must read
    // session=a%26b&sign=c%20d.
    server.route(QStringLiteral("/launch"),
                 json(QStringLiteral(R"({"type":"CASINO","endpoint":"%1","sessionId":"a&b","sign":"c d"})").arg(endpoint).toUtf8()));
    server.route(QStringLiteral("/announced"),
                 json(R"({"type":"SYLVARA","endpoint":"ws://gs/ws","sessionId":"S2","sign":"G2","game":"g","mainSwfUrl":""})"));

    LaunchWalker walker(server.url(QStringLiteral("/launch")).toString());
    Outcomes seen;
    seen.watch(walker);
    QCOMPARE(walker.start(), QString());

    // Waiting for the walker's message also makes sure that the channel is up before anything is
    // pushed through it.
    QTRY_COMPARE(core.received().size(), 1);
    QVERIFY(core.received().first()->property("data").toString().contains(QLatin1String("LNX")));
    // The fully encoded form is needed because the default one would show %20 as a blank and hide
    // how the address was sent.
    QCOMPARE(core.lastRequestUrl().query(QUrl::FullyEncoded), QStringLiteral("session=a%26b&sign=c%20d"));

    // A payment changes nothing; the announcement leads to the next request.
    core.push(core.record(QStringLiteral("core.client.api.Payment")));
    // Sent after the payment on the same channel. Had the payment ended the walk, the first
    // outcome would not be the launch from /announced.
    core.pushLaunch(server.url(QStringLiteral("/announced")).toString());
    QTRY_COMPARE(seen.types.size(), 1);
    QCOMPARE(seen.types.first(), QStringLiteral("launch"));
    QCOMPARE(seen.launches.first(), (QStringList{QStringLiteral("ws://gs/ws"), QStringLiteral("S2"),
                                                 QStringLiteral("G2"), QStringLiteral("g"), QStringLiteral("")}));
    QCOMPARE(server.lastRequest(QStringLiteral("/announced")).header("accept"), QByteArray("application/json"));
    QVERIFY(walker.coreClient()); // the channel stays open after the announcement
}

void TestLaunchWalker::channelFailsBeforeAnnouncing()
{
    TestLaunchChannelServer core;
    LaunchWalker walker(core.url().toString());
    Outcomes seen;
    seen.watch(walker);
    QCOMPARE(walker.start(), QString());
    // The connection must exist before it is dropped; otherwise there would be no loss for the
    // walker to report.
    QTRY_VERIFY(core.hasClient());
    core.dropConnection();
    QTRY_COMPARE(seen.types, QStringList{QStringLiteral("error")});
}

// start() does not refuse this address through its return value. The error event is raised before
// it returns, so a plain comparison is enough.
void TestLaunchWalker::badChannelUrlFails()
{
    LaunchWalker walker(QStringLiteral("ftp://nowhere/launch"));
    Outcomes seen;
    seen.watch(walker);
    QCOMPARE(walker.start(), QString());
    QCOMPARE(seen.types, QStringList{QStringLiteral("error")});
}

QTEST_GUILESS_MAIN(TestLaunchWalker)
#include "tst_launchwalker.moc"
