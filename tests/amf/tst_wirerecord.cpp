/*
 * Checks how records described by the Qt meta-object travel as AMF3 bytes. The tests build wire
 * bytes by hand, decode them into an object tree under a local owner and read the properties back,
 * or encode a record and compare the bytes. A record's body carries no field names, so writer and
 * reader depend on one shared field order, and a value of the wrong kind has to fall back to
 * something the field can hold. Classes are found through a process-wide alias table, which must
 * be filled before any record is decoded. The last tests take the same rules into QML and script.
 */
#include "AmfTestRecords.h"
#include "AmfTestUtil.h"

#include "amf/ClassAliasRegistry.h"
#include "support/QmlModules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <cmath>
#include <limits>

// Records over the meta-object: field order, how each field kind takes a
// wire value of another kind, enumerations and the alias table.
class TestWireRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other functions; without the aliases the decoder could not
    // tell which class a name on the wire stands for.
    void initTestCase() { registerTestRecords(); }
    void fieldsInWireOrder();
    void fieldCoercion_data();
    void fieldCoercion();
    void fieldWithItsOwnRule_data();
    void fieldWithItsOwnRule();
    void absentFieldsWriteNullAndReadBackAbsent();
    void enumerationConstants();
    void enumerationLookupErrors_data();
    void enumerationLookupErrors();
    void enumerationReadsTheVeryConstant();
    void registryEntersOnce();
    void scriptSubclassSerialisesByTheSameRule();
    void decimalIsAScriptValueType();
};

// The body of a TestAllKinds with every field null but one.
static QByteArray allKindsWith(const QString &field, const QByteArray &value)
{
    // 0a marks an object, 07 says that it writes its own body, and 25 is the name length: 18
    // characters, shifted left by one with the low bit set for text given in place, 37 or hex 25.
    QByteArray bytes = hx("0a 07 25") + "test.wire.AllKinds";
    // Position alone tells the fields apart, so the body is laid out by the same wireFields order
    // that the reader is tested with. 01 is null.
    for (const QMetaProperty &p : WireRecord::wireFields(&TestAllKinds::staticMetaObject))
        bytes += QString::fromLatin1(p.name()) == field ? value : hx("01");
    return bytes;
}

void TestWireRecord::fieldsInWireOrder()
{
    // Takes the names from the class description alone; no record has to be made.
    const auto names = [](const QMetaObject *m) {
        QStringList out;
        for (const QMetaProperty &p : WireRecord::wireFields(m))
            out << QString::fromLatin1(p.name());
        return out;
    };
    // Base first; within a class by name, whatever the declaration order.
    QCOMPARE(names(&TestSlotBet::staticMetaObject),
             QStringList({QStringLiteral("denom"), QStringLiteral("bet_per_line"), QStringLiteral("extra_bet"),
                          QStringLiteral("num_of_lines")}));
    // payload comes before method although it sorts after it, since the base class goes first.
    QCOMPARE(names(&TestInvocation::staticMetaObject),
             QStringList({QStringLiteral("payload"), QStringLiteral("method"), QStringLiteral("requestId")}));
    QCOMPARE(names(&TestGameResponse::staticMetaObject),
             QStringList({QStringLiteral("balance"), QStringLiteral("data"), QStringLiteral("jackpot")}));
    QCOMPARE(names(&TestJackpot::staticMetaObject), QStringList({QStringLiteral("amount"), QStringLiteral("currency"),
                                                                 QStringLiteral("id"), QStringLiteral("name")}));
}

