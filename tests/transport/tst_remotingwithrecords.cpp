// The transport with the real wire records, registered as the application
// does at start-up: a round, a balance, a pushed jackpot and a launch.
#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"
#include "core/client/websocket/CoreEvent.h"
#include "core/client/websocket/WebSocketCoreClient.h"
#include "player/BalanceWrapper.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "support/TestGameServer.h"
#include "support/TestLaunchChannelServer.h"
#include "sylvara/client/websocket/SylvaraClientImpl.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "transport/WireClassRegistration.h"

#include <QJSEngine>
#include <QtTest>

namespace {

// An empty string stands for a class with no registry entry, so a comparison with an expected
// alias fails as a normal check instead of reading through a null entry.
QString aliasOf(const QVariant &value)
{
    const AliasEntry *entry = ClassAliasRegistry::findFor(value.value<QObject *>());
    return entry ? entry->alias : QString();
}

// Keeps amounts in decimal text up to the record: money("94.99") carries a DecimalAmount parsed
// from those digits, not a double. The parse result is dereferenced at once, so the text has to be
// a valid amount.
QVariant money(const char *text)
{
    return QVariant::fromValue(*DecimalAmount::parse(QString::fromLatin1(text)));
}

} // namespace

class TestRemotingWithRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the first test function. Records are built and recognised by alias,
    // so the classes have to be registered before a server makes one.
    void initTestCase() { WireClassRegistration::registerAll(); }
    void roundBalanceAndJackpot();
    void replyRecordsHaveOneOwner_data();
    void replyRecordsHaveOneOwner();
    void outcomeHandedToAScriptStaysOurs();
    void launchAnnounced();
};

