// The game-server client against a real WebSocket game server on loopback.
#include "WireFixtures.h"
#include "amf/Amf3Writer.h"
#include "amf/ClassAliasRegistry.h"
#include "transport/EndpointUrl.h"
#include "transport/TransportError.h"
#include "transport/WebSocketConnection.h"
#include "support/LogCapture.h"
#include "support/RawWebSocketPeer.h"
#include "support/SelfSignedWebSocketServer.h"
#include "support/TestGameServer.h"
#include "support/VirtualScheduler.h"
#include "sylvara/client/websocket/SylvaraClientImpl.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "sylvara/client/api/ClientInfo.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"
#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/api/Payment.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

namespace {

// Every event the client raises, as "type" in order, with the last message of each type.
struct EventLog
{
    // Subscribes in the constructor, so a log made before open() sees the connection's events from
    // the start.
    explicit EventLog(SylvaraClient &client)
    {
        // Failure and close types are listed along with the pushes, so comparing the whole list
        // also shows that none of the others came.
        for (const QString &type : {SylvaraEvent::OPEN, SylvaraEvent::CLOSE, SylvaraEvent::FAIL,
                                    SylvaraEvent::POLICY_FAIL, SylvaraEvent::JACKPOT, SylvaraEvent::BALANCE,
                                    SylvaraEvent::PAYMENT}) {
            client.addEventListener(type, [this](Event &e) {
                auto &event = static_cast<SylvaraEvent &>(e);
                types << event.type();
                // A later event of the same type replaces the earlier message, while types keeps
                // both entries.
                last.insert(event.type(), event.message());
                if (auto *record = event.message().value<QObject *>())
                    record->setParent(&kept); // keep pushed records for the checks
            });
        }
    }
    QStringList types;
    QHash<QString, QVariant> last;
    // Owner of the records taken over from events. The pointers in last are good only while this
    // log exists.
    QObject kept;
};

// The outcome of one call as seen by its callbacks.
struct Outcome
{
    // Counted rather than flagged, so a callback that runs twice shows up as 2.
    int successes = 0;
    int faults = 0;
    QVariant result;
    RpcFault fault;
    // Owns the result event after its callback. For a record reply, result holds just a pointer,
    // which would not stay valid if the event went away.
    QObject kept;
    // The returned callback points back at this object, so the Outcome has to stay alive while its
    // call is pending. The QObject member already rules out copying it.
    SylvaraClient::Success onSuccess()
    {
        return [this](RpcResultEvent *e) {
            ++successes;
            e->setParent(&kept);
            result = e->result();
        };
    }
    SylvaraClient::Fault onFault()
    {
        return [this](RpcFaultEvent *e) {
            ++faults;
            // The fault is copied out by value, so unlike a result event this one needs no new
            // owner.
            fault = e->fault();
        };
    }
};

// Binding to port 0 lets the system pick a free port. The number is read while the probe still
// listens, and the probe's destructor then frees the port.
quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

using namespace sylvara::client;

// The tests share only what initTestCase sets up. Servers, clients and logs are locals of each
// function, so a test can run alone or in another order.
class TestSylvaraClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        WireFixtures::registerAll();
        // Enables the quaylight categories at each level, so a filter cannot hide debug lines from
        // the tests that capture the log.
        QLoggingCategory::setFilterRules(QStringLiteral("quaylight.*=true"));
    }

    void rejectsOtherSchemes();
    void connectionStates_data();
    void connectionStates();
    void handshakeTimeout();
    void lateHandshakeAfterCloseOpensNothing();
    void callRoundTripOnTheWire();
    void repliesMatchedByRequestId();
    void replyKinds_data();
    void replyKinds();
    void pushes_data();
    void pushes();
    void unknownPushLogLineIsBounded();
    void invokeOutsideOpenThrows();
    void pendingCallsFailWhenConnectionCloses();
    void undecodableMessageFailsConnection();
    void cloneCopiesTheRecord();
    void untrustedCertificateIsPolicyFail();
    void secretsStayOutOfLogs();
    void endpointValuesArePercentEncoded_data();
    void endpointValuesArePercentEncoded();
};

// The scheme is checked in the constructor: a bad address throws before there is a client to open
// or an event to listen for.
void TestSylvaraClient::rejectsOtherSchemes()
{
    QVERIFY_THROWS_EXCEPTION(TransportError, SylvaraClientImpl(QStringLiteral("http://127.0.0.1/x")));
}

