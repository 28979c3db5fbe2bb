// The connection layer under both clients, against a raw TCP peer that can
// break the protocol in ways a WebSocket server library never would.
#include "transport/TransportError.h"
#include "transport/WebSocketConnection.h"
#include "support/RawWebSocketPeer.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using Handshake = RawWebSocketPeer::Handshake;

namespace {

// The notifications of one connection in order: "open", "fail", "policyFail", "close".
struct Trace
{
    explicit Trace(WebSocketConnection &c)
    {
        QObject::connect(&c, &WebSocketConnection::opened, [this] { log << QStringLiteral("open"); });
        QObject::connect(&c, &WebSocketConnection::failed, [this](const QString &r) {
            log << QStringLiteral("fail");
            reason = r;
        });
        QObject::connect(&c, &WebSocketConnection::policyFailed, [this] { log << QStringLiteral("policyFail"); });
        QObject::connect(&c, &WebSocketConnection::closed, [this] { log << QStringLiteral("close"); });
        QObject::connect(&c, &WebSocketConnection::binaryMessageReceived,
                         [this](const QByteArray &m) { messages << m; });
    }
    QStringList log;
    QString reason;
    QList<QByteArray> messages;
};

quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray closePayload(quint16 code)
{
    QByteArray p(2, '\0');
    p[0] = char(code >> 8);
    p[1] = char(code & 0xFF);
    return p;
}

} // namespace

class TestWebSocketConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rejectsNonWebSocketSchemes();
    void handshakeRequest_data();
    void handshakeRequest();
    void attemptOutcomes_data();
    void attemptOutcomes();
    void handshakeTimeout();
    void serverViolations_data();
    void serverViolations();
    void serverEnds_data();
    void serverEnds();
    void closeWhileOpenSendsNormalClose();
    void closeWhileConnectingAbandonsAttempt();
    void sendOutsideOpenThrows();
    void largeMessagesAreFragmented();
    void pingIsAnsweredWithSamePayload();
};

void TestWebSocketConnection::rejectsNonWebSocketSchemes()
{
    QVERIFY_THROWS_EXCEPTION(TransportError, WebSocketConnection(QUrl(QStringLiteral("http://127.0.0.1:1/")), 1000));
    QVERIFY_THROWS_EXCEPTION(TransportError, WebSocketConnection(QUrl(QStringLiteral("relative/path")), 1000));
    WebSocketConnection secure(QUrl(QStringLiteral("wss://127.0.0.1:1/")), 1000);
    QCOMPARE(secure.state(), WebSocketConnection::State::New);
}

void TestWebSocketConnection::handshakeRequest_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<QByteArray>("requestLine");
    QTest::newRow("path and query") << "/game/ws?session=a%2Bb&sign=xyz"
                                    << QByteArray("GET /game/ws?session=a%2Bb&sign=xyz HTTP/1.1");
    QTest::newRow("empty path asks for the root") << "?session=s1&sign=x"
                                                  << QByteArray("GET /?session=s1&sign=x HTTP/1.1");
    QTest::newRow("empty path, no query") << "" << QByteArray("GET / HTTP/1.1");
}

void TestWebSocketConnection::handshakeRequest()
{
    QFETCH(QString, pathAndQuery);
    QFETCH(QByteArray, requestLine);
    RawWebSocketPeer peer;
    WebSocketConnection connection(peer.url(pathAndQuery), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});

    const QList<QByteArray> lines = peer.request().split('\n');
    QCOMPARE(lines.first().trimmed(), requestLine);
    const QByteArray request = peer.request();
    QVERIFY(request.contains("\r\nOrigin: *\r\n"));
    QVERIFY(request.contains("\r\nSec-WebSocket-Protocol: amf3\r\n"));
    QVERIFY(request.contains("\r\nSec-WebSocket-Version: 13\r\n"));
    QVERIFY(!request.toLower().contains("cookie"));
    QVERIFY(connection.isOpen());
}

void TestWebSocketConnection::attemptOutcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    const QStringList failThenClose{QStringLiteral("fail"), QStringLiteral("close")};
    QTest::newRow("accepted") << int(Handshake::Accept) << QStringList{QStringLiteral("open")};
    QTest::newRow("no subprotocol") << int(Handshake::NoSubprotocol) << failThenClose;
    QTest::newRow("other subprotocol") << int(Handshake::WrongSubprotocol) << failThenClose;
    QTest::newRow("bad accept key") << int(Handshake::BadAcceptKey) << failThenClose;
    QTest::newRow("dropped during handshake") << int(Handshake::CloseAtOnce) << failThenClose;
    QTest::newRow("oversized answer") << int(Handshake::OversizedHeaders) << failThenClose;
    QTest::newRow("refused port") << -1 << failThenClose;
}

