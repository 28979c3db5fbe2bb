/*
 * Checks HatchFill's stripe geometry, scrolling, interval rule and painting without opening a
 * window. The geometry tests call the static stripes() with explicit sizes, while the others work
 * on a HatchFill object through its interval, play state and offset. Tests that scroll first
 * install a virtual clock and then advance it by TickMs, so a tick happens on demand and no real
 * time has to pass. A function ending in _data fills a table, and Qt Test runs the function it is
 * named after once per row.
 */
#include "misc/HatchFill.h"

#include "support/VirtualScheduler.h"

#include <QPainter>
#include <QtTest>

// Stripe corners as the bar draws them: top left, top right, foot right, foot left (x only).
using Corners = QList<qreal>;

class tst_HatchFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stripes_data();
    void stripes();
    void onlyTheFirstStripeLacksAnOutline();
    void scrollCycle_data();
    void scrollCycle();
    void effectiveInterval_data();
    void effectiveInterval();
    void startAndStopOnlyWhenNeeded();
    void paintsTintedStripesOnAClearedTarget();
};

void tst_HatchFill::paintsTintedStripesOnAClearedTarget()
{
    QImage target(40, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white); // whatever was there before is cleared
    HatchFill fill;
    // The second stripe starts at x = 20 and its foot reaches back to x = 16, so the pixel at x =
    // 14 lies in the gap. With the default of 10 a stripe would cover that pixel.
    fill.setHatchInterval(20); // room between the stripes
    {
        // The inner block destroys the painter, which ends the painting before the pixels are
        // read.
        QPainter painter(&target);
        fill.paint(&painter, target.size(), QVariant(0x2e9be6));
    }
    // Just under a stripe's top: the chrome colour at the fill's alpha; between stripes: nothing.
    const QColor top = target.pixelColor(3, 3);
    QVERIFY2(qAbs(top.alpha() - 230) < 6, qPrintable(QString::number(top.alpha())));
    QVERIFY2(qAbs(top.red() - 0x2e) < 12 && qAbs(top.green() - 0x9b) < 12 && qAbs(top.blue() - 0xe6) < 12,
             qPrintable(top.name()));
    QCOMPARE(target.pixelColor(14, 4).alpha(), 0);
    // Lower down the gradient darkens.
    const QColor foot = target.pixelColor(1, 16);
    QVERIFY(foot.blue() < top.blue());
}

void tst_HatchFill::stripes_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<qreal>("interval");
    QTest::addColumn<QList<Corners>>("expected");
    // Passing the numbers as parameters turns literals such as 95 into qreal; Qt Test checks the
    // streamed type against the column and would reject an int.
    auto row = [](const char *name, qreal w, int offset, qreal interval, QList<Corners> expected) {
        QTest::newRow(name) << w << offset << interval << expected;
    };
    // From a top left x the other corners are x + 7, x + 3 and x - 4; the right ones are cut to
    // the width and the foot left is raised to 0. The last stripe gives 90, 97 cut to 95, 93 and
    // 86. The next would start at 100, past the width, so it is not made.
    row("95 wide from 0", 95, 0, 10,
        {{0, 7, 3, 0}, {10, 17, 13, 6}, {20, 27, 23, 16}, {30, 37, 33, 26}, {40, 47, 43, 36},
         {50, 57, 53, 46}, {60, 67, 63, 56}, {70, 77, 73, 66}, {80, 87, 83, 76}, {90, 95, 93, 86}});
    row("offset -8", 30, -8, 10, {{-8, -1, -5, 0}, {2, 9, 5, 0}, {12, 19, 15, 8}, {22, 29, 25, 18}});
    // The truncated position is carried into the next step: 0 + 2.5 gives 2, then 2 + 2.5 gives 4,
    // so the stripes sit 2 apart and not at 0, 2, 5, 7.
    row("fractional interval truncates each step", 12, 0, 2.5,
        {{0, 7, 3, 0}, {2, 9, 5, 0}, {4, 11, 7, 0}, {6, 12, 9, 2}, {8, 12, 11, 4}, {10, 12, 12, 6}});
    row("narrow bar", 5, 0, 10, {{0, 5, 3, 0}});
    row("empty bar", 0, 0, 10, {});
}