// How the connection ends, and what the listeners see.
enum class Ending { None, ServerCloses, ServerDrops, ClientCloses, ClientClosesTwice, TextMessage };

void TestSylvaraClient::connectionStates_data()
{
    QTest::addColumn<int>("server"); // 0 game server, 1 refused port, 2 raw peer without subprotocol
    QTest::addColumn<int>("ending");
    QTest::addColumn<QStringList>("expected");
    // The ending travels as int because the column is declared as int; column type, streamed value
    // and QFETCH type have to agree.
    auto row = [](const char *name, int server, Ending ending, const QStringList &events) {
        QTest::newRow(name) << server << int(ending) << events;
    };
    row("handshake completes", 0, Ending::None, {QStringLiteral("open")});
    // This row and the next fail by themselves during connecting, so they need no ending, and
    // "open" never appears.
    row("refused port", 1, Ending::None, {QStringLiteral("fail"), QStringLiteral("close")});
    row("no amf3 subprotocol", 2, Ending::None, {QStringLiteral("fail"), QStringLiteral("close")});
    row("server closes", 0, Ending::ServerCloses, {QStringLiteral("open"), QStringLiteral("close")});
    row("tcp drops", 0, Ending::ServerDrops, {QStringLiteral("open"), QStringLiteral("close")});
    row("close while open", 0, Ending::ClientCloses, {QStringLiteral("open"), QStringLiteral("close")});
    // The second close() must add nothing: one "close", not two.
    row("close twice", 0, Ending::ClientClosesTwice, {QStringLiteral("open"), QStringLiteral("close")});
    // A text frame is treated as an error, not ignored, so "fail" comes before "close".
    row("text message", 0, Ending::TextMessage,
        {QStringLiteral("open"), QStringLiteral("fail"), QStringLiteral("close")});
}

// Checks that the expected events arrive and that no others follow. It waits for the list, then
// for proof that the connection is quiet or gone, then runs the clock past the connection's timers
// and compares again.
void TestSylvaraClient::connectionStates()
{
    QFETCH(int, server);
    QFETCH(int, ending);
    QFETCH(QStringList, expected);
    // In place before the client exists, so the connection's timers follow this clock and a slow
    // machine cannot cause a timeout by itself.
    ScopedVirtualScheduler clock;
    TestGameServer game;
    RawWebSocketPeer raw;
    // Set before the client connects. Both servers exist in each row; the address alone decides
    // which one is used.
    raw.setHandshake(RawWebSocketPeer::Handshake::NoSubprotocol);
    const QString url = server == 0   ? game.url().toString()
                        : server == 1 ? QStringLiteral("ws://127.0.0.1:%1/g").arg(unusedPort())
                                      : raw.url().toString();
    SylvaraClientImpl client(url);
    // Attached before open(), or the first events could be missed.
    EventLog log(client);
    client.open();
    // The other two targets never reach the connected state, so waiting for it there would only
    // run into the test's own timeout.
    if (server == 0) {
        QTRY_VERIFY(client.connected());
        switch (Ending(ending)) {
        case Ending::None:
            break;
        case Ending::ServerCloses:
            game.closeConnection();
            break;
        // A connection cut from the server side is expected to look like an orderly one to
        // listeners: "close" without "fail".
        case Ending::ServerDrops:
            game.dropConnection();
            break;
        case Ending::ClientCloses:
            client.close();
            break;
        case Ending::ClientClosesTwice:
            client.close();
            client.close();
            break;
        case Ending::TextMessage:
            game.sendText(QStringLiteral("hello"));
            break;
        }
    }
    QTRY_COMPARE(log.types, expected);
    QStringList settled = expected;
    if (server == 0 && Ending(ending) == Ending::None) {
        // A push behind the handshake shows the connection went on quietly.
        game.push(QVariant::fromValue(game.record(QStringLiteral("sylvara.client.Jackpot"))));
        // Only the quiet row expects one more event than its data lists.
        settled << SylvaraEvent::JACKPOT;
        QTRY_COMPARE(log.types, settled);
    } else if (server == 0) {
        // The server has seen the connection end: nothing is left to arrive.
        QTRY_VERIFY(!game.hasClient());
    }
    // Nor is any timer of the connection left to fire.
    clock->advance(WebSocketConnection::DefaultTimeoutMs + WebSocketConnection::CloseWaitMs);
    // Delivers whatever the fired timers may have queued, so a late event is in the log before the
    // last comparison.
    QCoreApplication::processEvents();
    QCOMPARE(log.types, settled);
    // True only where the expected list is exactly "open"; a list such as "open", "close" has to
    // leave the client disconnected.
    QCOMPARE(client.connected(), expected == QStringList{QStringLiteral("open")});
}