// Both directions and both kinds of traffic on one connection: two calls answered by the server,
// then a push that answers nothing. The server handlers capture locals by reference, so those
// locals have to live as long as calls can arrive.
void TestRemotingWithRecords::roundBalanceAndJackpot()
{
    TestGameServer server;
    // The shared instance behind HIT. Later checks compare pointers with it, so decoding has to
    // resolve the constant to this object and not build a second one.
    QObject *hit = TestGameServer::constant(QStringLiteral("sylvara.client.JackpotAction"), QStringLiteral("HIT"));
    QVERIFY(hit);
    // Makes a new record each time it runs, so the START_GAME reply and the GET_BALANCE reply do
    // not share one Balance object.
    auto balance = [&](const char *amount) {
        return QVariant::fromValue(server.record(
            QStringLiteral("sylvara.client.Balance"),
            {{QStringLiteral("balance"), money(amount)}, {QStringLiteral("currency"), QStringLiteral("EUR")}}));
    };
    // Used twice: nested inside the START_GAME reply, and later pushed on its own. The same
    // content thus arrives once as part of a result and once as an event.
    QObject *jackpot = server.record(QStringLiteral("sylvara.client.Jackpot"),
                                     {{QStringLiteral("action"), QVariant::fromValue(hit)},
                                      {QStringLiteral("amount"), money("5000.00")},
                                      {QStringLiteral("currency"), QStringLiteral("EUR")},
                                      {QStringLiteral("id"), 3.0},
                                      {QStringLiteral("name"), QStringLiteral("Grand")}});
    server.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &call) {
        QObject *item = server.record(QStringLiteral("logic.api.gamelogic.Game_History_Item"),
                                      {{QStringLiteral("winLimit"), money("100")}});
        // The reply nests a balance, a game record and a jackpot in one GameResponse. The checks
        // below expect the service to hand the game a BalanceWrapper with these three parts.
        server.reply(call,
                     QVariant::fromValue(server.record(QStringLiteral("sylvara.client.GameResponse"),
                                                       {{QStringLiteral("balance"), balance("94.99")},
                                                        {QStringLiteral("data"), QVariant::fromValue(item)},
                                                        {QStringLiteral("jackpot"), QVariant::fromValue(jackpot)}})));
    });
    server.onCall(QStringLiteral("GET_BALANCE"),
                  [&](const TestGameServer::Call &call) { server.reply(call, balance("94.99")); });

    SylvaraClientImpl client(server.url().toString());
    QVariant pushed;
    client.addEventListener(SylvaraEvent::JACKPOT, [&](Event &e) {
        // The variant holds only a pointer to the record, so the listener keeps a clone, which
        // carries its own message. Parenting the clone to the test object gives it an owner beyond
        // this callback.
        SylvaraEvent *copy = static_cast<SylvaraEvent &>(e).clone();
        copy->setParent(this);
        pushed = copy->message();
    });
    client.open();
    // The handshake needs the event loop. The client refuses calls until it is open, so this wait
    // has to come before the first service call.
    QTRY_VERIFY(client.connected());
    PlayerRemotingService service(&client);
    QStringList order;
    service.addEventListener(PlayerServiceEvent::START_GAME_EVENT,
                             [&](Event &) { order << QStringLiteral("START_GAME_EVENT"); });

    QObject *params = server.record(QStringLiteral("logic.api.gamelogic.Betting_Parameters"),
                                    {{QStringLiteral("denom"), money("0.01")}});
    // Turns null when the wrapper is deleted, so the wait further down passes only if the handler
    // ran and the wrapper is still alive.
    QPointer<BalanceWrapper> wrapper;
    QObject keep;
    service.start_game(params, RpcHandler([&](Event *e, const QVariant &) {
                           order << QStringLiteral("result");
                           // Taking over the event keeps the decoded reply, and the wrapper with
                           // it. Without this line both would go once the callbacks end, and
                           // wrapper would be null again by the time it is read.
                           e->setParent(&keep);
                           wrapper = qobject_cast<BalanceWrapper *>(
                               static_cast<RpcResultEvent *>(e)->result().value<QObject *>());
                       }),
                       RpcHandler());
    QTRY_VERIFY(wrapper);
    // Listeners on the service hear of the round before the handler passed to start_game does.
    QCOMPARE(order, (QStringList{QStringLiteral("START_GAME_EVENT"), QStringLiteral("result")}));
    // The amount has been lifted out of the nested Balance record, while data and jackpotMessage
    // still hold whole records and are checked by alias.
    QCOMPARE(wrapper->balance.toString(), QStringLiteral("94.99"));
    QCOMPARE(aliasOf(wrapper->data), QStringLiteral("logic.api.gamelogic.Game_History_Item"));
    QCOMPARE(aliasOf(wrapper->jackpotMessage), QStringLiteral("sylvara.client.Jackpot"));
    QCOMPARE(wrapper->jackpotMessage.value<QObject *>()->property("action").value<QObject *>(), hit);
    // The request direction: the parameters have to reach the server with their class intact, and
    // denom as a decimal 0.01.
    const TestGameServer::Call call = server.callsOf(QStringLiteral("START_GAME")).first();
    QCOMPARE(aliasOf(call.payload), QStringLiteral("logic.api.gamelogic.Betting_Parameters"));
    QCOMPARE(call.payload.value<QObject *>()->property("denom").value<DecimalAmount>().toString(), QStringLiteral("0.01"));

    QVariant amount;
    // The result here is the bare amount, with no wrapper around it. Copying the variant is
    // enough, so the event needs no new owner.
    service.get_balance(RpcHandler([&](Event *e, const QVariant &) { amount = static_cast<RpcResultEvent *>(e)->result(); }),
                        RpcHandler());
    QTRY_VERIFY(amount.isValid());
    QCOMPARE(amount.value<DecimalAmount>().toString(), QStringLiteral("94.99"));

    // Both calls have been answered by now, so this message can only reach the test through the
    // JACKPOT listener.
    server.push(QVariant::fromValue(jackpot));
    QTRY_VERIFY(pushed.isValid());
    QCOMPARE(aliasOf(pushed), QStringLiteral("sylvara.client.Jackpot"));
    // The pushed record is a new object, since it crossed the socket as bytes, yet its action
    // below is still the shared HIT instance.
    QVERIFY(pushed.value<QObject *>() != jackpot);
    QCOMPARE(pushed.value<QObject *>()->property("name").toString(), QStringLiteral("Grand"));
    QCOMPARE(pushed.value<QObject *>()->property("action").value<QObject *>(), hit);
}

