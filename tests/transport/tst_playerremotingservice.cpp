// The remoting service's repeat, fault routing and event order, over a
// client whose outcomes the test delivers one by one.
#include "FakeSylvaraClient.h"
#include "WireFixtures.h"
#include "sylvara/client/api/ClientInfo.h"
#include "player/BalanceWrapper.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "rpc/RpcUtils.h"

#include <QJSEngine>
#include <QtTest>

namespace {

// Harness listens to these eight types only. An event of another type would leave no trace in its
// log, so the exact comparisons of order say nothing about such an event.
const QStringList ServiceEventTypes{
    PlayerServiceEvent::BALANCE_UPDATE,         PlayerServiceEvent::START_GAME_EVENT,
    PlayerServiceEvent::END_GAME_EVENT,         PlayerServiceEvent::START_FEATURE_EVENT,
    PlayerServiceEvent::STEP_FEATURE_EVENT,     PlayerServiceEvent::END_FEATURE_EVENT,
    PlayerServiceEvent::START_GAME_FAILED_NO_MONEY, PlayerServiceEvent::START_GAME_FAILED_NO_DEFAULT_BET};

// With repeat on, a first fault with one of these two codes makes the service send the call again.
// Other codes are final at once.
const QString ChannelCall = RpcFault::ChannelCallFailed;
const QString ChannelConnect = RpcFault::ChannelConnectFailed;

// One service over a fake client, and the log of what reached the game
// ("result", "fault") and the launcher ("event:TYPE"), in order.
struct Harness
{
    // The client stands before the service because the service is built with its address. Members
    // are destroyed in reverse order, so the service also goes before the client it points to.
    FakeSylvaraClient client;
    PlayerRemotingService service{&client};
    Slot_Betting_Parameters params;
    QStringList order;
    // Both pointers stay null until the matching handler has run, and turn null again if the event
    // is deleted. balanceUpdates uses the null case to tell whether a result arrived.
    QPointer<Event> lastResult;
    QPointer<Event> lastFault;
    QList<PlayerServiceEvent *> kept; // service events, taken over
    // Parent of the events in kept, whose raw pointers stay valid as long as this object lives.
    // Being declared after client and service, it deletes the events before those two go.
    QObject keeper;
    bool cancelStart = false;

    Harness()
    {
        for (const QString &type : ServiceEventTypes) {
            // The listener captures this, so a Harness must stay where it was built; a copy or a
            // move would leave the service logging into the old object.
            service.addEventListener(type, [this](Event &e) {
                auto &event = static_cast<PlayerServiceEvent &>(e);
                order << QStringLiteral("event:") + event.type();
                // The new parent ties the event's life to the harness, so a test can still read
                // the event after the service has finished raising it.
                event.setParent(&keeper);
                kept << &event;
                // Only START_GAME_EVENT is cancelled. The other types are logged in the same way
                // whatever cancelStart says.
                if (cancelStart && event.type() == PlayerServiceEvent::START_GAME_EVENT)
                    event.preventDefault();
            });
        }
    }
    // Each call builds a new handler, but all of them write to the same log and the same
    // lastResult. With two calls open, a test can tell their outcomes apart only by the order in
    // which it delivers them.
    RpcHandler result()
    {
        return [this](Event *e, const QVariant &) {
            order << QStringLiteral("result");
            lastResult = e;
        };
    }
    RpcHandler fault()
    {
        return [this](Event *e, const QVariant &) {
            order << QStringLiteral("fault");
            lastFault = e;
        };
    }
    // Turns an operation's name into the service call, so that one table row can drive any of the
    // nine. Without handlers it passes default-built RpcHandlers, for which isNull() is true. A
    // misspelt name aborts the run instead of leaving a test that sent nothing.
    void run(const QString &op, bool handlers = true, bool repeat = true)
    {
        const RpcHandler r = handlers ? result() : RpcHandler();
        const RpcHandler f = handlers ? fault() : RpcHandler();
        if (op == QLatin1String("start_game"))
            service.start_game(&params, r, f, repeat);
        else if (op == QLatin1String("start_feature"))
            service.start_feature(&params, r, f, repeat);
        else if (op == QLatin1String("step_feature"))
            service.step_feature(&params, r, f, repeat);
        else if (op == QLatin1String("end_feature"))
            service.end_feature(r, f, repeat);
        else if (op == QLatin1String("end_game"))
            service.end_game(r, f, repeat);
        else if (op == QLatin1String("get_paytable_info"))
            service.get_paytable_info(r, f, repeat);
        else if (op == QLatin1String("get_dynamic_help_info"))
            service.get_dynamic_help_info(&params, r, f, repeat);
        else if (op == QLatin1String("get_last_game"))
            service.get_last_game(r, f, repeat);
        else if (op == QLatin1String("get_balance"))
            service.get_balance(r, f, repeat);
        else qFatal("unknown operation %s", qPrintable(op));
    }