void TestSylvaraClient::handshakeTimeout()
{
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    // The peer takes the connection but never answers the upgrade request, so the timeout is the
    // only way out.
    peer.setHandshake(RawWebSocketPeer::Handshake::Silent);
    SylvaraClientImpl client(peer.url().toString(), 2000);
    EventLog log(client);
    client.open();
    // The request has to be out before the clock moves, so that the attempt is under way when its
    // time is counted.
    QTRY_VERIFY(!peer.request().isEmpty());
    // Tests the exact edge of the 2000 ms limit: nothing at 1999, and the failure with the one
    // millisecond that completes it.
    clock->advance(1999);
    QCOMPARE(log.types, QStringList());
    clock->advance(1);
    // A plain comparison without waiting, so both events have to be raised from within advance().
    QCOMPARE(log.types, (QStringList{QStringLiteral("fail"), QStringLiteral("close")}));
}

void TestSylvaraClient::lateHandshakeAfterCloseOpensNothing()
{
    ScopedVirtualScheduler clock;
    RawWebSocketPeer peer;
    peer.setHandshake(RawWebSocketPeer::Handshake::Silent);
    SylvaraClientImpl client(peer.url().toString());
    EventLog log(client);
    client.close(); // never opened: nothing to close, no event
    client.open();
    QTRY_VERIFY(!peer.request().isEmpty()); // the handshake went out
    // Created before close(), so the disconnect signal cannot slip past the spy.
    QSignalSpy gone(&peer, &RawWebSocketPeer::clientGone);
    client.close(); // still connecting: abandoned, no event
    // The peer sees the attempt dropped, so no answer can reach the client.
    QTRY_COMPARE(gone.size(), 1);
    // The client was built with the default timeout. Moving the clock that far shows that giving
    // up the attempt also disarmed its timer; otherwise a "fail" would be logged here.
    clock->advance(WebSocketConnection::DefaultTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(log.types, QStringList());
    QVERIFY(!client.connected());
}

// Follows one call through its life: what the server receives, the entry that waits for the
// answer, and its removal once the answer is in.
void TestSylvaraClient::callRoundTripOnTheWire()
{
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    client.open();
    QTRY_VERIFY(client.connected());
    Outcome outcome;
    client.invoke(Method::END_GAME, QVariant(), outcome.onSuccess(), outcome.onFault());
    QTRY_COMPARE(game.calls().size(), 1);
    const TestGameServer::Call call = game.calls().first();
    QCOMPARE(call.method, QStringLiteral("END_GAME"));
    // A null argument has to arrive as null, not as an empty object or a text.
    QVERIFY(call.payload.isNull());
    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12. The anchors make the whole id count,
    // so braces or lower-case letters would fail.
    static const QRegularExpression idForm(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QVERIFY2(idForm.match(call.requestId).hasMatch(), qPrintable(call.requestId));
    // The call stays registered until its reply comes; the count falls back to 0 below, so
    // answered calls do not pile up.
    QCOMPARE(client.pendingCallCount(), 1);

    game.reply(call, QStringLiteral("done"));
    QTRY_COMPARE(outcome.successes, 1);
    QCOMPARE(outcome.result.toString(), QStringLiteral("done"));
    QCOMPARE(client.pendingCallCount(), 0);
}

void TestSylvaraClient::repliesMatchedByRequestId()
{
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    client.open();
    QTRY_VERIFY(client.connected());
    // The third outcome belongs to a call whose only job is to mark the end of the traffic.
    Outcome first, second, marker;
    client.invoke(Method::GET_LAST_GAME, QVariant(), first.onSuccess(), first.onFault());
    client.invoke(Method::GET_PAYTABLE_INFO, QVariant(), second.onSuccess(), second.onFault());
    client.invoke(Method::GET_BALANCE, QVariant(), marker.onSuccess(), marker.onFault());
    // Waits for all three before indexing. The calls are used in the order they were sent: 0 is
    // GET_LAST_GAME, 1 is GET_PAYTABLE_INFO and 2 is the marker.
    QTRY_COMPARE(game.calls().size(), 3);
    QVERIFY(game.calls()[0].requestId != game.calls()[1].requestId);

    // Opposite order, and the first reply twice: the repeat is dropped.
    game.reply(game.calls()[1], QStringLiteral("second"));
    // The request id ties the reply to its call, so arriving second must not give it to the wrong
    // callbacks.
    game.reply(game.calls()[0], QStringLiteral("first"));
    game.reply(game.calls()[0], QStringLiteral("again"));
    // Replies arrive in order: once the last one is in, the repeat has been handled.
    game.reply(game.calls()[2], QStringLiteral("marker"));
    QTRY_COMPARE(marker.successes, 1);
    QCOMPARE(second.successes, 1);
    QCOMPARE(first.successes, 1);
    // Had the repeat been delivered, this would read "again" and the count above would be 2.
    QCOMPARE(first.result.toString(), QStringLiteral("first"));
    QCOMPARE(second.result.toString(), QStringLiteral("second"));
    QCOMPARE(first.faults + second.faults, 0);
}

void TestSylvaraClient::replyKinds_data()
{
    QTest::addColumn<int>("kind"); // 0 error with message, 1 error without message, 2 null result, 3 record
    QTest::newRow("invocation error") << 0;
    QTest::newRow("invocation error without message") << 1;
    QTest::newRow("null result") << 2;
    QTest::newRow("record result") << 3;
}

// The four kinds split into two outcomes: an error record runs the fault callback, while a null or
// a record runs the success callback.
void TestSylvaraClient::replyKinds()
{
    QFETCH(int, kind);
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    client.open();
    QTRY_VERIFY(client.connected());
    Outcome outcome;
    client.invoke(Method::GET_BALANCE, QVariant(), outcome.onSuccess(), outcome.onFault());
    QTRY_COMPARE(game.calls().size(), 1);
    const auto call = game.calls().first();
    if (kind == 0)
        game.replyError(call, QStringLiteral("GLE_No_Default_Bet"), QStringLiteral("no bet"));
    else if (kind == 1)
        game.replyError(call, QStringLiteral("GLE_No_Default_Bet"));
    else if (kind == 2)
        game.reply(call, QVariant::fromValue<QObject *>(nullptr));
    else
        game.reply(call, QVariant::fromValue(game.record(
                             QStringLiteral("sylvara.client.Balance"),
                             {{QStringLiteral("balance"), QVariant::fromValue(WireFixtures::amount("12.50"))},
                              {QStringLiteral("currency"), QStringLiteral("EUR")}})));
    // The sum ends the wait whichever callback runs. The branches below then say which one it had
    // to be.
    QTRY_COMPARE(outcome.successes + outcome.faults, 1);
    if (kind <= 1) {
        QCOMPARE(outcome.faults, 1);
        QCOMPARE(outcome.fault.code, QStringLiteral("GLE_No_Default_Bet"));
        // An error without a message gives an empty text, while the code comes through unchanged.
        QCOMPARE(outcome.fault.message, kind == 0 ? QStringLiteral("no bet") : QStringLiteral(""));
        QVERIFY(outcome.fault.detail.isEmpty());
    } else if (kind == 2) {
        // A null result is still an answer: the call succeeds with a null object and is not turned
        // into a fault.
        QCOMPARE(outcome.successes, 1);
        QVERIFY(outcome.result.value<QObject *>() == nullptr);
    } else {
        // The cast succeeds only if the payload was decoded into the registered Balance class. The
        // object is still alive because the outcome keeps the result event.
        auto *balance = qobject_cast<Balance *>(outcome.result.value<QObject *>());
        QVERIFY(balance);
        QCOMPARE(balance->balance().toString(), QStringLiteral("12.50"));
        QCOMPARE(balance->currency(), QStringLiteral("EUR"));
    }
}

void TestSylvaraClient::pushes_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<bool>("enveloped");
    QTest::addColumn<QString>("expected"); // event type, or empty for none
    QTest::newRow("jackpot") << "sylvara.client.Jackpot" << true << SylvaraEvent::JACKPOT;
    QTest::newRow("balance") << "sylvara.client.Balance" << true << SylvaraEvent::BALANCE;
    QTest::newRow("payment") << "sylvara.client.Payment" << true << SylvaraEvent::PAYMENT;
    // A class that decodes but has no event of its own: it is logged and passed over, and the
    // connection stays up.
    QTest::newRow("client info is unknown") << "sylvara.client.ClientInfo" << true << QString();
    // The same record as the balance row without the envelope around it: no event and, unlike the
    // row above, no "Unknown event type" line.
    QTest::newRow("bare balance") << "sylvara.client.Balance" << false << QString();
}

void TestSylvaraClient::pushes()
{
    QFETCH(QString, alias);
    QFETCH(bool, enveloped);
    QFETCH(QString, expected);
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    EventLog log(client);
    client.open();
    QTRY_VERIFY(client.connected());
    // Started only after the connection is up, so lines from the handshake stay out of the counts.
    LogCapture capture(LogCapture::Echo::Off);
    QObject *record = game.record(alias);
    if (enveloped)
        game.push(QVariant::fromValue(record));
    else
        game.sendBinary(Amf3Writer::encode(record).bytes);
    // A marker push behind it shows that the first one has been handled.
    game.push(QVariant::fromValue(game.record(QStringLiteral("sylvara.client.Jackpot"))));
    // The marker is itself a jackpot, so the jackpot row waits for two and the others for one.
    QTRY_COMPARE(log.types.count(SylvaraEvent::JACKPOT), expected == SylvaraEvent::JACKPOT ? 2 : 1);
    capture.stop();
    const QStringList capturedLog = capture.messages();

    // Cuts off "open" at the front and the marker at the end. For the balance row "open",
    // "balance", "jackpot" leaves "balance"; for an ignored push nothing is left.
    const QStringList pushed = log.types.mid(1, log.types.size() - 2);
    QCOMPARE(pushed, expected.isEmpty() ? QStringList() : QStringList{expected});
    if (!expected.isEmpty())
        QCOMPARE(ClassAliasRegistry::findFor(log.last.value(expected).value<QObject *>())->alias, alias);
    // Compared as a yes or no, so it checks both that the enveloped unknown record is reported and
    // that the other rows stay silent.
    const bool loggedUnknown = !capturedLog.filter(QStringLiteral("Unknown event type ")).isEmpty();
    QCOMPARE(loggedUnknown, enveloped && expected.isEmpty());
    // One dispatch line per raised push, the marker's included.
    QCOMPARE(capturedLog.filter(QStringLiteral("[SylvaraClientImpl]: dispatchMessage")).size(),
             expected.isEmpty() ? 1 : 2);
}

// Keeps a small message from growing into a huge log line, since a value can be referenced many
// times on the wire but is spelled out each time when printed.
void TestSylvaraClient::unknownPushLogLineIsBounded()
{
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    EventLog log(client);
    client.open();
    QTRY_VERIFY(client.connected());
    // One 10 KB text referenced 2,000 times: a small message that stands for 20 MB of text.
    const QVariantList many(2000, QVariant(QString(10 * 1024, u'x')));
    LogCapture capture(LogCapture::Echo::Off);
    // A plain list is no event record, so it takes the unknown route, where the content is written
    // to the log.
    game.push(QVariant(many));
    game.push(QVariant::fromValue(game.record(QStringLiteral("sylvara.client.Jackpot")))); // behind it, a marker
    QTRY_COMPARE(log.types.count(SylvaraEvent::JACKPOT), 1);
    capture.stop();
    const QStringList capturedLog = capture.messages();
    const QStringList lines = capturedLog.filter(QStringLiteral("Unknown event type "));
    QCOMPARE(lines.size(), 1);
    // Counts characters of the whole line, prefix included, so the text must be cut while
    // printing. The "..." checked next shows that it was cut and not left out.
    QVERIFY2(lines.first().size() < 4096, qPrintable(QString::number(lines.first().size())));
    QVERIFY(lines.first().endsWith(QStringLiteral("...")));
}

void TestSylvaraClient::invokeOutsideOpenThrows()
{
    TestGameServer game;
    game.setSilent(true);
    SylvaraClientImpl client(game.url().toString());
    Outcome outcome;
    QVERIFY_THROWS_EXCEPTION(TransportError,
                             client.invoke(Method::GET_BALANCE, {}, outcome.onSuccess(), outcome.onFault()));
    // Only starts the handshake. The event loop does not turn before the next line, so the client
    // is still connecting when invoke() is tried again.
    client.open();
    QVERIFY_THROWS_EXCEPTION(TransportError,
                             client.invoke(Method::GET_BALANCE, {}, outcome.onSuccess(), outcome.onFault()));
    // A refused call leaves no entry behind and runs neither callback, so the caller learns of it
    // by the exception alone.
    QCOMPARE(client.pendingCallCount(), 0);
    QCOMPARE(outcome.successes + outcome.faults, 0);
}

void TestSylvaraClient::pendingCallsFailWhenConnectionCloses()
{
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    EventLog log(client);
    client.open();
    QTRY_VERIFY(client.connected());
    Outcome outcome;
    // Starts as true, so only the fault callback can make the check on it pass.
    bool connectedAtFault = true;
    QStringList eventsAtFault;
    // Takes a snapshot at the moment of the fault: by then the client must already report itself
    // disconnected, so a handler that looks at it does not take the connection for a live one.
    client.invoke(Method::START_GAME, {}, outcome.onSuccess(), [&](RpcFaultEvent *e) {
        outcome.onFault()(e);
        connectedAtFault = client.connected();
        eventsAtFault = log.types;
    });
    QTRY_COMPARE(game.calls().size(), 1);
    game.dropConnection();
    QTRY_COMPARE(outcome.faults, 1);
    QCOMPARE(outcome.fault.code, RpcFault::ChannelCallFailed);
    QVERIFY(!connectedAtFault);
    QCOMPARE(eventsAtFault, QStringList{QStringLiteral("open")}); // before CLOSE reaches the listeners
    QTRY_COMPARE(log.types, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    QCOMPARE(client.pendingCallCount(), 0);
}

void TestSylvaraClient::undecodableMessageFailsConnection()
{
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    EventLog log(client);
    client.open();
    QTRY_VERIFY(client.connected());
    Outcome outcome;
    // Left pending on purpose, to see what becomes of a waiting call when the connection fails
    // under it.
    client.invoke(Method::START_GAME, {}, outcome.onSuccess(), outcome.onFault());
    QTRY_COMPARE(game.calls().size(), 1);
    // A reply whose payload names a class nobody registered.
    QByteArray bytes = TestGameServer::errorReplyBytes(game.calls().first().requestId, QStringLiteral("x"),
                                                       QStringLiteral("y"));
    bytes.replace("sylvara.client.InvocationError", "sylvara.client.NoSuchRecord");
    game.sendBinary(bytes);
    // One message that cannot be decoded ends the connection, with "fail" ahead of "close"; it is
    // not skipped like an unknown push.
    QTRY_COMPARE(log.types, (QStringList{QStringLiteral("open"), QStringLiteral("fail"), QStringLiteral("close")}));
    // The waiting call gets its fault exactly once, with the same code as after a dropped
    // connection, so callers need no separate case.
    QCOMPARE(outcome.faults, 1);
    QCOMPARE(outcome.fault.code, RpcFault::ChannelCallFailed);
}

void TestSylvaraClient::cloneCopiesTheRecord()
{
    TestGameServer game;
    SylvaraClientImpl client(game.url().toString());
    EventLog log(client);
    SylvaraEvent *copy = nullptr;
    // Cloned inside the listener, while the event is certain to be alive.
    client.addEventListener(SylvaraEvent::JACKPOT, [&](Event &e) { copy = static_cast<SylvaraEvent &>(e).clone(); });
    client.open();
    QTRY_VERIFY(client.connected());
    game.push(QVariant::fromValue(
        game.record(QStringLiteral("sylvara.client.Jackpot"),
                    {{QStringLiteral("action"), QVariant::fromValue(JackpotAction::HIT)},
                     {QStringLiteral("amount"), QVariant::fromValue(WireFixtures::amount("1000.00"))},
                     {QStringLiteral("currency"), QStringLiteral("EUR")},
                     {QStringLiteral("id"), 7.0},
                     {QStringLiteral("name"), QStringLiteral("Mega")}})));
    QTRY_VERIFY(copy);
    // The clone comes without an owner, so the test has to take it; its record is read below while
    // this pointer holds it.
    std::unique_ptr<SylvaraEvent> owned(copy);
    // The original is still there because the log took over the pushed record.
    auto *original = qobject_cast<Jackpot *>(log.last.value(SylvaraEvent::JACKPOT).value<QObject *>());
    auto *copied = qobject_cast<Jackpot *>(copy->message().value<QObject *>());
    QVERIFY(original && copied);
    // Two separate records: changing or deleting one must not reach the other. The values that
    // follow show the copy is complete, down to the shared HIT constant.
    QVERIFY(original != copied);
    QCOMPARE(copy->type(), SylvaraEvent::JACKPOT);
    QCOMPARE(copied->action(), JackpotAction::HIT);
    QCOMPARE(copied->amount().toString(), QStringLiteral("1000.00"));
    QCOMPARE(copied->name(), QStringLiteral("Mega"));
    QCOMPARE(copied->id(), 7.0);
}

void TestSylvaraClient::untrustedCertificateIsPolicyFail()
{
    // Qt can be built or run without TLS support; the refusal could not be tested there, so the
    // test is skipped and not failed.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    SelfSignedWebSocketServer server;
    // Without this a server that failed to start would only show up later as the wrong event.
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));

    // A certificate nobody vouches for is refused, never ignored.
    ScopedVirtualScheduler clock;
    SylvaraClientImpl client(server.url(QStringLiteral("/g")).toString());
    EventLog log(client);
    client.open();
    // A refused certificate has its own event in place of "fail", so listeners can tell it from a
    // network error.
    QTRY_COMPARE(log.types, (QStringList{QStringLiteral("policyFail"), QStringLiteral("close")}));
    // Runs past both timers again: a handshake timer left armed would add a "fail" after the
    // refusal.
    clock->advance(WebSocketConnection::DefaultTimeoutMs + WebSocketConnection::CloseWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(log.types, (QStringList{QStringLiteral("policyFail"), QStringLiteral("close")}));
    QVERIFY(!client.connected());
}

// Covers a refused connection and one that opens and closes, since each writes its own log lines.
void TestSylvaraClient::secretsStayOutOfLogs()
{
    TestGameServer game;
    LogCapture capture(LogCapture::Echo::Off);
    {
        SylvaraClientImpl refused(QStringLiteral("ws://127.0.0.1:%1/g?session=TOPSECRET&sign=SIGSECRET").arg(unusedPort()));
        EventLog refusedLog(refused);
        refused.open();
        // Two events, "fail" and "close", mean the refused attempt is over and has logged what it
        // had to.
        QTRY_COMPARE(refusedLog.types.size(), 2);
        SylvaraClientImpl client(game.url(QStringLiteral("/g?session=TOPSECRET&sign=SIGSECRET")).toString());
        client.open();
        QTRY_VERIFY(client.connected());
        client.close();
    }
    // Both clients are destroyed by now, so lines written while they were torn down are captured
    // too.
    capture.stop();
    const QStringList capturedLog = capture.messages();
    // An empty capture would pass the loop below without checking anything.
    QVERIFY(!capturedLog.isEmpty());
    // Both values end in SECRET, so a single search finds either one. The const view keeps the
    // loop from detaching the list.
    for (const QString &line : std::as_const(capturedLog)) {
        QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
    }
}

void TestSylvaraClient::endpointValuesArePercentEncoded_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("expected");
    // Letters, digits and the marks - _ . ~ have no special meaning in a query and pass through as
    // they are.
    QTest::newRow("url-safe values unchanged") << "AbC-123_x.y~z" << "f00d" << "ws://h/g?session=AbC-123_x.y~z&sign=f00d";
    // Left raw, the first value would add a second sign parameter. Escaped, & becomes %26 and =
    // becomes %3D, so it stays one value.
    QTest::newRow("query characters escaped") << "a&sign=evil" << "x=y" << "ws://h/g?session=a%26sign%3Devil&sign=x%3Dy";
    // The plus sign matters most here, since many servers read a raw + in a query as a space.
    QTest::newRow("base64 signature") << "s" << "ab+/cd==" << "ws://h/g?session=s&sign=ab%2B%2Fcd%3D%3D";
    // A space becomes %20, not +, and other characters are escaped by their UTF-8 bytes: U+00E9 is
    // C3 A9, hence %C3%A9.
    QTest::newRow("spaces and unicode") << "a b" << "\u00e9" << "ws://h/g?session=a%20b&sign=%C3%A9";
}

void TestSylvaraClient::endpointValuesArePercentEncoded()
{
    QFETCH(QString, session);
    QFETCH(QString, sign);
    QFETCH(QString, expected);
    // Compares the full string, so the order of the parameters and the single ? and & between them
    // are fixed as well.
    QCOMPARE(EndpointUrl::withSession(QStringLiteral("ws://h/g"), session, sign), expected);
}

QTEST_GUILESS_MAIN(TestSylvaraClient)
#include "tst_sylvaraclient.moc"
