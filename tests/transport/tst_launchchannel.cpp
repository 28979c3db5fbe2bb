// The launch-channel client against a real core launch service on loopback.
#include "StandInRecords.h"
#include "core/client/websocket/CoreEvent.h"
#include "core/client/websocket/TransportError.h"
#include "core/client/websocket/WebSocketCoreClient.h"
#include "support/TestLaunchChannelServer.h"

#include <QTcpServer>
#include <QtTest>

namespace {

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
                if (auto *record = last.value<QObject *>())
                    record->setParent(&kept);
            });
        }
    }
    QStringList types;
    QVariant last;
    QObject kept;
};

QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

} // namespace

class TestLaunchChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerStandInRecords();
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
};

void TestLaunchChannel::announcesLaunchAfterClientInfo()
{
    TestLaunchChannelServer server;
    captured.clear();
    const auto previous = qInstallMessageHandler(capture);
    WebSocketCoreClient client(server.url(QStringLiteral("/core?session=TOPSECRET&sign=SIGSECRET")).toString());
    CoreLog log(client);
    // As the launch negotiation does: identify on open, then wait for the launch.
    client.addEventListener(CoreEvent::CHANNEL_OPEN, [&](Event &) {
        StandInCoreClientInfo info;
        info.setData(QStringLiteral("LNX 1.0"));
        client.postClientInfo(&info);
    });
    connect(&server, &TestLaunchChannelServer::recordReceived, this,
            [&](QObject *) { server.pushLaunch(QStringLiteral("https://lobby/launch/42")); });
    client.open();
    QTRY_COMPARE(log.types, (QStringList{"channelOpen", "launch"}));
    qInstallMessageHandler(previous);

    QCOMPARE(server.received().size(), 1);
    QCOMPARE(qobject_cast<StandInCoreClientInfo *>(server.received().first())->data(), QStringLiteral("LNX 1.0"));
    auto *launch = qobject_cast<StandInLaunch *>(log.last.value<QObject *>());
    QVERIFY(launch);
    QCOMPARE(launch->content(), QStringLiteral("https://lobby/launch/42"));
    QVERIFY(!captured.filter(QStringLiteral("Connection established")).isEmpty());
    for (const QString &line : std::as_const(captured))
        QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
}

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
    QTRY_COMPARE(log.types, QStringList{"channelOpen"});
    captured.clear();
    const auto previous = qInstallMessageHandler(capture);
    server.push(server.record(alias));
    server.pushLaunch(QStringLiteral("marker"));
    QTRY_COMPARE(log.types.last(), CoreEvent::LAUNCH);
    qInstallMessageHandler(previous);
    const QStringList pushed = log.types.mid(1, log.types.size() - 2);
    QCOMPARE(pushed, expected.isEmpty() ? QStringList() : QStringList{expected});
    QCOMPARE(captured.filter(QStringLiteral("Unknown message")).isEmpty(), !expected.isEmpty());
}

void TestLaunchChannel::refusedPortRaisesOneFail()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    WebSocketCoreClient client(QStringLiteral("ws://127.0.0.1:%1/core").arg(port));
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{"fail"});
    QTest::qWait(30);
    QCOMPARE(log.types, QStringList{"fail"});
}

void TestLaunchChannel::closeWhileConnectingRaisesNothing()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    client.close();
    QTest::qWait(100);
    QCOMPARE(log.types, QStringList());
    QVERIFY(!client.isOpen());
}

void TestLaunchChannel::balanceRequestCarriesTypesInOrder_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::newRow("none") << QStringList();
    QTest::newRow("game and account") << QStringList{"GAME", "ACCOUNT"};
    QTest::newRow("account first") << QStringList{"ACCOUNT", "GAME"};
}

void TestLaunchChannel::balanceRequestCarriesTypesInOrder()
{
    QFETCH(QStringList, types);
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{"channelOpen"});
    QList<NamedEnum *> constants;
    for (const QString &name : types)
        constants << StandInBalanceType::valueOf(name);
    client.balance(constants);
    QTRY_COMPARE(server.received().size(), 1);
    auto *request = qobject_cast<StandInBalanceRequest *>(server.received().first());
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
    StandInCoreClientInfo info;
    QVERIFY_THROWS_EXCEPTION(TransportError, client.postClientInfo(&info));
    client.open();
    QVERIFY_THROWS_EXCEPTION(TransportError, client.postClientInfo(&info));
    QVERIFY_THROWS_EXCEPTION(TransportError, WebSocketCoreClient(QStringLiteral("https://x/")));
}

void TestLaunchChannel::droppedConnectionRaisesNoEvent()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{"channelOpen"});
    server.dropConnection();
    QTRY_VERIFY(!client.isOpen());
    QCOMPARE(log.types, QStringList{"channelOpen"});
}

void TestLaunchChannel::undecodableRecordFailsTheChannel()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    CoreLog log(client);
    client.open();
    QTRY_COMPARE(log.types, QStringList{"channelOpen"});
    server.sendBinary(QByteArray("\x0a\x07\x17no.such.Rec", 14)); // an alias nobody registered
    QTRY_COMPARE(log.types, (QStringList{"channelOpen", "fail"}));
    QTRY_VERIFY(!client.isOpen());
}

QTEST_GUILESS_MAIN(TestLaunchChannel)
#include "tst_launchchannel.moc"
