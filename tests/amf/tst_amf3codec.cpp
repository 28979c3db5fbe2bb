/*
 * Checks the AMF3 writer and reader against bytes spelled out in hex, then against each other by
 * encoding, decoding and encoding again. Functions ending in _data fill a table, and QtTest runs
 * the function of the same name once per row. Typed values depend on the aliases entered in
 * initTestCase. Decoded objects are children of the owner passed to the reader, so the tests keep
 * that owner alive while they look at the result and use its child list to see what a failed read
 * left behind.
 */
#include "AmfTestRecords.h"
#include "AmfTestUtil.h"

#include "amf/AmfValues.h"
#include "amf/ClassAliasRegistry.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

// Golden bytes (hand-checked) both ways, the reference tables, and the
// decoder's behaviour on malformed input.
class TestAmf3Codec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once before the test functions; without it the reader would answer typed
    // values with an unknown alias error.
    void initTestCase() { registerTestRecords(); }
    void goldenPlainValues_data();
    void goldenPlainValues();
    void goldenTypedMessages();
    void referencesAreWrittenAsThePeerDoes();
    void referencesAreRead();
    void manyReferencesRoundTrip();
    void textsSharedBetweenBodiesAndFields_data();
    void textsSharedBetweenBodiesAndFields();
    void readsEveryMarker_data();
    void readsEveryMarker();
    void freshTablesPerBodyValue_data();
    void freshTablesPerBodyValue();
    void decodedObjectsBelongToOwner();
    void malformedInput_data();
    void malformedInput();
    void nestingLimit_data();
    void nestingLimit();
    void truncatedAtEveryOffset();
    void cyclesAreWrittenAsReferencesAndRefusedOnRead();
    void writerRefusesWhatHasNoForm();
};

void TestAmf3Codec::goldenPlainValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes");
    // Arguments follow the column order, value then bytes; QFETCH picks them up by column name.
    const auto row = [](const char *name, const QVariant &v, const QByteArray &b) { QTest::newRow(name) << v << b; };
    row("null", QVariant::fromValue(nullptr), hx("01"));
    row("false", false, hx("02"));
    row("true", true, hx("03"));
    // 04 marks an integer. Its bytes carry seven bits each, with the high bit set while more
    // follow: 127 fits in 7f.
    row("int 0", 0, hx("04 00"));
    row("int 127", 127, hx("04 7f"));
    // 128 is 1 * 128 + 0, hence 81 (1 with the high bit set) and 00.
    row("int 128", 128, hx("04 81 00"));
    row("int 16383", 16383, hx("04 ff 7f"));
    row("int 16384", 16384, hx("04 81 80 00"));
    row("int 2097151", 2097151, hx("04 ff ff 7f"));
    // From 2097152 on a fourth byte is used, and it carries eight bits instead of seven: 2097152
    // is 64 << 15, so the second byte is 40 with the high bit, c0.
    row("int 2097152", 2097152, hx("04 80 c0 80 00"));
    row("int max 29 bit", 268435455, hx("04 bf ff ff ff"));
    row("int -1", -1, hx("04 ff ff ff ff"));
    // Negative integers are stored as 29-bit two's complement, so the smallest has just the top
    // bit set, which lands in the first byte as c0.
    row("int min 29 bit", -268435456, hx("04 c0 80 80 00"));
    // One past the 29-bit range on either side switches to marker 05 and an eight-byte big-endian
    // double.
    row("int above 29 bit is a double", 268435456, hx("05 41 b0 00 00 00 00 00 00"));
    row("int below 29 bit is a double", -268435457, hx("05 c1 b0 00 00 01 00 00 00"));
    row("double 1.5", 1.5, hx("05 3f f8 00 00 00 00 00 00"));
    // The length header is length * 2 + 1, the low bit meaning inline: 3 gives 07. An empty string
    // is therefore 01.
    row("string", QStringLiteral("abc"), hx("06 07") + "abc");
    row("empty string", QStringLiteral(""), hx("06 01"));
    // The header counts UTF-8 bytes, not characters: 2 + 3 = 5 bytes give 0b.
    row("utf-8 string", QStringLiteral("\u00e9\u20ac"), hx("06 0b c3 a9 e2 82 ac"));
    // 05 is two dense elements, and the 01 after it is an empty name that ends the (here empty)
    // named part.
    row("dense array", QVariantList{1, QStringLiteral("a")}, hx("09 05 01 04 01 06 03") + "a");
    // 0b is binary 1011: inline object, inline traits, not externalizable, dynamic, with no sealed
    // members. The next 01 is the empty class name and the last 01 ends the members.
    row("anonymous object", QVariantMap{{QStringLiteral("a"), 1}}, hx("0a 0b 01 03") + "a" + hx("04 01 01"));
    row("date epoch", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), hx("08 01 00 00 00 00 00 00 00 00"));
    row("byte array", QByteArray("\x01\x02\x03"), hx("0c 07 01 02 03"));
    // The same text and length header; just the marker tells XML (0b) from an XML document (07).
    row("xml", QVariant::fromValue(AmfXml{QStringLiteral("<a/>"), false}), hx("0b 09") + "<a/>");
    row("xml document", QVariant::fromValue(AmfXml{QStringLiteral("<a/>"), true}), hx("07 09") + "<a/>");
    // The named part comes first, "k" with true, closed by 01; then the one dense element counted
    // in 03.
    row("mixed array", QVariant::fromValue(AmfMixedArray{{{QStringLiteral("k"), true}}, {false}}),
        hx("09 03 03") + "k" + hx("03 01 02"));
    // 07 marks an inline externalizable object, so the alias is followed by the body with no
    // member names. The body is the decimal's text, trailing zero included.
    row("decimal", QVariant::fromValue(*DecimalAmount::parse(u"-12.50")),
        hx("0a 07 29") + "java.math.BigDecimal" + hx("06 0d") + "-12.50");
    // The row outlives this function and holds a bare pointer, so the application object is the
    // parent that frees the collection. Its body is an ordinary array.
    row("collection", QVariant::fromValue<QObject *>(new ArrayCollection({4}, QCoreApplication::instance())),
        hx("0a 07 43") + "flex.messaging.io.ArrayCollection" + hx("09 03 01 04 04"));
}