void TestWireRecord::fieldCoercion_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QVariant>("expected");
    const auto row = [](const char *name, const char *field, const QByteArray &wire, const QVariant &expected) {
        QTest::newRow(name) << QString::fromLatin1(field) << wire << expected;
    };
    // An amount travels as an object whose body is one string. Hex 09 is the length 4, shifted and
    // marked as above.
    const QByteArray dec150 = hx("0a 07 29") + "java.math.BigDecimal" + hx("06 09") + "1.50";
    // A null string, which stands for an absent text; fieldCoercion tells it from an empty one.
    const QVariant noText = QVariant(QString());
    row("text takes text", "h_text", hx("06 07") + "abc", QStringLiteral("abc"));
    row("text from a number is absent", "h_text", hx("04 05"), noText);
    row("text from null is absent", "h_text", hx("01"), noText);
    row("int from integer", "e_int", hx("04 05"), 5);
    // 05 marks a double in eight big-endian bytes; these are 5.0, a whole number that an int field
    // accepts.
    row("int from whole double", "e_int", hx("05 40 14 00 00 00 00 00 00"), 5);
    // These bytes are 5.5. A fraction is not cut to 5; the whole value is refused and the field
    // reads 0.
    row("int from fraction is 0", "e_int", hx("05 40 16 00 00 00 00 00 00"), 0);
    row("int from text is 0", "e_int", hx("06 03") + "5", 0);
    // 3e9 is whole but lies above the int range, and is neither wrapped nor clamped.
    row("int from 3e9 is 0", "e_int", hx("05 41 e6 5a 0b c0 00 00 00"), 0);
    // The lowest int is still in range, so the bound includes it.
    row("int from -2^31 double", "e_int", hx("05 c1 e0 00 00 00 00 00 00"), std::numeric_limits<int>::min());
    row("int from NaN is 0", "e_int", hx("05 7f f8 00 00 00 00 00 00"), 0);
    row("int from null is 0", "e_int", hx("01"), 0);
    row("real from integer", "g_real", hx("04 07"), 7.0);
    row("real from text is 0", "g_real", hx("06 03") + "1", 0.0);
    row("real from null is 0", "g_real", hx("01"), 0.0);
    row("real keeps infinity", "g_real", hx("05 7f f0 00 00 00 00 00 00"), std::numeric_limits<double>::infinity());
    row("decimal takes a decimal", "a_amount", dec150, QVariant::fromValue(*DecimalAmount::parse(u"1.50")));
    row("decimal from text is absent", "a_amount", hx("06 09") + "1.50", QVariant::fromValue(DecimalAmount::null()));
    // A constant travels as an object of its class with its name as the body, and reads as a
    // pointer to the shared constant.
    row("enum takes its constant", "d_enum", hx("0a 07 21") + "test.wire.Method" + hx("06 15") + "START_GAME",
        QVariant::fromValue(TestMethod::START_GAME));
    // The expected null pointer keeps the field's own pointer type, because the test compares
    // types too.
    row("enum of another class is absent", "d_enum", hx("0a 07 21") + "test.wire.Status" + hx("06 11") + "FINISHED",
        QVariant::fromValue<TestMethod *>(nullptr));
    row("record of another class is absent", "c_record", hx("0a 07 1b") + "test.wire.Bet" + hx("01"),
        QVariant::fromValue<TestBalance *>(nullptr));
    // An empty array: no dense elements, then the empty key that ends the named part. A plain
    // array is not turned into a collection.
    row("collection from a plain array is absent", "i_collection", hx("09 01 01"),
        QVariant::fromValue<ArrayCollection *>(nullptr));
    // 03 announces one dense element, 01 ends the named part, and 04 01 is the integer 1.
    row("plain list as decoded", "f_list", hx("09 03 01 04 01"), QVariantList{1});
    row("plain list from text is empty", "f_list", hx("06 03") + "x", QVariantList{});
    row("untyped as decoded", "b_any", hx("09 03 01 04 01"), QVariantList{1});
    // A boolean field takes only a boolean: a text or a number is of
    // another kind and reads as false, whatever it says.
    row("flag takes true", "j_flag", hx("03"), true);
    row("flag takes false", "j_flag", hx("02"), false);
    row("flag from text true is false", "j_flag", hx("06 09") + "true", false);
    row("flag from 1 is false", "j_flag", hx("04 01"), false);
    row("flag from null is false", "j_flag", hx("01"), false);
}

