/*
 * Checks the texts FormatterFactory makes from durations, padded numbers, time zone offsets, money
 * and dates, both from C++ and from a QML script. The factory keeps its state in statics:
 * precision, offset, last currency and the formatters it has built. init() therefore resets them
 * before each row, and a test must set precision before its first formatted amount. bundle()
 * supplies a ResourceManager with known texts, and ScopedZone changes the time zone of the whole
 * process for the length of a row.
 */
#include "amf/DecimalAmount.h"
#include "lobby/FormatterFactory.h"
#include "utils/ResourceManager.h"
#include "support/QmlModules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

#include <ctime>

namespace {
// Points the local time zone at a POSIX TZ text for one scope.
struct ScopedZone
{
    // The old value is saved in the initializers, before the body overwrites it.
    explicit ScopedZone(const char *tz) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        // Makes the C library take up the new TZ; localtime_r, for one, need not reread the
        // variable by itself.
        tzset();
    }
    ~ScopedZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    QByteArray m_old;
    // qgetenv() gives an empty array both for an unset and for an empty variable, so the
    // destructor needs this flag to choose between putting back and unsetting.
    bool m_had;
};

ResourceManager bundle(const QString &decimal, const QString &thousands)
{
    // A locale of its own: the shipped English bundle does not fill the gaps.
    ResourceManager rm({QStringLiteral("xx_TEST")});
    // The two date-time patterns differ in their seconds, so a test can tell which of them a
    // formatter took.
    QHash<QString, QString> texts{{QStringLiteral("DATE_FORMAT"), QStringLiteral("dd.MM.yyyy")},
                                  {QStringLiteral("TIME_FORMAT"), QStringLiteral("HH:mm:ss")},
                                  {QStringLiteral("DATE_TIME_FORMAT"), QStringLiteral("yyyy-MM-dd HH:mm")},
                                  {QStringLiteral("MYSQL_DATE_TIME_FORMAT"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}};
    // An empty argument leaves the key out altogether, so the formatter meets a missing text and
    // not a blank one.
    if (!decimal.isEmpty())
        texts.insert(QStringLiteral("DECIMAL_SEPARATOR"), decimal);
    if (!thousands.isEmpty())
        texts.insert(QStringLiteral("THOUSANDS_SEPARATOR"), thousands);
    // The locale must be the one given to the constructor above, or the texts would not be found.
    rm.addTexts(QStringLiteral("xx_TEST"), FormatterFactory::Bundle, texts);
    return rm;
}

// The parse result is dereferenced unchecked, so the text must be a valid amount.
DecimalAmount amount(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}
} // namespace

class TestFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { FormatterFactory::reset(); FormatterFactory::setCurrencyPrecision(2); FormatterFactory::set_date_time_offset(0); }
    void timeDuration_data();
    void timeDuration();
    void formatNumber_data();
    void formatNumber();
    void offsetsWrapAroundRealZones_data();
    void offsetsWrapAroundRealZones();
    void amounts_data();
    void amounts();
    void shippedEnglishBundle_data();
    void shippedEnglishBundle();
    void scriptsFormatLikeTheLauncher();
    void formattersAreKeptUntilReset();
    void dateFormatsMoveByTheOffset_data();
    void dateFormatsMoveByTheOffset();
};