void TestWebSocketConnection::attemptOutcomes()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    peer.setHandshake(Handshake(qMax(mode, 0)));
    const QUrl url = mode < 0 ? QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(unusedPort())) : peer.url();
    WebSocketConnection connection(url, 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, expected);
    if (expected == QStringList{QStringLiteral("open")}) {
        // A ping answered after the handshake shows the connection went on quietly.
        peer.sendRaw(RawWebSocketPeer::frame(0x9, "beat"));
        QTRY_VERIFY(!peer.frames().isEmpty());
    } else if (mode >= 0) {
        // The peer has seen the attempt dropped: nothing is left to arrive.
        QTRY_VERIFY(!peer.clientConnected());
    }
    // Nor is the time-out left to fire.
    clock->advance(5000);
    QCoreApplication::processEvents();
    QCOMPARE(trace.log, expected);
    QCOMPARE(connection.isOpen(), expected == QStringList{QStringLiteral("open")});
}

void TestWebSocketConnection::handshakeTimeout()
{
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    peer.setHandshake(Handshake::Silent);
    WebSocketConnection connection(peer.url(), 3000);
    Trace trace(connection);
    connection.open();
    QTRY_VERIFY(!peer.request().isEmpty());
    clock->advance(2999);
    QCOMPARE(trace.log, QStringList());
    clock->advance(1);
    QCOMPARE(trace.log, (QStringList{QStringLiteral("fail"), QStringLiteral("close")}));
    QCOMPARE(trace.reason, QStringLiteral("connection timed out"));
    QTRY_VERIFY(!peer.clientConnected());
}

void TestWebSocketConnection::serverViolations_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("closeCode");
    QTest::newRow("masked frame") << RawWebSocketPeer::frame(0x2, "abc", true, true) << 1002;
    QTest::newRow("reserved bits") << RawWebSocketPeer::frame(0x2, "abc", true, false, 0x4) << 1002;
    QTest::newRow("unknown opcode") << RawWebSocketPeer::frame(0x3, "abc") << 1002;
    QTest::newRow("frame over 1 MiB") << RawWebSocketPeer::frame(0x2, QByteArray(1048577, 'x')) << 1009;
    QByteArray fragments = RawWebSocketPeer::frame(0x2, QByteArray(1048576, 'x'), false);
    for (int i = 0; i < 8; ++i)
        fragments += RawWebSocketPeer::frame(0x0, QByteArray(1048576, 'x'), i == 7);
    QTest::newRow("message over 8 MiB") << fragments << 1009;
    QTest::newRow("text message") << RawWebSocketPeer::frame(0x1, "hello") << 1003;
}

void TestWebSocketConnection::serverViolations()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, closeCode);
    RawWebSocketPeer peer;
    WebSocketConnection connection(peer.url(), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});

    peer.sendRaw(bytes);
    if (QByteArray(QTest::currentDataTag()) == "masked frame")
        QEXPECT_FAIL("", "QWebSocket accepts masked frames from the server", Abort);
    QTRY_COMPARE_WITH_TIMEOUT(
        trace.log, (QStringList{QStringLiteral("open"), QStringLiteral("fail"), QStringLiteral("close")}), 400);
    QVERIFY(trace.messages.isEmpty());
    QTRY_VERIFY(!peer.frames().isEmpty());
    QCOMPARE(peer.frames().last().opcode, 0x8);
    QCOMPARE(peer.frames().last().closeCode(), closeCode);
    QVERIFY(peer.frames().last().masked);
}

void TestWebSocketConnection::serverEnds_data()
{
    QTest::addColumn<bool>("withCloseFrame");
    QTest::newRow("close frame") << true;
    QTest::newRow("tcp drop") << false;
}

