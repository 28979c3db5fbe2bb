/*
 * Checks an exact decimal amount, held as a big integer and a scale, whose value is the integer
 * times ten to the minus scale. Tables of rows drive the tests: text goes through the parser,
 * comes back as canonical text, and passes through arithmetic and the conversions to and from
 * double and int. The scale is checked beside the value, because 12.5 and 12.50 must keep their
 * different texts. Operands for the arithmetic and conversion tests come from one parsing helper,
 * which ends the whole run on a bad fixture.
 */
#include "amf/DecimalAmount.h"

#include <QTest>

#include <cmath>
#include <limits>

// The money type: parse and print, exact arithmetic, the conversions.
class TestDecimalAmount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a test function once for each row added by the function of the same name
    // ending in _data, so the two must agree on column names and types.
    void parseKeepsScale_data();
    void parseKeepsScale();
    void parseErrors_data();
    void parseErrors();
    void canonicalText_data();
    void canonicalText();
    void arithmetic_data();
    void arithmetic();
    void fromDouble_data();
    void fromDouble();
    void fromDoubleRefusesNonFinite();
    void toDouble_data();
    void toDouble();
    void toInt32_data();
    void toInt32();
    void absurdSizesAreRefusedQuickly();
    void nullAmount();
};

// Turns fixture text into an amount. The QVERIFY macros return without a value and so cannot be
// used in a function that returns one; a bad fixture therefore aborts through qFatal with the
// parser's own message.
static DecimalAmount dec(const QString &text)
{
    QString error;
    auto value = DecimalAmount::parse(text, &error);
    if (!value)
        qFatal("bad fixture %s: %s", qPrintable(text), qPrintable(error));
    return *value;
}

// The scale is the number of fraction digits less the exponent, and the digits are kept as
// written: "-12.50" is -1250 at scale 2, not -125 at scale 1.
void TestDecimalAmount::parseKeepsScale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unscaled");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("canonical");
    // The input text doubles as the row name, so a failing row shows what was parsed.
    const auto row = [](const char *text, const char *unscaled, int scale, const char *canonical) {
        QTest::newRow(text) << QString::fromLatin1(text) << QString::fromLatin1(unscaled) << scale
                            << QString::fromLatin1(canonical);
    };
    row("1000", "1000", 0, "1000");
    row("-5", "-5", 0, "-5");
    row("0.00", "0", 2, "0.00");
    row("-12.50", "-1250", 2, "-12.50");
    row("12.50", "1250", 2, "12.50");
    // No fraction digits less an exponent of 3 gives scale -3; the value is not widened to 1000 at
    // scale 0.
    row("1E+3", "1", -3, "1E+3");
    row("1e3", "1", -3, "1E+3");
    row("+7", "7", 0, "7");
    row(".5", "5", 1, "0.5");
    row("5.", "5", 0, "5");
    row("0.00000123", "123", 8, "0.00000123");
    // Two fraction digits less an exponent of -8 give scale 10.
    row("1.23E-8", "123", 10, "1.23E-8");
    row("0E-10", "0", 10, "0E-10");
    // The exponent uses up the one fraction digit: 1 - 1 = 0, so the text comes back as a plain
    // 125.
    row("12.5e1", "125", 0, "125");
    row("1.5e+2", "15", -1, "1.5E+2");
    // The digits are an integer, which has no negative zero, so the sign is lost.
    row("-0", "0", 0, "0");
    row("007", "7", 0, "7");
    // Past 18 digits the big-integer parser takes over; leading zeros must not read as octal.
    row("0.0000000000000000009", "9", 19, "9E-19");
    row("0000000000000000000089.5", "895", 1, "89.5");
    row("123456789012345678901234567890.12", "12345678901234567890123456789012", 2,
        "123456789012345678901234567890.12");
}

void TestDecimalAmount::parseKeepsScale()
{
    QFETCH(QString, text);
    QFETCH(QString, unscaled);
    QFETCH(int, scale);
    QFETCH(QString, canonical);
    const DecimalAmount d = dec(text);
    // Digits and scale are compared apart from the text, so a wrong pair that happens to print
    // alike would still fail.
    QCOMPARE(QString::fromStdString(d.unscaled().str()), unscaled);
    QCOMPARE(d.scale(), scale);
    QCOMPARE(d.toString(), canonical);
    // The canonical text reads back as the very same value.
    QCOMPARE(dec(canonical), d);
}