void TestAmf3Codec::goldenPlainValues()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);
    // Compared as spaced hex so that a failure shows the bytes readably.
    QCOMPARE(encodeOrDie(value).toHex(' '), bytes.toHex(' '));

    // Parent of whatever objects the bytes hold; it must outlive the use of decoded.value.
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    // Values of our own kinds come back equal; any value writes back the same bytes.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        QCOMPARE(decoded.value, value);
    // For object pointers, which cannot equal the originals, writing back is the check on content.
    QCOMPARE(encodeOrDie(decoded.value).toHex(' '), bytes.toHex(' '));
}

void TestAmf3Codec::goldenTypedMessages()
{
    // A request: payload null, then the method, then the request id.
    auto *request = new TestInvocation(this);
    // The payload stays unset on purpose: an invalid QVariant goes out as 01, null.
    request->setMethod(TestMethod::END_GAME);
    request->setRequestId(QStringLiteral("r1"));
    const QByteArray requestBytes = hx("0a 07 35") + "test.wire.MethodInvocation" + hx("01") //
        + hx("0a 07 21") + "test.wire.Method" + hx("06 11") + "END_GAME"                  //
        + hx("06 05") + "r1";
    QCOMPARE(encodeOrDie(QVariant::fromValue(request)).toHex(' '), requestBytes.toHex(' '));

    // A subclass writes its base's field first, then its own by name.
    auto *bet = new TestSlotBet(this);
    bet->setDenom(*DecimalAmount::parse(u"0.01"));
    bet->set_bet_per_line(5);
    bet->set_extra_bet(0.5);
    bet->set_num_of_lines(20);
    // After denom come bet_per_line (04 05), extra_bet (0.5 as a double) and num_of_lines (04 14,
    // which is 20), although the class declares them in another order.
    const QByteArray betBytes = hx("0a 07 2d") + "test.wire.slot.SlotBet"          //
        + hx("0a 07 29") + "java.math.BigDecimal" + hx("06 09") + "0.01"           //
        + hx("04 05") + hx("05 3f e0 00 00 00 00 00 00") + hx("04 14");
    QCOMPARE(encodeOrDie(QVariant::fromValue(bet)).toHex(' '), betBytes.toHex(' '));

    QObject owner;
    Amf3Decoded decoded = Amf3Reader::decode(requestBytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    auto *readRequest = qobject_cast<TestInvocation *>(decoded.value.value<QObject *>());
    QVERIFY(readRequest);
    QCOMPARE(readRequest->method(), TestMethod::END_GAME); // the very constant
    QCOMPARE(readRequest->requestId(), QStringLiteral("r1"));
    // An unset payload does not come back as an invalid QVariant: null on the wire reads as a
    // nullptr value.
    QCOMPARE(readRequest->payload().typeId(), QMetaType::Nullptr);

    decoded = Amf3Reader::decode(betBytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    auto *readBet = qobject_cast<TestSlotBet *>(decoded.value.value<QObject *>());
    QVERIFY(readBet);
    QCOMPARE(readBet->denom().toString(), QStringLiteral("0.01"));
    QCOMPARE(readBet->bet_per_line(), 5);
    QCOMPARE(readBet->extra_bet(), 0.5);
    QCOMPARE(readBet->num_of_lines(), 20);
    QCOMPARE(encodeOrDie(decoded.value).toHex(' '), betBytes.toHex(' '));
}

void TestAmf3Codec::referencesAreWrittenAsThePeerDoes()
{
    // Strings by content, never the empty one; traits by alias; objects by identity.
    auto *a = new TestBalance(this);
    a->setBalance(*DecimalAmount::parse(u"1.50"));
    a->setCurrency(QStringLiteral("EUR"));
    auto *b = new TestBalance(this);
    b->setBalance(*DecimalAmount::parse(u"1.50"));
    b->setCurrency(QStringLiteral("EUR"));
    // a and b are equal in content but two objects, so b is written out again and just the second
    // a becomes an object reference.
    const QVariantList list{QVariant::fromValue(a), QVariant::fromValue(b), QVariant::fromValue(a),
                            QStringLiteral(""), QStringLiteral("")};
    // The list itself is object 0. Strings are numbered as met: "test.wire.Balance" 0,
    // "java.math.BigDecimal" 1, "1.50" 2, "EUR" 3. So in the second record 0a 01 refers to traits
    // 0, 0a 05 to traits 1, 06 04 to string 2 and 06 06 to string 3.
    const QByteArray expected = hx("09 0b 01")                                                      //
        + hx("0a 07 23") + "test.wire.Balance"                                                      // obj 1, traits 0
        + hx("0a 07 29") + "java.math.BigDecimal" + hx("06 09") + "1.50" + hx("06 07") + "EUR"     // obj 2, traits 1
        + hx("0a 01") + hx("0a 05 06 04") + hx("06 06")                                            // obj 3 (4): refs
        + hx("0a 02")                                                                               // obj 1 again
        + hx("06 01 06 01");
    QCOMPARE(encodeOrDie(list).toHex(' '), expected.toHex(' '));
}

void TestAmf3Codec::referencesAreRead()
{
    QObject owner;
    // The first three elements are the same as in the writing test. 0a 04 then refers to object 2,
    // which shows that a decimal takes a slot in the object table, and 06 00 to string 0, which
    // shows that class names share the string table.
    const QByteArray bytes = hx("09 0b 01")                                                         //
        + hx("0a 07 23") + "test.wire.Balance"                                                      //
        + hx("0a 07 29") + "java.math.BigDecimal" + hx("06 09") + "1.50" + hx("06 07") + "EUR"     //
        + hx("0a 01") + hx("0a 05 06 04") + hx("06 06")                                            //
        + hx("0a 02")                                                                               //
        + hx("0a 04")                                                                               // the decimal (obj 2)
        + hx("06 00");                                                                              // string 0
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    const QVariantList list = decoded.value.toList();
    QCOMPARE(list.size(), 5);
    auto *first = qobject_cast<TestBalance *>(list[0].value<QObject *>());
    auto *second = qobject_cast<TestBalance *>(list[1].value<QObject *>());
    // Equal content must not merge the two records.
    QVERIFY(first && second && first != second);
    // A reference yields the same object again, not a copy.
    QCOMPARE(list[2].value<QObject *>(), first); // identity kept
    QCOMPARE(second->currency(), QStringLiteral("EUR"));
    QCOMPARE(second->balance().toString(), QStringLiteral("1.50"));
    QCOMPARE(list[3].value<DecimalAmount>().toString(), QStringLiteral("1.50"));
    QCOMPARE(list[4].toString(), QStringLiteral("test.wire.Balance"));
}

void TestAmf3Codec::textsSharedBetweenBodiesAndFields_data()
{
    // A decimal or enumeration body and a plain string with the same text:
    // whichever comes second is a string reference to the first.
    QTest::addColumn<QVariantList>("values");
    const auto row = [](const char *name, const QVariantList &values) { QTest::newRow(name) << values; };
    const QVariant amount = QVariant::fromValue(*DecimalAmount::parse(u"1.25"));
    const QVariant status = QVariant::fromValue(TestStatus::FINISHED);
    row("text then decimal", {QStringLiteral("1.25"), amount});
    row("decimal then text", {amount, QStringLiteral("1.25")});
    // The plain string at the end must also refer to the text, which the first decimal entered.
    row("decimal twice", {amount, amount, QStringLiteral("1.25")});
    row("text then enumeration", {QStringLiteral("FINISHED"), status});
    row("enumeration then text", {status, QStringLiteral("FINISHED"), status});
}

void TestAmf3Codec::textsSharedBetweenBodiesAndFields()
{
    QFETCH(QVariantList, values);
    const QByteArray bytes = encodeOrDie(values);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    const QVariantList read = decoded.value.toList();
    QCOMPARE(read.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Decimals are compared by text as well as type, so a change of scale such as 1.25 to
        // 1.250 would show.
        if (values[i].metaType() == QMetaType::fromType<DecimalAmount>()) {
            QCOMPARE(read[i].metaType(), values[i].metaType());
            QCOMPARE(read[i].value<DecimalAmount>().toString(), values[i].value<DecimalAmount>().toString());
        } else if (values[i].typeId() == QMetaType::QString) {
            QCOMPARE(read[i].typeId(), QMetaType::QString);
            QCOMPARE(read[i].toString(), values[i].toString());
        } else {
            QCOMPARE(read[i].value<QObject *>(), values[i].value<QObject *>()); // the very constant
        }
    }
    // Shows that reader and writer number the strings alike: a slot counted by just one of them
    // would change the bytes.
    QCOMPARE(encodeOrDie(decoded.value).toHex(' '), bytes.toHex(' '));
}

void TestAmf3Codec::manyReferencesRoundTrip()
{
    // Past the writer's short tables: 100 distinct strings and records, each written twice.
    QVariantList list;
    QList<TestBalance *> records;
    // Places the string for i at index 2 * i and its record at 2 * i + 1. Indexes from 64 up also
    // need a two-byte reference header, since 64 << 1 no longer fits in seven bits.
    for (int i = 0; i < 100; ++i) {
        auto *b = new TestBalance(this);
        b->setCurrency(QStringLiteral("C%1").arg(i));
        records << b;
        list << QStringLiteral("s%1").arg(i) << QVariant::fromValue(b);
    }
    // Repeated backwards, so a reader that merely replayed the first half in order would fail.
    for (int i = 99; i >= 0; --i)
        list << QStringLiteral("s%1").arg(i) << QVariant::fromValue(records[i]);
    const QByteArray bytes = encodeOrDie(list);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    const QVariantList read = decoded.value.toList();
    // 100 pairs of string and record, each written twice.
    QCOMPARE(read.size(), 400);
    for (int i = 0; i < 100; ++i) {
        // The second half starts at 200 and runs backwards: i = 99 is at 200, i = 0 at 398.
        const int j = 200 + 2 * (99 - i);
        QCOMPARE(read[j].toString(), QStringLiteral("s%1").arg(i));
        auto *first = qobject_cast<TestBalance *>(read[2 * i + 1].value<QObject *>());
        QVERIFY(first);
        QCOMPARE(first->currency(), QStringLiteral("C%1").arg(i));
        QCOMPARE(read[j + 1].value<QObject *>(), first);
    }
    // The repeats made no new objects.
    QCOMPARE(owner.children().size(), 100);
    QCOMPARE(encodeOrDie(decoded.value), bytes);
}

// Forms the reader must accept, checked one way: the decoded value is compared but not written
// back.
void TestAmf3Codec::readsEveryMarker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");
    const auto row = [](const char *name, const QByteArray &b, const QVariant &v) { QTest::newRow(name) << b << v; };
    row("undefined", hx("00"), QVariant());
    // 05 is a count of two and 00 the fixed-length flag; the items are four raw bytes each, with
    // no markers.
    row("vector int", hx("0d 05 00 ff ff ff ff 00 00 00 02"), QVariantList{-1, 2});
    // 4294967295 does not fit a signed int, so unsigned items are expected as doubles.
    row("vector uint", hx("0e 03 00 ff ff ff ff"), QVariantList{4294967295.0});
    row("vector double", hx("0f 03 01 3f f8 00 00 00 00 00 00"), QVariantList{1.5});
    // An object vector has a type name after the flag, here empty (01), and its items carry their
    // own markers.
    row("vector object", hx("10 05 00 01 04 01 06 03") + "x", QVariantList{1, QStringLiteral("x")});
    // 13 is binary 10011: inline object and traits, not dynamic, one sealed member. Names come
    // first, then values, and no end mark follows.
    row("sealed anonymous object", hx("0a 13 01 03") + "a" + hx("04 02"), QVariantMap{{QStringLiteral("a"), 2}});
    // 1b adds the dynamic bit to 13, so name and value pairs follow the sealed value until the
    // empty name 01. Both kinds end up in one map.
    row("sealed and dynamic", hx("0a 1b 01 03") + "a" + hx("04 02 03") + "b" + hx("02 01"),
        QVariantMap{{QStringLiteral("a"), 2}, {QStringLiteral("b"), false}});
    row("date", hx("08 01 42 77 6b b3 e7 00 00 00"),
        QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1609459200000), Qt::UTC));
    // The array is object 0 and the date object 1, so 08 02 refers to the date.
    row("date reference", hx("09 05 01 08 01 00 00 00 00 00 00 00 00 08 02"),
        QVariantList{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)});
    // A decimal body may also be an integer instead of text.
    row("integer form in a decimal body", hx("0a 07 29") + "java.math.BigDecimal" + hx("04 05"),
        QVariant::fromValue(DecimalAmount::fromInt(5)));
}