void tst_HatchFill::stripes()
{
    QFETCH(qreal, width);
    QFETCH(int, offset);
    QFETCH(qreal, interval);
    QFETCH(QList<Corners>, expected);
    const qreal h = 20;
    const auto stripes = HatchFill::stripes(width, h, offset, interval);
    QList<Corners> got;
    for (const auto &s : stripes) {
        QCOMPARE(s.shape.size(), 5);
        QCOMPARE(s.shape.first(), s.shape.last()); // closed
        QCOMPARE(s.shape[0].y(), 2.0);
        QCOMPARE(s.shape[2].y(), h - 2);
        QCOMPARE(s.leftEdge, QLineF(s.shape[0], s.shape[3]));
        QCOMPARE(s.rightEdge, QLineF(s.shape[1], s.shape[2]));
        got << Corners{s.shape[0].x(), s.shape[1].x(), s.shape[2].x(), s.shape[3].x()};
    }
    QCOMPARE(got, expected);
}

void tst_HatchFill::onlyTheFirstStripeLacksAnOutline()
{
    // The edge pen stays set after the first stripe, so every later stripe is outlined whole.
    const auto stripes = HatchFill::stripes(40, 20, 0, 10);
    QCOMPARE(stripes.size(), 4);
    QVERIFY(!stripes[0].outlined);
    QVERIFY(stripes[1].outlined && stripes[2].outlined && stripes[3].outlined);
}

void tst_HatchFill::scrollCycle_data()
{
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<QList<int>>("offsets");
    // From 0 the first tick gives 1. The next would give 2 and wraps to 2 - 10 = -8, exactly one
    // interval back, so the pattern scrolls on without a jump.
    QTest::newRow("interval 10") << QVariant(10) << QList<int>{1, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, -8};
    QTest::newRow("interval 7") << QVariant(7) << QList<int>{1, -5, -4, -3, -2, -1, 0, 1, -5};
    // The offset is a whole number, so 7.9 wraps to -5 just as 7 does.
    QTest::newRow("interval 7.9") << QVariant(7.9) << QList<int>{1, -5, -4};
    QTest::newRow("unset draws with 10") << QVariant() << QList<int>{1, -8, -7};
}

void tst_HatchFill::scrollCycle()
{
    QFETCH(QVariant, interval);
    QFETCH(QList<int>, offsets);
    ScopedVirtualScheduler clock;
    HatchFill fill;
    fill.setHatchInterval(interval);
    fill.startPlayingHatch();
    QList<int> seen;
    for (int i = 0; i < offsets.size(); ++i) {
        clock->advance(HatchFill::TickMs);
        seen << fill.startOffset();
    }
    QCOMPARE(seen, offsets);
    fill.stopPlayingHatch();
    clock->advance(100);
    // Stopping leaves the offset where it was; it does not go back to 0.
    QCOMPARE(fill.startOffset(), offsets.last());
}

void tst_HatchFill::effectiveInterval_data()
{
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<qreal>("effective");
    QTest::newRow("unset") << QVariant() << 10.0;
    QTest::newRow("zero") << QVariant(0) << 10.0;
    QTest::newRow("negative") << QVariant(-4) << 10.0;
    // Stripe positions are truncated at each step, so a step of 0.5 from 0 would land on 0 again;
    // intervals below 1 fall back to 10.
    QTest::newRow("below one") << QVariant(0.5) << 10.0;
    QTest::newRow("text") << QVariant(QStringLiteral("12")) << 10.0;
    QTest::newRow("not a number") << QVariant(qQNaN()) << 10.0;
    QTest::newRow("one") << QVariant(1) << 1.0;
    QTest::newRow("fraction above one") << QVariant(7.5) << 7.5;
}

void tst_HatchFill::effectiveInterval()
{
    QFETCH(QVariant, interval);
    QFETCH(qreal, effective);
    HatchFill fill;
    fill.setHatchInterval(interval);
    QCOMPARE(fill.effectiveInterval(), effective);
    // NaN is not equal to itself, so that row skips a comparison that could not succeed.
    if (interval == interval)
        QCOMPARE(fill.hatchInterval(), interval); // stored as given
}

void tst_HatchFill::startAndStopOnlyWhenNeeded()
{
    ScopedVirtualScheduler clock;
    HatchFill fill;
    QSignalSpy playing(&fill, &HatchFill::playingChanged);
    fill.startPlayingHatch();
    fill.startPlayingHatch(); // a second start attaches no second handler
    clock->advance(HatchFill::TickMs);
    // A second handler would move the offset twice in this tick, from 0 to 1 and on to -8.
    QCOMPARE(fill.startOffset(), 1);
    fill.stopPlayingHatch();
    fill.stopPlayingHatch();
    QCOMPARE(playing.count(), 2);
    QCOMPARE(clock->activeTimerCount(), 0);
}

// Painting into a QImage needs no GUI application, so the core application this macro creates is
// enough.
QTEST_GUILESS_MAIN(tst_HatchFill)
#include "tst_hatchfill.moc"
