// The record text of the game-logic and game-replay records: layout,
// nesting, the "super(...)" line, lists and the values outside the
// game-logic tree.

#include "RecordTestUtil.h"

#include "amf/ArrayCollection.h"
#include "amf/ClassAliasRegistry.h"
#include "logic/api/Action.h"
#include "logic/api/CommandID.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Feature_Status.h"
#include "logic/api/Feature_Step.h"
#include "logic/api/Game_Command.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/RecordError.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "logic/api/ToString.h"
#include "sylvara/client/api/Balance.h"
#include "support/QmlModules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <functional>

namespace {

// Stores the pointer as a plain QObject pointer whatever the record's class, which is the type
// layout() asks the variant for.
QVariant obj(QObject *object)
{
    return QVariant::fromValue(object);
}

// The parse result is dereferenced without a check, so the text must be a valid decimal. Its scale
// is kept: "-12.50" prints with both decimals.
DecimalAmount decimal(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

} // namespace

// Compares the text form of records and plain values with exact expected layouts. Most cases are
// rows of layout_data(), each a maker function plus its text; layout() builds the value under a
// local owner and renders it as a record or as a plain value. The remaining tests cover what a row
// cannot express: a blank enumeration that throws, records declared in QML that are also encoded
// and decoded, and graphs that contain themselves. The spaces and line breaks in the expected
// texts are part of the check.
class tst_RecordText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        WireClassRegistration::registerAll();
        registerQmlModules<QmlModule::Transport>();
    }

    void layout_data()
    {
        // The column holds a function and not a finished value, so the objects are made while the
        // row runs and are freed with that run's owner.
        QTest::addColumn<std::function<QVariant(QObject *)>>("make");
        QTest::addColumn<QString>("expected");
        // Taking the maker as std::function gives it exactly the column's type; a lambda streamed
        // directly would have a type of its own and not match.
        const auto row = [](const char *tag, std::function<QVariant(QObject *)> make, const char *expected) {
            QTest::newRow(tag) << make << QString::fromUtf8(expected);
        };
        // With no fields the brackets still stand on separate lines.
        row("record without fields", [](QObject *o) { return obj(new Action(o)); },
            "logic.api.gamelogic.Action (\n)");
        row("nested record and none", [](QObject *o) {
            auto *step = new Feature_Step(o);
            step->setAction(new Action(o));
            return obj(step);
        }, "logic.api.gamelogic.Feature_Step (\n"
           "    action: logic.api.gamelogic.Action (\n"
           "    )\n"
           "    reaction: null\n"
           ")");
        // The constructor takes bet per line, lines, denomination and extra bet, but the text puts
        // the super block first and then the record's own fields by name. The extra bet prints as
        // Number(0) although a whole 0 is passed, because the field's type decides.
        row("base record fields under super", [](QObject *o) {
            return obj(new Slot_Betting_Parameters(5, 20, decimal("0.01"), 0, o));
        }, "logic.api.gamelogic.slot.Slot_Betting_Parameters (\n"
           "    super(logic.api.gamelogic.Betting_Parameters (\n"
           "        denom: java.math::BigDecimal(0.01)\n"
           "    ))\n"
           "    bet_per_line: int(5)\n"
           "    extra_bet: Number(0)\n"
           "    num_of_lines: int(20)\n"
           ")");
        // The setters run in another order than the printed fields, so the layout cannot depend on
        // it. Fields never set still appear: the parent index as NaN, the states as null. The
        // inner action is two levels down and so starts at eight spaces.
        row("each nesting indents four more", [](QObject *o) {
            auto *step = new Feature_Step(o);
            step->setAction(new Action(o));
            auto *state = new Feature_State(o);
            state->setLast_step(step);
            state->setFeature_id(FeatureID::FREE_GAME);
            state->setStatus(Feature_Status::IN_PROGRESS);
            state->setCurrent_win(2.5);
            state->setId(3);
            return obj(state);
        }, "logic.api.gamelogic.Feature_State (\n"
           "    current_state: null\n"
           "    current_win: Number(2.5)\n"
           "    feature_id: FREE_GAME\n"
           "    id: int(3)\n"
           "    init_parameters: null\n"
           "    last_step: logic.api.gamelogic.Feature_Step (\n"
           "        action: logic.api.gamelogic.Action (\n"
           "        )\n"
           "        reaction: null\n"
           "    )\n"
           "    parent_index: Number(NaN)\n"
           "    prev_current_state: null\n"
           "    status: IN_PROGRESS\n"
           ")");
        // The number in brackets is the element count, null included. A comma and a space follow
        // every element, even the last, before the closing brace.
        row("list of records", [](QObject *o) {
            auto *item = new Game_History_Item(o);
            item->setFeatures(new ArrayCollection({obj(new Action(o)), QVariant::fromValue<QObject *>(nullptr)}, o));
            return obj(item);
        }, "logic.api.gamelogic.Game_History_Item (\n"
           "    betting_param: null\n"
           "    features: flex.messaging.io::ArrayCollection[2]={logic.api.gamelogic.Action (\n"
           "    ), null, }\n"
           "    game_current_state: null\n"
           "    status: null\n"
           "    winLimit: null\n"
           ")");
        // The parameter can hold any value, so its text names the type it holds, here String(red),
        // while the enumeration fields show just the constant's name.
        row("replay command", [](QObject *o) {
            auto *command = new Game_Command(o);
            command->setCommand_id(CommandID::STEP_FEATURE);
            command->setFeatureID(FeatureID::GAMBLE);
            command->setParameter(QStringLiteral("red"));
            command->setRound(12);
            return obj(command);
        }, "logic.api.gamereplay.Game_Command (\n"
           "    command_id: STEP_FEATURE\n"
           "    created: null\n"
           "    featureID: GAMBLE\n"
           "    parameter: String(red)\n"
           "    round: int(12)\n"
           ")");
        // Balance is not in the game-logic tree, so its text is wrapped once more in its class
        // name. The wrapper writes the name with "::" and the text inside it with dots.
        row("record outside the tree", [](QObject *o) {
            auto *command = new Game_Command(o);
            auto *balance = new sylvara::client::Balance(o);
            balance->setBalance(decimal("1.5"));
            command->setParameter(obj(balance));
            return obj(command);
        }, "logic.api.gamereplay.Game_Command (\n"
           "    command_id: null\n"
           "    created: null\n"
           "    featureID: null\n"
           "    parameter: sylvara.client::Balance(sylvara.client.Balance (\n"
           "        balance: java.math::BigDecimal(1.5)\n"
           "        currency: null\n"
           "    ))\n"
           "    round: int(0)\n"
           ")");
        // Values that are not records: objectAsString of each.
        row("none", [](QObject *) { return QVariant(); }, "null");
        // A variant holding a null pointer is not the same as an empty variant, yet both must give
        // "null".
        row("null pointer", [](QObject *) { return QVariant::fromValue<QObject *>(nullptr); }, "null");
        row("empty list", [](QObject *) { return QVariant(QVariantList{}); }, "Array[0]={}");
        row("empty list collection", [](QObject *o) { return obj(new ArrayCollection(o)); },
            "flex.messaging.io::ArrayCollection[0]={}");
        row("list of one none", [](QObject *) { return QVariant(QVariantList{QVariant::fromValue(nullptr)}); },
            "Array[1]={null, }");
        // A list inside a list starts a new line, indented by eight spaces and set in brackets,
        // and the element after it starts a new line too. Numbers and texts in a list stand bare,
        // without int() or String().
        row("nested list", [](QObject *) { return QVariant(QVariantList{1, QVariantList{2, 3}, QStringLiteral("x")}); },
            "Array[3]={1, \n        (Array[2]={2, 3, }),\n        x, }");
        row("decimal", [](QObject *) { return QVariant::fromValue(decimal("-12.50")); },
            "java.math::BigDecimal(-12.50)");
        row("enumeration constant", [](QObject *) { return obj(FeatureID::PICKME); }, "PICKME");
        // The second line is indented by four spaces, so the text stays lined up when placed
        // inside a record.
        row("multi-line text is aligned", [](QObject *) { return QVariant(QStringLiteral("a\nb")); },
            "String(a\n    b)");
    }
    void layout()
    {
        QFETCH(std::function<QVariant(QObject *)>, make);
        QFETCH(QString, expected);
        QObject owner;
        const QVariant value = make(&owner);
        // Gives null for anything that is not a game-logic record, including lists, decimals and
        // enumeration constants; those rows go through objectAsString instead.
        auto *record = qobject_cast<GameLogicRecord *>(value.value<QObject *>());
        QCOMPARE(record ? record->recordText() : ToString::objectAsString(value), expected);
        if (record) // inside another value, the same text, aligned
            QCOMPARE(ToString::objectAsString(value), ToString::align(expected));
    }

    // A blank numbered enumeration has no text: the record that holds one
    // has none either.
    void blankEnumerationHasNoText()
    {
        // Declared before the state that points to it, so it is destroyed after it.
        FeatureID blank;
        Feature_State state;
        state.setFeature_id(&blank);
        // A catch block is used here because the message is compared as well; the check after it
        // needs only the exception's type.
        try {
            (void)state.recordText();
            QFAIL("a record text was made for a blank enumeration value");
        } catch (const RecordError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid logic.api.gamelogic::FeatureID value: null"));
        }
        QVERIFY_THROWS_EXCEPTION(RecordError, ToString::objectAsString(obj(&blank)));
        // A null text is required, which is stricter than an empty one.
        QVERIFY(state.toString().isNull()); // the script-facing form logs instead
    }

    // A game's own record declared in QML: its fields travel after its
    // base's, and its text is named by its alias with the base's fields
    // under super.
    void scriptSubclass()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Quaylight.Transport\n"
                          "Reaction { property string amfAlias: \"game.slots.BonusReaction\"; property int picks: 3;"
                          " property real multiplier: 1.5 }",
                          QUrl(QStringLiteral("inline.qml")));
        std::unique_ptr<QObject> reaction(component.create());
        QVERIFY2(reaction, qPrintable(component.errorString()));
        // The fields are in name order, multiplier before picks, although they are declared the
        // other way round. The alias appears as the record's name and not as a field, and Reaction
        // adds no super block.
        const QString own = QStringLiteral("game.slots.BonusReaction (\n"
                                           "    multiplier: Number(1.5)\n"
                                           "    picks: int(3)\n"
                                           ")");
        QCOMPARE(ToString::recordText(reaction.get()), own);
        // Outside the game-logic tree, so inside another value it is wrapped.
        QCOMPARE(ToString::objectAsString(obj(reaction.get())),
                 QStringLiteral("game.slots::BonusReaction(") + ToString::align(own) + u')');

        // Has to come before decodeMessage() below, which needs a way to make an object for this
        // alias.
        ClassAliasRegistry::registerFactory(QStringLiteral("game.slots.BonusReaction"),
                                            [&component] { return component.create(); }, reaction->metaObject());
        const QByteArray bytes = encodeMessage(reaction.get());
        // The wire order matches the text: the real 1.5 first, then the integer 3.
        QCOMPARE(bytes.toHex(' '),
                 Wire().typed(QStringLiteral("game.slots.BonusReaction")).real(1.5).integer(3).bytes().toHex(' '));
        // 4 and 9 differ from the declared 1.5 and 3, so the checks prove that the fields were
        // read.
        const Decoded back = decodeMessage(Wire().typed(QStringLiteral("game.slots.BonusReaction")).real(4).integer(9).bytes());
        QVERIFY2(back.result, qPrintable(back.result.error.message));
        QCOMPARE(back.object()->property("picks").toInt(), 9);
        QCOMPARE(back.object()->property("multiplier").toDouble(), 4.0);

        // From here on the component makes the Step type, and the factory registered above uses
        // this same component. Decoding a BonusReaction therefore has to be finished by now.
        component.setData("import Quaylight.Transport\n"
                          "Feature_Step { property string amfAlias: \"game.slots.Step\"; property string note: \"x\" }",
                          QUrl(QStringLiteral("inline2.qml")));
        std::unique_ptr<QObject> step(component.create());
        QVERIFY2(step, qPrintable(component.errorString()));
        // This base has fields, so they appear under super with the base's own name, even though
        // both are null. The subclass's field follows one level further out.
        QCOMPARE(ToString::recordText(step.get()), QStringLiteral("game.slots.Step (\n"
                                                                  "    super(logic.api.gamelogic.Feature_Step (\n"
                                                                  "        action: null\n"
                                                                  "        reaction: null\n"
                                                                  "    ))\n"
                                                                  "    note: String(x)\n"
                                                                  ")"));
    }

    // A decoded graph may reference itself: the text ends instead of recursing.
    void cyclicGraphEnds()
    {
        QObject owner;
        auto *command = new Game_Command(&owner);
        // The command is its own parameter, so a writer that followed the pointer without keeping
        // track would never finish.
        command->setParameter(obj(command));
        QVERIFY(command->recordText().contains(QStringLiteral("parameter: ...")));
        auto *list = new ArrayCollection(&owner);
        // The list must exist before it can contain itself, so its content is set after
        // construction.
        list->setSource({obj(list)});
        QVERIFY(ToString::objectAsString(obj(list)).contains(QStringLiteral("...")));
    }
};

// These tests need an event-loop application object but no windows, so the variant without a GUI
// is enough.
QTEST_GUILESS_MAIN(tst_RecordText)
#include "tst_recordtext.moc"
