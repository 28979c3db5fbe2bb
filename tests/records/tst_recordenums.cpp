// The enumerations of every family: numbering, reading by name (identity
// with the declared constant), the exact texts of the failures, blank values
// and copies.

#include "RecordTestUtil.h"

#include "amf/ClassAliasRegistry.h"

#include "core/client/api/BalanceType.h"
#include "core/client/api/CorePayment.h"
#include "core/client/api/PaymentAction.h"
#include "core/client/api/PaymentState.h"
#include "logic/api/CommandID.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Feature_Status.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Game_Status.h"
#include "logic/api/RecordError.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/api/PaymentType.h"

#include <QtTest>

// A hand-written body that reads its one field through readEnum, as a
// game's own record may.
class ManualEnumRecord : public QObject, public Externalizable
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.records.ManualEnumRecord")

public:
    Q_INVOKABLE explicit ManualEnumRecord(QObject *parent = nullptr) : QObject(parent) {}
    // The body is a single value. Whatever its kind, readEnum must consume it whole and give
    // either a declared constant or null.
    void readExternal(Amf3Input &input) override { value = EnumBase::readEnum(input); }
    // The pointer is wrapped as a plain QObject pointer, so the variant has the same type
    // whichever enumeration the constant belongs to.
    void writeExternal(Amf3Output &output) const override { output.writeObject(QVariant::fromValue<QObject *>(value)); }
    // Null before reading, and null again after reading a value that is not a constant of a
    // numbered enumeration. The record does not delete it.
    EnumBase *value = nullptr;
};

namespace {

// Finds the declared constant through the lookup of its own class, without going through the
// decoder, so the tests can compare a decoded object with it by address. An enumeration added to
// the tables below needs a branch here, or its rows fail against a null constant.
QObject *constantFor(const QString &alias, const QString &name)
{
    using namespace sylvara::client;
    namespace api = core::client::api;
    if (alias == QLatin1String("sylvara.client.Method"))
        return Method::valueOf(name);
    if (alias == QLatin1String("sylvara.client.JackpotAction"))
        return JackpotAction::valueOf(name);
    if (alias == QLatin1String("sylvara.client.PaymentType"))
        return PaymentType::valueOf(name);
    if (alias == QLatin1String("core.client.api.PaymentAction"))
        return api::PaymentAction::valueOf(name);
    if (alias == QLatin1String("core.client.api.PaymentState"))
        return api::PaymentState::valueOf(name);
    if (alias == QLatin1String("core.client.api.BalanceType"))
        return api::BalanceType::valueOf(name);
    // From here on the classes have numeric ids and are looked up with getValue; those above are
    // known by name alone and use valueOf.
    if (alias == QLatin1String("logic.api.gamelogic.FeatureID"))
        return FeatureID::getValue(name);
    if (alias == QLatin1String("logic.api.gamelogic.Feature_Status"))
        return Feature_Status::getValue(name);
    if (alias == QLatin1String("logic.api.gamelogic.Game_Status"))
        return Game_Status::getValue(name);
    if (alias == QLatin1String("logic.api.gamereplay.CommandID"))
        return CommandID::getValue(name);
    // An alias without a branch gives null, just as an unknown name does.
    return nullptr;
}

} // namespace