void TestWireRecord::fieldCoercion()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, wire);
    QFETCH(QVariant, expected);
    // Owns the objects the decoder makes, so they are freed when the row ends.
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(allKindsWith(field, wire), &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    auto *record = qobject_cast<TestAllKinds *>(decoded.value.value<QObject *>());
    QVERIFY(record);
    const QVariant actual = record->property(field.toLatin1().constData());
    // The type is compared first, because QVariant holds numbers of different types equal: an int
    // 5 would pass for a double 5.0.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual, expected);
    // An empty and a null QString compare equal, so an absent text needs this extra check.
    if (expected.typeId() == QMetaType::QString)
        QCOMPARE(actual.toString().isNull(), expected.toString().isNull());
}

// The id of a jackpot does not follow the common rule for number fields: what is no number reads
// as NaN instead of 0, so a missing id cannot be taken for id 0.
void TestWireRecord::fieldWithItsOwnRule_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << hx("04 07") << 7.0;
    QTest::newRow("double") << hx("05 3f f8 00 00 00 00 00 00") << 1.5;
    QTest::newRow("text is NaN") << (hx("06 03") + "7") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("null is NaN") << hx("01") << std::numeric_limits<double>::quiet_NaN();
}

void TestWireRecord::fieldWithItsOwnRule()
{
    QFETCH(QByteArray, id);
    QFETCH(double, expected);
    // The fields in order are amount, currency, id and name, so two nulls stand before the id and
    // one after it.
    const QByteArray bytes = hx("0a 07 23") + "test.wire.Jackpot" + hx("01 01") + id + hx("01");
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    auto *jackpot = qobject_cast<TestJackpot *>(decoded.value.value<QObject *>());
    QVERIFY(jackpot);
    // NaN is not equal to itself, so it needs a test of its own.
    if (std::isnan(expected))
        QVERIFY(std::isnan(jackpot->id()));
    else
        QCOMPARE(jackpot->id(), expected);
}

void TestWireRecord::absentFieldsWriteNullAndReadBackAbsent()
{
    TestGameResponse response;
    // The response is the parent, so the balance goes with it at the end of the test.
    auto *balance = new TestBalance(&response);
    // A new balance holds the amount 0, which would be written as a decimal; it has to be made
    // absent explicitly.
    balance->setBalance(DecimalAmount::null());
    response.setBalance(balance);
    const QByteArray bytes = encodeOrDie(QVariant::fromValue(&response));
    const QByteArray expected = hx("0a 07 2d") + "test.wire.GameResponse" //
        + hx("0a 07 23") + "test.wire.Balance" + hx("01 01")             // no amount, no currency
        + hx("01 01");                                                   // no data, no jackpot
    // Compared as spaced hex, so that a failure shows readable bytes.
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));

    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    auto *read = qobject_cast<TestGameResponse *>(decoded.value.value<QObject *>());
    QVERIFY(read && read->balance());
    QVERIFY(read->balance()->balance().isNull());
    QVERIFY(read->balance()->currency().isNull());
    QCOMPARE(read->data(), nullptr);
    QCOMPARE(read->jackpot(), nullptr);
}

// The list keeps the order in which the constants are declared, and lookup by name returns the
// shared object itself, not a copy.
void TestWireRecord::enumerationConstants()
{
    QCOMPARE(TestMethod::constants(),
             QList<TestMethod *>({TestMethod::CLIENT_INFO, TestMethod::START_GAME, TestMethod::END_GAME}));
    QCOMPARE(TestMethod::valueOf(u"END_GAME"), TestMethod::END_GAME);
    // A value made without a name holds the first constant; it equals it without being it.
    TestMethod blank;
    QCOMPARE(blank.name(), QStringLiteral("CLIENT_INFO"));
    QVERIFY(blank.equals(TestMethod::CLIENT_INFO));
    QVERIFY(!blank.isDeclaredConstant());
    QCOMPARE(blank.sharedConstant(), TestMethod::CLIENT_INFO);
    TestStatus status;
    QCOMPARE(status.name(), QStringLiteral("NOT_STARTED"));
    QVERIFY(!status.equals(TestMethod::CLIENT_INFO));
    QCOMPARE(TestMethod::START_GAME->toString(), QStringLiteral("START_GAME"));
    // The dot before the class name becomes a double colon; this is the form the lookup errors
    // print.
    QCOMPARE(TestMethod::START_GAME->qualifiedClassName(), QStringLiteral("test.wire::Method"));
    // Each of the two classes has one dispatcher that stays the same between calls, and they do
    // not share it.
    QVERIFY(TestMethod::staticEventDispatcher() == TestMethod::staticEventDispatcher());
    QVERIFY(TestMethod::staticEventDispatcher() != TestStatus::staticEventDispatcher());
}