    QObject *balance(const char *text) { return WireFixtures::balance(&client.scope, text); }
    // The round's history item is told apart by its win limit, "7.77".
    QVariant gameResponse(const char *text = "99.50")
    {
        // The variant is made to hold a plain QObject pointer, the type that the readers ask for
        // with value<QObject *>().
        return QVariant::fromValue<QObject *>(WireFixtures::gameResponse(&client.scope, text, "7.77"));
    }
    // The success reply each operation expects.
    QVariant okReply(const QString &op)
    {
        // Both round operations need a response that carries a balance;
        // wrongResultClassBecomesFault shows them refusing anything less.
        if (op == QLatin1String("start_game") || op == QLatin1String("end_game"))
            return gameResponse();
        // A bare balance record, not wrapped in a response as for the two round operations.
        if (op == QLatin1String("get_balance"))
            return QVariant::fromValue(balance("10.00"));
        // The other six operations accept a plain text, so this one value serves them all.
        return QStringLiteral("reply");
    }
};

// The tests that loop over this list make rows or passes for each name. A new operation needs a
// branch in run(), or qFatal ends the test, and one in okReply() if plain text is not a valid
// reply for it.
const QStringList AllOperations{QStringLiteral("start_game"),
                                QStringLiteral("start_feature"),
                                QStringLiteral("step_feature"),
                                QStringLiteral("end_feature"),
                                QStringLiteral("end_game"),
                                QStringLiteral("get_paytable_info"),
                                QStringLiteral("get_dynamic_help_info"),
                                QStringLiteral("get_last_game"),
                                QStringLiteral("get_balance")};

} // namespace

// Each test builds its own Harness, starts one or more operations and then plays the server: it
// answers a sent call by its index, or the latest one, and compares the log with the expected
// order. No state passes from one test to the next, apart from the type registration done at the
// start.
class TestPlayerRemotingService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this slot once, before the first test, so the registration is in place when the
    // fixtures are first used.
    void initTestCase() { WireFixtures::registerAll(); }

    void successOrder_data();
    void successOrder();
    void channelFaultRepeatsOnce_data();
    void channelFaultRepeatsOnce();
    void startGameRouting_data();
    void startGameRouting();
    void balanceUpdates_data();
    void balanceUpdates();
    void cancelledStartGameKeepsResultForLater();
    void nullResultHandlerStillRaisesStartGame();
    void outcomesWhileDisconnectedAreDropped();
    void slotBelongsToTheLastCall();
    void wrongResultClassBecomesFault_data();
    void wrongResultClassBecomesFault();
    void clientInfoAndNextCommandNeverRepeat();
    void scriptHandlers();
    void disconnectClosesClient();
};

// Two orders are fixed here. The round operations raise their event before the result reaches the
// game, which for START_GAME_EVENT gives a listener the chance to cancel the delivery. The feature
// operations and get_balance serve the game first and raise the event afterwards.
void TestPlayerRemotingService::successOrder_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("start_game") << "start_game"
                                << "START_GAME"
                                << QStringList{QStringLiteral("event:START_GAME_EVENT"), QStringLiteral("result")};
    QTest::newRow("end_game") << "end_game"
                              << "END_GAME"
                              << QStringList{QStringLiteral("event:END_GAME_EVENT"), QStringLiteral("result")};
    QTest::newRow("start_feature") << "start_feature"
                                   << "START_FEATURE"
                                   << QStringList{QStringLiteral("result"),
                                                  QStringLiteral("event:START_FEATURE_EVENT")};
    QTest::newRow("step_feature") << "step_feature"
                                  << "STEP_FEATURE"
                                  << QStringList{QStringLiteral("result"), QStringLiteral("event:STEP_FEATURE_EVENT")};
    QTest::newRow("end_feature") << "end_feature"
                                 << "END_FEATURE"
                                 << QStringList{QStringLiteral("result"), QStringLiteral("event:END_FEATURE_EVENT")};
    // The three information calls raise none of the events the harness listens to, so the result
    // is the whole log.
    QTest::newRow("get_paytable_info") << "get_paytable_info"
                                       << "GET_PAYTABLE_INFO" << QStringList{QStringLiteral("result")};
    QTest::newRow("get_dynamic_help_info") << "get_dynamic_help_info"
                                           << "GET_DYNAMIC_HELP_INFO" << QStringList{QStringLiteral("result")};
    QTest::newRow("get_last_game") << "get_last_game"
                                   << "GET_LAST_GAME" << QStringList{QStringLiteral("result")};
    QTest::newRow("get_balance") << "get_balance"
                                 << "GET_BALANCE"
                                 << QStringList{QStringLiteral("result"), QStringLiteral("event:BALANCE_UPDATE")};
}

