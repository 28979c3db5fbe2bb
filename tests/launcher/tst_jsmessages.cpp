/*
 * Checks how server results and pushes become the messages the page receives. Helpers build a
 * result by hand, a message class converts it, and the test reads either the message's own fields
 * or the map made by toVariant(). A conversion returns a value together with an error text, so
 * tests look at ok() before they trust the value. Test data rows cover the total bet formula,
 * incomplete input, the cut of doubles to 32-bit integers, and the exact names and types in each
 * kind of map.
 */
#include "amf/DecimalAmount.h"
#include "lobby/js/JsMessage.h"
#include "logic/api/Betting_Parameters.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "player/BalanceWrapper.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"

#include <QtTest>

namespace {

// Turns literal text into an amount. The parse result is dereferenced unchecked, so callers must
// pass well-formed decimal text.
DecimalAmount amount(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

// A start-game result with a balance of 99.00 and slot betting parameters.
void slotStartResult(QObject &owner, BalanceWrapper &result, int lines, int betPerLine, int extraBet, const char *denom)
{
    // The betting parameters and the round are children of the owner, while the result holds just
    // a plain pointer to the round. The owner therefore has to outlive each use of the result.
    auto *bet = new Slot_Betting_Parameters(&owner);
    bet->setNum_of_lines(lines);
    bet->setBet_per_line(betPerLine);
    bet->setExtra_bet(extraBet);
    bet->setDenom(amount(denom));
    auto *round = new Game_History_Item(&owner);
    round->setBetting_param(bet);
    result.balance = amount("99.00");
    result.data = QVariant::fromValue<QObject *>(round);
}

} // namespace

// The tests share no state: each builds its own records on the stack or under a local owner, so
// they can run alone or in another order.
class tst_JsMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startGame();
    void startGameTotalBet_data();
    void startGameTotalBet();
    void incompleteResults_data();
    void incompleteResults();
    void featureWinInCredits_data();
    void featureWinInCredits();
    void int32Cut_data();
    void int32Cut();
    void pushes();
    void pageViewOfEveryKind_data();
    void pageViewOfEveryKind();
};

void tst_JsMessages::startGameTotalBet_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("betPerLine");
    QTest::addColumn<int>("extraBet");
    QTest::addColumn<QString>("denom");
    QTest::addColumn<double>("totalBet"); // (lines x betPerLine + extraBet) x denom

    // Worked through: (20 x 5 + 0) x 0.01 = 1.00. The next row adds three credits, (100 + 3) x
    // 0.01 = 1.03, which shows that the extra bet is scaled by the denomination and not added as
    // money.
    QTest::newRow("no extra bet") << 20 << 5 << 0 << "0.01" << 1.0;
    QTest::newRow("extra bet in credits") << 20 << 5 << 3 << "0.01" << 1.03;
    // (10 x 25 + 50) x 0.5 = 150. Adding the 50 after the multiplication would give 175 instead.
    QTest::newRow("extra bet at half a unit") << 10 << 25 << 50 << "0.5" << 150.0;
    // With no lines the bet per line drops out: (0 x 5 + 40) x 0.25 = 10.
    QTest::newRow("extra bet alone") << 0 << 5 << 40 << "0.25" << 10.0;
}

// The page's total bet counts the extra bet in credits, like the lines.
void tst_JsMessages::startGameTotalBet()
{
    QFETCH(int, lines);
    QFETCH(int, betPerLine);
    QFETCH(int, extraBet);
    QFETCH(QString, denom);
    QFETCH(double, totalBet);

    QObject owner;
    BalanceWrapper result;
    // The temporary byte array behind constData() lives until this call returns, which is long
    // enough because the text is parsed inside the call.
    slotStartResult(owner, result, lines, betPerLine, extraBet, denom.toLatin1().constData());

    const auto message = StartGameMessage::convert(&result);
    QVERIFY2(message.ok(), qPrintable(message.error));
    const QVariantMap page = message.value.toVariant();
    // The total is a product of decimals held as a double, so it is compared with a tolerance. On
    // failure 17 significant digits are printed, enough to tell any two doubles apart.
    QVERIFY2(qFuzzyCompare(page.value(QStringLiteral("totalBet")).toDouble(), totalBet),
             qPrintable(QString::number(page.value(QStringLiteral("totalBet")).toDouble(), 'g', 17)));
    // The page gets the extra bet in credits as it was set, not multiplied by the denomination.
    QCOMPARE(page.value(QStringLiteral("extraBet")).toDouble(), double(extraBet));
}