void TestRemotingWithRecords::replyRecordsHaveOneOwner_data()
{
    // The keeper names are compared as literal strings in the test body; a name without a branch
    // there behaves like "none".
    QTest::addColumn<QString>("keeper");
    QTest::addColumn<bool>("kept");
    QTest::newRow("nobody keeps anything") << "none" << false;
    QTest::newRow("the game's handler keeps the records") << "records" << true;
    QTest::newRow("the game's handler keeps its event") << "result" << true;
    QTest::newRow("a listener keeps the service event") << "service" << true;
}

// What a start-game reply decoded to stays under one owner, with the game's
// wrapper beside the records; it lives as long as anyone keeps the records
// or an outcome made from them, and goes with the last of them.
void TestRemotingWithRecords::replyRecordsHaveOneOwner()
{
    QFETCH(QString, keeper);
    QFETCH(bool, kept);
    TestGameServer server;
    server.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &call) {
        QObject *item = server.record(QStringLiteral("logic.api.gamelogic.Game_History_Item"),
                                      {{QStringLiteral("winLimit"), money("100")}});
        QObject *balance = server.record(
            QStringLiteral("sylvara.client.Balance"),
            {{QStringLiteral("balance"), money("7.50")}, {QStringLiteral("currency"), QStringLiteral("EUR")}});
        server.reply(call, QVariant::fromValue(server.record(QStringLiteral("sylvara.client.GameResponse"),
                                                             {{QStringLiteral("balance"), QVariant::fromValue(balance)},
                                                              {QStringLiteral("data"), QVariant::fromValue(item)}})));
    });
    SylvaraClientImpl client(server.url().toString());
    client.open();
    QTRY_VERIFY(client.connected());
    PlayerRemotingService service(&client);
    // The owner that outlives the callbacks in the "service" and "result" rows. Resetting it
    // deletes whichever event was parented to it.
    auto holder = std::make_unique<QObject>();
    // Keeps the service event alone, without touching the result event, to show that this is
    // enough to hold the records.
    service.addEventListener(PlayerServiceEvent::START_GAME_EVENT, [&](Event &e) {
        if (keeper == QLatin1String("service"))
            e.setParent(holder.get());
    });

    // These two watch without owning, so they cannot keep alive what the test expects to
    // disappear.
    QPointer<BalanceWrapper> wrapper;
    QPointer<QObject> item;
    // A handle on the decoded reply. In the "records" row a copy of it is the one thing kept, with
    // no event behind it.
    RpcMessage records;
    // Addresses noted during the callback and only compared afterwards. In the "none" row the
    // objects behind them are gone by then, so they must not be dereferenced.
    QObject *root = nullptr;
    QObject *itemOwner = nullptr;
    QObject *wrapperOwner = nullptr;
    bool answered = false;
    QObject *params = server.record(QStringLiteral("logic.api.gamelogic.Betting_Parameters"),
                                    {{QStringLiteral("denom"), money("0.01")}});
    service.start_game(params, RpcHandler([&](Event *e, const QVariant &) {
                           auto *result = static_cast<RpcResultEvent *>(e);
                           wrapper = qobject_cast<BalanceWrapper *>(result->result().value<QObject *>());
                           item = wrapper ? wrapper->data.value<QObject *>() : nullptr;
                           root = result->message().get();
                           // Parents have to be read here, while the reply is certain to be alive.
                           itemOwner = item ? item->parent() : nullptr;
                           wrapperOwner = wrapper ? wrapper->parent() : nullptr;
                           if (keeper == QLatin1String("records"))
                               records = result->message();
                           else if (keeper == QLatin1String("result"))
                               e->setParent(holder.get());
                           answered = true;
                       }),
                       RpcHandler());
    // Waits on a flag and not on wrapper, which is null again after the callbacks in the "none"
    // row.
    QTRY_VERIFY(answered);
    QVERIFY(root);
    // The decoded item and the wrapper made by the service both hang directly under the root of
    // the reply, so deleting the root takes both.
    QCOMPARE(itemOwner, root);
    QCOMPARE(wrapperOwner, root);
    // The callbacks are over.
    QCOMPARE(!item.isNull(), kept);
    QCOMPARE(!wrapper.isNull(), kept);
    if (!kept)
        return;
    QCOMPARE(wrapper->balance.toString(), QStringLiteral("7.50"));
    QCOMPARE(aliasOf(QVariant::fromValue(item.data())), QStringLiteral("logic.api.gamelogic.Game_History_Item"));
    // Just one of the two holds something in a given row. The null checks follow with no turn of
    // the event loop, so letting go of the last keeper has to delete the records at once.
    records.reset();
    holder.reset();
    QVERIFY(item.isNull());
    QVERIFY(wrapper.isNull());
}