void TestPlayerRemotingService::successOrder()
{
    QFETCH(QString, op);
    QFETCH(QString, method);
    QFETCH(QStringList, expected);
    Harness h;
    h.run(op);
    QCOMPARE(h.client.methods(), QStringList{method});
    // These four operations take the betting parameters and must send them as payload; for the
    // other five the payload must hold no object.
    const bool takesParams = op == QLatin1String("start_game") || op == QLatin1String("start_feature")
                             || op == QLatin1String("step_feature") || op == QLatin1String("get_dynamic_help_info");
    // This compares addresses, so sending a copy of the parameters would fail even with equal
    // values.
    QCOMPARE(h.client.sent[0].payload.value<QObject *>(), takesParams ? &h.params : nullptr);
    h.client.succeed(0, h.okReply(op));
    QCOMPARE(h.order, expected);
}

// Four rows for each of the nine operations and two single ones make 38. The sends column counts
// the first call too: 2 means one repeat, 1 means the first fault was final.
void TestPlayerRemotingService::channelFaultRepeatsOnce_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("secondSucceeds");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QString>("lastOutcome");
    for (const QString &op : AllOperations) {
        const QByteArray name = op.toLatin1();
        QTest::addRow("%s call failed, then ok", name.constData()) << op << ChannelCall << true << true << 2 << "result";
        QTest::addRow("%s connect failed twice", name.constData()) << op << ChannelConnect << true << false << 2 << "fault";
        // The code alone would allow a repeat; the caller's false is what stops it.
        QTest::addRow("%s without repeat", name.constData()) << op << ChannelCall << false << false << 1 << "fault";
        QTest::addRow("%s other code", name.constData()) << op << "Server.Error" << true << false << 1 << "fault";
    }
    // The code has to match as a whole. This one begins with the words of a channel fault, and a
    // comparison by prefix would send the call twice.
    QTest::newRow("similar code is not a channel fault") << "get_last_game" << "Channel.Call.Failed.Not" << true << false << 1 << "fault";
    QTest::newRow("empty code is not a channel fault") << "get_last_game" << "" << true << false << 1 << "fault";
}

void TestPlayerRemotingService::channelFaultRepeatsOnce()
{
    QFETCH(QString, op);
    QFETCH(QString, code);
    QFETCH(bool, repeat);
    QFETCH(bool, secondSucceeds);
    QFETCH(int, sends);
    QFETCH(QString, lastOutcome);
    Harness h;
    h.run(op, true, repeat);
    h.client.failWith(0, RpcFault{code, QStringLiteral("m"), QString()});
    // The repeat goes out while the fault is being delivered, so the count can be checked without
    // waiting.
    QCOMPARE(h.client.sent.size(), sends);
    if (sends == 2) {
        // The first fault reached nobody but the balance tracking.
        QVERIFY(!h.order.contains(QLatin1String("fault")) && !h.order.contains(QLatin1String("result")));
        // The repeat must be the same request, with the same method and the same payload object.
        QCOMPARE(h.client.sent[1].method, h.client.sent[0].method);
        QCOMPARE(h.client.sent[1].payload, h.client.sent[0].payload);
        if (secondSucceeds)
            h.client.succeed(1, h.okReply(op));
        else
            h.client.failWith(1, RpcFault{code, QStringLiteral("m"), QString()});
        // The repeated call makes no slot of its own.
        QCOMPARE(h.client.sent.size(), 2);
    }
    // A search, not an exact comparison, because the events around the outcome differ between
    // operations: get_balance adds BALANCE_UPDATE entries, for example.
    QVERIFY2(h.order.contains(lastOutcome), qPrintable(h.order.join(QLatin1Char(','))));
    // However many times the call was sent, the game hears of it exactly once.
    QCOMPARE(h.order.count(QStringLiteral("result")) + h.order.count(QStringLiteral("fault")), 1);
}