// Most tests build bytes with Wire, decode them and compare the resulting object with a declared
// constant by address, since equal names are not enough: a decoded enumeration must be the shared
// constant itself. The rest call the lookups, copies and comparisons directly. All of them lean on
// the registrations made once in initTestCase().
class tst_RecordEnums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Decoding finds classes by alias in a registry shared by the whole process, so this has
        // to run before the first message is read.
        WireClassRegistration::registerAll();
        // The test's own record is registered separately because its alias is needed by
        // readEnum().
        ClassAliasRegistry::registerClass<ManualEnumRecord>();
    }

    // The rows show that readEnum accepts constants of numbered enumerations and turns other
    // well-formed values into null without failing the message.
    void readEnum_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QObject *>("expected");
        QTest::newRow("null") << Wire().null().bytes() << static_cast<QObject *>(nullptr);
        QTest::newRow("constant") << Wire().enumeration(QStringLiteral("logic.api.gamelogic.FeatureID"), QStringLiteral("SLOT")).bytes()
                                  << static_cast<QObject *>(FeatureID::SLOT);
        // The enumeration is not fixed by the field: a CommandID is taken just as a FeatureID is.
        QTest::newRow("other numbered enumeration")
            << Wire().enumeration(QStringLiteral("logic.api.gamereplay.CommandID"), QStringLiteral("END_GAME")).bytes()
            << static_cast<QObject *>(CommandID::END_GAME);
        // END_GAME is a CommandID name too, as the row above shows, yet the result is null: the
        // class of the value decides, not its name.
        QTest::newRow("named enumeration") << Wire().enumeration(QStringLiteral("sylvara.client.Method"), QStringLiteral("END_GAME")).bytes()
                                           << static_cast<QObject *>(nullptr);
        // Bare text is not looked up, even when it spells a constant.
        QTest::newRow("text") << Wire().text(QStringLiteral("SLOT")).bytes() << static_cast<QObject *>(nullptr);
        QTest::newRow("record") << Wire().typed(QStringLiteral("logic.api.gamelogic.Action")).bytes()
                                << static_cast<QObject *>(nullptr);
    }
    void readEnum()
    {
        QFETCH(QByteArray, value);
        QFETCH(QObject *, expected);
        // typed() writes the header of the record and the row's value follows as its body, so the
        // same record is read around each kind of value.
        const Decoded d = decodeMessage(Wire().typed(QStringLiteral("test.records.ManualEnumRecord")).bytes() + value);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        // Both sides are cast to QObject pointers so that QCOMPARE sees one type and compares
        // addresses.
        QCOMPARE(static_cast<QObject *>(d.as<ManualEnumRecord>()->value), expected);
    }

    // Ids run on from each reset value; the names of the four enumerations.
    void numbering_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // The constant's name alone is the row's tag, so a name should appear once in this table
        // even if two enumerations share it.
        const auto row = [](const char *alias, const char *name, int id) {
            QTest::addRow("%s", name) << QString::fromLatin1(alias) << QString::fromLatin1(name) << id;
        };
        const char *fid = "logic.api.gamelogic.FeatureID";
        row(fid, "SLOT", 0);
        row(fid, "FREE_GAME", 3);
        // The count goes on from here: PICKME 1, SPARED_WIN 2, EMPTY_WIN 3, FLYING_SYMBOL_WIN 4.
        // Many constants therefore share an id, and an id cannot tell which constant is meant; the
        // wire carries the name.
        row(fid, "PICKME", 1);       // reset
        row(fid, "FLYING_SYMBOL_WIN", 4);
        row(fid, "SEQUENTIAL_WINS", 1);
        row(fid, "DISAPPEARING_FILIBUSTERS", 11);
        row(fid, "PYRAMID_WIN", 1);
        row(fid, "MONOPOLY_WIN", 1); // a reset to the same value
        row(fid, "WHEEL_WIN", 2);
        row(fid, "FLOORS_WIN", 2);
        row(fid, "BATTLE_COMPLETE_WIN", 1);
        row("logic.api.gamelogic.Feature_Status", "POSTPONED", 3);
        row("logic.api.gamelogic.Game_Status", "FINISHED", 2);
        row("logic.api.gamereplay.CommandID", "START_FEATURE", 2);
        row("logic.api.gamereplay.CommandID", "NO_COMMAND", 5);
    }
    void numbering()
    {
        QFETCH(QString, alias);
        QFETCH(QString, name);
        QFETCH(int, id);
        // The cast gives null both for an unknown name and for a constant without a numeric id, so
        // this table can hold numbered enumerations only.
        auto *constant = qobject_cast<EnumBase *>(constantFor(alias, name));
        QVERIFY(constant);
        QCOMPARE(constant->id(), id);
        QCOMPARE(constant->name(), name);

        // Read from the wire it is the very constant, with its id.
        const Decoded d = decodeMessage(Wire().enumeration(alias, name).bytes());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QCOMPARE(d.object(), constant);
    }

    // Every enumeration reads a known name as its constant and fails on
    // anything else with the text that names the class and the value.
    void readBody_data()
    {
        // Each enumeration gets six rows, 60 in all. A non-empty error marks a row that must fail,
        // and its name column is then left unused.
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");  // expected constant, when no error
        QTest::addColumn<QString>("error"); // expected error, or empty
        struct Enum
        {
            const char *alias;
            const char *known;
            // The class as error texts spell it, with two colons before the class name where the
            // alias has a dot.
            const char *qualified;
        };
        // The known name also serves the lower-case row, so it must contain capitals and its
        // lower-case form must not be a constant.
        const Enum enums[] = {
            {"sylvara.client.Method", "GET_NEXT_COMMAND", "sylvara.client::Method"},
            {"sylvara.client.JackpotAction", "HIT", "sylvara.client::JackpotAction"},
            {"sylvara.client.PaymentType", "WITHDRAW", "sylvara.client::PaymentType"},
            {"core.client.api.PaymentAction", "WITHDRAW", "core.client.api::PaymentAction"},
            {"core.client.api.PaymentState", "FAIL", "core.client.api::PaymentState"},
            {"core.client.api.BalanceType", "ACCOUNT", "core.client.api::BalanceType"},
            {"logic.api.gamelogic.FeatureID", "FREE_GAME", "logic.api.gamelogic::FeatureID"},
            {"logic.api.gamelogic.Feature_Status", "FINISHED", "logic.api.gamelogic::Feature_Status"},
            {"logic.api.gamelogic.Game_Status", "FINISHED", "logic.api.gamelogic::Game_Status"},
            {"logic.api.gamereplay.CommandID", "START_FEATURE", "logic.api.gamereplay::CommandID"},
        };
        for (const Enum &e : enums) {
            const QString alias = QString::fromLatin1(e.alias);
            const QString invalid = QStringLiteral("Invalid %1 value: ").arg(QLatin1String(e.qualified));
            QTest::addRow("%s known", e.alias)
                << alias << Wire().text(QString::fromLatin1(e.known)).bytes() << QString::fromLatin1(e.known) << QString();
            QTest::addRow("%s unknown", e.alias)
                << alias << Wire().text(QStringLiteral("FOO")).bytes() << QString() << invalid + QStringLiteral("FOO");
            // Names are matched by case: for JackpotAction, HIT is read and hit is refused, with
            // the refused spelling kept in the error.
            QTest::addRow("%s lower case", e.alias)
                << alias << Wire().text(QString::fromLatin1(e.known).toLower()).bytes() << QString()
                << invalid + QString::fromLatin1(e.known).toLower();
            // A numeric id is not a way to name a constant. Since the body is not text, the error
            // reports null as the value, the same as for a real null.
            QTest::addRow("%s number", e.alias) << alias << Wire().integer(1).bytes() << QString() << invalid + QStringLiteral("null");
            QTest::addRow("%s null", e.alias) << alias << Wire().null().bytes() << QString() << invalid + QStringLiteral("null");
            QTest::addRow("%s empty", e.alias) << alias << Wire().text(QString()).bytes() << QString() << invalid;
        }
    }
    void readBody()
    {
        QFETCH(QString, alias);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, error);
        // Header and body are joined by hand because enumeration() writes a name as text, while
        // these rows also need numbers and nulls in its place.
        const Decoded d = decodeMessage(Wire().typed(alias).bytes() + body);
        if (!error.isEmpty()) {
            QVERIFY(!d.result);
            QCOMPARE(d.result.error.message, error);
            // A failed decode has no object to compare, so the row ends here.
            return;
        }
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QCOMPARE(d.object(), constantFor(alias, name));
    }

    // The unknown name ends the decoding of the whole enclosing message.
    void unknownNameInRecordFailsMessage()
    {
        // Feature_State reads nine values and the feature id is the third: two nulls, the
        // enumeration, six nulls.
        const QByteArray bytes = Wire()
                                     .typed(QStringLiteral("logic.api.gamelogic.Feature_State"))
                                     .nulls(2)
                                     .enumeration(QStringLiteral("logic.api.gamelogic.FeatureID"), QStringLiteral("NO_SUCH"))
                                     .nulls(6)
                                     .bytes();
        const Decoded d = decodeMessage(bytes);
        QVERIFY(!d.result);
        // The text is the enumeration's own, with nothing added about the record around it.
        QCOMPARE(d.result.error.message, QStringLiteral("Invalid logic.api.gamelogic::FeatureID value: NO_SUCH"));
    }

    // A value of another enumeration in a typed field leaves it none, without an error.
    void otherEnumerationInFieldReadsNone()
    {
        // The same Feature_Status constant is sent twice: third, where a FeatureID belongs, and
        // ninth, in the status field that it fits.
        const QByteArray bytes = Wire()
                                     .typed(QStringLiteral("logic.api.gamelogic.Feature_State"))
                                     .nulls(2)
                                     .enumeration(QStringLiteral("logic.api.gamelogic.Feature_Status"), QStringLiteral("FINISHED"))
                                     .nulls(5)
                                     .enumeration(QStringLiteral("logic.api.gamelogic.Feature_Status"), QStringLiteral("FINISHED"))
                                     .bytes();
        const Decoded d = decodeMessage(bytes);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *state = d.as<Feature_State>();
        QVERIFY(!state->feature_id());
        // The ninth field still reads correctly, so the misplaced value was consumed whole and the
        // later fields did not shift.
        QCOMPARE(state->status(), Feature_Status::FINISHED);

        // The same rule for an enumeration without ids: DEPOSIT is a valid PaymentType, so it
        // decodes, but it does not fit the action field. The four nulls fill the remaining fields.
        const QByteArray jackpot = Wire()
                                       .typed(QStringLiteral("sylvara.client.Jackpot"))
                                       .enumeration(QStringLiteral("sylvara.client.PaymentType"), QStringLiteral("DEPOSIT"))
                                       .nulls(4)
                                       .bytes();
        const Decoded j = decodeMessage(jackpot);
        QVERIFY2(j.result, qPrintable(j.result.error.message));
        QVERIFY(!j.as<sylvara::client::Jackpot>()->action());
    }

    // A blank is an object made by the registry before any body is read into it. For the
    // enumerations known by name alone it already stands for the first constant, unlike the
    // numbered ones in the next test.
    void namedEnumBlankHoldsFirstConstant_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("first");
        QTest::newRow("Method") << "sylvara.client.Method" << "CLIENT_INFO";
        QTest::newRow("JackpotAction") << "sylvara.client.JackpotAction" << "UPDATE";
        QTest::newRow("PaymentType") << "sylvara.client.PaymentType" << "DEPOSIT";
        QTest::newRow("PaymentAction") << "core.client.api.PaymentAction" << "DEPOSIT";
        QTest::newRow("PaymentState") << "core.client.api.PaymentState" << "SUCCESS";
        QTest::newRow("BalanceType") << "core.client.api.BalanceType" << "GAME";
    }
    void namedEnumBlankHoldsFirstConstant()
    {
        QFETCH(QString, alias);
        QFETCH(QString, first);
        // The object made by create() belongs to the caller, hence the unique_ptr. The alias must
        // be registered, as the result of find() is used unchecked.
        std::unique_ptr<QObject> blank(ClassAliasRegistry::find(alias)->create());
        // The static type here is QObject, so the name is read through the property system.
        QCOMPARE(blank->property("name").toString(), first);
        // ... and so travels as that constant's name.
        QCOMPARE(encodeMessage(blank.get()), Wire().enumeration(alias, first).bytes());
    }

    void enumBaseBlankWritesNullAndCannotBeRead()
    {
        // A numbered blank has no name, and its id 0 is the same as that of SLOT, so the id does
        // not show that it is blank.
        FeatureID blank;
        QVERIFY(blank.name().isNull());
        QCOMPARE(blank.id(), 0);
        const QByteArray bytes = encodeMessage(&blank);
        // Writing a blank succeeds and sends null as the body, but reading refuses null, so a
        // blank does not survive a round trip.
        QCOMPARE(bytes, Wire().typed(QStringLiteral("logic.api.gamelogic.FeatureID")).null().bytes());
        const Decoded d = decodeMessage(bytes);
        QVERIFY(!d.result);
        QCOMPARE(d.result.error.message, QStringLiteral("Invalid logic.api.gamelogic::FeatureID value: null"));

        // Null means no value and passes through; a blank is an object that names no constant, so
        // normalize() and asConst() throw for it.
        QCOMPARE(EnumBase::normalize(nullptr), nullptr);
        QVERIFY_THROWS_EXCEPTION(RecordError, EnumBase::normalize(&blank));
        QVERIFY_THROWS_EXCEPTION(RecordError, blank.asConst());
    }

    void copyIsEqualButNotTheConstant()
    {
        // Constructing by name makes a separate object that takes its id from the constant, here
        // 3. Use equals() on such objects, since comparing pointers tells them apart from the
        // constant.
        FeatureID copy(QStringLiteral("FREE_GAME"), nullptr);
        QVERIFY(&copy != FeatureID::FREE_GAME);
        QVERIFY(copy.equals(FeatureID::FREE_GAME));
        QVERIFY(FeatureID::FREE_GAME->equals(&copy));
        QCOMPARE(copy.id(), 3);
        QVERIFY(!copy.isDeclaredConstant());
        // The registry still yields the declared constant.
        QCOMPARE(FeatureID::getValue(u"FREE_GAME"), FeatureID::FREE_GAME);
        // asConst() and normalize() are the ways back from a copy to the shared constant, after
        // which pointers may be compared again.
        QCOMPARE(copy.asConst(), FeatureID::FREE_GAME);
        QCOMPARE(EnumBase::normalize(&copy), FeatureID::FREE_GAME);
        // The name is what travels, so a copy that is sent arrives as the constant.
        const Decoded d = decodeMessage(encodeMessage(&copy));
        QCOMPARE(d.object(), FeatureID::FREE_GAME);

        try {
            // The constructor itself must throw; if it returns, the next line fails the test. The
            // error has the same text as a failed read.
            FeatureID unknown(QStringLiteral("NOT_A_FEATURE"), nullptr);
            QFAIL("a copy of an unknown name was made");
        } catch (const RecordError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid logic.api.gamelogic::FeatureID value: NOT_A_FEATURE"));
        }
    }

    // Every feature in declaration order with its id, written out from the
    // feature list (resets restart the count).
    void everyFeatureId()
    {
        // Entries have the form name, blank, id and are split at comma and blank, so this spacing
        // matters. Adding, moving or renumbering a feature means changing this list, and the count
        // below when the number of entries changes.
        const char *const expected =
            "SLOT 0, POKER 1, NO_BONUS 2, FREE_GAME 3, PICKME 1, SPARED_WIN 2, EMPTY_WIN 3, FLYING_SYMBOL_WIN 4, "
            "SEQUENTIAL_WINS 1, EMPTY_SPREAD_SYMBOL_WIN 2, SPREAD_SYMBOL_WIN 3, COCKTAIL_WIN 1, MULTIPLIER_WIN 2, "
            "WIZARD_WIN 3, NO_WIN_ICONS 4, BIRTH_WIN 5, KILL_WIN 6, GAMBLE 7, HOT_SPARED_WIN 8, EXPANDING_JOKER 9, "
            "CHEST_WIN 10, DISAPPEARING_FILIBUSTERS 11, PYRAMID_WIN 1, MONOPOLY_WIN 1, WHEEL_WIN 2, CHAMPAGNE_WIN 1, "
            "RANDOM_WIN 1, REEL_POWER_JOKER_MULTIPLIER 1, EXTERNAL_FREE_GAMES 1, BUTTERFLY_JACKPOT_WIN 1, "
            "CHANCE_WIN 1, REEL_EXPANDING_JOKER_WIN 2, KEY_ACCUMULATOR 1, KEYS_WIN 1, BOXES_WIN 2, BARRELS_WIN 2, "
            "THIEF_WIN 1, BANDIT_WIN 2, MONEY_WIN 1, SPUTNIK_WIN 2, FIX_WIN 1, TRAIN_WIN 2, CLOCK_WIN 1, VESY_WIN 2, "
            "SHIP_WIN 1, VOR_WIN 2, EVOLUTION_MULT_FG_WIN 1, DISAPPEARING_LAUREATE_WREATHS 1, "
            "NEW_LAUREATE_WREATHS 2, SIMPLE_RANDOM_WIN 1, WILD_TREE_WIN 1, PLANE_WIN 1, WILD_MULTIPLIER 1, "
            "REPEATED_WINS 1, JOKER_ANIMATION 1, KITTY_ACCUMULATOR 1, CLOCKHANDS_WIN 1, CHARGE_ACCUMULATING_JOKERS 1, "
            "DISCHARGE_ACCUMULATING_JOKERS 1, TRADING_WIN 1, ACCOUNTS_WIN 2, CHARGE_ACCUMULATORS 1, "
            "DISCHARGE_ACCUMULATORS 1, FLOORS_WIN 2, BATTLE_COMPLETE_WIN 1";
        const QStringList features = QString::fromLatin1(expected).split(QStringLiteral(", "));
        // Checks the written list itself, so that a slip in it shows up before it is compared with
        // the class.
        QCOMPARE(features.size(), 65);
        QStringList declared;
        for (QObject *constant : FeatureID::declaredConstants()) {
            auto *feature = qobject_cast<FeatureID *>(constant);
            QVERIFY(feature);
            declared << feature->name() + u' ' + QString::number(feature->id());
        }
        // Comparing the lists whole also checks the order of declaration, which the ids alone
        // could not show: BOXES_WIN and BARRELS_WIN both have 2.
        QCOMPARE(declared, features);
        // Each reads back from the wire as the very constant.
        for (const QString &feature : features) {
            // The entry is cut at its blank: PICKME 1 gives the name PICKME here and the id 1 in
            // the last check.
            const QString name = feature.section(u' ', 0, 0);
            const Decoded d = decodeMessage(Wire().enumeration(QStringLiteral("logic.api.gamelogic.FeatureID"), name).bytes());
            QVERIFY2(d.result, qPrintable(d.result.error.message));
            QCOMPARE(d.object(), FeatureID::getValue(name));
            QCOMPARE(d.as<FeatureID>()->id(), feature.section(u' ', 1).toInt());
        }
    }

    // The lookups report an unknown name in different ways: getValue returns null, constantOf
    // throws a RecordError, and valueOf returns null and fills in the error text if given a place
    // for it.
    void lookupByName()
    {
        QCOMPARE(FeatureID::getValue(u"NOT_A_FEATURE"), nullptr);
        QCOMPARE(FeatureID::getValue(QStringView()), nullptr);
        try {
            // SLOT only supplies the class to search; the name asked for need not have anything to
            // do with it.
            FeatureID::SLOT->constantOf(QStringLiteral("NOT_A_FEATURE"));
            QFAIL("constantOf took an unknown name");
        } catch (const RecordError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid logic.api.gamelogic::FeatureID value: NOT_A_FEATURE"));
        }
        QString error;
        QCOMPARE(sylvara::client::Method::valueOf(u"FOO", &error), nullptr);
        QCOMPARE(error, QStringLiteral("Invalid sylvara.client::Method value: FOO"));
    }

    void equalityNeedsTheSameClass()
    {
        // The two constants share the name FINISHED but not the class, so they are not equal.
        // Comparing with null gives false and does not throw.
        QVERIFY(!Feature_Status::FINISHED->equals(Game_Status::FINISHED));
        QVERIFY(!Game_Status::FINISHED->equals(nullptr));
        QVERIFY(Game_Status::FINISHED->equals(Game_Status::FINISHED));
        QVERIFY(!Feature_Status::NOT_STARTED->equals(Feature_Status::FINISHED));
    }

    void recordFieldsHoldTheConstants()
    {
        // Game_History_Item reads five values with the status fourth, hence three nulls before it
        // and one after.
        const QByteArray bytes = Wire()
                                     .typed(QStringLiteral("logic.api.gamelogic.Game_History_Item"))
                                     .nulls(3)
                                     .enumeration(QStringLiteral("logic.api.gamelogic.Game_Status"), QStringLiteral("FINISHED"))
                                     .null()
                                     .bytes();
        const Decoded d = decodeMessage(bytes);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QCOMPARE(d.as<Game_History_Item>()->status(), Game_Status::FINISHED);

        // A payment holds two enumerations of different classes around its amount and currency.
        // WITHDRAW is a PaymentType name as well, so the pointer comparison below also shows that
        // the constant came from PaymentAction.
        const QByteArray payment = Wire()
                                       .typed(QStringLiteral("core.client.api.Payment"))
                                       .enumeration(QStringLiteral("core.client.api.PaymentAction"), QStringLiteral("WITHDRAW"))
                                       .decimal(QStringLiteral("5"))
                                       .text(QStringLiteral("EUR"))
                                       .enumeration(QStringLiteral("core.client.api.PaymentState"), QStringLiteral("FAIL"))
                                       .bytes();
        const Decoded p = decodeMessage(payment);
        QVERIFY2(p.result, qPrintable(p.result.error.message));
        QCOMPARE(p.as<core::client::api::Payment>()->action(), core::client::api::PaymentAction::WITHDRAW);
        QCOMPARE(p.as<core::client::api::Payment>()->state(), core::client::api::PaymentState::FAIL);
    }
};

QTEST_GUILESS_MAIN(tst_RecordEnums)
#include "tst_recordenums.moc"