void TestWebSocketConnection::serverEnds()
{
    QFETCH(bool, withCloseFrame);
    RawWebSocketPeer peer;
    WebSocketConnection connection(peer.url(), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});
    if (withCloseFrame)
        peer.sendRaw(RawWebSocketPeer::frame(0x8, closePayload(1000)));
    else
        peer.dropClient();
    QTRY_COMPARE(trace.log, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    QTRY_VERIFY(!peer.clientConnected());
    QCoreApplication::processEvents();
    QCOMPARE(trace.log, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    if (withCloseFrame) {
        QTRY_VERIFY(!peer.frames().isEmpty());
        QCOMPARE(peer.frames().last().closeCode(), 1000);
    }
}

void TestWebSocketConnection::closeWhileOpenSendsNormalClose()
{
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    peer.setAnswerClose(false);
    WebSocketConnection connection(peer.url(), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});

    QVERIFY(connection.close());
    QVERIFY(!connection.isOpen());
    QTRY_VERIFY(!peer.frames().isEmpty());
    QCOMPARE(peer.frames().last().closeCode(), 1000);
    // Even a server that never answers the close loses the connection in time.
    clock->advance(WebSocketConnection::CloseWaitMs);
    QTRY_VERIFY(!peer.clientConnected());
    // A local close is the caller's to announce.
    QCOMPARE(trace.log, QStringList{QStringLiteral("open")});
    QVERIFY(!connection.close());
}

void TestWebSocketConnection::closeWhileConnectingAbandonsAttempt()
{
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    peer.setHandshake(Handshake::Silent);
    WebSocketConnection connection(peer.url(), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_VERIFY(!peer.request().isEmpty()); // the handshake went out
    QSignalSpy gone(&peer, &RawWebSocketPeer::clientGone);
    QVERIFY(!connection.close());
    QCOMPARE(connection.state(), WebSocketConnection::State::Closed);
    // The peer sees the attempt dropped, and the time-out never fires.
    QTRY_COMPARE(gone.size(), 1);
    clock->advance(5000);
    QCoreApplication::processEvents();
    QCOMPARE(trace.log, QStringList());
    QVERIFY(!connection.isOpen());

    // The connection can be opened again afterwards.
    peer.setHandshake(Handshake::Accept);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});
}

void TestWebSocketConnection::sendOutsideOpenThrows()
{
    RawWebSocketPeer peer;
    peer.setHandshake(Handshake::Silent);
    WebSocketConnection connection(peer.url(), 5000);
    QVERIFY_THROWS_EXCEPTION(TransportError, connection.sendBinary("x"));
    connection.open();
    QVERIFY_THROWS_EXCEPTION(TransportError, connection.sendBinary("x"));
    connection.close();
    QVERIFY_THROWS_EXCEPTION(TransportError, connection.sendBinary("x"));
}

void TestWebSocketConnection::largeMessagesAreFragmented()
{
    RawWebSocketPeer peer;
    WebSocketConnection connection(peer.url(), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});
    QByteArray message(40000, '\0');
    for (int i = 0; i < message.size(); ++i)
        message[i] = char(i * 7);
    connection.sendBinary(message);
    QTRY_COMPARE(peer.frames().size(), 3);
    const auto frames = peer.frames();
    QCOMPARE(frames[0].opcode, 0x2);
    QCOMPARE(frames[1].opcode, 0x0);
    QCOMPARE(frames[2].opcode, 0x0);
    QCOMPARE(frames[0].payload.size(), 16384);
    QCOMPARE(frames[1].payload.size(), 16384);
    QVERIFY(!frames[0].fin && !frames[1].fin && frames[2].fin);
    QVERIFY(frames[0].masked && frames[1].masked && frames[2].masked);
    QCOMPARE(frames[0].payload + frames[1].payload + frames[2].payload, message);
}

void TestWebSocketConnection::pingIsAnsweredWithSamePayload()
{
    RawWebSocketPeer peer;
    WebSocketConnection connection(peer.url(), 5000);
    Trace trace(connection);
    connection.open();
    QTRY_COMPARE(trace.log, QStringList{QStringLiteral("open")});
    peer.sendRaw(RawWebSocketPeer::frame(0x9, "beat"));
    QTRY_VERIFY(!peer.frames().isEmpty());
    QCOMPARE(peer.frames().last().opcode, 0xA);
    QCOMPARE(peer.frames().last().payload, QByteArray("beat"));
    QCOMPARE(trace.log, QStringList{QStringLiteral("open")});
}

QTEST_GUILESS_MAIN(TestWebSocketConnection)
#include "tst_websocketconnection.moc"