void TestWireRecord::enumerationLookupErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown") << QStringLiteral("FOO") << QStringLiteral("Invalid test.wire::Method value: FOO");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("Invalid test.wire::Method value: ");
    // A null name is spelled out as the word null, while an empty one leaves the end of the
    // message blank.
    QTest::newRow("null") << QString() << QStringLiteral("Invalid test.wire::Method value: null");
    QTest::newRow("case matters") << QStringLiteral("end_game")
                                  << QStringLiteral("Invalid test.wire::Method value: end_game");
}

void TestWireRecord::enumerationLookupErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QString actual;
    // A failed lookup gives a null pointer and a message; it does not fall back to the first
    // constant as a blank value does.
    QCOMPARE(TestMethod::valueOf(name, &actual), nullptr);
    QCOMPARE(actual, error);
}

void TestWireRecord::enumerationReadsTheVeryConstant()
{
    QObject owner;
    // An array of two. The second element repeats the first by reference: 01 is class description
    // 0, and 06 02 is string 1, FINISHED, since the class name took string 0.
    const QByteArray bytes = hx("09 05 01") + hx("0a 07 21") + "test.wire.Status" + hx("06 11") + "FINISHED" //
        + hx("0a 01 06 02");                                                                               // again, by references
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    const QVariantList list = decoded.value.toList();
    // Compares addresses: both elements must be the shared constant, so that code may compare
    // enumerations by pointer.
    QCOMPARE(list.value(0).value<QObject *>(), TestStatus::FINISHED);
    QCOMPARE(list.value(1).value<QObject *>(), TestStatus::FINISHED);
    QVERIFY(owner.children().isEmpty()); // the blank values read into are gone
    // Reading has not added blank values to the list of constants.
    QCOMPARE(TestStatus::constants().size(), 2);
}

void TestWireRecord::registryEntersOnce()
{
    // The entry's address is kept to show that a second registration neither replaces nor moves
    // it.
    const AliasEntry *before = ClassAliasRegistry::find(QStringLiteral("test.wire.Balance"));
    QVERIFY(before);
    QCOMPARE(before->metaObject, &TestBalance::staticMetaObject);
    registerTestRecords();
    const AliasEntry *after = ClassAliasRegistry::find(QStringLiteral("test.wire.Balance"));
    QCOMPARE(after, before);
    QCOMPARE(after->metaObject, &TestBalance::staticMetaObject);
    // A class that declares no alias of its own is skipped; built-ins are always there.
    TestNoAlias noAlias;
    QCOMPARE(ClassAliasRegistry::findFor(&noAlias), nullptr);
    QVERIFY(ClassAliasRegistry::find(QStringLiteral("java.math.BigDecimal")));
    QVERIFY(ClassAliasRegistry::find(QStringLiteral("flex.messaging.io.ArrayCollection")));
    QCOMPARE(ClassAliasRegistry::find(QStringLiteral("test.wire.Unknown")), nullptr);
    // Works on the text alone: the name is turned into its qualified form without being registered
    // in this test.
    QCOMPARE(ClassAliasRegistry::qualifiedName(QStringLiteral("sylvara.client.Method")),
             QStringLiteral("sylvara.client::Method"));
}

