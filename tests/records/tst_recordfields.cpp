// How every family's fields take what arrives on the wire (a value of the
// wrong kind reads as none or 0, never as an error), the field order of
// the bodies, and a round trip of every registered class under its alias.

#include "RecordTestUtil.h"

#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"
#include "amf/WireRecord.h"
#include "core/client/api/CoreClientInfo.h"
#include "core/client/api/Launch.h"
#include "logic/api/Action.h"
#include "logic/api/CommandID.h"
#include "logic/api/EnumBase.h"
#include "logic/api/Game_Command.h"
#include "logic/api/ToString.h"
#include "sylvara/client/api/GameResponse.h"
#include "sylvara/client/api/InvocationError.h"
#include "sylvara/client/api/MethodInvocation.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

namespace {

// An alias travels as plain text and is looked up by that text, so each of these has to match the
// registered spelling exactly, including case and underscores.
const QString kSlot = QStringLiteral("logic.api.gamelogic.slot.Slot_Betting_Parameters");
const QString kFeatureState = QStringLiteral("logic.api.gamelogic.Feature_State");
const QString kHistoryItem = QStringLiteral("logic.api.gamelogic.Game_History_Item");
const QString kCurrentState = QStringLiteral("logic.api.gamelogic.Current_State");
const QString kCommand = QStringLiteral("logic.api.gamereplay.Game_Command");
const QString kJackpot = QStringLiteral("sylvara.client.Jackpot");
const QString kBalance = QStringLiteral("sylvara.client.Balance");
const QString kCore = QStringLiteral("core.client.api.");
// Has to stay below kCore: constants of one source file are initialized from top to bottom, so
// above it this would read kCore before it is constructed.
const QString kCoreBalance = kCore + QStringLiteral("Balance");
const QString kCorePayment = kCore + QStringLiteral("Payment");
const QString kLaunch = kCore + QStringLiteral("Launch");
const QString kClientInfo = kCore + QStringLiteral("ClientInfo");
const QString kFault = kCore + QStringLiteral("Fault");

// A record whose every field is null but one.
QByteArray withField(const QString &alias, int fieldCount, int index, const Wire &value)
{
    // Puts index nulls before the value and fieldCount - index - 1 after it. With 4 fields and
    // index 1 that is one null, the value, two nulls. fieldCount must be the number of fields the
    // class reads from its body, and index must be below it, or the body no longer lines up with
    // the fields.
    Wire w;
    w.typed(alias).nulls(index);
    w.append(value);
    w.nulls(fieldCount - index - 1);
    return w.bytes();
}

// A declared constant for each enumeration, not its first (a blank value's).
QObject *sampleConstant(const QString &alias)
{
    // An alias without an entry here makes value() return an empty QString, so the constant asked
    // for below would have no name. A new enumeration that appears as a field therefore needs a
    // line of its own.
    static const QHash<QString, QString> names = {
        {QStringLiteral("sylvara.client.Method"), QStringLiteral("END_GAME")},
        {QStringLiteral("sylvara.client.JackpotAction"), QStringLiteral("HIT")},
        {QStringLiteral("sylvara.client.PaymentType"), QStringLiteral("WITHDRAW")},
        {QStringLiteral("core.client.api.PaymentAction"), QStringLiteral("WITHDRAW")},
        {QStringLiteral("core.client.api.PaymentState"), QStringLiteral("FAIL")},
        {QStringLiteral("core.client.api.BalanceType"), QStringLiteral("ACCOUNT")},
        {QStringLiteral("logic.api.gamelogic.FeatureID"), QStringLiteral("FREE_GAME")},
        {QStringLiteral("logic.api.gamelogic.Feature_Status"), QStringLiteral("POSTPONED")},
        {QStringLiteral("logic.api.gamelogic.Game_Status"), QStringLiteral("FINISHED")},
        {QStringLiteral("logic.api.gamereplay.CommandID"), QStringLiteral("STEP_FEATURE")},
    };
    // Static, so the owner handed to the decoder outlives this call and the pointer returned from
    // it.
    static QObject owner;
    const Amf3Decoded d = Amf3Reader::decode(Wire().enumeration(alias, names.value(alias)).bytes(), &owner);
    // A failed decode gives nullptr, which sampleFor turns into an invalid QVariant, and its
    // callers then leave the field as it was.
    return d ? d.value.value<QObject *>() : nullptr;
}

// Declared ahead because sampleRecord and sampleFor call each other. The default depth belongs
// here alone: C++ does not allow the definition below to repeat it.
QVariant sampleFor(const QMetaProperty &field, int depth = 2);

// A record of the field's class with its own fields filled in turn.
QObject *sampleRecord(const QMetaObject *cls, int depth)
{
    // Sample records become children of this object and live until the program ends, so a field
    // that points at one stays valid in whichever test filled it.
    static QObject owner;
    const AliasEntry *entry = ClassAliasRegistry::find(ClassAliasRegistry::declaredAlias(cls));
    // An alias can be registered without a way to create an instance, so both the entry and its
    // create function are checked before the call.
    if (!entry || !entry->create)
        return nullptr;
    QObject *record = entry->create();
    record->setParent(&owner);
    if (auto *wire = qobject_cast<WireRecord *>(record)) {
        // The depth falls by one for each level of nesting. Called with 2, the fields here are
        // sampled with 1, a record among them samples its own fields with 0, and at 0 record and
        // enumeration fields stay unset while texts and numbers are still filled. This is what
        // ends the recursion for classes that contain each other or themselves.
        for (const QMetaProperty &f : wire->wireFields()) {
            const QVariant sample = sampleFor(f, depth - 1);
            // Read-only fields and kinds without a sample keep their default. The result of
            // write() is not looked at here, unlike in roundTrip, which checks it for the outer
            // record.
            if (sample.isValid() && f.isWritable())
                f.write(record, sample);
        }
    }
    return record;
}

// A value for each field kind that reads back as itself; records and
// enumerations nested to the given depth.
QVariant sampleFor(const QMetaProperty &field, int depth)
{
    // Pointer fields are handled first, since they need the class behind the pointer and not just
    // the type. A class without a declared alias could not be named on the wire, so it gets no
    // sample, and neither does a class that is no record and no enumeration.
    if (field.metaType().flags() & QMetaType::PointerToQObject) {
        const QMetaObject *cls = field.metaType().metaObject();
        const QString alias = cls ? ClassAliasRegistry::declaredAlias(cls) : QString();
        if (alias.isEmpty() || depth <= 0)
            return {};
        QObject *value = nullptr;
        if (cls->inherits(&WireRecord::staticMetaObject))
            value = sampleRecord(cls, depth);
        else if (cls->inherits(&NamedEnum::staticMetaObject) || cls->inherits(&EnumBase::staticMetaObject))
            value = sampleConstant(alias);
        // The variant holds a plain QObject pointer even for a field of a derived class; the
        // property write converts it to the declared type. A null pointer becomes an invalid
        // QVariant, so callers skip the field instead of writing null.
        return value ? QVariant::fromValue(value) : QVariant();
    }
    // Matched by name and ahead of the type tests, so the field gets a date whatever type it is
    // declared with, and not the list that an untyped field gets below. The time ends in 123 ms,
    // so a date cut to whole seconds would show in the round trip.
    if (qstrcmp(field.name(), "created") == 0)
        return QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const QMetaType type = field.metaType();
    // The text contains the field's name, for example "text of currency", so two text fields of
    // one record differ and a reader that mixes them up is noticed when the bytes are compared.
    if (type == QMetaType::fromType<QString>())
        return QStringLiteral("text of %1").arg(QLatin1String(field.name()));
    if (type == QMetaType::fromType<qint32>())
        return -268435457; // just past the AMF3 integer range: travels as a double
    // Has an exact binary form and a fraction, so it comes back equal and cannot pass for an
    // integer.
    if (type == QMetaType::fromType<double>())
        return 2.5;
    // The trailing zero matters: a decimal that loses its scale would be written back as -12.5 and
    // the bytes would differ. The result of parse() is dereferenced unchecked, which the fixed
    // valid text permits.
    if (type == QMetaType::fromType<DecimalAmount>())
        return QVariant::fromValue(*DecimalAmount::parse(u"-12.50"));
    // Mixes a number, a text and a null. fromValue(nullptr) makes a valid QVariant holding null,
    // which is not the same as an empty QVariant.
    if (type == QMetaType::fromType<QVariant>() || type == QMetaType::fromType<QVariantList>())
        return QVariantList{1, QStringLiteral("a"), QVariant::fromValue(nullptr)};
    // An invalid QVariant means "no sample for this kind", and callers test isValid() before
    // writing. A new field type thus goes untested without any failure until it gets a branch
    // above.
    return {};
}

} // namespace