// The rows fix where each marker counts. The money marker and the invalid parameters marker are
// found in code, message or detail, the missing default bet only in the code. Without a marker, or
// in async mode, the fault goes to the game's own handler.
void TestPlayerRemotingService::startGameRouting_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("asyncMode");
    QTest::addColumn<QStringList>("expected");
    const QString noMoney = QStringLiteral("event:START_GAME_FAILED_NO_MONEY");
    const QString noBet = QStringLiteral("event:START_GAME_FAILED_NO_DEFAULT_BET");
    // QtTest stores a const char pointer streamed into a row as a QString, which is the type these
    // columns declare.
    auto row = [](const char *name, const char *code, const char *message, const char *detail, bool async,
                  const QStringList &expected) {
        QTest::newRow(name) << code << message << detail << async << expected;
    };
    row("funds in code", "InsufficientFundsException", "", "", false, {noMoney});
    row("funds in message", "X", "InsufficientFundsException", "", false, {noMoney});
    row("funds in detail", "X", "", "InsufficientFundsException", false, {noMoney});
    row("no default bet in code", "GLE_No_Default_Bet", "", "", false, {noBet});
    row("no default bet in message only", "X", "GLE_No_Default_Bet", "", false, {QStringLiteral("fault")});
    row("no default bet in detail only", "X", "", "GLE_No_Default_Bet", false, {QStringLiteral("fault")});
    row("invalid parameters in code", "GLE_Invalid_Betting_Parameters", "", "", false, {noBet});
    row("invalid parameters in message", "X", "GLE_Invalid_Betting_Parameters", "", false, {noBet});
    row("invalid parameters in detail", "X", "", "GLE_Invalid_Betting_Parameters", false, {noBet});
    // The code asks for the default bet event and the message for the money event. Only the money
    // event is raised, so the money check has to come first.
    row("both kinds: money wins", "GLE_No_Default_Bet", "InsufficientFundsException", "", false, {noMoney});
    // The message lacks the ending "Exception" and the code has an unlisted GLE_ name, so neither
    // matches and the game gets the fault.
    row("other fault", "GLE_Other", "InsufficientFunds", "", false, {QStringLiteral("fault")});
    // The same faults as in the first row and the first default bet row; only the mode changes,
    // and with it the receiver.
    row("async mode: funds to the game", "InsufficientFundsException", "", "", true, {QStringLiteral("fault")});
    row("async mode: no bet to the game", "GLE_No_Default_Bet", "", "", true, {QStringLiteral("fault")});
}

void TestPlayerRemotingService::startGameRouting()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(bool, asyncMode);
    QFETCH(QStringList, expected);
    // The second pass puts a channel fault in front. The fault under test then answers the
    // repeated call, at index 1, and must be routed just as if it had answered the first.
    for (bool afterRepeat : {false, true}) {
        Harness h;
        h.service.setAsyncMode(asyncMode);
        h.run(QStringLiteral("start_game"));
        if (afterRepeat)
            h.client.failWith(0, RpcFault{ChannelCall, QString(), QString()});
        h.client.failLast(RpcFault{code, message, detail});
        // The exact comparison also shows that the channel fault of the second pass left no entry
        // of its own.
        QCOMPARE(h.order, expected);
        // Rows that expect "fault" raise no service event, so kept would be empty and last() must
        // not be called.
        if (expected.first().startsWith(QLatin1String("event:"))) {
            // The launcher gets what it needs to finish the round itself.
            PlayerServiceEvent *event = h.kept.last();
            QVERIFY(event->isCancelable());
            QVERIFY(event->isFault());
            QCOMPARE(event->getFaultEvent()->fault().code, code);
            QCOMPARE(event->bettingParams(), &h.params);
            QVERIFY(!event->gameResultHandler().isNull());
        }
    }
    // end_game knows no such routing.
    Harness h;
    // This harness does not switch async mode on, so it is the operation, not the mode, that sends
    // the fault to the game here.
    h.run(QStringLiteral("end_game"));
    h.client.failLast(RpcFault{code, message, detail});
    QCOMPARE(h.order, QStringList{QStringLiteral("fault")});
}

