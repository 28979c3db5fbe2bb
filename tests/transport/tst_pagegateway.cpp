// The game-server gateway through a scripted hosting page.
#include "WireFixtures.h"
#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "rpc/GatewayError.h"
#include "rpc/SylvaraClientJSGateway.h"
#include "support/LogCapture.h"
#include "support/ScriptedPageBridge.h"
#include "support/TestGameServer.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "sylvara/client/api/ClientInfo.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/api/MethodInvocation.h"

#include <QUrl>
#include <QtTest>

namespace {

const QString Endpoint = QStringLiteral("ws://game.example/ws?session=s1&sign=x");

// Appends type:message to log for each listed event, such as open:Socket opened. The listeners
// hold a reference to log, so it must stay valid while the client raises events.
QStringList eventsOf(SylvaraClient &client, QStringList &log)
{
    for (const QString &type : {SylvaraEvent::OPEN, SylvaraEvent::CLOSE, SylvaraEvent::FAIL, SylvaraEvent::JACKPOT,
                                SylvaraEvent::BALANCE, SylvaraEvent::PAYMENT}) {
        client.addEventListener(type, [&log](Event &e) {
            log << e.type() + u':' + static_cast<SylvaraEvent &>(e).message().toString();
        });
    }
    return log;
}

// The bytes the page was asked to send, as the page would recover them.
QByteArray sentBytes(const ScriptedPageBridge::Call &call)
{
    // Undoes the two layers in reverse order: percent-decoding first, since it brings back
    // characters such as + from %2B, then Base64. A call without arguments gives an empty array.
    const QString text = call.arguments.value(0).toString();
    return QByteArray::fromBase64(QUrl::fromPercentEncoding(text.toLatin1()).toLatin1());
}

} // namespace

using namespace sylvara::client;

// The bridge plays the page from both sides: calls() and callNames() hold what the gateway asked
// of it, and invokeCallback() stands for the page calling back. Results are checked straight after
// a callback, without waiting, so the gateway must do its work inside the call.
class TestPageGateway : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WireFixtures::registerAll(); }

    void withoutBridgeThrowsAndRegistersNothing();
    void pageFunctionsPerOperation();
    void openFailClose();
    void throwingCloseListenerStillDisconnects();
    void messagesTravelAsEncodedBase64();
    void repliesAndPushesFromThePage();
    void undecodableMessageGivesUpTheConnection_data();
    void undecodableMessageGivesUpTheConnection();
    void pendingCallsFailOnClose();
    void instanceIsSharedPerEndpointUntilClosed();
};

// The constructor must find the bridge unavailable before it registers a callback; otherwise the
// page would keep callbacks to a gateway that was never built.
void TestPageGateway::withoutBridgeThrowsAndRegistersNothing()
{
    ScriptedPageBridge page;
    page.setAvailable(false);
    QVERIFY_THROWS_EXCEPTION(GatewayError, SylvaraClientJSGateway(Endpoint, &page));
    QVERIFY(page.callbackNames().isEmpty());
}

void TestPageGateway::pageFunctionsPerOperation()
{
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    QCOMPARE(page.callbackNames(), (QStringList{QStringLiteral("onOpen"), QStringLiteral("onClose"),
                                                QStringLiteral("onFail"), QStringLiteral("onMessage")}));
    gateway.close(); // before open: still asks the page
    gateway.open();
    // The page has not reported onOpen, yet the call is passed on to it at once.
    gateway.invoke(Method::GET_BALANCE, {}, [](RpcResultEvent *) {}, [](RpcFaultEvent *) {});
    QCOMPARE(page.callNames(),
             (QStringList{QStringLiteral("sylvaraJSGatewayClose"), QStringLiteral("sylvaraJSGatewayCreate"),
                          QStringLiteral("sylvaraJSGatewaySend")}));
    QCOMPARE(page.calls()[0].arguments, QVariantList());
    QCOMPARE(page.calls()[1].arguments, QVariantList{Endpoint});
    QCOMPARE(page.calls()[2].arguments.size(), 1);
}

void TestPageGateway::openFailClose()
{
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    QStringList log;
    eventsOf(gateway, log);
    page.invokeCallback(QStringLiteral("onOpen"));
    QVERIFY(gateway.connected());
    page.invokeCallback(QStringLiteral("onFail"));
    QVERIFY(gateway.connected()); // a failure alone changes nothing
    page.invokeCallback(QStringLiteral("onClose"));
    QVERIFY(!gateway.connected());
    QCOMPARE(log, (QStringList{QStringLiteral("open:Socket opened"), QStringLiteral("fail:Socket error"),
                               QStringLiteral("close:Socket closed")}));
}

