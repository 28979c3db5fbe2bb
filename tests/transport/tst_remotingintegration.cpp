// A game's nine calls through the remoting service, the WebSocket client
// and a real game server on loopback: the repeat, the routing and the
// service events end to end.
#include "WireFixtures.h"
#include "player/BalanceWrapper.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "support/TestGameServer.h"
#include "sylvara/client/websocket/SylvaraClientImpl.h"

#include <QtTest>

// Each test gets a fresh server, client and service from init(). Its handlers on the server decide
// the replies, runAndWait() sends one operation and lets the event loop run until the outcome is
// counted, and m_order collects results, faults and service events in one sequence. A reply
// crosses a real socket here, so nothing can be checked right after a call without waiting.
class TestRemotingIntegration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WireFixtures::registerAll(); }
    void init();
    void cleanup();

    void nineCallsWithRepeatAndEvents();
    void noMoneyStopsBeforeTheGame();
    void delayedRepliesOutOfOrder();

private:
    QVariant gameResponse(const char *balance);
    // Runs one operation and waits for its outcome at the game.
    void runAndWait(const std::function<void(RpcHandler, RpcHandler)> &op);

    // Each of these three depends on the one above it: the client connects to the server and the
    // service holds a plain pointer to the client.
    std::unique_ptr<TestGameServer> m_server;
    std::unique_ptr<SylvaraClientImpl> m_client;
    std::unique_ptr<PlayerRemotingService> m_service;
    QStringList m_order;
    QVariant m_lastResult;
    // Counts the ends of calls: results, faults and the no money event. runAndWait() waits on it.
    int m_outcomes = 0;
    // Owns the result events whose objects are read later. It lives as long as the test object, so
    // it is not emptied between tests.
    QObject m_kept;
};

void TestRemotingIntegration::init()
{
    m_server = std::make_unique<TestGameServer>();
    m_client = std::make_unique<SylvaraClientImpl>(m_server->url().toString());
    m_client->open();
    // The connection is made in the event loop, which this macro keeps running until the client
    // reports it or the time is up.
    QTRY_VERIFY(m_client->connected());
    m_service = std::make_unique<PlayerRemotingService>(m_client.get());
    m_order.clear();
    m_outcomes = 0;
    for (const QString &type :
         {PlayerServiceEvent::BALANCE_UPDATE, PlayerServiceEvent::START_GAME_EVENT, PlayerServiceEvent::END_GAME_EVENT,
          PlayerServiceEvent::START_FEATURE_EVENT, PlayerServiceEvent::STEP_FEATURE_EVENT,
          PlayerServiceEvent::END_FEATURE_EVENT, PlayerServiceEvent::START_GAME_FAILED_NO_MONEY,
          PlayerServiceEvent::START_GAME_FAILED_NO_DEFAULT_BET}) {
        m_service->addEventListener(type, [this](Event &e) {
            m_order << e.type();
            // This event takes the place of the game's fault handler, so neither handler would
            // count the call and runAndWait() would wait in vain. The other events come in
            // addition to a result and must not count, or one call would count twice.
            if (e.type() == PlayerServiceEvent::START_GAME_FAILED_NO_MONEY)
                ++m_outcomes;
        });
    }
}

void TestRemotingIntegration::cleanup()
{
    // The order is the reverse of init(): the service goes while its client still exists, and the
    // client before the server it is connected to.
    m_service.reset();
    m_client.reset();
    m_server.reset();
}

// Builds the response from the inside out, with the balance and the history item as records of
// their own. The win limit is always 12.5, which lets a test recognise the item on the other side.
QVariant TestRemotingIntegration::gameResponse(const char *balance)
{
    QObject *b = m_server->record(QStringLiteral("sylvara.client.Balance"),
                                  {{QStringLiteral("balance"), QVariant::fromValue(WireFixtures::amount(balance))},
                                   {QStringLiteral("currency"), QStringLiteral("EUR")}});
    QObject *item = m_server->record(QStringLiteral("logic.api.gamelogic.Game_History_Item"),
                                     {{QStringLiteral("winLimit"), QVariant::fromValue(WireFixtures::amount("12.5"))}});
    return QVariant::fromValue(m_server->record(
        QStringLiteral("sylvara.client.GameResponse"),
        {{QStringLiteral("balance"), QVariant::fromValue(b)}, {QStringLiteral("data"), QVariant::fromValue(item)}}));
}