void TestAmf3Codec::readsEveryMarker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    QCOMPARE(decoded.value, value);
}

void TestAmf3Codec::freshTablesPerBodyValue_data()
{
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<QVariantList>("payload");
    // ["y", Message{payload: ["x", string reference 0]}]: reference 0 is "x"
    // when the body's value starts its own table, "y" when tables are shared.
    QTest::newRow("shared tables") << false << QVariantList{QStringLiteral("x"), QStringLiteral("y")};
    // The expected payload is what differs between the rows; the bytes and the class stay the
    // same.
    QTest::newRow("fresh tables") << true << QVariantList{QStringLiteral("x"), QStringLiteral("x")};
}

void TestAmf3Codec::freshTablesPerBodyValue()
{
    QFETCH(bool, fresh);
    QFETCH(QVariantList, payload);
    // With shared tables the strings are "y" 0, the class name 1 and "x" 2. With fresh ones the
    // payload starts at 0 again, so the closing 06 00 means "x".
    const QByteArray bytes = hx("09 05 01 06 03") + "y" + hx("0a 07 23") + "test.wire.Message" //
        + hx("09 05 01 06 03") + "x" + hx("06 00");
    Amf3Limits options;
    options.freshTablesPerBodyValue = fresh;
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner, options);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    // value(1) yields an invalid QVariant on a short list, so a wrong shape fails at the check
    // below instead of asserting.
    auto *message = qobject_cast<TestMessage *>(decoded.value.toList().value(1).value<QObject *>());
    QVERIFY(message);
    QCOMPARE(message->payload().toList(), payload);
}