void TestDecimalAmount::parseErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // Rows carry a name of their own here, as an empty text or one of several megabytes could not
    // serve as one.
    const auto row = [](const char *name, const QString &text, const QString &error) {
        QTest::newRow(name) << text << error;
    };
    row("empty", QString(), QStringLiteral("Zero length BigDecimal"));
    row("marker first", QStringLiteral("e5"), QStringLiteral("Illegal BigDecimal format: e5"));
    row("sign then marker", QStringLiteral("-E5"), QStringLiteral("Illegal BigDecimal format: -E5"));
    row("two dots", QStringLiteral("1.2.3"), QStringLiteral("Illegal BigDecimal format: 1.2.3"));
    row("dot in exponent", QStringLiteral("1e2.5"), QStringLiteral("Illegal BigDecimal format: 1e2.5"));
    row("letter", QStringLiteral("12a"), QStringLiteral("Illegal BigDecimal format: 12a"));
    row("space", QStringLiteral(" 1"), QStringLiteral("Illegal BigDecimal format:  1"));
    row("sign only", QStringLiteral("-"), QStringLiteral("Illegal BigDecimal format: -"));
    row("dot only", QStringLiteral("."), QStringLiteral("Illegal BigDecimal format: ."));
    row("null word", QStringLiteral("null"), QStringLiteral("Illegal BigDecimal format: null"));
    row("nothing after marker", QStringLiteral("1e"), QStringLiteral("Zero length BigDecimal exponent: 1e"));
    row("sign after marker only", QStringLiteral("1e+"), QStringLiteral("Zero length BigDecimal exponent: 1e+"));
    row("bad exponent digit", QStringLiteral("1e1x"), QStringLiteral("Invalid exponent digit: 1e1x"));
    // 2147483648 is 2^31, one more than the largest int32.
    row("exponent above int32", QStringLiteral("1e2147483648"),
        QStringLiteral("Exponent out of range: 1e2147483648"));
    // The negative bound is symmetric: -2147483648 would fit an int32, yet it is refused as an
    // exponent too.
    row("exponent below int32", QStringLiteral("1e-2147483648"),
        QStringLiteral("Exponent out of range: 1e-2147483648"));
    // The exponent itself is accepted here; it is the scale that fails, as 1 + 2147483647 = 2^31
    // no longer fits an int.
    row("scale overflow", QStringLiteral("0.5e-2147483647"), QStringLiteral("Scale out of range: 0.5e-2147483647"));
    // A scale of 99999 fits an int easily, so this row needs the parser's own, much lower limit.
    row("absurd scale", QStringLiteral("1e-99999"), QStringLiteral("Scale out of range: 1e-99999"));
    // One digit more than allowed. The expected message counts 1001 characters, which fixes the
    // limit at 1000 digits.
    const QString manyDigits = QString(DecimalAmount::kMaxDigits + 1, u'9');
    // A long text shows only its head in the error: a message may carry megabytes of it.
    row("absurd digit count", manyDigits,
        QStringLiteral("Illegal BigDecimal format: ") + QString(64, u'9') + QStringLiteral("... (1001 characters)"));
    const QString hugeText = QString(5 * 1024 * 1024, u'x');
    row("megabytes of text", hugeText,
        QStringLiteral("Illegal BigDecimal format: ") + QString(64, u'x') + QStringLiteral("... (5242880 characters)"));
}

void TestDecimalAmount::parseErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString actual;
    // The parser must both return nothing and fill in the message; the exact wording is part of
    // what is tested.
    QVERIFY(!DecimalAmount::parse(text, &actual));
    QCOMPARE(actual, error);
}

// Text is plain when the scale is not negative and the leading digit stands no lower than the
// sixth decimal place. The exponent shown is the digit count less one, less the scale: 123 at
// scale 10 gives 2 - 10 = -8, hence 1.23E-8.
void TestDecimalAmount::canonicalText_data()
{
    QTest::addColumn<QString>("unscaled");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *unscaled, int scale, const char *text) {
        QTest::newRow(text) << QString::fromLatin1(unscaled) << scale << QString::fromLatin1(text);
    };
    row("1", -3, "1E+3");
    row("123", 8, "0.00000123");
    row("123", 10, "1.23E-8");
    row("-123", 10, "-1.23E-8");
    row("0", 10, "0E-10");
    row("0", 2, "0.00");
    // A negative scale forces the exponent form even for zero, so that the scale survives in the
    // text.
    row("0", -2, "0E+2");
    row("-1250", 2, "-12.50");
    row("25", 2, "0.25");
    row("-25", 4, "-0.0025");
    // This row and the next sit on either side of the limit: exponent -6 stays plain, -7 does not.
    row("1", 6, "0.000001");
    row("1", 7, "1E-7");
    // Five digits at scale -2 give the exponent 4 + 2 = 6.
    row("12345", -2, "1.2345E+6");
    row("99999999999999999999999", 3, "99999999999999999999.999");
    row("-7", 0, "-7");
}