// Each reply to get_balance raises its own BALANCE_UPDATE, a channel fault that is about to be
// repeated included. With a fault and then a success the log is update, result, update: the first
// update belongs to the fault, the second follows the game's result.
void TestPlayerRemotingService::balanceUpdates_data()
{
    QTest::addColumn<bool>("handlers");
    QTest::addColumn<QString>("firstCode"); // empty: the first reply succeeds
    QTest::addColumn<QStringList>("expected");
    const QString update = QStringLiteral("event:BALANCE_UPDATE");
    QTest::newRow("launcher call: only the event") << false << "" << QStringList{update};
    QTest::newRow("game call") << true << "" << QStringList{QStringLiteral("result"), update};
    QTest::newRow("channel fault, then ok")
        << true << ChannelCall << QStringList{update, QStringLiteral("result"), update};
    QTest::newRow("ordinary fault") << true << "Server.Error" << QStringList{QStringLiteral("fault"), update};
    QTest::newRow("ordinary fault, no handlers") << false << "Server.Error" << QStringList{update};
}

void TestPlayerRemotingService::balanceUpdates()
{
    QFETCH(bool, handlers);
    QFETCH(QString, firstCode);
    QFETCH(QStringList, expected);
    Harness h;
    h.run(QStringLiteral("get_balance"), handlers);
    if (!firstCode.isEmpty()) {
        h.client.failWith(0, RpcFault{firstCode, QString(), QString()});
        // This has to be checked before the next reply, which would put a newer event at the end
        // of kept.
        QVERIFY(h.kept.last()->isFault());
    }
    // After an ordinary fault no call is left to answer. A success is delivered either to the
    // first call or, after the channel fault, to its repeat.
    if (firstCode.isEmpty() || firstCode == ChannelCall)
        h.client.succeedLast(QVariant::fromValue(h.balance("42.10")));
    QCOMPARE(h.order, expected);
    // Skipped for the rows without handlers and for the ordinary fault, where no result reached
    // the game.
    if (h.lastResult) {
        // The game gets the amount alone; the launcher the whole record.
        const QVariant result = static_cast<RpcResultEvent *>(h.lastResult.data())->result();
        // The text must come back with its last zero, so the amount keeps its two decimal places
        // on the way.
        QCOMPARE(result.value<DecimalAmount>().toString(), QStringLiteral("42.10"));
        auto *record = qobject_cast<sylvara::client::Balance *>(
            h.kept.last()->getResultEvent()->result().value<QObject *>());
        QVERIFY(record);
        QCOMPARE(record->currency(), QStringLiteral("EUR"));
    }
}

// Cancelling START_GAME_EVENT stops the delivery to the game but does not lose the result: the
// event holds it together with the game's handler, and callGameResultHandler() delivers it
// whenever the listener is ready.
void TestPlayerRemotingService::cancelledStartGameKeepsResultForLater()
{
    Harness h;
    // Read by the listener when the event arrives, so it has to be set before the reply is
    // delivered.
    h.cancelStart = true;
    h.run(QStringLiteral("start_game"));
    h.client.succeed(0, h.gameResponse("77.25"));
    // No "result" follows the event, which shows that the delivery was held back.
    QCOMPARE(h.order, QStringList{QStringLiteral("event:START_GAME_EVENT")});
    PlayerServiceEvent *held = h.kept.last();
    // Whatever else the client's scope held goes; the kept event still owns its result.
    QVERIFY(held->parent() == &h.keeper);
    qDeleteAll(h.client.scope.children());
    held->callGameResultHandler();
    QCOMPARE(h.order, (QStringList{QStringLiteral("event:START_GAME_EVENT"), QStringLiteral("result")}));
    // The late call passes on the very event object that the service event holds, not a new one.
    QCOMPARE(h.lastResult.data(), held->event());
    // The game does not see the raw response but a BalanceWrapper made from it, with the balance
    // as an amount and the history item as data.
    auto *wrapper = qobject_cast<BalanceWrapper *>(
        static_cast<RpcResultEvent *>(h.lastResult.data())->result().value<QObject *>());
    QVERIFY(wrapper);
    QCOMPARE(wrapper->balance.toString(), QStringLiteral("77.25"));
    auto *item = qobject_cast<Game_History_Item *>(wrapper->data.value<QObject *>());
    QVERIFY(item);
    QCOMPARE(item->winLimit().toString(), QStringLiteral("7.77"));
    // The response was built without a jackpot message, and the wrapper shows that as a null
    // object.
    QVERIFY(wrapper->jackpotMessage.value<QObject *>() == nullptr);
}