void TestAmf3Codec::decodedObjectsBelongToOwner()
{
    QObject holder;
    // On the heap so that it can be deleted below, and a child of holder so that it is freed even
    // when a check returns early.
    QObject *owner = new QObject(&holder);
    TestInvocation *reply = makeStartGameReply(&holder);
    const QByteArray bytes = encodeOrDie(QVariant::fromValue(reply));
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, owner);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    auto *read = qobject_cast<TestInvocation *>(decoded.value.value<QObject *>());
    QVERIFY(read);
    auto *response = qobject_cast<TestGameResponse *>(read->payload().value<QObject *>());
    QVERIFY(response && response->data() && response->jackpot() && response->balance());
    QCOMPARE(response->data()->status(), TestStatus::FINISHED);
    // Ownership is flat: the payload's parent is the owner too, not the record that points to it.
    QCOMPARE(read->parent(), owner);
    QCOMPARE(response->parent(), owner);
    // Shared constants never join the owner.
    QCOMPARE(TestStatus::FINISHED->parent(), nullptr);
    QCOMPARE(encodeOrDie(decoded.value).toHex(), bytes.toHex());
    // A QPointer turns null when its object is destroyed, which makes the deletion visible.
    QPointer<TestGameResponse> watch(response);
    delete owner;
    QVERIFY(watch.isNull());
}

