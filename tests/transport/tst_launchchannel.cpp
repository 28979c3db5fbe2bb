// The launch-channel client against a real core launch service on loopback.
#include "WireFixtures.h"
#include "core/client/api/BalanceRequest.h"
#include "core/client/api/BalanceType.h"
#include "core/client/api/CoreClientInfo.h"
#include "core/client/api/Launch.h"
#include "core/client/websocket/CoreEvent.h"
#include "transport/TransportError.h"
#include "transport/WebSocketConnection.h"
#include "core/client/websocket/WebSocketCoreClient.h"
#include "support/LogCapture.h"
#include "support/RawWebSocketPeer.h"
#include "support/SelfSignedWebSocketServer.h"
#include "support/VirtualScheduler.h"
#include "support/TestLaunchChannelServer.h"

#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

namespace {

// Records the listed event types in the order they are raised and keeps the message of the latest.
// The listeners capture this, so the log must stay where it was built; the QObject member already
// rules out copying it.
struct CoreLog
{
    explicit CoreLog(CoreClient &client)
    {
        for (const QString &type : {CoreEvent::LAUNCH, CoreEvent::PAYMENT, CoreEvent::BALANCE, CoreEvent::SUSPEND,
                                    CoreEvent::FAIL, CoreEvent::CHANNEL_OPEN}) {
            client.addEventListener(type, [this](Event &e) {
                auto &event = static_cast<CoreEvent &>(e);
                types << event.type();
                last = event.message();
                // A message that holds no object gives null here. A record is reparented to kept,
                // which ties its life to the log, so a test can still inspect last after the event
                // has been dispatched.
                if (auto *record = last.value<QObject *>())
                    record->setParent(&kept);
            });
        }
    }
    QStringList types;
    QVariant last;
    QObject kept;
};

} // namespace

using namespace core::client::api;

// Each test builds its own client and far end, so only the registration and logging rules from
// initTestCase() are shared. A slot ending in _data supplies the rows for the test of the same
// name.
class TestLaunchChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        WireFixtures::registerAll();
        // The tests that search captured lines depend on this: it switches on all quaylight
        // categories, debug level included.
        QLoggingCategory::setFilterRules(QStringLiteral("quaylight.*=true"));
    }

    void announcesLaunchAfterClientInfo();
    void pushes_data();
    void pushes();
    void refusedPortRaisesOneFail();
    void closeWhileConnectingRaisesNothing();
    void balanceRequestCarriesTypesInOrder_data();
    void balanceRequestCarriesTypesInOrder();
    void sendingBeforeOpenThrows();
    void droppedConnectionRaisesNoEvent();
    void undecodableRecordFailsTheChannel();
    void untrustedCertificateIsOneFail();
    void controlFramesAreLogged();
};

void TestLaunchChannel::announcesLaunchAfterClientInfo()
{
    TestLaunchChannelServer server;
    LogCapture capture(LogCapture::Echo::Off);
    // Both query values contain SECRET, so the one search at the end catches either of them in a
    // log line. Capturing starts before the client is built, so its constructor is covered too.
    WebSocketCoreClient client(server.url(QStringLiteral("/core?session=TOPSECRET&sign=SIGSECRET")).toString());
    CoreLog log(client);
    // As the launch negotiation does: identify on open, then wait for the launch.
    client.addEventListener(CoreEvent::CHANNEL_OPEN, [&](Event &) {
        // info dies when the listener returns, so this relies on postClientInfo() having read the
        // record by then.
        ClientInfo info;
        info.setData(QStringLiteral("LNX 1.0"));
        client.postClientInfo(&info);
    });
    // The server pushes the launch only on receiving a record, so a launch in the log proves that
    // the client info arrived first.
    connect(&server, &TestLaunchChannelServer::recordReceived, this,
            [&](QObject *) { server.pushLaunch(QStringLiteral("https://lobby/launch/42")); });
    client.open();
    QTRY_COMPARE(log.types, (QStringList{QStringLiteral("channelOpen"), QStringLiteral("launch")}));
    capture.stop();
    const QStringList captured = capture.messages();

    QCOMPARE(server.received().size(), 1);
    QCOMPARE(qobject_cast<ClientInfo *>(server.received().first())->data(), QStringLiteral("LNX 1.0"));
    auto *launch = qobject_cast<Launch *>(log.last.value<QObject *>());
    QVERIFY(launch);
    QCOMPARE(launch->content(), QStringLiteral("https://lobby/launch/42"));
    QVERIFY(!captured.filter(QStringLiteral("Connection established")).isEmpty());
    for (const QString &line : std::as_const(captured))
        QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
}