// A script listener that asks the service event for its outcome gets an
// object the engine must never collect: the game's handler still needs it.
void TestRemotingWithRecords::outcomeHandedToAScriptStaysOurs()
{
    TestGameServer server;
    server.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &call) {
        QObject *balance = server.record(
            QStringLiteral("sylvara.client.Balance"),
            {{QStringLiteral("balance"), money("3.00")}, {QStringLiteral("currency"), QStringLiteral("EUR")}});
        server.reply(call,
                     QVariant::fromValue(server.record(QStringLiteral("sylvara.client.GameResponse"),
                                                       {{QStringLiteral("balance"), QVariant::fromValue(balance)}})));
    });
    SylvaraClientImpl client(server.url().toString());
    client.open();
    QTRY_VERIFY(client.connected());
    PlayerRemotingService service(&client);
    QJSEngine engine;
    // The service lives on the stack, so the engine's garbage collector must not delete it.
    // Ownership is set before newQObject wraps it.
    QJSEngine::setObjectOwnership(&service, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("transport"), engine.newQObject(&service));
    // The script ignores what the getters return; calling them is the point, because an object
    // handed to an engine may pass into its ownership.
    const QJSValue added = engine.evaluate(QStringLiteral(
        "transport.addEventListener('START_GAME_EVENT', function (e) { e.getResultEvent(); e.getFaultEvent(); })"));
    // evaluate() returns a script error as a value, so without this check a listener that was
    // never added would go unnoticed.
    QVERIFY2(!added.isError(), qPrintable(added.toString()));

    bool answered = false;
    // Starts at the unwanted value, so the final check passes only if the handler recorded
    // something else.
    QJSEngine::ObjectOwnership ownership = QJSEngine::JavaScriptOwnership;
    QObject *params = server.record(QStringLiteral("logic.api.gamelogic.Betting_Parameters"),
                                    {{QStringLiteral("denom"), money("0.01")}});
    service.start_game(params, RpcHandler([&](Event *e, const QVariant &) {
                           ownership = QJSEngine::objectOwnership(e);
                           answered = true;
                       }),
                       RpcHandler());
    QTRY_VERIFY(answered);
    QCOMPARE(ownership, QJSEngine::CppOwnership);
}

// Each step sets off the next: the channel opens, the client posts its info, the server answers
// with a launch, and the listener reads the content. The final text therefore proves the whole
// chain.
void TestRemotingWithRecords::launchAnnounced()
{
    TestLaunchChannelServer server;
    WebSocketCoreClient client(server.url().toString());
    QString content;
    client.addEventListener(CoreEvent::CHANNEL_OPEN, [&](Event &) {
        client.postClientInfo(server.record(QStringLiteral("core.client.api.ClientInfo"),
                                            {{QStringLiteral("data"), QStringLiteral("LNX")}}));
    });
    client.addEventListener(CoreEvent::LAUNCH, [&](Event &e) {
        // Copied out as a string at once, so the test does not depend on the record after the
        // listener returns.
        content = static_cast<CoreEvent &>(e).message().value<QObject *>()->property("content").toString();
    });
    // The lambda uses server by reference, and the connection ends when server, its sender, is
    // destroyed.
    connect(&server, &TestLaunchChannelServer::recordReceived, this, [&](QObject *record) {
        if (aliasOf(QVariant::fromValue(record)) == QStringLiteral("core.client.api.ClientInfo"))
            server.pushLaunch(QStringLiteral("https://lobby.example/launch?id=7"));
    });
    client.open();
    QTRY_COMPARE(content, QStringLiteral("https://lobby.example/launch?id=7"));
}

QTEST_GUILESS_MAIN(TestRemotingWithRecords)
#include "tst_remotingwithrecords.moc"