void TestFormatters::timeDuration_data()
{
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<bool>("showMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << false << "00:00:00";
    QTest::newRow("one minute five") << 65000u << false << "00:01:05";
    // 86399999 ms is 23:59:59.999; the milliseconds are dropped, not rounded up into a new day.
    QTest::newRow("last ms of a day") << 86399999u << false << "23:59:59";
    // The days part appears from 86400000 ms on and is left out below that.
    QTest::newRow("exactly one day") << 86400000u << false << "01 days 00:00:00";
    // 90061000 = 86400000 + 3600000 + 60000 + 1000, one of each unit.
    QTest::newRow("one day") << 90061000u << false << "01 days 01:01:01";
    // The top of quint32: 49 days take 4233600000 ms, and the remaining 61367 whole seconds are
    // 17:02:47.
    QTest::newRow("largest count") << 4294967295u << false << "49 days 17:02:47";
    // Above 2147483647, so arithmetic in a signed 32-bit integer would go wrong here.
    QTest::newRow("many days") << 4000000000u << false << "46 days 07:06:40";
    QTest::newRow("with ms") << 1234u << true << "00:00:01.234";
}

void TestFormatters::timeDuration()
{
    QFETCH(quint32, ms);
    QFETCH(bool, showMs);
    QFETCH(QString, text);
    QCOMPARE(FormatterFactory::formatTimeDuration(ms, showMs), text);
}

void TestFormatters::formatNumber_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << qint64(7) << 3 << "007";
    QTest::newRow("wider than width") << qint64(1234) << 2 << "1234";
    // The width counts digits without the sign: -5 at width 3 takes four characters.
    QTest::newRow("negative pads after the sign") << qint64(-5) << 3 << "-005";
    QTest::newRow("zero width") << qint64(0) << 0 << "0";
    // This value has no positive counterpart in qint64, so code that negates it to get the digits
    // would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 1 << "-9223372036854775808";
}

void TestFormatters::formatNumber()
{
    QFETCH(qint64, n);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(FormatterFactory::formatNumber(n, width), text);
}

void TestFormatters::offsetsWrapAroundRealZones_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<int>("local");
    QTest::addColumn<int>("written");
    // The stored offset is relative to local time, and local + written has to stay within
    // -12..+14. At UTC+3, writing -16 makes -13, which is too low, so the sum becomes +14 and 14 -
    // 3 = 11 is stored.
    QTest::addColumn<int>("stored");
    // POSIX TZ texts: the sign is inverted ("<+03>-3" is UTC+3).
    QTest::newRow("below -12 lands on +14") << QByteArray("<+03>-3") << 3 << -16 << 11;
    // 3 + 12 = 15 is too high, so the sum becomes -12 and -12 - 3 = -15 is stored.
    QTest::newRow("above +14 lands on -12") << QByteArray("<+03>-3") << 3 << 12 << -15;
    QTest::newRow("inside the span") << QByteArray("<+03>-3") << 3 << -2 << -2;
    // 5:30 counts as 5 and, in the next row, -3:30 as -3; rounding down would give -4 there.
    QTest::newRow("half hours cut toward zero, east") << QByteArray("<+0530>-5:30") << 5 << 0 << 0;
    QTest::newRow("half hours cut toward zero, west") << QByteArray("<-0330>3:30") << -3 << 0 << 0;
}

void TestFormatters::offsetsWrapAroundRealZones()
{
    QFETCH(QByteArray, tz);
    QFETCH(int, local);
    QFETCH(int, written);
    QFETCH(int, stored);
    // The zone must be in force before the factory is asked, because the wrap depends on the local
    // offset.
    ScopedZone zone(tz.constData());
    QCOMPARE(FormatterFactory::current_dt_offset(), local);
    FormatterFactory::set_date_time_offset(written);
    QCOMPARE(FormatterFactory::date_time_offset(), stored);
    QCOMPARE(FormatterFactory::dt_offset_ms(), stored * 3600 * 1000);
}

void TestFormatters::amounts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("text");
    // Takes plain literals to keep the rows short; an empty th means that the bundle has no
    // thousands text.
    auto row = [](const char *name, const char *value, const char *dec, const char *th, int precision,
                  const char *currency, const char *text) {
        QTest::newRow(name) << value << dec << th << precision << currency << QString::fromUtf8(text);
    };
    row("grouped with currency", "1234.5", ".", ",", 2, "EUR", "1,234.50 EUR");
    // In a double, 0.29 * 100 is slightly below 29, and cutting it would give 0.28.
    row("cents a double would lose", "0.29", ".", ",", 2, "EUR", "0.29 EUR");
    row("digits dropped, not rounded", "19.999", ".", ",", 2, "", "19.99");
    row("negative gets a leading minus", "-1234.567", ".", ",", 2, "USD", "-1,234.56 USD");
    // The sign is decided after the cut: once no digit other than zero is left, the minus goes
    // too.
    row("cut to zero shows no sign", "-0.001", ".", ",", 2, "", "0.00");
    row("no currency, no trailing blank", "5", ".", ",", 2, "", "5.00");
    row("no grouping without the text", "1234567.1", ".", "", 2, "", "1234567.10");
    // Missing places are filled with zeros, so .1 at precision 3 becomes ,100.
    row("other separators", "1234567.1", ",", ".", 3, "EUR", "1.234.567,100 EUR");
    row("precision 0", "99.99", ".", ",", 0, "", "99");
    row("scientific scale", "1E+3", ".", ",", 2, "", "1,000.00");
    // 21 digits before the point are more than a double can hold exactly.
    row("beyond a double", "123456789012345678901.29", ".", "", 2, "", "123456789012345678901.29");
}