void TestWireRecord::scriptSubclassSerialisesByTheSameRule()
{
    // A game's own record declared in QML: its fields follow the base's, by name.
    qmlRegisterType<TestBalance>("Quaylight.AmfTest", 1, 0, "TestBalance");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // zeta is declared before alpha to show that declaration order does not count. The alias is
    // itself a property, but it is not written as a field.
    component.setData("import Quaylight.AmfTest 1.0\n"
                      "TestBalance { readonly property string amfAlias: \"game.wire.Bonus\"\n"
                      "  property int zeta: 3\n  property string alpha: \"a\" }",
                      QUrl());
    QObject *script = component.create();
    QVERIFY2(script, qPrintable(component.errorString()));
    // The engine becomes the parent and deletes the object when the test ends.
    script->setParent(&engine);
    // The factory holds the component by reference, so it may be called only while this test runs;
    // it is replaced further down for that reason.
    ClassAliasRegistry::registerFactory(
        QStringLiteral("game.wire.Bonus"), [&component] { return component.create(); }, nullptr);
    // The amount is left alone, so the base part is written with its starting value 0.
    qobject_cast<TestBalance *>(script)->setCurrency(QStringLiteral("EUR"));

    const QByteArray bytes = encodeOrDie(QVariant::fromValue(script));
    const QByteArray expected = hx("0a 07 1f") + "game.wire.Bonus"  //
        + hx("0a 07 29") + "java.math.BigDecimal" + hx("06 03") + "0" // base: balance, currency
        + hx("06 07") + "EUR"
        + hx("06 03") + "a" + hx("04 03");                        // own: alpha, zeta
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));

    QObject owner;
    // The body in order: balance null, currency USD, then alpha b and zeta 9 from the script part.
    const Amf3Decoded decoded = Amf3Reader::decode(hx("0a 07 1f") + "game.wire.Bonus" + hx("01 06 07") + "USD"
                                                       + hx("06 03") + "b" + hx("04 09"),
                                                   &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    QObject *read = decoded.value.value<QObject *>();
    QVERIFY(qobject_cast<TestBalance *>(read));
    QCOMPARE(read->property("currency").toString(), QStringLiteral("USD"));
    QCOMPARE(read->property("alpha").toString(), QStringLiteral("b"));
    QCOMPARE(read->property("zeta").toInt(), 9);
    // The decoder takes over the object that the factory made and puts it under the given owner.
    QCOMPARE(read->parent(), &owner);
    // The component goes with this test: its alias no longer makes objects.
    ClassAliasRegistry::registerFactory(QStringLiteral("game.wire.Bonus"), [] { return nullptr; }, nullptr);
    // A factory that gives no object makes decoding fail as a whole, rather than yield a null
    // record.
    QVERIFY(!Amf3Reader::decode(hx("0a 07 1f") + "game.wire.Bonus", &owner));
}

void TestWireRecord::decimalIsAScriptValueType()
{
    // Game modules see the very amount type: its text, arithmetic and conversions.
    registerQmlModules<QmlModule::Transport>();
    QQmlEngine engine;
    TestBalance balance;
    balance.setBalance(*DecimalAmount::parse(u"12.50"));
    engine.globalObject().setProperty(QStringLiteral("record"), engine.newQObject(&balance));
    // newQObject hands an object without a parent to the script's garbage collector. This one
    // lives on the stack, so it must be marked as belonging to C++.
    QQmlEngine::setObjectOwnership(&balance, QQmlEngine::CppOwnership);
    const QJSValue result = engine.evaluate(QStringLiteral(
        "var b = record.balance;"
        "[b.toString(), b.add(b).toString(), b.multiply(b).toString(), b.toDouble(), b.toInt32(), b.scale, b.isNull]"
        ".join('|')"));
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), QStringLiteral("12.50|25.00|156.2500|12.5|12|2|false"));
}

QTEST_GUILESS_MAIN(TestWireRecord)
#include "tst_wirerecord.moc"
