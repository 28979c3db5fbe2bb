// A game script's view of the remoting service: the arguments it passes
// live until their call is answered, repeats included, and the engine never
// takes over an object that C++ owns.
#include "FakeSylvaraClient.h"
#include "WireFixtures.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"

#include <QQmlEngine>
#include <QtTest>

namespace {

const RpcFault ChannelFault{RpcFault::ChannelCallFailed, QString(), QString()};

// A service over a fake client, both reachable from the engine's scripts.
struct ScriptHarness
{
    QQmlEngine engine;
    FakeSylvaraClient client;
    PlayerRemotingService service{&client};

    ScriptHarness()
    {
        QJSEngine::setObjectOwnership(&service, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("transport"), engine.newQObject(&service));
        engine.evaluate(QStringLiteral("var seen = [];"));
    }
    QString run(const QString &script)
    {
        const QJSValue result = engine.evaluate(script);
        return result.isError() ? result.toString() : QString();
    }
    // The collector deletes what it frees later, through the event loop.
    void collect()
    {
        engine.evaluate(QStringLiteral("gc();"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString seen() { return engine.evaluate(QStringLiteral("seen.join('|')")).toString(); }
};

} // namespace

class TestRemotingScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WireFixtures::registerAll(); }

    void scriptArgumentLivesUntilTheRepeatIsAnswered_data();
    void scriptArgumentLivesUntilTheRepeatIsAnswered();
    void callerOwnedArgumentIsNeverCollected();
    void scriptCanReplaceTheGameResultHandler();
};

void TestRemotingScripts::scriptArgumentLivesUntilTheRepeatIsAnswered_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("start_game") << "transport.start_game(arg, done, null)";
    QTest::newRow("start_feature") << "transport.start_feature(arg, done, null)";
    QTest::newRow("step_feature") << "transport.step_feature(arg, done, null)";
    QTest::newRow("get_dynamic_help_info") << "transport.get_dynamic_help_info(arg, done, null)";
}

void TestRemotingScripts::scriptArgumentLivesUntilTheRepeatIsAnswered()
{
    QFETCH(QString, call);
    ScriptHarness h;
    // An object the engine owns: made for the script, referenced by nobody else.
    auto *params = WireFixtures::slotBet(nullptr, 7);
    QPointer<QObject> watch(params);
    h.engine.globalObject().setProperty(QStringLiteral("arg"), h.engine.newQObject(params));
    QCOMPARE(QJSEngine::objectOwnership(params), QJSEngine::JavaScriptOwnership);
    QCOMPARE(h.run(QStringLiteral("(function () {"
                                  "  var done = function (e) { seen.push('answered'); };"
                                  "  %1;"
                                  "})(); arg = null;")
                       .arg(call)),
             QString());

    h.collect();
    QVERIFY(watch); // the call waits for its answer
    h.client.failLast(ChannelFault);
    QCOMPARE(h.client.sent.size(), 2);
    // The repeat slot is gone now; the repeated call still holds the argument.
    h.collect();
    QVERIFY(watch);
    QCOMPARE(h.client.sent[1].payload.value<QObject *>(), watch.data());
    QCOMPARE(watch->property("bet_per_line").toInt(), 7);
    h.client.succeedLast(QVariant::fromValue<QObject *>(WireFixtures::gameResponse(&h.client.scope, "1.00")));
    QCOMPARE(h.seen(), QStringLiteral("answered"));
}

void TestRemotingScripts::callerOwnedArgumentIsNeverCollected()
{
    ScriptHarness h;
    // C++ owns this one, without a parent: the service must not hand it to the engine.
    std::unique_ptr<Slot_Betting_Parameters> params(WireFixtures::slotBet(nullptr, 3));
    QPointer<QObject> watch(params.get());
    h.service.start_game(params.get(), RpcHandler(), RpcHandler());
    h.client.failLast(ChannelFault);
    h.client.succeedLast(QVariant::fromValue<QObject *>(WireFixtures::gameResponse(&h.client.scope, "1.00")));
    h.collect();
    QVERIFY(watch);
    QCOMPARE(QJSEngine::objectOwnership(params.get()), QJSEngine::CppOwnership);
}

void TestRemotingScripts::scriptCanReplaceTheGameResultHandler()
{
    ScriptHarness h;
    auto *params = WireFixtures::slotBet(&h.client.scope, 1);
    h.engine.globalObject().setProperty(QStringLiteral("arg"), h.engine.newQObject(params));
    // A listener holds the round back and finishes it later with its own handler.
    QCOMPARE(h.run(QStringLiteral(
                 "var held = null;"
                 "transport.addEventListener('START_GAME_EVENT', function (e) {"
                 "  e.preventDefault();"
                 "  e.gameResultHandler = function (r) { seen.push('late ' + r.result.balance.toString()); };"
                 "  held = e;"
                 "});"
                 "transport.start_game(arg, function (r) { seen.push('game'); }, null);")),
             QString());
    h.client.succeedLast(QVariant::fromValue<QObject *>(WireFixtures::gameResponse(&h.client.scope, "42.50")));
    QCOMPARE(h.seen(), QString());
    QCOMPARE(h.run(QStringLiteral("held.callGameResultHandler(); held.gameResultHandler = null;"
                                  "seen.push(held.gameResultHandler === undefined ? 'cleared' : 'kept');")),
             QString());
    QCOMPARE(h.seen(), QStringLiteral("late 42.50|cleared"));
}

QTEST_MAIN(TestRemotingScripts)
#include "tst_remotingscripts.moc"