// The test has no catch of its own, so the exception must be stopped before it leaves the
// callback, and the connected state must be cleared regardless.
void TestPageGateway::throwingCloseListenerStillDisconnects()
{
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    gateway.addEventListener(SylvaraEvent::CLOSE, [](Event &) { throw std::runtime_error("listener broke"); });
    page.invokeCallback(QStringLiteral("onOpen"));
    page.invokeCallback(QStringLiteral("onClose"));
    QVERIFY(!gateway.connected());
}

void TestPageGateway::messagesTravelAsEncodedBase64()
{
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    page.invokeCallback(QStringLiteral("onOpen"));
    // Payloads chosen so that the Base64 text holds "+", "/" and "=".
    bool sawPlus = false, sawSlash = false;
    // Each pass makes the text one character longer and cycles through four characters, which
    // shifts the Base64 groups: i = 5 sends 0xFC six times. The loop stops once both + and / have
    // turned up, or after 40 passes.
    for (int i = 0; i < 40 && !(sawPlus && sawSlash); ++i) {
        ClientInfo info;
        info.setData(QString(i + 1, QChar(0xFB + (i % 4))) + QStringLiteral("\u00ff?>"));
        gateway.invoke(Method::CLIENT_INFO, QVariant::fromValue<QObject *>(&info), [](RpcResultEvent *) {},
                       [](RpcFaultEvent *) {});
        const ScriptedPageBridge::Call call = page.calls().last();
        const QString text = call.arguments.value(0).toString();
        // Percent-encoded, these are %2B, %2F and %3D, so none of them may appear bare. A bare +
        // matters most, since form-style decoding turns it into a space.
        QVERIFY2(!text.contains(u'+') && !text.contains(u'/') && !text.contains(u'='), qPrintable(text));
        const QByteArray plain = QUrl::fromPercentEncoding(text.toLatin1()).toLatin1();
        sawPlus |= plain.contains('+');
        sawSlash |= plain.contains('/');
        QObject owner;
        const Amf3Decoded decoded = Amf3Reader::decode(QByteArray::fromBase64(plain), &owner);
        QVERIFY(decoded);
        auto *sent = qobject_cast<MethodInvocation *>(decoded.value.value<QObject *>());
        QVERIFY(sent);
        QCOMPARE(qobject_cast<ClientInfo *>(sent->payload().value<QObject *>())->data(), info.data());
    }
    // Guards the loop: if the two characters had not occurred, the checks above would pass without
    // proving anything about their encoding.
    QVERIFY(sawPlus && sawSlash);
}

void TestPageGateway::repliesAndPushesFromThePage()
{
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    QStringList log;
    eventsOf(gateway, log);
    page.invokeCallback(QStringLiteral("onOpen"));
    // Both calls write to the same two variables and are answered in reverse order: the second
    // gets the error, the first the result. This shows that replies are matched by request id, not
    // by order.
    QString code;
    QVariant result;
    gateway.invoke(Method::START_GAME, {}, [&](RpcResultEvent *e) { result = e->result(); },
                   [&](RpcFaultEvent *e) { code = e->fault().code; });
    gateway.invoke(Method::GET_BALANCE, {}, [&](RpcResultEvent *e) { result = e->result(); },
                   [&](RpcFaultEvent *e) { code = e->fault().code; });
    QObject owner;
    // index counts the send calls in order, so 0 is START_GAME and 1 is GET_BALANCE. The gateway
    // makes the ids, so the test must read them out of the sent bytes.
    auto idOf = [&](int index) {
        const Amf3Decoded d = Amf3Reader::decode(sentBytes(page.callsTo(QStringLiteral("sylvaraJSGatewaySend"))[index]),
                                                 &owner);
        return qobject_cast<MethodInvocation *>(d.value.value<QObject *>())->requestId();
    };
    const QString first = idOf(0), second = idOf(1);

    // Messages from the page are plain Base64, without the percent-encoding used on the way out.
    page.invokeCallback(
        QStringLiteral("onMessage"),
        {QString::fromLatin1(TestGameServer::errorReplyBytes(second, QStringLiteral("GLE_X"), QString()).toBase64())});
    QCOMPARE(code, QStringLiteral("GLE_X"));

    // A successful reply is a MethodInvocation too: the request id finds the waiting call and the
    // payload becomes its result.
    MethodInvocation reply;
    reply.setRequestId(first);
    reply.setPayload(QStringLiteral("ok"));
    page.invokeCallback(QStringLiteral("onMessage"),
                        {QString::fromLatin1(Amf3Writer::encode(&reply).bytes.toBase64())});
    QCOMPARE(result.toString(), QStringLiteral("ok"));

    // Pushes: a jackpot raises its event; an unexpected payload is dropped quietly.
    Message push;
    Jackpot jackpot;
    push.setPayload(QVariant::fromValue<QObject *>(&jackpot));
    page.invokeCallback(QStringLiteral("onMessage"), {QString::fromLatin1(Amf3Writer::encode(&push).bytes.toBase64())});
    ClientInfo info;
    push.setPayload(QVariant::fromValue<QObject *>(&info));
    // The categories are switched on first, so that an empty capture means nothing was logged and
    // not that a filter hid it.
    QLoggingCategory::setFilterRules(QStringLiteral("quaylight.*=true"));
    LogCapture capture(LogCapture::Echo::Off);
    page.invokeCallback(QStringLiteral("onMessage"), {QString::fromLatin1(Amf3Writer::encode(&push).bytes.toBase64())});
    capture.stop();
    const QStringList capturedLog = capture.messages();
    QCOMPARE(capturedLog, QStringList()); // dropped without a log line
    // These are the open and the jackpot: the two replies and the dropped push add no event.
    QCOMPARE(log.size(), 2);
    QVERIFY(log.last().startsWith(QStringLiteral("jackpot:")));
}