void tst_JsMessages::startGame()
{
    QObject owner;
    BalanceWrapper result;
    // 20 lines at 5 credits and 0.01 a credit make the total of 1.0 expected below. The balance of
    // 99.00 comes from the helper.
    slotStartResult(owner, result, 20, 5, 0, "0.01");

    const auto message = StartGameMessage::convert(&result);
    QVERIFY2(message.ok(), qPrintable(message.error));
    const QVariantMap page = message.value.toVariant();
    QCOMPARE(page.value(QStringLiteral("messageId")).toString(), QStringLiteral("startGame"));
    QCOMPARE(page.value(QStringLiteral("lines")).toInt(), 20);
    QCOMPARE(page.value(QStringLiteral("betPerLine")).toInt(), 5);
    QVERIFY(qFuzzyCompare(page.value(QStringLiteral("totalBet")).toDouble(), 1.0));
    QCOMPARE(page.value(QStringLiteral("denom")).toDouble(), 0.01);
    QCOMPARE(page.value(QStringLiteral("balanceAfter")).toDouble(), 99.0);
}

void tst_JsMessages::incompleteResults_data()
{
    // The part of each kind before the dash picks the message class, the part after it picks what
    // is left out of the result.
    QTest::addColumn<QString>("kind");
    QTest::newRow("start without data") << "start-nodata";
    QTest::newRow("start with plain betting parameters") << "start-plain";
    QTest::newRow("start without denomination") << "start-nodenom";
    QTest::newRow("end without denomination") << "end-nodenom";
    QTest::newRow("feature without state") << "feature-null";
}

// An incomplete server result gives an error, never a message half made
// (or a crash).
void tst_JsMessages::incompleteResults()
{
    QFETCH(QString, kind);
    QObject owner;
    BalanceWrapper result;
    result.balance = amount("10");
    auto *round = new Game_History_Item(&owner);
    // Base class parameters have no lines or denomination of their own kind, so a start message
    // cannot be made from them even though a parameter object is present.
    if (kind == QStringLiteral("start-plain"))
        round->setBetting_param(new Betting_Parameters(&owner));
    // Lines are set and the denomination is not. For the end message this shows that it needs the
    // denomination too.
    if (kind == QStringLiteral("start-nodenom") || kind == QStringLiteral("end-nodenom")) {
        auto *bet = new Slot_Betting_Parameters(&owner);
        bet->setNum_of_lines(1);
        round->setBetting_param(bet);
    }
    // The round is made in every case but attached in all except this one, so "start-nodata"
    // differs by the missing data alone.
    if (kind != QStringLiteral("start-nodata"))
        result.data = QVariant::fromValue<QObject *>(round);

    // Failed, and the message left as a fresh one of its kind.
    const auto untouched = [](const auto &message, const auto &fresh) {
        // Three conditions together: the conversion reports failure, it says why, and its value
        // equals a default-made message. The last one catches fields that were filled in before
        // the fault was noticed.
        return !message.ok() && !message.error.isEmpty() && message.value.toVariant() == fresh.toVariant();
    };
    // The feature kind falls through to the last branch, where a null state is converted and the
    // round built above plays no part.
    if (kind.startsWith(QStringLiteral("start")))
        QVERIFY(untouched(StartGameMessage::convert(&result), StartGameMessage()));
    else if (kind.startsWith(QStringLiteral("end")))
        QVERIFY(untouched(EndGameMessage::convert(&result), EndGameMessage()));
    else
        QVERIFY(untouched(StartFeatureMessage::convert(nullptr), StartFeatureMessage()));
}