void TestAmf3Codec::malformedInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const auto row = [](const char *name, const QByteArray &b, const char *e) {
        QTest::newRow(name) << b << QString::fromUtf8(e); // UTF-8 texts
    };
    // 80 nested arrays around a null, well past the limit of 64.
    QByteArray deep;
    for (int i = 0; i < 80; ++i)
        deep += hx("09 03 01");
    deep += hx("01");

    row("empty message", QByteArray(), "empty AMF3 message");
    row("trailing bytes", hx("01 01"), "1 trailing bytes after the AMF3 value");
    row("unknown marker", hx("12"), "unknown AMF3 marker 0x12");
    row("dictionary", hx("11 03 00 04 01 04 02"), "AMF3 dictionary is not supported");
    // A reference header is index * 2, so 02 asks for string 1.
    row("string reference out of range", hx("06 02"), "AMF3 string reference 1 out of range");
    row("string reference into an empty table", hx("06 00"), "AMF3 string reference 0 out of range");
    // The table holds just "a" at index 0, so index 1 is the first one outside.
    row("string reference one past the end", hx("09 05 01 06 03") + "a" + hx("06 02"),
        "AMF3 string reference 1 out of range");
    row("object reference out of range", hx("09 00"), "AMF3 object reference 0 out of range");
    row("traits reference out of range", hx("0a 01"), "AMF3 traits reference 0 out of range");
    // The array enters the object table before its elements are read, so 09 00 finds it unfinished
    // and must be refused.
    row("array refers to itself", hx("09 03 01 09 00"), "AMF3 reference 0 to an object that is still being read");
    row("object refers to itself", hx("0a 07 23") + "test.wire.Message" + hx("0a 00"),
        "AMF3 reference 0 to an object that is still being read");
    // bf ff ff ff is 268435455; dropping the inline bit leaves 134217727 elements, far more than
    // the bytes that follow could hold.
    row("huge dense count", hx("09 bf ff ff ff 01"), "AMF3 count 134217727 exceeds the message");
    row("huge string length", hx("06 bf ff ff ff"), "AMF3 string length 134217727 exceeds the message");
    row("huge byte array", hx("0c bf ff ff ff"), "AMF3 ByteArray length 134217727 exceeds the message");
    // The sealed count sits above four flag bits: 536870899 >> 4 is 33554431.
    row("huge sealed count", hx("0a ff ff ff f3 01"), "AMF3 count 33554431 exceeds the message");
    row("huge vector", hx("0d bf ff ff ff 00 00"), "AMF3 count 134217727 exceeds the message");
    row("deep nesting", deep, "AMF3 nesting deeper than 64");
    // The error must name the alias that was looked up.
    row("unknown alias", hx("0a 07 07") + "x.Y", "unknown AMF3 class alias \"x.Y\"");
    row("externalizable without alias", hx("0a 07 01"), "AMF3 externalizable object without a class alias");
    // The date is a raw double, so NaN and the largest finite double can both arrive and have no
    // date.
    row("date NaN", hx("08 01 7f f8 00 00 00 00 00 00"), "AMF3 date out of range");
    row("date beyond range", hx("08 01 7f ef ff ff ff ff ff ff"), "AMF3 date out of range");
    row("unknown enumeration name", hx("0a 07 21") + "test.wire.Method" + hx("06 07") + "FOO",
        "Invalid test.wire::Method value: FOO");
    // A body that is not a string is reported as null, not as the number.
    row("number as enumeration name", hx("0a 07 21") + "test.wire.Method" + hx("04 01"),
        "Invalid test.wire::Method value: null");
    row("bad decimal text", hx("0a 07 29") + "java.math.BigDecimal" + hx("06 07") + "abc",
        "Illegal BigDecimal format: abc");
    row("decimal null body", hx("0a 07 29") + "java.math.BigDecimal" + hx("01"), "Illegal BigDecimal format: null");
    // The failure comes inside a record that has already been started, so this row also checks
    // that the unfinished record is removed.
    row("bad decimal inside a record", hx("0a 07 23") + "test.wire.Balance" + hx("0a 07 29") + "java.math.BigDecimal"
            + hx("06 07") + "1e+" + hx("06 07") + "EUR",
        "Zero length BigDecimal exponent: 1e+");
    // The text is well formed; its exponent is what lies out of range.
    row("decimal with absurd exponent", hx("0a 07 29") + "java.math.BigDecimal" + hx("06 1b") + "1e-2000000000",
        "Scale out of range: 1e-2000000000");
    // Bodies whose text is a reference, or not ASCII: the message still quotes the text.
    row("bad decimal text by reference", hx("09 05 01 06 05") + "x1" + hx("0a 07 29") + "java.math.BigDecimal" + hx("06 00"),
        "Illegal BigDecimal format: x1");
    row("decimal text not ASCII", hx("0a 07 29") + "java.math.BigDecimal" + hx("06 07 31 c3 a9"),
        "Illegal BigDecimal format: 1\xc3\xa9");
    row("enumeration name not ASCII", hx("0a 07 21") + "test.wire.Method" + hx("06 05 c3 89"),
        "Invalid test.wire::Method value: \xc3\x89");
    row("empty enumeration name", hx("0a 07 21") + "test.wire.Method" + hx("06 01"), "Invalid test.wire::Method value: ");
    row("enumeration name by reference", hx("09 05 01 06 07") + "FOO" + hx("0a 07 21") + "test.wire.Method" + hx("06 00"),
        "Invalid test.wire::Method value: FOO");
}