// A call without a result handler still raises the event, with a null handler and the betting
// parameters, so a listener learns of the round although no game code waits for it.
void TestPlayerRemotingService::nullResultHandlerStillRaisesStartGame()
{
    Harness h;
    h.run(QStringLiteral("start_game"), false);
    h.client.succeed(0, h.gameResponse());
    QCOMPARE(h.order, QStringList{QStringLiteral("event:START_GAME_EVENT")});
    QVERIFY(h.kept.last()->gameResultHandler().isNull());
    QCOMPARE(h.kept.last()->bettingParams(), &h.params);
}

// Once the client is disconnected, a reply or a fault causes neither a handler call nor an event.
// The fault carries a channel code on purpose: even that must not send the call again.
void TestPlayerRemotingService::outcomesWhileDisconnectedAreDropped()
{
    for (const QString &op : AllOperations) {
        // Each operation needs a new harness, because the disconnected state would carry over to
        // the next pass.
        Harness h;
        h.run(op);
        h.client.setConnected(false);
        h.client.succeed(0, h.okReply(op));
        h.client.failWith(0, RpcFault{ChannelCall, QString(), QString()});
        QVERIFY2(h.order.isEmpty(), qPrintable(op));
        QCOMPARE(h.client.sent.size(), 1);
    }
}

// The repeat slot belongs to the operation, not to the single call. Two start_game calls share one
// slot, and the first success clears it, so the later channel fault finds nothing to repeat and
// goes to the game. The log is event and result from call 0, then the fault from call 1.
void TestPlayerRemotingService::slotBelongsToTheLastCall()
{
    Harness h;
    h.run(QStringLiteral("start_game"));
    h.run(QStringLiteral("start_game"));
    h.client.succeed(0, h.gameResponse());
    QVERIFY(!h.service.hasRepeatSlot(PlayerRemotingService::Operation::StartGame));
    // The second call's slot went with the first success: its channel fault is final.
    h.client.failWith(1, RpcFault{ChannelCall, QString(), QString()});
    QCOMPARE(h.client.sent.size(), 2);
    QCOMPARE(h.order, (QStringList{QStringLiteral("event:START_GAME_EVENT"), QStringLiteral("result"),
                                   QStringLiteral("fault")}));
}

// A reply can arrive as a success and still be unusable. Round operations need a response whose
// balance has an amount, get_balance a balance record with an amount.
void TestPlayerRemotingService::wrongResultClassBecomesFault_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("reply"); // 0 text, 1 null, 2 response without balance, 3 balance record,
                                    // 4 balance without amount, 5 response whose balance has no amount
    QTest::newRow("start_game text") << "start_game" << 0;
    QTest::newRow("start_game null") << "start_game" << 1;
    QTest::newRow("start_game without balance") << "start_game" << 2;
    // The same kind of record is a valid reply to get_balance, so validity depends on the
    // operation.
    QTest::newRow("end_game balance record") << "end_game" << 3;
    QTest::newRow("get_balance text") << "get_balance" << 0;
    QTest::newRow("get_balance without amount") << "get_balance" << 4;
    QTest::newRow("start_game balance without amount") << "start_game" << 5;
}