void TestDecimalAmount::canonicalText()
{
    QFETCH(QString, unscaled);
    QFETCH(int, scale);
    QFETCH(QString, text);
    // The amount is built from its parts without the parser, so a fault in parsing cannot hide one
    // in printing.
    const DecimalAmount d(DecimalAmount::BigInt(unscaled.toStdString()), scale);
    QCOMPARE(d.toString(), text);
}

void TestDecimalAmount::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    const auto row = [](const char *a, char op, const char *b, const char *result) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(a)).arg(op).arg(QLatin1String(b))))
            << QString::fromLatin1(a) << op << QString::fromLatin1(b) << QString::fromLatin1(result);
    };
    row("0.01", '*', "25", "0.25");
    row("1.5", '+', "2.25", "3.75");
    row("1.50", '+', "2.25", "3.75");
    row("10", '-', "0.01", "9.99");
    row("0.1", '+', "0.2", "0.3");
    // Scales -3 and 0 meet at the larger one, 0, so 1E+3 is widened to 1000 before the 1 is added.
    row("1E+3", '+', "1", "1001");
    row("1E+3", '*', "1E+3", "1E+6");
    row("-2.5", '*', "-2.5", "6.25");
    // 10 times 10 is 100 at scale 2 + 2 = 4; the trailing zeros are kept.
    row("0.10", '*', "0.10", "0.0100");
    // Twenty nines are already beyond 64 bits, so a sum done in a machine integer would fail here.
    row("99999999999999999999", '+', "1", "100000000000000000000");
    row("123456789012345678901234567890", '*', "1000000000000", "123456789012345678901234567890000000000000");
    row("5", '-', "7.000", "-2.000");
    row("0.00", '-', "0.00", "0.00");
}

void TestDecimalAmount::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(char, op);
    QFETCH(QString, b);
    QFETCH(QString, result);
    const DecimalAmount x = dec(a), y = dec(b);
    // Any operator but plus and minus multiplies, so a new operator in the table needs a branch of
    // its own here.
    const DecimalAmount r = op == '+' ? x + y : op == '-' ? x - y : x * y;
    QCOMPARE(r.toString(), result);
    // The scale rule: the larger scale for sums, the sum of scales for products.
    QCOMPARE(r.scale(), op == '*' ? x.scale() + y.scale() : qMax(x.scale(), y.scale()));
}

void TestDecimalAmount::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scale");
    const auto row = [](const char *name, double value, const char *text, int scale) {
        QTest::newRow(name) << value << QString::fromLatin1(text) << scale;
    };
    row("0.1", 0.1, "0.1", 1);
    row("100", 100.0, "100", 0);
    row("100000", 100000.0, "100000", 0);
    row("12.5", 12.5, "12.5", 1);
    row("0.1+0.2", 0.1 + 0.2, "0.30000000000000004", 17);
    row("-3.75", -3.75, "-3.75", 2);
    row("zero", 0.0, "0", 0);
    row("negative zero", -0.0, "0", 0);
    row("1e20 plain", 1e20, "100000000000000000000", 0);
    row("1e21 exponent", 1e21, "1E+21", -21);
    row("0.000001 plain", 0.000001, "0.000001", 6);
    row("1e-7 exponent", 1e-7, "1E-7", 7);
    row("1.5e-7", 1.5e-7, "1.5E-7", 8);
    // The 17 digits have 16 after the point, so the scale is 16 - 308 = -292.
    row("max double", std::numeric_limits<double>::max(), "1.7976931348623157E+308", -292);
}

void TestDecimalAmount::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(int, scale);
    const auto d = DecimalAmount::fromDouble(value);
    QVERIFY(d);
    QCOMPARE(d->toString(), text);
    QCOMPARE(d->scale(), scale);
}

// NaN and the infinities have no decimal digits. Both infinities share one message, without the
// sign.
void TestDecimalAmount::fromDoubleRefusesNonFinite()
{
    QString error;
    QVERIFY(!DecimalAmount::fromDouble(std::numeric_limits<double>::quiet_NaN(), &error));
    QCOMPARE(error, QStringLiteral("Illegal NaN parameter"));
    QVERIFY(!DecimalAmount::fromDouble(std::numeric_limits<double>::infinity(), &error));
    QCOMPARE(error, QStringLiteral("Illegal infinite parameter"));
    QVERIFY(!DecimalAmount::fromDouble(-std::numeric_limits<double>::infinity(), &error));
    QCOMPARE(error, QStringLiteral("Illegal infinite parameter"));
    // The script layout of numbers, as the page messages print them.
    QCOMPARE(DecimalAmount::numberToText(1e21), QStringLiteral("1e+21"));
    // Here the exponent mark is a small e, while the amount made from 1.5e-7 prints 1.5E-7.
    QCOMPARE(DecimalAmount::numberToText(-1.5e-7), QStringLiteral("-1.5e-7"));
    QCOMPARE(DecimalAmount::numberToText(123.456), QStringLiteral("123.456"));
}

