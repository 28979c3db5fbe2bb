// The computed members of the game-logic records: a round's total bet and
// its win, with their 64-bit floating steps and their exact decimal
// products, and how their errors reach C++ callers and scripts.

#include "RecordTestUtil.h"

#include "amf/ArrayCollection.h"
#include "logic/api/Current_State.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Reaction.h"
#include "logic/api/RecordError.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "support/QmlModules.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {

// Empty text stands for a missing denomination and gives the null amount. Other text must be a
// valid decimal, because the parse result is dereferenced directly.
DecimalAmount decimal(const QString &text)
{
    return text.isEmpty() ? DecimalAmount::null() : *DecimalAmount::parse(text);
}

// The result's text, or the error's.
template<class F>
QString outcome(F &&compute)
{
    // Only RecordError is turned into text; another exception type would pass through to Qt Test.
    // The call sits inside the try block, so callers put the whole chain, conversion to text
    // included, into the lambda.
    try {
        return compute();
    } catch (const RecordError &e) {
        // The prefix keeps an error apart from a value, so one expected column can hold either.
        return QStringLiteral("error: ") + e.message();
    }
}

} // namespace

// Qt Test pairs slots by name: totalBet_data() fills a table, then totalBet() runs once per row
// and fetches the columns by name. A column renamed in one slot must be renamed in the other.
class tst_RecordTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // decodedRoundWins() needs the aliases to turn class names on the wire into records, and
        // the script test needs the QML module for its import. Qt Test calls this slot once,
        // before the first test.
        WireClassRegistration::registerAll();
        registerQmlModules<QmlModule::Transport>();
    }

    void totalBet_data()
    {
        QTest::addColumn<int>("betPerLine");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("extraBet");
        QTest::addColumn<QString>("denom");
        QTest::addColumn<QString>("expected");
        // 5 * 20 + 0 is 100 credits, and 100 * 0.01 keeps the two decimals of the denomination:
        // 1.00, not 1.
        QTest::newRow("scale of the denomination") << 5 << 20 << 0.0 << "0.01" << "1.00";
        // 1 * 10 + 2.5 is 12.5; the scales of the factors add up, one decimal and two, so the
        // product reads 1.250.
        QTest::newRow("fractional extra bet") << 1 << 10 << 2.5 << "0.10" << "1.250";
        // 70000 * 70000 is 4900000000, above the 32-bit limit of 4294967296, so the product must
        // be formed in a wider type than the int operands.
        QTest::newRow("no 32-bit wrap") << 70000 << 70000 << 0.0 << "1" << "4900000000";
        QTest::newRow("negative product stays exact") << -3 << 7 << 0.0 << "0.5" << "-10.5";
        // The double sum of 0.1 and 0.2 is not 0.3, and its full text must survive the
        // multiplication by 1 without rounding.
        QTest::newRow("floating sum") << 0 << 0 << (0.1 + 0.2) << "1" << "0.30000000000000004";
        // The denomination has a negative scale; 6 * 1E+3 stays 6E+3 and is not written out as
        // 6000.
        QTest::newRow("scientific denomination") << 2 << 3 << 0.0 << "1E+3" << "6E+3";
        QTest::newRow("NaN extra bet") << 1 << 1 << qQNaN() << "0.01" << "error: Illegal NaN parameter";
        QTest::newRow("infinite extra bet") << 1 << 1 << qInf() << "0.01" << "error: Illegal infinite parameter";
        QTest::newRow("no denomination") << 1 << 1 << 0.0 << ""
                                         << "error: Betting parameters without a denomination have no total bet";
    }
    void totalBet()
    {
        QFETCH(int, betPerLine);
        QFETCH(int, lines);
        QFETCH(double, extraBet);
        QFETCH(QString, denom);
        QFETCH(QString, expected);
        Slot_Betting_Parameters params(betPerLine, lines, decimal(denom));
        // The extra bet arrives after construction, so totalBet() has to read the member when it
        // is called.
        params.setExtra_bet(extraBet);
        QCOMPARE(outcome([&] { return params.totalBet().toString(); }), expected);
    }

    void constructorArgumentsAndDefaults()
    {
        Slot_Betting_Parameters params(5, 20, decimal(QStringLiteral("0.01")));
        QCOMPARE(params.extra_bet(), 0.0);
        // 100 credits times 0.01 is 1.00, hence two decimals.
        QCOMPARE(params.totalBet().scale(), 2);
        Slot_Betting_Parameters blank;
        QCOMPARE(blank.extra_bet(), 0.0); // the constructor's default, not NaN
        QVERIFY(blank.denom().isNull());
        Feature_State state;
        // Unlike extra_bet, these doubles start as NaN, which tells "never set" from a real zero;
        // the integer id has no such value and starts at 0.
        QVERIFY(qIsNaN(state.current_win()));
        QVERIFY(qIsNaN(state.parent_index()));
        QCOMPARE(state.id(), 0);
    }

    void abstractMembers()
    {
        // The base records can be created, but their computed members throw instead of returning a
        // default that could pass for a result.
        Betting_Parameters bare;
        QCOMPARE(outcome([&] { return bare.totalBet().toString(); }), QStringLiteral("error: Should be overridden"));
        Current_State state;
        QCOMPARE(outcome([&] { return QString::number(state.isFinalCurrentState()); }),
                 QStringLiteral("error: Should be overridden"));
        Reaction reaction;
        QCOMPARE(outcome([&] { return QString::number(reaction.win()); }), QStringLiteral("error: Should be overridden"));
    }

    // Feature wins are summed in list order as doubles, then multiplied exactly.
    void win_data()
    {
        QTest::addColumn<QVariantList>("wins"); // doubles; an invalid QVariant is a none element
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QString>("denom");
        QTest::addColumn<QString>("creditWin");
        QTest::addColumn<QString>("winAmount");
        // 10 + 0 + 2.5 gives 12.5 credits, and 12.5 * 0.01 gives 0.125 with all three decimals.
        QTest::newRow("three features") << QVariantList{10.0, 0.0, 2.5} << true << "0.01" << "12.5" << "0.125";
        QTest::newRow("floating sum") << QVariantList{0.1, 0.2} << true << "0.01" << "0.30000000000000004"
                                      << "0.0030000000000000004";
        // Without a list the sum is zero, but the amount still takes the two decimals of the
        // denomination.
        QTest::newRow("no list wins zero at the scale") << QVariantList{} << false << "0.01" << "0" << "0.00";
        QTest::newRow("empty list") << QVariantList{} << true << "0.10" << "0" << "0.00";
        // The credit sum is a plain double and lets NaN through; the error comes only when it is
        // turned into an exact decimal for the amount.
        QTest::newRow("NaN win") << QVariantList{1.0, qQNaN()} << true << "0.01" << "NaN"
                                 << "error: Illegal NaN parameter";
        QTest::newRow("infinite win") << QVariantList{qInf()} << true << "0.01" << "Infinity"
                                      << "error: Illegal infinite parameter";
        // The index in the message counts from zero, so the second element is number 1. Both
        // members fail, as the amount is built on the same sum.
        QTest::newRow("none element") << QVariantList{1.0, QVariant()} << true << "0.01"
                                      << "error: Feature state 1 of the round is null"
                                      << "error: Feature state 1 of the round is null";
        // Credits need no denomination, so creditWin() answers 1 while winAmount() fails.
        QTest::newRow("no denomination") << QVariantList{1.0} << true << "" << "1"
                                         << "error: A round whose betting parameters have no denomination has no win amount";
    }
    void win()
    {
        QFETCH(QVariantList, wins);
        QFETCH(bool, hasList);
        QFETCH(QString, denom);
        QFETCH(QString, creditWin);
        QFETCH(QString, winAmount);
        // The records made for a row are given this owner and go with it when the row ends.
        QObject owner;
        auto *item = new Game_History_Item(&owner);
        item->setBetting_param(new Slot_Betting_Parameters(1, 1, decimal(denom), 0, &owner));
        if (hasList) {
            QVariantList states;
            for (const QVariant &w : wins) {
                // A none element goes into the list as a null object pointer, so it keeps its
                // place and its index.
                if (!w.isValid()) {
                    states.append(QVariant::fromValue<QObject *>(nullptr));
                    continue;
                }
                auto *state = new Feature_State(&owner);
                state->setCurrent_win(w.toDouble());
                states.append(QVariant::fromValue<QObject *>(state));
            }
            item->setFeatures(new ArrayCollection(states, &owner));
        }
        QCOMPARE(outcome([&] { return DecimalAmount::numberToText(item->creditWin()); }), creditWin);
        QCOMPARE(outcome([&] { return item->winAmount().toString(); }), winAmount);
    }

    void winWithoutBettingParameters()
    {
        // Missing parameters and parameters without a denomination are told apart by their
        // messages; win_data() covers the latter.
        Game_History_Item item;
        QCOMPARE(outcome([&] { return item.winAmount().toString(); }),
                 QStringLiteral("error: A round without betting parameters has no win amount"));
    }

    // A round decoded from the wire: features that came as a plain array
    // are no list, and win nothing.
    void decodedRoundWins()
    {
        // The values carry no field names, so the order of these calls is the order the reader
        // expects. The integers multiply to a bet of 10 credits, checked below as 0.10. Only the
        // features value differs between the two messages.
        const auto round = [](const Wire &features) {
            return Wire()
                .typed(QStringLiteral("logic.api.gamelogic.Game_History_Item"))
                .typed(QStringLiteral("logic.api.gamelogic.slot.Slot_Betting_Parameters"))
                .decimal(QStringLiteral("0.01"))
                .integer(1)
                .integer(0)
                .integer(10)
                .append(features)
                .nulls(3)
                .bytes();
        };
        const Wire state = Wire()
                               .typed(QStringLiteral("logic.api.gamelogic.Feature_State"))
                               .null()
                               .integer(7) // current_win as an AMF3 integer
                               .nulls(7);
        Decoded listed = decodeMessage(round(Wire().list(2).append(state).append(state)));
        QVERIFY2(listed.result, qPrintable(listed.result.error.message));
        // Two states of 7 credits make 14, times 0.01.
        QCOMPARE(listed.as<Game_History_Item>()->winAmount().toString(), QStringLiteral("0.14"));
        QCOMPARE(listed.as<Game_History_Item>()->betting_param()->totalBet().toString(), QStringLiteral("0.10"));

        // The same two states, now in a bare array: decoding succeeds, but the member stays null
        // and the round wins 0.00.
        Decoded plain = decodeMessage(round(Wire().array(2).append(state).append(state)));
        QVERIFY2(plain.result, qPrintable(plain.result.error.message));
        QVERIFY(!plain.as<Game_History_Item>()->features());
        QCOMPARE(plain.as<Game_History_Item>()->winAmount().toString(), QStringLiteral("0.00"));
    }

    // Scripts see the members under their own names; an error becomes a
    // script exception rather than unwinding through the engine.
    void scriptsSeeMembersAndTheirErrors_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("denom"); // set from C++ before the probe, when given
        QTest::addColumn<QString>("expected");
        QTest::newRow("total bet") << "Slot_Betting_Parameters { bet_per_line: 5; num_of_lines: 20;"
                                      " function probe() { return totalBet.toString() } }"
                                   << "0.01" << "1.00";
        // The script catches the exception itself, so the expected text is the bare message
        // without the prefix that outcome() adds.
        QTest::newRow("bare total bet") << "Betting_Parameters { function probe() {"
                                           " try { return String(totalBet) } catch (e) { return e.message } } }"
                                        << "" << "Should be overridden";
        QTest::newRow("bare reaction") << "Reaction { function probe() {"
                                          " try { return String(Get_Win()) } catch (e) { return e.message } } }"
                                       << "" << "Should be overridden";
        // No list and no betting parameters are set here; the credit win is still 0, as it needs
        // neither.
        QTest::newRow("credit win") << "Game_History_Item { function probe() { return String(Get_Credit_Win()) } }"
                                    << "" << "0";
        // Nested records indent by four spaces a level, and an unset member prints as null.
        QTest::newRow("record text") << "Feature_Step { action: Action {} function probe() { return toString() } }"
                                     << ""
                                     << "logic.api.gamelogic.Feature_Step (\n    action: logic.api.gamelogic.Action (\n"
                                        "    )\n    reaction: null\n)";
    }
    void scriptsSeeMembersAndTheirErrors()
    {
        QFETCH(QString, qml);
        QFETCH(QString, denom);
        QFETCH(QString, expected);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData((QStringLiteral("import Quaylight.Transport\n") + qml).toUtf8(),
                          QUrl(QStringLiteral("inline.qml")));
        // Declared after the engine and the component, so the object is destroyed before them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // totalBet needs a denomination, so it has to be set before the probe runs.
        if (!denom.isEmpty())
            QVERIFY(object->setProperty("denom", QVariant::fromValue(decimal(denom))));
        QVariant result;
        // A QML function without type annotations returns a QVariant, and the return argument must
        // name that type for the call to match.
        QVERIFY(QMetaObject::invokeMethod(object.get(), "probe", Q_RETURN_ARG(QVariant, result)));
        QCOMPARE(result.toString(), expected);
    }
};

QTEST_MAIN(tst_RecordTotals)
#include "tst_recordtotals.moc"