void TestPageGateway::undecodableMessageGivesUpTheConnection_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not base64") << "%%%not base64%%%";
    QTest::newRow("truncated message") << QString::fromLatin1(QByteArray("\x0a\x07\x2b" "sylva").toBase64());
    QTest::newRow("unknown alias") << QString::fromLatin1(
        TestGameServer::errorReplyBytes(QStringLiteral("id"), QStringLiteral("c"), QStringLiteral("m"))
            .replace("sylvara.client.InvocationError", "no.such.Class")
            .toBase64());
}

void TestPageGateway::undecodableMessageGivesUpTheConnection()
{
    QFETCH(QString, text);
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    QStringList log;
    eventsOf(gateway, log);
    page.invokeCallback(QStringLiteral("onOpen"));
    page.clearCalls();
    page.invokeCallback(QStringLiteral("onMessage"), {text});
    // There is no close entry yet: the gateway raises FAIL and asks the page to close, and CLOSE
    // comes when the page calls onClose.
    QCOMPARE(log, (QStringList{QStringLiteral("open:Socket opened"), QStringLiteral("fail:Socket error")}));
    QCOMPARE(page.callNames(), QStringList{QStringLiteral("sylvaraJSGatewayClose")});
}

void TestPageGateway::pendingCallsFailOnClose()
{
    ScriptedPageBridge page;
    SylvaraClientJSGateway gateway(Endpoint, &page);
    page.invokeCallback(QStringLiteral("onOpen"));
    RpcFault fault;
    // Starts as true so that the test fails if the fault handler never runs. The handler must
    // already see the gateway as disconnected, so the state has to change before the pending calls
    // are failed.
    bool connectedThen = true;
    gateway.invoke(Method::END_GAME, {}, [](RpcResultEvent *) {}, [&](RpcFaultEvent *e) {
        fault = e->fault();
        connectedThen = gateway.connected();
    });
    page.invokeCallback(QStringLiteral("onClose"));
    QCOMPARE(fault.code, RpcFault::ChannelCallFailed);
    QVERIFY(!connectedThen);
}

void TestPageGateway::instanceIsSharedPerEndpointUntilClosed()
{
    ScriptedPageBridge page;
    // instance() is given only the endpoint, so the page is supplied as the current bridge.
    PageBridge::setCurrent(&page);
    SylvaraClientJSGateway *first = SylvaraClientJSGateway::instance(Endpoint);
    QCOMPARE(SylvaraClientJSGateway::instance(Endpoint), first);
    SylvaraClientJSGateway *second = SylvaraClientJSGateway::instance(Endpoint + QStringLiteral("x"));
    page.invokeCallback(QStringLiteral("onClose")); // the newest gateway owns the callbacks
    SylvaraClientJSGateway *third = SylvaraClientJSGateway::instance(Endpoint + QStringLiteral("x"));
    // second has not been deleted, so third cannot merely have received its old address.
    QVERIFY(third != second);
    QCOMPARE(SylvaraClientJSGateway::instance(Endpoint), first);
    // Closing takes a gateway out of the shared set but does not delete it, so second is deleted
    // here as well.
    delete first;
    delete second;
    delete third;
    // page is a local object, so the global pointer must be reset before it goes out of scope.
    PageBridge::setCurrent(nullptr);
}

QTEST_GUILESS_MAIN(TestPageGateway)
#include "tst_pagegateway.moc"