void TestFormatters::amounts()
{
    QFETCH(QString, value);
    QFETCH(QString, decimal);
    QFETCH(QString, thousands);
    QFETCH(int, precision);
    QFETCH(QString, currency);
    QFETCH(QString, text);
    const ResourceManager rm = bundle(decimal, thousands);
    // Set before the first formatAmount(), because a formatter keeps the precision it was built
    // with.
    FormatterFactory::setCurrencyPrecision(precision);
    QCOMPARE(FormatterFactory::formatAmount(&rm, amount(value.toLatin1().constData()), currency), text);
    // Formatting an amount also leaves its currency behind as the factory's current name.
    QCOMPARE(FormatterFactory::currencyName(), currency);
}

// The English bundle the launcher ships: grouped thousands, two places,
// the currency after the number.
void TestFormatters::shippedEnglishBundle_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << "2500" << "2,500.00 EUR";
    QTest::newRow("millions") << "1234567.89" << "1,234,567.89 EUR";
    QTest::newRow("negative") << "-2500.5" << "-2,500.50 EUR";
}

void TestFormatters::shippedEnglishBundle()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    // No texts are added here, so separators and patterns come from the bundle itself.
    const ResourceManager rm({QStringLiteral("en_US")});
    QCOMPARE(FormatterFactory::formatAmount(&rm, amount(value.toLatin1().constData()), QStringLiteral("EUR")), text);
    // Day 4 and month 3 differ, so the text shows that the month comes first.
    QCOMPARE(FormatterFactory::getDTF(&rm).format(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
             QStringLiteral("03/04/2026 05:06:07"));
}

// A movie's script formats money as the launcher does, whatever form the
// amount comes in; something that is no amount gives no text.
void TestFormatters::scriptsFormatLikeTheLauncher()
{
    // The types must be registered before the component is compiled, or its imports fail.
    registerQmlModules<QmlModule::Transport, QmlModule::Lobby>();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The script hands over no ResourceManager, yet the results must match the English format
    // checked above. The amount comes as a DecimalAmount, a text and a number, and formatCents()
    // takes a whole count: 123456789 gives 1,234,567.89.
    component.setData("import QtQml\nimport Quaylight.Transport\nimport Quaylight.Lobby\n"
                      "QtObject {\n"
                      "  property string amount: FormatterFactory.formatAmount(DecimalAmount.create('1234567.89'), 'EUR')\n"
                      "  property string text: FormatterFactory.formatAmount('2500', 'EUR')\n"
                      "  property string real: FormatterFactory.formatAmount(2500.5, '')\n"
                      "  property string cents: FormatterFactory.formatCents(123456789, 'EUR')\n"
                      "  property string nothing: FormatterFactory.formatAmount(undefined, 'EUR')\n"
                      "  property string words: FormatterFactory.formatAmount('lots', 'EUR')\n"
                      "  property string played: FormatterFactory.formatTimeDuration(90061000)\n"
                      "}\n",
                      QUrl());
    // Declared after the engine, so the object is destroyed before it. create() returns null on a
    // bad script, and the next check then prints the reason.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("amount").toString(), QStringLiteral("1,234,567.89 EUR"));
    QCOMPARE(object->property("text").toString(), QStringLiteral("2,500.00 EUR"));
    QCOMPARE(object->property("real").toString(), QStringLiteral("2,500.50"));
    QCOMPARE(object->property("cents").toString(), QStringLiteral("1,234,567.89 EUR"));
    QCOMPARE(object->property("nothing").toString(), QString());
    QCOMPARE(object->property("words").toString(), QString());
    QCOMPARE(object->property("played").toString(), QStringLiteral("01 days 01:01:01"));
}

