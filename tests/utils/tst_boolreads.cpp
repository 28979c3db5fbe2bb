#include "utils/BoolReads.h"

#include <QJSEngine>
#include <QtTest>

#include <limits>

// The boolean reads other than the text words (tst_helpers): each rule with
// its own cases, the text "false" in both to show that they differ.
class tst_BoolReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launchValues_data();
    void launchValues();
    void storedSettings_data();
    void storedSettings();
    void scriptValuesAreUnwrapped();
};

void tst_BoolReads::launchValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("zero") << QVariant(0) << false;
    QTest::newRow("zero real") << QVariant(0.0) << false;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("text false") << QVariant(QStringLiteral("false")) << true;
    QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << true;
    QTest::newRow("number") << QVariant(2) << true;
    QTest::newRow("empty object") << QVariant(QVariantMap()) << true;
}

void tst_BoolReads::launchValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(utils::isTruthy(value), expected);
}

void tst_BoolReads::storedSettings_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
    QTest::newRow("text FALSE") << QVariant(QStringLiteral("FALSE")) << false;
    QTest::newRow("text no") << QVariant(QStringLiteral("no")) << false;
    QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
    QTest::newRow("text yes") << QVariant(QStringLiteral("Yes")) << true;
    QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("other text") << QVariant(QStringLiteral("on")) << true;
    QTest::newRow("text not trimmed") << QVariant(QStringLiteral(" false")) << true;
    QTest::newRow("zero") << QVariant(0) << false;
    QTest::newRow("zero real") << QVariant(0.0) << false;
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false;
    QTest::newRow("number") << QVariant(-3) << true;
    QTest::newRow("fraction") << QVariant(0.5) << true;
    QTest::newRow("empty object") << QVariant(QVariantMap()) << true;
    QTest::newRow("empty list") << QVariant(QVariantList()) << true;
}

void tst_BoolReads::storedSettings()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(utils::lenientBool(value), expected);
}

void tst_BoolReads::scriptValuesAreUnwrapped()
{
    QJSEngine engine;
    QCOMPARE(utils::lenientBool(QVariant::fromValue(engine.evaluate(QStringLiteral("'false'")))), false);
    QCOMPARE(utils::lenientBool(QVariant::fromValue(engine.evaluate(QStringLiteral("'yes'")))), true);
    QCOMPARE(utils::lenientBool(QVariant::fromValue(engine.evaluate(QStringLiteral("0")))), false);
    QCOMPARE(utils::lenientBool(QVariant::fromValue(engine.evaluate(QStringLiteral("({})")))), true);
    QCOMPARE(utils::lenientBool(QVariant::fromValue(QJSValue(QJSValue::NullValue))), false);
}

QTEST_GUILESS_MAIN(tst_BoolReads)
#include "tst_boolreads.moc"