void TestAmf3Codec::malformedInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QVERIFY(!decoded);
    QCOMPARE(decoded.error.message, error);
    // A failed read must not hand out a partial value.
    QVERIFY(!decoded.value.isValid());
    // Objects made before the error are gone with it.
    QVERIFY(owner.children().isEmpty());
}

// Values nested `levels` deep, the innermost a null: arrays of one element,
// or records whose payload is the next one (the first names the class, the
// rest refer to its traits).
void TestAmf3Codec::nestingLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    // Adds levels - 1 containers and then the null: nested(64, false) is 63 arrays around one 01.
    const auto nested = [](int levels, bool records) {
        QByteArray bytes;
        for (int level = 1; level < levels; ++level) {
            if (!records)
                bytes += hx("09 03 01");
            else if (level == 1)
                bytes += hx("0a 07 23") + "test.wire.Message";
            else
                bytes += hx("0a 01");
        }
        return bytes + hx("01");
    };
    // Limited to 64 levels, the innermost value counting as one.
    QTest::newRow("arrays at the limit") << nested(64, false) << true;
    // The two rows on either side of the limit pin it exactly, for arrays as well as for records.
    QTest::newRow("arrays one past the limit") << nested(65, false) << false;
    QTest::newRow("records at the limit") << nested(64, true) << true;
    QTest::newRow("records one past the limit") << nested(65, true) << false;
}

