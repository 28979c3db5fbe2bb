// The jackpots around the game through JackpotWinHold alone: where each push
// goes, and a round that won a jackpot when there is no clip to show it with.

#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/launcher/JackpotWinHold.h"
#include "rpc/PlayerServiceEvent.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"
#include "sylvara/client/websocket/SylvaraEvent.h"

#include <QtTest>

using sylvara::client::Jackpot;
using sylvara::client::JackpotAction;

namespace {

// Builds a jackpot record owned by the given parent, so a test never deletes one itself. The
// action may be null, which stands for a push that is neither an update nor a hit. Name, amount
// and currency are fixed, since the cases here differ by action alone.
Jackpot *jackpot(JackpotAction *action, QObject *parent)
{
    auto *record = new Jackpot(parent);
    record->setAction(action);
    record->setName(QStringLiteral("Mega"));
    record->setAmount(*DecimalAmount::parse(u"1234.56"));
    record->setCurrency(QStringLiteral("EUR"));
    return record;
}

} // namespace

// Drives JackpotWinHold without a launcher: its hooks are replaced by counters or a log, and what
// the hold did is read from them, from its feed and from its phase.
class TestJackpotWinHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and then runs pushes() once for each row it adds.
    void pushes_data();
    void pushes();
    void withoutClipTheGameGoesOnAtOnce();
};

void TestJackpotWinHold::pushes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("barImpossible");
    QTest::addColumn<int>("barWanted");
    QTest::addColumn<int>("hits");
    QTest::addColumn<bool>("kept");

    // The two UPDATE rows differ in barImpossible alone: false gives one request for the bar and a
    // pending record, true gives neither.
    QTest::newRow("an update before the bar is kept and asks for the bar")
        << QStringLiteral("UPDATE") << false << 1 << 0 << true;
    QTest::newRow("an update with no bar to come is dropped") << QStringLiteral("UPDATE") << true << 0 << 0 << false;
    QTest::newRow("a hit goes to the bar") << QStringLiteral("HIT") << false << 0 << 1 << false;
    QTest::newRow("neither only reaches the page") << QString() << false << 0 << 0 << false;
}

void TestJackpotWinHold::pushes()
{
    QFETCH(QString, action);
    QFETCH(bool, barImpossible);
    QFETCH(int, barWanted);
    QFETCH(int, hits);
    QFETCH(bool, kept);

    JackpotWinHold hold;
    int wanted = 0;
    int delivered = 0;
    JackpotWinHold::Hooks hooks;
    hooks.barWanted = [&wanted] { ++wanted; };
    // The check returns from this lambda, not from the test, when it fails. An event of another
    // type is therefore reported and also left out of the count.
    hooks.deliverHit = [&delivered](const SylvaraEvent &event) {
        QCOMPARE(event.type(), SylvaraEvent::JACKPOT);
        ++delivered;
    };
    hold.setHooks(std::move(hooks));
    // Set before the push, because the push is what decides between keeping and dropping the
    // update.
    hold.feed()->setBarImpossible(barImpossible);

    // An empty action column becomes a null action here and is not looked up by name.
    Jackpot *record = jackpot(action.isEmpty() ? nullptr : JackpotAction::valueOf(action), this);
    SylvaraEvent event(SylvaraEvent::JACKPOT, QVariant::fromValue<QObject *>(record));
    hold.onJackpotPush(event, record);
    QCOMPARE(wanted, barWanted);
    QCOMPARE(delivered, hits);
    QCOMPARE(hold.feed()->hasPending(), kept);
}

void TestJackpotWinHold::withoutClipTheGameGoesOnAtOnce()
{
    JackpotWinHold hold;
    QStringList log;
    JackpotWinHold::Hooks hooks;
    hooks.showGame = [&log](bool shown) { log << (shown ? QStringLiteral("shown") : QStringLiteral("hidden")); };
    hold.setHooks(std::move(hooks));

    // Makes the event of a held round whose handler writes the round's name to the log. A suffix
    // is added when the extra argument is not null, so a bare name in the log proves that none was
    // passed.
    const auto heldRound = [&log, this](const QString &name) {
        RpcHandler handler([&log, name](Event *, const QVariant &extra) {
            log << name + (extra.isNull() ? QString() : QStringLiteral(" with an extra"));
        });
        return new PlayerServiceEvent(PlayerServiceEvent::START_GAME_EVENT, nullptr, handler, {}, false, true, this);
    };
    // Each result reaches the game once, with no extra argument, in arrival
    // order; the game was never hidden, so it is only shown again.
    hold.holdStartGame(heldRound(QStringLiteral("first")), jackpot(JackpotAction::HIT, this));
    hold.holdStartGame(heldRound(QStringLiteral("second")), jackpot(JackpotAction::HIT, this));
    // Both holds are checked together: "second" must follow "first", and each name must come after
    // its own "shown". No "hidden" may appear.
    QCOMPARE(log, (QStringList{QStringLiteral("shown"), QStringLiteral("first"), QStringLiteral("shown"),
                               QStringLiteral("second")}));
    QCOMPARE(hold.phase(), JackpotWinHold::Phase::Idle);

    // After the teardown there is no game left to hear a result.
    hold.release();
    // Emptied so that the next comparison sees only what happens after the release.
    log.clear();
    hold.holdStartGame(heldRound(QStringLiteral("late")), jackpot(JackpotAction::HIT, this));
    QCOMPARE(log, QStringList());
    QCOMPARE(hold.phase(), JackpotWinHold::Phase::Released);
}

QTEST_MAIN(TestJackpotWinHold)
#include "tst_jackpotwinhold.moc"
