#include "RangeControl.h"

#include <QtTest>

namespace {
// A range control as QML completes it, without a skin.
struct CompletedRange : RangeControl
{
    CompletedRange()
    {
        classBegin();
        componentComplete();
    }
};
} // namespace

// The range every range control shares: a written value is committed in the
// next validation pass, snapped to the interval counted from the minimum and
// clamped into [minimum, maximum].
class tst_RangeControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapsAndClamps_data();
    void snapsAndClamps();
    void valueWaitsForTheValidationPass();
};

void tst_RangeControl::snapsAndClamps_data()
{
    QTest::addColumn<qreal>("minimum");
    QTest::addColumn<qreal>("maximum");
    QTest::addColumn<qreal>("snap");
    QTest::addColumn<qreal>("written");
    QTest::addColumn<qreal>("committed");
    QTest::newRow("no snapping keeps the value") << 0.0 << 1.0 << 0.0 << 0.37 << 0.37;
    QTest::newRow("on the grid") << 0.0 << 10.0 << 2.5 << 5.0 << 5.0;
    QTest::newRow("down to the nearer step") << 0.0 << 10.0 << 2.5 << 3.7 << 2.5;
    QTest::newRow("up to the nearer step") << 0.0 << 10.0 << 2.5 << 3.8 << 5.0;
    QTest::newRow("half way goes up") << 0.0 << 10.0 << 2.5 << 3.75 << 5.0;
    QTest::newRow("steps count from the minimum") << 1.0 << 11.0 << 2.0 << 3.9 << 3.0;
    QTest::newRow("negative minimum") << -5.0 << 5.0 << 2.0 << -2.2 << -3.0;
    QTest::newRow("above the maximum") << 0.0 << 10.0 << 2.5 << 12.0 << 10.0;
    QTest::newRow("below the minimum") << 0.0 << 10.0 << 2.5 << -4.0 << 0.0;
    QTest::newRow("fractional step") << 0.0 << 1.0 << 0.1 << 0.34 << 0.3;
    QTest::newRow("unsnapped clamp") << 0.0 << 1.0 << 0.0 << 1.5 << 1.0;
}

void tst_RangeControl::snapsAndClamps()
{
    QFETCH(qreal, minimum);
    QFETCH(qreal, maximum);
    QFETCH(qreal, snap);
    QFETCH(qreal, written);
    QFETCH(qreal, committed);
    CompletedRange control;
    control.setMinimum(minimum);
    control.setMaximum(maximum);
    control.setSnapInterval(snap);
    control.setValue(written);
    control.validateNow();
    QCOMPARE(control.value(), committed);
}

void tst_RangeControl::valueWaitsForTheValidationPass()
{
    CompletedRange control;
    control.setMaximum(10);
    control.setSnapInterval(2);
    QSignalSpy changed(&control, &RangeControl::valueChanged);
    control.setValue(4.9);
    QCOMPARE(control.value(), 0.0);
    QCOMPARE(changed.size(), 0);
    control.validateNow();
    QCOMPARE(control.value(), 4.0);
    QCOMPARE(changed.size(), 1);
    // A write that snaps to the value already held changes nothing.
    control.setValue(3.6);
    control.validateNow();
    QCOMPARE(control.value(), 4.0);
    QCOMPARE(changed.size(), 1);
}

QTEST_MAIN(tst_RangeControl)
#include "tst_rangecontrol.moc"