void tst_JsMessages::featureWinInCredits_data()
{
    QTest::addColumn<double>("win");
    QTest::addColumn<int>("credits");
    // The fraction is cut toward zero: 12.9 gives 12 and -12.9 gives -12, where rounding down
    // would give -13. A value that is not a number gives 0.
    QTest::newRow("12.9") << 12.9 << 12;
    QTest::newRow("-12.9") << -12.9 << -12;
    QTest::newRow("NaN") << qQNaN() << 0;
}

void tst_JsMessages::featureWinInCredits()
{
    QFETCH(double, win);
    QFETCH(int, credits);
    Feature_State state;
    state.setFeature_id(FeatureID::SLOT);
    state.setCurrent_win(win);
    const auto start = StartFeatureMessage::convert(&state);
    const auto step = StepFeatureMessage::convert(&state);
    QVERIFY(start.ok() && step.ok());
    // Start and step messages share the base FeatureStateMessage, so one loop holds both to the
    // same cut and the same feature name.
    for (const FeatureStateMessage *message :
         std::initializer_list<const FeatureStateMessage *>{&start.value, &step.value}) {
        QCOMPARE(message->currentFeatureWinAmountInCredits, credits);
        QCOMPARE(message->featureId, QStringLiteral("SLOT"));
    }
}

void tst_JsMessages::int32Cut_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Values are reduced modulo 2^32 into the signed range and not clamped: 2147483648 -
    // 4294967296 = -2147483648. Likewise 4294967301 - 4294967296 = 5.
    QTest::newRow("2^31 wraps to the minimum") << 2147483648.0 << int(-2147483647 - 1);
    QTest::newRow("2^32 + 5 wraps to 5") << 4294967301.0 << 5;
    // The fraction goes first, then the wrap: -4294967303.5 becomes -4294967303, and adding
    // 4294967296 leaves -7.
    QTest::newRow("-2^32 - 7.5 wraps to -7") << -4294967303.5 << -7;
    QTest::newRow("infinity") << qInf() << 0;
}

void tst_JsMessages::int32Cut()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(JsMessage::toInt32(value), expected);
}

void tst_JsMessages::pushes()
{
    sylvara::client::Balance balance;
    balance.setBalance(amount("1234.50"));
    balance.setCurrency(QStringLiteral("EUR"));
    const auto b = BalanceMessage::convert(&balance);
    QVERIFY(b.ok());
    QCOMPARE(b.value.toVariant().value(QStringLiteral("amount")).toDouble(), 1234.5);
    QCOMPARE(b.value.toVariant().value(QStringLiteral("messageId")).toString(), QStringLiteral("balance"));

    sylvara::client::Jackpot jackpot;
    jackpot.setAction(sylvara::client::JackpotAction::HIT);
    jackpot.setAmount(amount("500.25"));
    jackpot.setId(7.5);
    // Markup in a name must come through unchanged; the conversion neither strips nor escapes it.
    jackpot.setName(QStringLiteral("<b>Grand</b>"));
    const auto j = JackpotMessage::convert(&jackpot);
    QVERIFY(j.ok());
    QCOMPARE(j.value.action, QStringLiteral("HIT"));
    QCOMPARE(j.value.id, 7.5);
    QCOMPARE(j.value.name, QStringLiteral("<b>Grand</b>"));

    QCOMPARE(FullScreenModeMessage(true).toVariant().value(QStringLiteral("state")).toBool(), true);
    // A missing balance is reported as an error and not as a message with a zero amount.
    QVERIFY(!BalanceMessage::convert(nullptr).ok());
}