class tst_RecordFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other test functions and their data functions. The registration has to
    // come first, since the rows, the samples and the decoder find classes by their alias.
    void initTestCase() { WireClassRegistration::registerAll(); }

    // One field at a time: what arrives, and what the field then holds (as
    // its record text, so that none, 0, NaN and the kind are all visible).
    void coercion_data()
    {
        // The field column is a QByteArray because QObject::property() takes a C string.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("expected");
        // The position (count, index) and the property name are given separately and nothing ties
        // them together. A row whose index does not belong to its field would fill one field and
        // read another, so both have to follow the wire order of the class.
        const auto row = [](const char *tag, const QString &alias, int count, int index, const Wire &value,
                            const char *field, const char *expected) {
            QTest::newRow(tag) << withField(alias, count, index, value) << QByteArray(field) << QString::fromUtf8(expected);
        };
        // integer fields
        row("int from integer", kSlot, 4, 1, Wire().integer(5), "bet_per_line", "int(5)");
        // AMF3 has an integer and a double marker for numbers; a whole value has to be taken from
        // either.
        row("int from whole double", kSlot, 4, 1, Wire().real(5.0), "bet_per_line", "int(5)");
        // -2147483648 is -2^31, the lowest 32-bit value, so the range check must include its lower
        // bound.
        row("int from negative double", kSlot, 4, 1, Wire().real(-2147483648.0), "bet_per_line", "int(-2147483648)");
        // A fraction is refused as a whole and not cut to 5.
        row("int from fraction", kSlot, 4, 1, Wire().real(5.5), "bet_per_line", "int(0)");
        row("int from text", kSlot, 4, 1, Wire().text(QStringLiteral("5")), "bet_per_line", "int(0)");
        // 3000000000 lies above 2147483647. The field must read 0 and not the wrapped value, which
        // would be -1294967296.
        row("int beyond 32 bits", kSlot, 4, 1, Wire().real(3000000000.0), "bet_per_line", "int(0)");
        row("int from NaN", kSlot, 4, 3, Wire().real(qQNaN()), "num_of_lines", "int(0)");
        row("int from null", kSlot, 4, 3, Wire().null(), "num_of_lines", "int(0)");
        // A boolean does not count as a number here, so true gives 0 and not 1.
        row("int from true", kSlot, 4, 3, Wire().boolean(true), "num_of_lines", "int(0)");
        // The same integer rule, checked on a field of another class.
        row("round from fraction", kCommand, 5, 4, Wire().real(5.5), "round", "int(0)");
        row("round from text", kCommand, 5, 4, Wire().text(QStringLiteral("3")), "round", "int(0)");
        // real fields
        row("real from integer", kFeatureState, 9, 1, Wire().integer(7), "current_win", "Number(7)");
        row("real from null", kFeatureState, 9, 1, Wire().null(), "current_win", "Number(0)");
        // NaN and infinity are doubles like others to a real field and are kept, whereas an
        // integer field turns NaN into 0.
        row("real keeps NaN", kFeatureState, 9, 1, Wire().real(qQNaN()), "current_win", "Number(NaN)");
        row("real keeps infinity", kFeatureState, 9, 6, Wire().real(qInf()), "parent_index", "Number(Infinity)");
        // Text is not parsed, even when it spells a number.
        row("real from text", kSlot, 4, 2, Wire().text(QStringLiteral("2.5")), "extra_bet", "Number(0)");
        row("jackpot id from integer", kJackpot, 5, 3, Wire().integer(7), "id", "Number(7)");
        // This id departs from the other real fields: a value of the wrong kind, or null, reads as
        // NaN and not as 0, so a missing id cannot be taken for the id 0.
        row("jackpot id from text", kJackpot, 5, 3, Wire().text(QStringLiteral("7")), "id", "Number(NaN)");
        row("jackpot id from null", kJackpot, 5, 3, Wire().null(), "id", "Number(NaN)");
        // text fields
        row("text from number", kBalance, 2, 1, Wire().integer(978), "currency", "null");
        // Empty text and null are two different values: the expected String() would be null if the
        // reader merged them.
        row("text kept empty", kBalance, 2, 1, Wire().text(QString()), "currency", "String()");
        // decimal fields
        row("decimal keeps scale", kBalance, 2, 0, Wire().decimal(QStringLiteral("0.00")), "balance", "java.math::BigDecimal(0.00)");
        // A decimal field takes decimal objects alone. Neither a text such as 1.5 nor a double
        // such as 0.01 is converted, and both read as null.
        row("decimal from text", kBalance, 2, 0, Wire().text(QStringLiteral("1.5")), "balance", "null");
        row("decimal from number", kSlot, 4, 0, Wire().real(0.01), "denom", "null");
        // record and list fields
        row("record from other class", kFeatureState, 9, 5,
            Wire().typed(QStringLiteral("logic.api.gamelogic.Action")), "last_step", "null");
        // Byte by byte: 0a is the object marker, 0b means inline traits of a dynamic class without
        // sealed members, the first 01 is an empty class name and the second 01 ends the members.
        row("record from anonymous object", kHistoryItem, 5, 0, Wire().raw(hx("0a 0b 01 01")), "betting_param", "null");
        // The field is declared for the base class, so a derived record has to be accepted and
        // keep its own class. The text shows the base part under super(...) and, as its four
        // fields came as null, a null decimal beside zeros for the numbers.
        row("record subclass taken", kHistoryItem, 5, 0, Wire().typed(kSlot).nulls(4), "betting_param",
            "logic.api.gamelogic.slot.Slot_Betting_Parameters (\n"
            "        super(logic.api.gamelogic.Betting_Parameters (\n"
            "            denom: null\n"
            "        ))\n"
            "        bet_per_line: int(0)\n"
            "        extra_bet: Number(0)\n"
            "        num_of_lines: int(0)\n"
            "    )");
        // This field wants the collection object. The same single null in a bare array reads as
        // null, and in a collection it is kept as a list of one element.
        row("features from plain array", kHistoryItem, 5, 1, Wire().array(1).null(), "features", "null");
        row("features from list", kHistoryItem, 5, 1, Wire().list(1).null(), "features",
            "flex.messaging.io::ArrayCollection[1]={null, }");
        // arrays, dates and untyped values
        row("strips from array", kCurrentState, 3, 1, Wire().array(2).integer(1).integer(2), "strips_current",
            "Array[2]={1, 2, }");
        row("strips from text", kCurrentState, 3, 1, Wire().text(QStringLiteral("1,2")), "strips_current", "null");
        row("created from date", kCommand, 5, 1, Wire().date(0), "created",
            "Date(1970-01-01T00:00:00.000Z)");
        // An AMF3 date also carries its time as a double of milliseconds, but a bare double
        // without the date marker is not taken for one.
        row("created from number", kCommand, 5, 1, Wire().real(0), "created", "null");
        row("created from text", kCommand, 5, 1, Wire().text(QStringLiteral("2024-01-01")), "created", "null");
        // This field is untyped and keeps what arrives, here a record and below a number, without
        // choosing a kind.
        row("parameter keeps a record", kCommand, 5, 3, Wire().typed(QStringLiteral("logic.api.gamelogic.Action")),
            "parameter", "logic.api.gamelogic.Action (\n    )");
        row("parameter keeps a number", kCommand, 5, 3, Wire().real(1.5), "parameter", "Number(1.5)");
        // launch-channel records
        row("core amount keeps scale", kCoreBalance, 3, 0, Wire().decimal(QStringLiteral("5.10")), "amount",
            "java.math::BigDecimal(5.10)");
        row("core amount from number", kCoreBalance, 3, 0, Wire().real(5.1), "amount", "null");
        row("core currency from number", kCoreBalance, 3, 1, Wire().integer(978), "currency", "null");
        row("core balance type taken", kCoreBalance, 3, 2,
            Wire().enumeration(kCore + QStringLiteral("BalanceType"), QStringLiteral("ACCOUNT")), "type",
            "core.client.api::BalanceType(ACCOUNT)");
        // FAIL is a proper constant, but of another enumeration, so the class of the constant
        // decides and not merely that it is one.
        row("core balance type from other enumeration", kCoreBalance, 3, 2,
            Wire().enumeration(kCore + QStringLiteral("PaymentState"), QStringLiteral("FAIL")), "type", "null");
        // GAME names a constant of this very enumeration, yet as bare text it is not looked up and
        // the field reads as null.
        row("core balance type from text", kCoreBalance, 3, 2, Wire().text(QStringLiteral("GAME")), "type", "null");
        row("payment action from other enumeration", kCorePayment, 4, 0,
            Wire().enumeration(kCore + QStringLiteral("PaymentState"), QStringLiteral("SUCCESS")), "action", "null");
        row("payment state from other enumeration", kCorePayment, 4, 3,
            Wire().enumeration(kCore + QStringLiteral("PaymentAction"), QStringLiteral("DEPOSIT")), "state", "null");
        row("payment amount from text", kCorePayment, 4, 1, Wire().text(QStringLiteral("1.5")), "amount", "null");
        row("payment currency kept empty", kCorePayment, 4, 2, Wire().text(QString()), "currency", "String()");
        row("launch content from number", kLaunch, 2, 0, Wire().real(1.5), "content", "null");
        // The null at the end belongs to the nested record, whose single field it fills; without
        // it the message would end early.
        row("launch type from record", kLaunch, 2, 1, Wire().typed(kClientInfo).null(), "type", "null");
        row("client info from true", kClientInfo, 1, 0, Wire().boolean(true), "data", "null");
        row("fault code from number", kFault, 2, 0, Wire().integer(500), "code", "null");
        row("fault message kept empty", kFault, 2, 1, Wire().text(QString()), "message", "String()");
        // references into the message's tables, taken by the typed fields as the values they name
        const QString gameState = QStringLiteral("logic.api.gamelogic.Game_Current_State");
        // 0a 02 is an object reference: the low bit 0 marks a reference and 2 >> 1 gives index 1.
        // Index 0 is the outer record and index 1 the decimal, so a decimal must take a place in
        // the object table like a record does.
        QTest::newRow("decimal from a reference to an earlier decimal")
            << Wire().typed(gameState).decimal(QStringLiteral("12.50")).raw(hx("0a 02")).bytes()
            << QByteArray("num_of_accumulating_jokers_x_total_bet_amount")
            << QStringLiteral("java.math::BigDecimal(12.50)");
        // Thirty digits, more than a double or a 64-bit integer can hold, so the value reached
        // through the table has to keep every digit as sent.
        QTest::newRow("decimal from a reference to an earlier long decimal")
            << Wire()
                   .typed(gameState)
                   .decimal(QStringLiteral("1234567890123456789012345678.50"))
                   .raw(hx("0a 02"))
                   .bytes()
            << QByteArray("num_of_accumulating_jokers_x_total_bet_amount")
            << QStringLiteral("java.math::BigDecimal(1234567890123456789012345678.50)");
        // Object 0 is the history item and object 1 the betting record in its first field; three
        // nulls follow, then the reference. It leads to a record where a decimal is wanted, so the
        // field reads as null.
        QTest::newRow("decimal from a reference to an earlier record")
            << Wire().typed(kHistoryItem).typed(kSlot).nulls(4).nulls(3).raw(hx("0a 02")).bytes()
            << QByteArray("winLimit") << QStringLiteral("null");
        // 06 00 is a string reference to index 0. Class names enter the string table too, so the
        // first string of the message is the alias of the record itself.
        QTest::newRow("text from the first string of the table")
            << Wire().typed(kBalance).null().raw(hx("06 00")).bytes() << QByteArray("currency")
            << QStringLiteral("String(sylvara.client.Balance)");
        // The reference leads to the Action, object 1, which is not of the class this field takes.
        // It must read as null just as the same record sent inline would.
        QTest::newRow("record from a reference to an earlier record")
            << Wire().typed(QStringLiteral("logic.api.gamelogic.Feature_Step")).typed(QStringLiteral("logic.api.gamelogic.Action"))
                   .raw(hx("0a 02")).bytes()
            << QByteArray("reaction") << QStringLiteral("null");
    }
    void coercion()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, field);
        QFETCH(QString, expected);
        const Decoded d = decodeMessage(bytes);
        // Checked before the field: a value of the wrong kind may change what the field holds but
        // must not fail the message.
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QCOMPARE(ToString::objectAsString(d.object()->property(field.constData())), expected);
    }

    // Wire order of the bodies that the protocol relies on most.
    void bodyOrder()
    {
        using namespace sylvara::client;
        // Each of the three fields gets a value of its own, so two fields written in the wrong
        // order change the bytes.
        MethodInvocation invocation;
        invocation.setPayload(QStringLiteral("p"));
        invocation.setMethod(Method::GET_BALANCE);
        invocation.setRequestId(QStringLiteral("r"));
        QCOMPARE(encodeMessage(&invocation).toHex(' '),
                 Wire()
                     .typed(QStringLiteral("sylvara.client.MethodInvocation"))
                     .text(QStringLiteral("p"))
                     .enumeration(QStringLiteral("sylvara.client.Method"), QStringLiteral("GET_BALANCE"))
                     .text(QStringLiteral("r"))
                     .bytes()
                     .toHex(' '));

        // A game response without a jackpot: AMF3 null in third place, and none after reading.
        GameResponse response;
        // Nothing was set, so all three record fields go out as null and keep their place; a field
        // that was left out would shift those behind it.
        const QByteArray bytes = encodeMessage(&response);
        QCOMPARE(bytes, Wire().typed(QStringLiteral("sylvara.client.GameResponse")).nulls(3).bytes());
        const Decoded d = decodeMessage(bytes);
        QVERIFY(!d.as<GameResponse>()->jackpot());

        // A client information is one string, or null.
        core::client::api::ClientInfo info;
        // Unset text must go out as null and not as an empty string, which has different bytes.
        QCOMPARE(encodeMessage(&info), Wire().typed(QStringLiteral("core.client.api.ClientInfo")).null().bytes());
        info.setData(QStringLiteral("LNX"));
        QCOMPARE(encodeMessage(&info),
                 Wire().typed(QStringLiteral("core.client.api.ClientInfo")).text(QStringLiteral("LNX")).bytes());
    }

    void readOnlyRecordsTakeTheirFieldsFromTheWire()
    {
        // The error record sits in the payload and takes the text and the null as its code and
        // message. The constant and the last text then belong to the outer invocation, whose
        // fields resume once the inner record is complete.
        const QByteArray reply = Wire()
                                     .typed(QStringLiteral("sylvara.client.MethodInvocation"))
                                     .typed(QStringLiteral("sylvara.client.InvocationError"))
                                     .text(QStringLiteral("GLE_No_Default_Bet"))
                                     .null()
                                     .enumeration(QStringLiteral("sylvara.client.Method"), QStringLiteral("START_GAME"))
                                     .text(QStringLiteral("id-1"))
                                     .bytes();
        const Decoded d = decodeMessage(reply);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *error = qobject_cast<sylvara::client::InvocationError *>(
            d.as<sylvara::client::MethodInvocation>()->payload().value<QObject *>());
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("GLE_No_Default_Bet"));
        // isNull() and not isEmpty(), because a message that is absent differs from one that is
        // empty.
        QVERIFY(error->message().isNull());
        // The property has no write access although the code was filled above, so reading the wire
        // cannot depend on property writes for such records.
        QVERIFY(!error->metaObject()->property(error->metaObject()->indexOfProperty("code")).isWritable());

        const QByteArray fault = Wire()
                                     .typed(QStringLiteral("core.client.api.Fault"))
                                     .text(QStringLiteral("E1"))
                                     .text(QStringLiteral("no session"))
                                     .bytes();
        const Decoded f = decodeMessage(fault);
        QVERIFY2(f.result, qPrintable(f.result.error.message));
        // Read through the property system by name, so these names are part of what the test
        // fixes.
        QCOMPARE(f.object()->property("code").toString(), QStringLiteral("E1"));
        QCOMPARE(f.object()->property("message").toString(), QStringLiteral("no session"));
    }

    void launchWithoutType()
    {
        const Decoded d = decodeMessage(
            Wire().typed(QStringLiteral("core.client.api.Launch")).text(QStringLiteral("https://x/launch")).null().bytes());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *launch = d.as<core::client::api::Launch>();
        QCOMPARE(launch->content(), QStringLiteral("https://x/launch"));
        // A null type leaves a null QString and does not stop the content before it from being
        // read.
        QVERIFY(launch->type().isNull());
    }

    void replayCommandWithoutFeature()
    {
        // The body is the constant, then null for created, featureID and parameter, then the
        // round. The number after the nulls shows that each of them used up exactly one place.
        const QByteArray bytes = Wire()
                                     .typed(kCommand)
                                     .enumeration(QStringLiteral("logic.api.gamereplay.CommandID"), QStringLiteral("NO_COMMAND"))
                                     .nulls(3)
                                     .integer(4)
                                     .bytes();
        const Decoded d = decodeMessage(bytes);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *command = d.as<Game_Command>();
        // Compares pointers: the decoded constant has to be the shared object and not an equal
        // copy.
        QCOMPARE(command->command_id(), CommandID::NO_COMMAND);
        QVERIFY(!command->featureID());
        QCOMPARE(command->round(), 4);
    }

    // Every class of the start-up registration, filled with a value per
    // field (nested records and enumerations too), reads back under its
    // alias as the same class and writes the same bytes again.
    void roundTrip_data()
    {
        QTest::addColumn<const QMetaObject *>("metaObject");
        for (const auto &c : WireClassRegistration::allClasses())
            QTest::newRow(ClassAliasRegistry::declaredAlias(c.metaObject).toLatin1().constData()) << c.metaObject;
    }
    void roundTrip()
    {
        QFETCH(const QMetaObject *, metaObject);
        const QString alias = ClassAliasRegistry::declaredAlias(metaObject);
        const AliasEntry *entry = ClassAliasRegistry::find(alias);
        QVERIFY(entry);
        // The alias must lead back to the class that declared it; two classes sharing one alias
        // would fail here for at least one of them.
        QCOMPARE(entry->metaObject, metaObject);

        // Created without a parent, so the unique_ptr owns it; nested samples belong to the static
        // owners in the helpers.
        std::unique_ptr<QObject> original(entry->create());
        QByteArray bytes;
        if (auto *record = qobject_cast<WireRecord *>(original.get())) {
            for (const QMetaProperty &field : record->wireFields()) {
                const QVariant sample = sampleFor(field);
                // Read-only fields are sent with their default value, so this trip does not cover
                // them with a real one.
                if (sample.isValid() && field.isWritable())
                    QVERIFY(field.write(record, sample));
            }
            bytes = encodeMessage(record);
        } else {
            // An enumeration: its last constant, by name.
            const QMetaObject *mo = metaObject;
            QString name;
            // The names are tried in turn under this alias, and the first that decodes to an
            // object of this class is used. An enumeration that declares none of them fails at the
            // check below, so adding one may mean adding a name here.
            for (const char *candidate : {"FINISHED", "HIT", "WITHDRAW", "FAIL", "ACCOUNT", "END_FEATURE",
                                          "BATTLE_COMPLETE_WIN", "NO_COMMAND"}) {
                const Decoded probe = decodeMessage(Wire().enumeration(alias, QLatin1String(candidate)).bytes());
                // A failed probe is expected for names of other enumerations. The result is tested
                // first, so object() is not asked for after a failed decode.
                if (probe.result && probe.object()->metaObject() == mo) {
                    name = QLatin1String(candidate);
                    break;
                }
            }
            QVERIFY2(!name.isEmpty(), "no probe name fits the enumeration");
            bytes = Wire().enumeration(alias, name).bytes();
        }
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.contains(alias.toLatin1()));

        const Decoded d = decodeMessage(bytes);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QCOMPARE(d.object()->metaObject(), metaObject);
        // Comparing bytes checks all fields at once: a value dropped or altered while reading
        // would be written differently the second time.
        QCOMPARE(encodeMessage(d.object()).toHex(' '), bytes.toHex(' '));
    }

    // A typed record sent member by member (sealed or dynamic) would skip
    // its field rules: it is refused, as decimals and enumerations are.
    void sealedFormOfTypedRecordsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Builds an object with inline traits that are not externalizable. 0x03 stands for no
        // sealed members and 0x13 for one, the count sitting above the four flag bits. The alias
        // header fits one byte just for lengths up to 63, since 63 << 1 | 1 is 127.
        const auto sealed = [](const QString &alias, const QByteArray &members) {
            const QByteArray a = alias.toUtf8();
            return hx("0a") + QByteArray(1, char(members.isEmpty() ? 0x03 : 0x13)) + QByteArray(1, char(a.size() << 1 | 1))
                + a + members;
        };
        // After the alias comes the member name, 05 for two characters, then its value: 06 03
        // starts a text of one character.
        QTest::newRow("Jackpot id as text") << sealed(kJackpot, hx("05") + "id" + hx("06 03") + "7");
        QTest::newRow("Balance currency as number") << sealed(kBalance, hx("11") + "currency" + hx("04 05"));
        QTest::newRow("Feature_State win as text")
            << sealed(kFeatureState, hx("17") + "current_win" + hx("06 09") + "12.5");
        // Even without a member to fill, the form itself has to be refused.
        QTest::newRow("no members") << sealed(kSlot, QByteArray());
        // Here the value has the right kind for its field, so the refusal depends on the form
        // alone. 0b marks a dynamic class, and the final 01, an empty name, ends the members.
        QTest::newRow("dynamic Balance") << hx("0a 0b") + QByteArray(1, char(kBalance.size() << 1 | 1)) + kBalance.toUtf8()
                                                + hx("11") + "currency" + hx("06 07") + "EUR" + hx("01");
    }
    void sealedFormOfTypedRecordsIsRefused()
    {
        QFETCH(QByteArray, bytes);
        const Decoded d = decodeMessage(bytes);
        QVERIFY(!d.result);
        // The reason is checked as well, so a message refused for something else, such as a wrong
        // length in the row, does not pass.
        QVERIFY2(d.result.error.message.endsWith(QStringLiteral("is externalizable")),
                 qPrintable(d.result.error.message));
    }

    // A plain list field keeps what was decoded, and writes it back so.
    void plainListKeepsWhatArrived_data()
    {
        QTest::addColumn<QByteArray>("field");
        // Null must come back as null and not as an empty array.
        QTest::newRow("null") << hx("01");
        QTest::newRow("dense") << Wire().array(1).enumeration(QStringLiteral("core.client.api.BalanceType"),
                                                              QStringLiteral("GAME")).bytes();
        // 09 03 announces one dense element. Before it stands a named member, 0b for the five
        // characters of "extra" with the integer 1, closed by 01; the dense element 7 follows. The
        // named part has to survive along with the dense one.
        QTest::newRow("with named members") << hx("09 03 0b") + "extra" + hx("04 01 01 04 07");
    }
    void plainListKeepsWhatArrived()
    {
        QFETCH(QByteArray, field);
        // The raw field is the whole body of this record, so it can be attached behind the header
        // as it is.
        const QByteArray bytes = Wire().typed(QStringLiteral("core.client.api.BalanceRequest")).bytes() + field;
        const Decoded d = decodeMessage(bytes);
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QCOMPARE(encodeMessage(d.object()).toHex(' '), bytes.toHex(' '));
    }

    // A setter signals a change, and only a change, of what the wire would carry.
    void settersSignalOnlyChanges_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("notified");
        const auto dec = [](const char *text) { return QVariant::fromValue(*DecimalAmount::parse(QString::fromLatin1(text))); };
        QTest::newRow("same text") << kBalance << QByteArray("currency")
                                   << QVariantList{QStringLiteral("EUR"), QStringLiteral("EUR")} << 1;
        // Counts two: null to empty is a change, empty to empty is none, and empty back to null is
        // a change again.
        QTest::newRow("empty after absent") << kBalance << QByteArray("currency")
                                            << QVariantList{QStringLiteral(""), QStringLiteral(""), QString()} << 2;
        QTest::newRow("same real") << kFeatureState << QByteArray("current_win") << QVariantList{2.5, 2.5, 3.0} << 2;
        // 0.1 and 0.10 are equal as numbers but differ in scale, so the third write signals.
        QTest::newRow("decimal scale") << kSlot << QByteArray("denom") << QVariantList{dec("0.1"), dec("0.1"), dec("0.10")}
                                       << 2;
        // The integer 1 and the double 1.0 compare equal in C++ but are different kinds of value,
        // so replacing one by the other signals.
        QTest::newRow("untyped kind") << QStringLiteral("sylvara.client.Message") << QByteArray("payload")
                                      << QVariantList{QVariant(1), QVariant(1), QVariant(1.0)} << 2;
        // The constant is decoded twice, and the setter has to recognize the second as the one it
        // already holds.
        QTest::newRow("same constant") << kJackpot << QByteArray("action")
                                       << QVariantList{QVariant::fromValue<QObject *>(sampleConstant(
                                                           QStringLiteral("sylvara.client.JackpotAction"))),
                                                       QVariant::fromValue<QObject *>(sampleConstant(
                                                           QStringLiteral("sylvara.client.JackpotAction")))}
                                       << 1;
    }
    void settersSignalOnlyChanges()
    {
        QFETCH(QString, alias);
        QFETCH(QByteArray, field);
        QFETCH(QVariantList, values);
        QFETCH(int, notified);
        std::unique_ptr<QObject> record(ClassAliasRegistry::find(alias)->create());
        const QMetaProperty property = record->metaObject()->property(record->metaObject()->indexOfProperty(field));
        QVERIFY(property.hasNotifySignal());
        QSignalSpy spy(record.get(), property.notifySignal());
        // A write that changes nothing still has to succeed; it merely stays silent.
        for (const QVariant &value : values)
            QVERIFY(property.write(record.get(), value));
        QCOMPARE(spy.count(), notified);
    }

    // Every field of every record has a change signal, and a writable one
    // signals once when a value comes and not again when the same one does.
    void everyFieldSignalsItsChanges_data()
    {
        QTest::addColumn<const QMetaObject *>("metaObject");
        for (const auto &c : WireClassRegistration::allClasses()) {
            // Enumerations are left out because the test casts the created object to WireRecord
            // and uses the result unchecked.
            if (c.metaObject->inherits(&WireRecord::staticMetaObject))
                QTest::newRow(ClassAliasRegistry::declaredAlias(c.metaObject).toLatin1().constData()) << c.metaObject;
        }
    }
    void everyFieldSignalsItsChanges()
    {
        QFETCH(const QMetaObject *, metaObject);
        std::unique_ptr<QObject> record(ClassAliasRegistry::find(ClassAliasRegistry::declaredAlias(metaObject))->create());
        for (const QMetaProperty &field : qobject_cast<WireRecord *>(record.get())->wireFields()) {
            // Checked ahead of the skip below, so read-only fields need a change signal too.
            QVERIFY2(field.hasNotifySignal(), field.name());
            const QVariant sample = sampleFor(field);
            if (!field.isWritable() || !sample.isValid())
                continue;
            // A new spy for each field, set up after the earlier writes, so signals from other
            // fields are not counted.
            QSignalSpy spy(record.get(), field.notifySignal());
            // The first write must signal and the repeat must not. This relies on the sample
            // differing from the field's default: a sample of 0 for a number would give no signal
            // at all.
            QVERIFY2(field.write(record.get(), sample), field.name());
            QVERIFY2(field.write(record.get(), sample), field.name());
            QVERIFY2(spy.count() == 1, field.name());
        }
    }

    void registeringAgainChangesNothing()
    {
        const AliasEntry *before = ClassAliasRegistry::find(QStringLiteral("sylvara.client.MethodInvocation"));
        WireClassRegistration::registerGameServerList();
        WireClassRegistration::registerLaunchChannelList();
        WireClassRegistration::registerAll();
        const AliasEntry *after = ClassAliasRegistry::find(QStringLiteral("sylvara.client.MethodInvocation"));
        // Compares the addresses of the entries: registering again must not replace or move one,
        // since callers may still hold the pointer.
        QCOMPARE(after, before);
        QCOMPARE(after->metaObject, &sylvara::client::MethodInvocation::staticMetaObject);
        for (const auto &c : WireClassRegistration::allClasses())
            QCOMPARE(ClassAliasRegistry::find(ClassAliasRegistry::declaredAlias(c.metaObject))->metaObject, c.metaObject);
        QVERIFY(ClassAliasRegistry::find(QStringLiteral("java.math.BigDecimal")));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included behind it
// because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_RecordFields)
#include "tst_recordfields.moc"