void TestDecimalAmount::toDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("0.1") << QStringLiteral("0.1") << 0.1;
    QTest::newRow("-12.50") << QStringLiteral("-12.50") << -12.5;
    QTest::newRow("1E+3") << QStringLiteral("1E+3") << 1000.0;
    QTest::newRow("1.23E-8") << QStringLiteral("1.23E-8") << 1.23e-8;
    QTest::newRow("long digits") << QStringLiteral("0.30000000000000004") << 0.1 + 0.2;
    QTest::newRow("big") << QStringLiteral("123456789012345678901234567890") << 1.2345678901234568e29;
    // Beyond the range of a double the result is a signed infinity, and below it zero; neither is
    // an error.
    QTest::newRow("overflow") << QStringLiteral("1E+400") << std::numeric_limits<double>::infinity();
    QTest::newRow("negative overflow") << QStringLiteral("-1E+400") << -std::numeric_limits<double>::infinity();
    QTest::newRow("underflow") << QStringLiteral("1E-400") << 0.0;
}

void TestDecimalAmount::toDouble()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a tiny relative difference, so this does not prove equality to the
    // last bit.
    QCOMPARE(dec(text).toDouble(), value);
}

// The fraction is dropped towards zero first. A whole part that fits an int is returned as it is;
// otherwise the low 31 bits of its magnitude are kept and the sign is put back.
void TestDecimalAmount::toInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    const auto row = [](const char *text, int value) { QTest::newRow(text) << QString::fromLatin1(text) << value; };
    row("-7.9", -7);
    row("7.9", 7);
    row("0.999", 0);
    row("2147483647", 2147483647);
    // Fits an int, so it comes back whole, although the low 31 bits of its magnitude are all zero.
    row("-2147483648", std::numeric_limits<int>::min());
    row("2147483648", 0);           // 2^31: only the low 31 bits stay
    row("2147483649", 1);
    // The magnitude is 2^31 + 1, whose low 31 bits are 1; with the sign that gives -1.
    row("-2147483649", -1);
    row("4294967301", 5);           // 2^32 + 5
    row("1E+3", 1000);
    row("1E+40", 0);                // 10^40 holds 2^31: low bits all zero
    // 3000000000 - 2147483648 = 852516352.
    row("3E+9", 852516352);         // 3e9 mod 2^31
    row("0E-10", 0);
}

void TestDecimalAmount::toInt32()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(dec(text).toInt32(), value);
}

void TestDecimalAmount::absurdSizesAreRefusedQuickly()
{
    // The largest scales the parser admits still add up without a huge power of ten.
    const QString limit = QString::number(DecimalAmount::kMaxScaleMagnitude);
    // The exponent has the opposite sign of the scale, so these two amounts lie at the two ends of
    // the admitted range.
    const DecimalAmount big = dec(QStringLiteral("1e") + limit);
    const DecimalAmount tiny = dec(QStringLiteral("1e-") + limit);
    const DecimalAmount sum = big + tiny;
    // The sum takes the larger scale, so the big operand is widened by twice the limit in powers
    // of ten; this is the costliest sum the parser's limits allow.
    QCOMPARE(sum.scale(), DecimalAmount::kMaxScaleMagnitude);
    QCOMPARE(sum.toInt32(), 0);
    QVERIFY(sum.toString().startsWith(QStringLiteral("1000")));
}

// An absent amount is not zero: it equals another absent one but not the default amount, which
// prints 0. In a sum it counts as nothing, so absent plus 1.5 is 1.5.
void TestDecimalAmount::nullAmount()
{
    const DecimalAmount absent = DecimalAmount::null();
    QVERIFY(absent.isNull());
    QVERIFY(!(absent == DecimalAmount()));
    QVERIFY(absent == DecimalAmount::null());
    QCOMPARE((absent + dec(QStringLiteral("1.5"))).toString(), QStringLiteral("1.5"));
    QCOMPARE(DecimalAmount().toString(), QStringLiteral("0"));
}

// Makes a main with a QCoreApplication and no window system. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestDecimalAmount)
#include "tst_decimalamount.moc"