void TestAmf3Codec::nestingLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    QCOMPARE(bool(decoded), accepted);
    if (!accepted) {
        QCOMPARE(decoded.error.message, QStringLiteral("AMF3 nesting deeper than 64"));
        QVERIFY(owner.children().isEmpty());
        return;
    }
    // Every level came through: walk down to the innermost null.
    QVariant value = decoded.value;
    // Starts at one for the null, which the loop does not count: 63 containers bring it to 64.
    int levels = 1;
    for (;;) {
        if (value.typeId() == QMetaType::QVariantList)
            value = value.toList().value(0);
        else if (auto *message = qobject_cast<TestMessage *>(value.value<QObject *>()))
            value = message->payload();
        else
            break;
        ++levels;
    }
    QCOMPARE(levels, 64);
}

void TestAmf3Codec::truncatedAtEveryOffset()
{
    QObject holder;
    const QByteArray whole = encodeOrDie(QVariant::fromValue(makeStartGameReply(&holder)));
    // The outermost value ends with the last byte, so no shorter prefix can be complete. The range
    // starts with the empty message and stops one byte short of the whole.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        QObject owner;
        const Amf3Decoded decoded = Amf3Reader::decode(whole.left(cut), &owner);
        QVERIFY2(!decoded, qPrintable(QStringLiteral("prefix of %1 bytes decoded").arg(cut)));
        QVERIFY(!decoded.error.message.isEmpty());
        QVERIFY(owner.children().isEmpty());
    }
    QObject owner;
    // The control: the uncut bytes decode, so the failures above come from the cuts.
    QVERIFY(Amf3Reader::decode(whole, &owner));
}