void TestRemotingIntegration::runAndWait(const std::function<void(RpcHandler, RpcHandler)> &op)
{
    // Taken before the call is sent, so that an outcome arriving at once would still be seen as a
    // change.
    const int before = m_outcomes;
    op(
        [this](Event *e, const QVariant &) {
            m_order << QStringLiteral("result");
            m_lastResult = static_cast<RpcResultEvent *>(e)->result();
            // The variant holds only a pointer to an object result and does not keep it alive, so
            // the event is kept for it. Texts and amounts are copied into the variant and need no
            // such care.
            if (m_lastResult.value<QObject *>())
                e->setParent(&m_kept); // the wrapper is checked after the call
            ++m_outcomes;
        },
        [this](Event *e, const QVariant &) {
            m_order << QStringLiteral("fault:") + static_cast<RpcFaultEvent *>(e)->fault().code;
            ++m_outcomes;
        });
    QTRY_COMPARE(m_outcomes, before + 1);
}

void TestRemotingIntegration::nineCallsWithRepeatAndEvents()
{
    TestGameServer &server = *m_server;
    int startGames = 0;
    // The first START_GAME is answered with a channel fault, the second with a balance of 95.00.
    // The game should notice only the second.
    server.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &c) {
        if (++startGames == 1)
            server.replyError(c, RpcFault::ChannelCallFailed, QStringLiteral("lost"));
        else
            server.reply(c, gameResponse("95.00"));
    });
    server.onCall(QStringLiteral("END_GAME"),
                  [&](const TestGameServer::Call &c) { server.reply(c, gameResponse("105.00")); });
    // Each of these six replies is the method's own name in lower case, GET_PAYTABLE_INFO giving
    // get_paytable_info, so a reply that went to the wrong call would show in its text.
    for (const char *method : {"START_FEATURE", "STEP_FEATURE", "END_FEATURE", "GET_PAYTABLE_INFO",
                               "GET_DYNAMIC_HELP_INFO", "GET_LAST_GAME"}) {
        server.onCall(QString::fromLatin1(method), [&server, method](const TestGameServer::Call &c) {
            server.reply(c, QString::fromLatin1(method).toLower());
        });
    }
    server.onCall(QStringLiteral("GET_BALANCE"), [&](const TestGameServer::Call &c) {
        server.reply(c, QVariant::fromValue(server.record(
                            QStringLiteral("sylvara.client.Balance"),
                            {{QStringLiteral("balance"), QVariant::fromValue(WireFixtures::amount("105.00"))},
                             {QStringLiteral("currency"), QStringLiteral("EUR")}})));
    });

    // The parameters are a local object that is sent twice, so they have to outlive the repeat;
    // runAndWait() returns only after the final outcome.
    Slot_Betting_Parameters params;
    params.setBet_per_line(5);
    PlayerRemotingService &s = *m_service;
    runAndWait([&](RpcHandler r, RpcHandler f) { s.start_game(&params, r, f); });
    auto *wrapper = qobject_cast<BalanceWrapper *>(m_lastResult.value<QObject *>());
    QVERIFY(wrapper);
    QCOMPARE(wrapper->balance.toString(), QStringLiteral("95.00"));
    auto *item = qobject_cast<Game_History_Item *>(wrapper->data.value<QObject *>());
    QVERIFY(item);
    QCOMPARE(item->winLimit().toString(), QStringLiteral("12.5"));
    // Two calls reached the server although the game counted one outcome.
    QCOMPARE(server.callsOf(QStringLiteral("START_GAME")).size(), 2);
    // Index 1 is the repeat. It must carry the bet of 5 again, read by property name from the
    // object the server decoded.
    QCOMPARE(
        server.callsOf(QStringLiteral("START_GAME"))[1].payload.value<QObject *>()->property("bet_per_line").toInt(),
        5);

    runAndWait([&](RpcHandler r, RpcHandler f) { s.start_feature(&params, r, f); });
    runAndWait([&](RpcHandler r, RpcHandler f) { s.step_feature(&params, r, f); });
    runAndWait([&](RpcHandler r, RpcHandler f) { s.end_feature(r, f); });
    runAndWait([&](RpcHandler r, RpcHandler f) { s.end_game(r, f); });
    runAndWait([&](RpcHandler r, RpcHandler f) { s.get_paytable_info(r, f); });
    QCOMPARE(m_lastResult.toString(), QStringLiteral("get_paytable_info"));
    runAndWait([&](RpcHandler r, RpcHandler f) { s.get_dynamic_help_info(&params, r, f); });
    runAndWait([&](RpcHandler r, RpcHandler f) { s.get_last_game(r, f); });
    runAndWait([&](RpcHandler r, RpcHandler f) { s.get_balance(r, f); });
    QCOMPARE(m_lastResult.value<DecimalAmount>().toString(), QStringLiteral("105.00"));

    // The round operations put the event before the result, the features after it. After
    // END_GAME_EVENT come five results: end_game, the three information calls and get_balance,
    // whose BALANCE_UPDATE closes the list.
    QCOMPARE(m_order,
             (QStringList{QStringLiteral("START_GAME_EVENT"), QStringLiteral("result"), QStringLiteral("result"),
                          QStringLiteral("START_FEATURE_EVENT"), QStringLiteral("result"),
                          QStringLiteral("STEP_FEATURE_EVENT"), QStringLiteral("result"),
                          QStringLiteral("END_FEATURE_EVENT"), QStringLiteral("END_GAME_EVENT"),
                          QStringLiteral("result"), QStringLiteral("result"), QStringLiteral("result"),
                          QStringLiteral("result"), QStringLiteral("result"), QStringLiteral("BALANCE_UPDATE")}));
    // Nine operations and the one repeat of START_GAME.
    QCOMPARE(server.calls().size(), 10);
}