// An empty expected value marks a record that decodes but that this channel does not handle. It is
// logged and dropped, unlike the unregistered alias in undecodableRecordFailsTheChannel(), which
// ends the channel.
void TestLaunchChannel::pushes_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("expected");
    QTest::newRow("balance") << "core.client.api.Balance" << CoreEvent::BALANCE;
    QTest::newRow("payment") << "core.client.api.Payment" << CoreEvent::PAYMENT;
    QTest::newRow("launch without type") << "core.client.api.Launch" << CoreEvent::LAUNCH;
    QTest::newRow("fault is unknown") << "core.client.api.Fault" << QString();
    QTest::newRow("game-server balance is unknown") << "sylvara.client.Balance" << QString();
}

void TestLaunchChannel::pushes()
{
    QFETCH(QString, alias);
    QFETCH(QString, expected);
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("channelOpen")});
    LogCapture capture(LogCapture::Echo::Off);
    server.push(server.record(alias));
    // That nothing was raised cannot be waited for, so a launch is sent as a marker: messages
    // arrive in order, so its event shows that an unknown record before it has been dealt with.
    server.pushLaunch(QStringLiteral("marker"));
    QTRY_COMPARE(log.types.last(), CoreEvent::LAUNCH);
    capture.stop();
    const QStringList captured = capture.messages();
    // Cuts off channelOpen in front and the marker at the end. A balance gives channelOpen,
    // balance, launch, so mid(1, 1) leaves the balance; an unknown record gives two entries and
    // mid(1, 0) leaves nothing.
    const QStringList pushed = log.types.mid(1, log.types.size() - 2);
    QCOMPARE(pushed, expected.isEmpty() ? QStringList() : QStringList{expected});
    QCOMPARE(captured.filter(QStringLiteral("Unknown message")).isEmpty(), !expected.isEmpty());
}

void TestLaunchChannel::refusedPortRaisesOneFail()
{
    // Listening on port 0 lets the system pick a free port; closing the probe again leaves a port
    // with no listener, so the connection is refused. The number must be read before close(),
    // after which serverPort() returns 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    ScopedVirtualScheduler clock;
    WebSocketCoreClient client(QStringLiteral("ws://127.0.0.1:%1/core").arg(port));
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("fail")});
    // The attempt is over: no time-out is left to report it again.
    clock->advance(WebSocketConnection::DefaultTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(log.types, QStringList{QStringLiteral("fail")});
}

void TestLaunchChannel::closeWhileConnectingRaisesNothing()
{
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    // A peer that takes the connection but does not answer the handshake keeps the client
    // connecting for as long as the test needs.
    peer.setHandshake(RawWebSocketPeer::Handshake::Silent);
    WebSocketCoreClient client(peer.url(QStringLiteral("/core?session=s&sign=x")).toString());
    CoreLog log(client);
    client.open();
    QTRY_VERIFY(!peer.request().isEmpty()); // the handshake went out
    QSignalSpy gone(&peer, &RawWebSocketPeer::clientGone);
    client.close();
    // The peer sees the attempt dropped; the time-out never fires.
    QTRY_COMPARE(gone.size(), 1);
    clock->advance(WebSocketConnection::DefaultTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(log.types, QStringList());
    QVERIFY(!client.isOpen());
}

void TestLaunchChannel::balanceRequestCarriesTypesInOrder_data()
{
    QTest::addColumn<QStringList>("types");
    // Having no types still sends a request, with an empty list: the test waits for one received
    // record in every row.
    QTest::newRow("none") << QStringList();
    QTest::newRow("game and account") << QStringList{QStringLiteral("GAME"), QStringLiteral("ACCOUNT")};
    QTest::newRow("account first") << QStringList{QStringLiteral("ACCOUNT"), QStringLiteral("GAME")};
}

void TestLaunchChannel::balanceRequestCarriesTypesInOrder()
{
    QFETCH(QStringList, types);
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("channelOpen")});
    QList<BalanceType *> constants;
    for (const QString &name : types)
        constants << BalanceType::valueOf(name);
    client.balance(constants);
    QTRY_COMPARE(server.received().size(), 1);
    auto *request = qobject_cast<BalanceRequest *>(server.received().first());
    QVERIFY(request);
    QStringList names;
    for (const QVariant &value : request->types())
        names << qobject_cast<NamedEnum *>(value.value<QObject *>())->name();
    QCOMPARE(names, types);
}