void TestAmf3Codec::cyclesAreWrittenAsReferencesAndRefusedOnRead()
{
    auto *message = new TestMessage(this);
    // The message is its own payload, the shortest cycle there is.
    message->setPayload(QVariant::fromValue(message));
    const QByteArray bytes = encodeOrDie(QVariant::fromValue(message));
    // The writer enters an object in its table before its fields, so the payload becomes reference
    // 0 and writing ends.
    QCOMPARE(bytes.toHex(' '), (hx("0a 07 23") + "test.wire.Message" + hx("0a 00")).toHex(' '));
    QObject owner;
    QVERIFY(!Amf3Reader::decode(bytes, &owner));
}

void TestAmf3Codec::writerRefusesWhatHasNoForm()
{
    // The base class TestBalance is registered, which shows that an alias is not inherited.
    auto *noAlias = new TestNoAlias(this);
    Amf3Encoded e = Amf3Writer::encode(QVariant::fromValue(noAlias));
    QVERIFY(!e);
    QCOMPARE(e.error.message, QStringLiteral("class TestNoAlias has no registered AMF3 alias"));

    auto *plain = new QObject(this);
    // One element without a form fails the whole list, and the error names its class.
    e = Amf3Writer::encode(QVariantList{1, QVariant::fromValue(plain)});
    QVERIFY(!e);
    QCOMPARE(e.error.message, QStringLiteral("class QObject has no registered AMF3 alias"));

    // An empty name marks the end of an object's members, so a member with that name could not be
    // told from the end.
    e = Amf3Writer::encode(QVariantMap{{QString(), 1}});
    QVERIFY(!e);
    QCOMPARE(e.error.message, QStringLiteral("an object member with an empty name has no AMF3 form"));

    e = Amf3Writer::encode(QVariant::fromValue(QPoint(1, 2)));
    QVERIFY(!e);
    QCOMPARE(e.error.message, QStringLiteral("no AMF3 form for a value of type QPoint"));
}

// Creates a QCoreApplication without a GUI; the collection row needs that instance as its parent.
QTEST_GUILESS_MAIN(TestAmf3Codec)
#include "tst_amf3codec.moc"