void TestRemotingIntegration::noMoneyStopsBeforeTheGame()
{
    m_server->onCall(QStringLiteral("START_GAME"), [this](const TestGameServer::Call &c) {
        // The marker stands in the message, not in the code, so this also shows that the message
        // survives the wire and is searched.
        m_server->replyError(c, QStringLiteral("GLE_Start"), QStringLiteral("InsufficientFundsException"));
    });
    Slot_Betting_Parameters params;
    runAndWait([&](RpcHandler r, RpcHandler f) { m_service->start_game(&params, r, f); });
    // The event is the only entry, so the game's fault handler was not called.
    QCOMPARE(m_order, QStringList{QStringLiteral("START_GAME_FAILED_NO_MONEY")});
}

// The first call's reply is held back, so the second call is answered first. Each reply must find
// its own call by something other than the order of sending.
void TestRemotingIntegration::delayedRepliesOutOfOrder()
{
    m_server->onCall(QStringLiteral("GET_LAST_GAME"),
                     [this](const TestGameServer::Call &c) { m_server->reply(c, QStringLiteral("last"), 60); });
    m_server->onCall(QStringLiteral("GET_PAYTABLE_INFO"),
                     [this](const TestGameServer::Call &c) { m_server->reply(c, QStringLiteral("table")); });
    QStringList results;
    // The handler writes to a local list by reference, which is sound because the wait below ends
    // only when both texts are in or the time is up.
    auto keep = [&](Event *e, const QVariant &) { results << static_cast<RpcResultEvent *>(e)->result().toString(); };
    m_service->get_last_game(keep, RpcHandler());
    m_service->get_paytable_info(keep, RpcHandler());
    QTRY_COMPARE(results, (QStringList{QStringLiteral("table"), QStringLiteral("last")}));
}

QTEST_GUILESS_MAIN(TestRemotingIntegration)
#include "tst_remotingintegration.moc"