void TestFormatters::formattersAreKeptUntilReset()
{
    ResourceManager rm = bundle(QStringLiteral("."), QStringLiteral(","));
    QCOMPARE(FormatterFactory::get_mysql_dt(&rm).pattern, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(FormatterFactory::getDTF(&rm).pattern, QStringLiteral("yyyy-MM-dd HH:mm")); // its own slot
    // This first call builds the short currency formatter with the precision of 2 set in init().
    QCOMPARE(FormatterFactory::getCFShort(&rm).format(amount("1234.55")), QStringLiteral("1,234.55"));

    // Later texts and settings reach a formatter only after reset.
    rm.addTexts(QStringLiteral("xx_TEST"), FormatterFactory::Bundle,
                {{QStringLiteral("DATE_TIME_FORMAT"), QStringLiteral("dd/MM")},
                 {QStringLiteral("MYSQL_DATE_TIME_FORMAT"), QStringLiteral("x")},
                 {QStringLiteral("THOUSANDS_SEPARATOR"), QStringLiteral(" ")}});
    // The new precision does not reach the formatter built above; it still prints two places.
    FormatterFactory::setCurrencyPrecision(1);
    QCOMPARE(FormatterFactory::getDTF(&rm).pattern, QStringLiteral("yyyy-MM-dd HH:mm"));
    QCOMPARE(FormatterFactory::getCFShort(&rm).format(amount("1234.55")), QStringLiteral("1,234.55"));
    FormatterFactory::reset();
    QCOMPARE(FormatterFactory::getDTF(&rm).pattern, QStringLiteral("dd/MM"));
    // Unlike the date-time pattern, this one does not follow the added text even after reset():
    // "x" does not show.
    QCOMPARE(FormatterFactory::get_mysql_dt(&rm).pattern, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Now the blank separator and one place apply; 1234.55 is cut to 1 234.5, not rounded to .6.
    QCOMPARE(FormatterFactory::getCFShort(&rm).format(amount("1234.55")), QStringLiteral("1 234.5"));
}

void TestFormatters::dateFormatsMoveByTheOffset_data()
{
    // A local noon: dt_format adds the extra offset of two hours to the local
    // time, formatTime shows the local time, formatUTC the same moment in UTC.
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("utc");
    // POSIX TZ texts: the sign is inverted ("<+03>-3" is UTC+3).
    QTest::newRow("UTC") << QByteArray("UTC0") << "2026-03-01 14:00" << "2026-03-01 12:00";
    // The moved text is the same in each row because the offset is added to local time; the UTC
    // text varies with the zone: 12 - 3 = 9.
    QTest::newRow("UTC+3") << QByteArray("<+03>-3") << "2026-03-01 14:00" << "2026-03-01 09:00";
    QTest::newRow("UTC-5") << QByteArray("<-05>5") << "2026-03-01 14:00" << "2026-03-01 17:00";
    // The extra two hours make 12 + 2 = 14, the highest sum still inside the span, so this offset
    // is not wrapped.
    QTest::newRow("UTC+12 at midnight UTC") << QByteArray("<+12>-12") << "2026-03-01 14:00" << "2026-03-01 00:00";
}

void TestFormatters::dateFormatsMoveByTheOffset()
{
    QFETCH(QByteArray, tz);
    QFETCH(QString, moved);
    QFETCH(QString, utc);
    // Must come before noon is built, because a local QDateTime takes its moment from the zone in
    // force.
    ScopedZone zone(tz.constData());
    const ResourceManager rm = bundle(QStringLiteral("."), QStringLiteral(","));
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);
    FormatterFactory::set_date_time_offset(2);
    QCOMPARE(FormatterFactory::dt_format(&rm, noon), moved);
    // The move is made on a copy each time: a second call does not move further.
    QCOMPARE(FormatterFactory::dt_format(&rm, noon), moved);
    // The extra offset touches neither this text nor the UTC one; it belongs to dt_format() alone.
    QCOMPARE(FormatterFactory::formatTime(&rm, noon), QStringLiteral("12:00:00"));
    QCOMPARE(FormatterFactory::formatUTC(&rm, noon), utc);
}

QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