void tst_JsMessages::pageViewOfEveryKind_data()
{
    // What the page receives: every named value with its type.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("expected");
    const auto t = [](const char *text) { return QString::fromLatin1(text); };
    // Adds the messageId, which is the kind's own name, to the expected fields. The rows below
    // therefore list just what is special to their kind.
    const auto row = [&](const char *kind, QVariantMap fields) {
        fields.insert(t("messageId"), t(kind));
        QTest::newRow(kind) << t(kind) << fields;
    };
    // The figures follow from the result built in the test: (20 x 5 + 2) x 0.5 = 51. The explicit
    // qint32 and double literals matter, because the types are compared as well.
    row("startGame", {{t("lines"), qint32(20)},
                      {t("betPerLine"), qint32(5)},
                      {t("extraBet"), 2.0},
                      {t("denom"), 0.5},
                      {t("totalBet"), 51.0},
                      {t("balanceAfter"), 99.0}});
    row("endGame", {{t("totalWin"), 0.0}, {t("balanceAfter"), 99.0}});
    row("startFeature", {{t("featureId"), t("SLOT")}, {t("currentFeatureWinAmountInCredits"), qint32(12)}});
    row("stepFeature", {{t("featureId"), t("SLOT")}, {t("currentFeatureWinAmountInCredits"), qint32(12)}});
    row("endFeature", {{t("currentGameWinAmount"), 0.0}});
    row("fullScreen", {{t("state"), true}});
    row("jackpot", {{t("action"), t("UPDATE")},
                    {t("amount"), 500.25},
                    {t("currency"), t("EUR")},
                    {t("id"), 7.0},
                    {t("name"), t("Grand")}});
    row("balance", {{t("amount"), 1234.5}, {t("currency"), t("EUR")}});
}

void tst_JsMessages::pageViewOfEveryKind()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, expected);
    QObject owner;
    BalanceWrapper result;
    slotStartResult(owner, result, 20, 5, 2, "0.5");
    // The end of a feature is converted from the round itself, not from the wrapper that the start
    // and end of a game use.
    auto *round = qobject_cast<Game_History_Item *>(result.data.value<QObject *>());
    Feature_State state;
    state.setFeature_id(FeatureID::SLOT);
    state.setCurrent_win(12.9);
    sylvara::client::Jackpot jackpot;
    jackpot.setAction(sylvara::client::JackpotAction::UPDATE);
    jackpot.setAmount(amount("500.25"));
    jackpot.setCurrency(QStringLiteral("EUR"));
    jackpot.setId(7);
    jackpot.setName(QStringLiteral("Grand"));
    sylvara::client::Balance balance;
    balance.setBalance(amount("1234.50"));
    balance.setCurrency(QStringLiteral("EUR"));

    // A failed conversion gives an empty map and a warning with the reason, so the comparison of
    // keys fails with the cause in the output.
    const auto page = [](const auto &message) {
        if (!message.ok())
            qWarning() << message.error;
        return message.ok() ? message.value.toVariant() : QVariantMap();
    };
    QVariantMap got;
    if (kind == QLatin1String("startGame"))
        got = page(StartGameMessage::convert(&result));
    else if (kind == QLatin1String("endGame"))
        got = page(EndGameMessage::convert(&result));
    else if (kind == QLatin1String("startFeature"))
        got = page(StartFeatureMessage::convert(&state));
    else if (kind == QLatin1String("stepFeature"))
        got = page(StepFeatureMessage::convert(&state));
    else if (kind == QLatin1String("endFeature"))
        got = page(EndFeatureMessage::convert(round));
    else if (kind == QLatin1String("fullScreen"))
        got = FullScreenModeMessage(true).toVariant();
    else if (kind == QLatin1String("jackpot"))
        got = page(JackpotMessage::convert(&jackpot));
    else
        got = page(BalanceMessage::convert(&balance));

    // Map keys come out sorted, so this compares the full set of names: one missing or one too
    // many fails, whatever order they were inserted in.
    QCOMPARE(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The type is checked on its own because two variants with different number types can
        // compare equal: an integer 20 and a double 20.0 would pass the value check alone.
        QCOMPARE(got.value(it.key()).metaType(), it.value().metaType());
        QCOMPARE(got.value(it.key()), it.value());
    }
}

// Needs no windowing system: the conversions run with just a core application.
QTEST_GUILESS_MAIN(tst_JsMessages)
#include "tst_jsmessages.moc"