void TestLaunchChannel::sendingBeforeOpenThrows()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    ClientInfo info;
    QVERIFY_THROWS_EXCEPTION(TransportError, client.postClientInfo(&info));
    client.open();
    // open() only starts the connection, and no event loop has run since, so the channel cannot be
    // open yet and sending still throws.
    QVERIFY_THROWS_EXCEPTION(TransportError, client.postClientInfo(&info));
    // The scheme is refused in the constructor, before any call to open().
    QVERIFY_THROWS_EXCEPTION(TransportError, WebSocketCoreClient(QStringLiteral("https://x/")));
}

void TestLaunchChannel::droppedConnectionRaisesNoEvent()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("channelOpen")});
    server.dropConnection();
    // Once the channel is open, a dropped connection raises none of the logged events, FAIL
    // included, so isOpen() is what tells the caller.
    QTRY_VERIFY(!client.isOpen());
    QCOMPARE(log.types, QStringList{QStringLiteral("channelOpen")});
}

void TestLaunchChannel::undecodableRecordFailsTheChannel()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("channelOpen")});
    // Three leading bytes and the eleven characters of the name make up the length of 14.
    server.sendBinary(QByteArray("\x0a\x07\x17no.such.Rec", 14)); // an alias nobody registered
    QTRY_COMPARE(log.types, (QStringList{QStringLiteral("channelOpen"), QStringLiteral("fail")}));
    QTRY_VERIFY(!client.isOpen());
}

void TestLaunchChannel::untrustedCertificateIsOneFail()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    SelfSignedWebSocketServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));

    // The channel has no refusal event of its own: the refusal is its one FAIL.
    ScopedVirtualScheduler clock;
    WebSocketCoreClient client(server.url(QStringLiteral("/core")).toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("fail")});
    QVERIFY(log.last.toString().startsWith(QStringLiteral("TLS refused")));
    clock->advance(WebSocketConnection::DefaultTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(log.types, QStringList{QStringLiteral("fail")});
    QVERIFY(!client.isOpen());
}

void TestLaunchChannel::controlFramesAreLogged()
{
    RawWebSocketPeer peer;
    WebSocketCoreClient client(peer.url(QStringLiteral("/core?session=TOPSECRET&sign=SIGSECRET")).toString());
    CoreLog log(client);
    LogCapture capture(LogCapture::Echo::Off);
    client.open();
    QTRY_COMPARE(log.types, QStringList{QStringLiteral("channelOpen")});
    // The service ends the channel; the client answers its close frame.
    QByteArray status(2, '\0');
    // A close status travels high byte first: 1001 is 0x03E9, so the two bytes are 0x03 and 0xE9.
    status[0] = char(1001 >> 8);
    status[1] = char(1001 & 0xFF);
    peer.sendRaw(RawWebSocketPeer::frame(0x8, status));
    QTRY_VERIFY(!client.isOpen());
    // isOpen() can turn false before the peer has read the answer, so the frame is waited for on
    // its own.
    QTRY_VERIFY(!peer.frames().isEmpty());
    capture.stop();
    const QStringList captured = capture.messages();

    QCOMPARE(peer.frames().last().opcode, 0x8);
    QVERIFY2(!captured.filter(QStringLiteral("handshake accepted")).isEmpty(),
             qPrintable(captured.join(QLatin1Char('\n'))));
    QVERIFY2(!captured.filter(QStringLiteral("control frame received: close 1001")).isEmpty(),
             qPrintable(captured.join(QLatin1Char('\n'))));
    QVERIFY(!captured.filter(QStringLiteral("Connection closed")).isEmpty());
    for (const QString &line : std::as_const(captured))
        QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
}

// Sockets and the QTRY macros need an event loop but no display, so a QCoreApplication is enough.
// The moc file is included below because a Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLaunchChannel)
#include "tst_launchchannel.moc"