void TestPlayerRemotingService::wrongResultClassBecomesFault()
{
    QFETCH(QString, op);
    QFETCH(int, reply);
    Harness h;
    h.run(op);
    QVariant value;
    if (reply == 0)
        value = QStringLiteral("not a response");
    else if (reply == 1)
        value = QVariant::fromValue<QObject *>(nullptr);
    else if (reply == 2)
        value = QVariant::fromValue<QObject *>(new sylvara::client::GameResponse(&h.client.scope));
    else if (reply == 3)
        value = QVariant::fromValue(h.balance("1.00"));
    else if (reply == 4)
        value = QVariant::fromValue<QObject *>(new sylvara::client::Balance(&h.client.scope));
    else {
        // Here the balance exists and only its amount was never set, so a check for a missing
        // balance alone would let this response through.
        auto *response = new sylvara::client::GameResponse(&h.client.scope);
        response->setBalance(new sylvara::client::Balance(response));
        value = QVariant::fromValue<QObject *>(response);
    }
    h.client.succeed(0, value);
    // Only the start of the log is fixed, as a get_balance fault is followed by a BALANCE_UPDATE.
    QVERIFY2(h.order.startsWith(QLatin1String("fault")), qPrintable(h.order.join(QLatin1Char(','))));
    QVERIFY(!h.order.contains(QLatin1String("result")));
    // The client reported success, so this code comes from the service itself and not from a fault
    // the test supplied.
    QCOMPARE(static_cast<RpcFaultEvent *>(h.lastFault.data())->fault().code, QStringLiteral("Client.Result.Invalid"));
}

// These two calls take no repeat argument. Each is failed with one of the channel codes, and the
// two entries in methods() show that neither was sent again.
void TestPlayerRemotingService::clientInfoAndNextCommandNeverRepeat()
{
    Harness h;
    sylvara::client::ClientInfo info;
    h.service.postClientInfo(&info, h.result(), h.fault());
    h.client.failLast(RpcFault{ChannelCall, QString(), QString()});
    h.service.getNextCommand(h.result(), h.fault());
    h.client.failLast(RpcFault{ChannelConnect, QString(), QString()});
    QCOMPARE(h.client.methods(), (QStringList{QStringLiteral("CLIENT_INFO"), QStringLiteral("GET_NEXT_COMMAND")}));
    QCOMPARE(h.order, (QStringList{QStringLiteral("fault"), QStringLiteral("fault")}));
    QCOMPARE(h.client.sent[0].payload.value<QObject *>(), &info);
    // The launcher's own call, without handlers.
    h.service.postClientInfo(&info, RpcHandler(), RpcHandler());
    h.client.succeedLast(QVariant());
    // The size stays at the two earlier faults: a success without handlers is accepted and logs
    // nothing.
    QCOMPARE(h.order.size(), 2);
}

// Plain script functions serve as handlers. The result handler gets the event and a second
// argument, which is null here, and null is accepted in place of a handler.
void TestPlayerRemotingService::scriptHandlers()
{
    QJSEngine engine;
    Harness h;
    engine.globalObject().setProperty(QStringLiteral("transport"), engine.newQObject(&h.service));
    engine.globalObject().setProperty(QStringLiteral("params"), engine.newQObject(&h.params));
    // Both objects are members of a local harness and have no parent, so newQObject() would
    // otherwise leave them to the engine, whose collector could then try to delete them.
    QJSEngine::setObjectOwnership(&h.service, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(&h.params, QJSEngine::CppOwnership);
    const QJSValue run = engine.evaluate(QStringLiteral(R"(
        var seen = [];
        transport.start_game(params,
            function (e, extra) { seen.push("result " + e.result.balance.toString() + " " + extra); },
            function (e) { seen.push("fault " + e.fault.code); });
        transport.get_last_game(null, function (e) { seen.push("fault " + e.fault.code); });
    )"));
    QVERIFY2(!run.isError(), qPrintable(run.toString()));
    QCOMPARE(h.client.methods(), (QStringList{QStringLiteral("START_GAME"), QStringLiteral("GET_LAST_GAME")}));
    h.client.succeed(0, h.gameResponse("5.50"));
    h.client.failWith(1, RpcFault{QStringLiteral("GLE_Other"), QString(), QString()});
    // seen is a global of the engine, so the entries pushed by the handlers can be read by a later
    // evaluate().
    QCOMPARE(engine.evaluate(QStringLiteral("seen.join('|')")).toString(),
             QStringLiteral("result 5.50 null|fault GLE_Other"));
}

// This is the service's own disconnect(), not the QObject member of that name: it closes the
// client, and exactly once.
void TestPlayerRemotingService::disconnectClosesClient()
{
    Harness h;
    h.service.disconnect();
    QCOMPARE(h.client.closes, 1);
    QVERIFY(!h.client.connected());
}

QTEST_GUILESS_MAIN(TestPlayerRemotingService)
#include "tst_playerremotingservice.moc"
