/*
 * Builds progress indicators and single dots from QML text and checks which dot is lit over time,
 * how styles reach the dots and the skin, and which colours a dot's skin settles on. Where the
 * highlight matters, a ScopedVirtualScheduler stands in for real time, so steps happen inside
 * advance() and the expected frames are exact. That clock is declared before the scene, so it is
 * in place when the controls are created and outlives them when the test ends. Skin state and
 * styles are read after validateNow(), which runs the pending validation pass at once.
 */
#include "QuickScene.h"

#include "ProgressIndicator.h"
#include "ProgressIndicatorDot.h"

#include "support/VirtualScheduler.h"

#include <QtTest>

namespace {

// "10000" = first dot lit, the others not.
QString lit(const ProgressIndicator *indicator)
{
    QString out;
    // The text has one character per dot, so a comparison also checks the count: "100" cannot
    // match an indicator that still has five dots.
    for (const auto *dot : indicator->dots())
        out += dot->isHighlighted() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one named like it with _data,
// row by row. Because Q_OBJECT stands in a source file, the .moc include at the end is needed, or
// the class has no meta-object at link time.
class tst_ProgressIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots, so the QML snippets below can name the control types.
    void initTestCase() { QuickScene::registerTypes(); }
    void highlightSteps_data();
    void highlightSteps();
    void recountKeepsOrReplacesDots();
    void restartWhileLitRunsTwoHighlights();
    void defaultsAndStyles();
    void dotSkinFollowsItsState();
    void dotSkinColours_data();
    void dotSkinColours();
};

void tst_ProgressIndicator::highlightSteps_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QStringList>("frames"); // every 100 ms from the start
    // A dot stays lit for 200 ms and is sampled every 100 ms, so it fills two frames: the first
    // dot at 0 and 100, the second at 200 and 300. The fifth ends at 1000, where the light wraps
    // to the first.
    QTest::newRow("five dots, 200 ms") << QByteArray("ProgressIndicator { isActive: true }")
                                       << QStringList{
                                              QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("01000"),
                                              QStringLiteral("01000"), QStringLiteral("00100"), QStringLiteral("00100"),
                                              QStringLiteral("00010"), QStringLiteral("00010"), QStringLiteral("00001"),
                                              QStringLiteral("00001"), QStringLiteral("10000")};
    // The duration equals the sampling step, so the light moves in every frame and is back at the
    // first dot after 300 ms.
    QTest::newRow("three dots, 100 ms") << QByteArray(
        "ProgressIndicator { isActive: true; dotsNumber: 3; styles: ({ effectDuration: 100 }) }")
                                        << QStringList{QStringLiteral("100"), QStringLiteral("010"),
                                                       QStringLiteral("001"), QStringLiteral("100")};
    // A single dot has no neighbour to hand the light to, so it alternates: lit at 0 and 100, dark
    // at 200 and 300, lit again at 400.
    QTest::newRow("zero dots means one, blinking")
        << QByteArray("ProgressIndicator { isActive: true; dotsNumber: 0 }")
        << QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")};
    QTest::newRow("negative count means one")
        << QByteArray("ProgressIndicator { isActive: true; dotsNumber: -4 }")
        << QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")};
    QTest::newRow("inactive stays dark") << QByteArray("ProgressIndicator {}")
                                         << QStringList{QStringLiteral("00000"), QStringLiteral("00000"),
                                                        QStringLiteral("00000")};
}

void tst_ProgressIndicator::highlightSteps()
{
    QFETCH(QByteArray, qml);
    QFETCH(QStringList, frames);
    ScopedVirtualScheduler clock;
    QuickScene scene;
    auto *indicator = scene.create<ProgressIndicator>(qml);
    QVERIFY2(indicator, qPrintable(scene.lastError()));
    // The first frame is read before any time passes, so an active indicator must light its first
    // dot on creation. The loop therefore starts at 1.
    QStringList seen{lit(indicator)};
    for (int i = 1; i < frames.size(); ++i) {
        clock->advance(100);
        seen << lit(indicator);
    }
    QCOMPARE(seen, frames);
}

void tst_ProgressIndicator::recountKeepsOrReplacesDots()
{
    ScopedVirtualScheduler clock;
    QuickScene scene;
    auto *indicator = scene.create<ProgressIndicator>("ProgressIndicator { isActive: true }");
    QVERIFY(indicator);
    clock->advance(200);
    QCOMPARE(lit(indicator), QStringLiteral("01000"));
    // A copy of the list of pointers: being equal to it later means the very same dot objects, not
    // merely as many of them.
    const auto before = indicator->dots();
    indicator->setDotsNumber(5); // same count: the dots and the running highlight stay
    QCOMPARE(indicator->dots(), before);
    clock->advance(200);
    QCOMPARE(lit(indicator), QStringLiteral("00100"));

    indicator->setDotsNumber(3); // new dots, all normal; the highlight does not restart
    QCOMPARE(indicator->dots().size(), 3);
    QCOMPARE(lit(indicator), QStringLiteral("000"));
    // Five periods of 200 ms. A highlight still running would have left one of the three dots lit.
    clock->advance(1000);
    QCOMPARE(lit(indicator), QStringLiteral("000"));
    // The indicator is still active, so it has to go off first; switching on again is what starts
    // a new highlight at the first dot.
    indicator->setIsActive(false);
    indicator->setIsActive(true);
    QCOMPARE(lit(indicator), QStringLiteral("100"));
}

void tst_ProgressIndicator::restartWhileLitRunsTwoHighlights()
{
    ScopedVirtualScheduler clock;
    QuickScene scene;
    auto *indicator = scene.create<ProgressIndicator>("ProgressIndicator { isActive: true }");
    QVERIFY(indicator);
    clock->advance(250); // dot 1 is lighting up
    indicator->setIsActive(false);
    indicator->setIsActive(true);
    // The restart lights the first dot while the second goes on with the transition it began at
    // 200 ms. The second ends at 400 and the first at 450, so by 450 both lights have moved one
    // dot on, and by 650 one more.
    QCOMPARE(lit(indicator), QStringLiteral("11000"));
    clock->advance(200);
    QCOMPARE(lit(indicator), QStringLiteral("01100"));
    clock->advance(200);
    QCOMPARE(lit(indicator), QStringLiteral("00110"));

    // With the first dot lit, off and on again gives just the one highlight.
    auto *single = scene.create<ProgressIndicator>("ProgressIndicator { isActive: true }");
    single->setIsActive(false);
    single->setIsActive(true);
    clock->advance(200);
    QCOMPARE(lit(single), QStringLiteral("01000"));
    // Switched off, the lit dot goes out at its next transition end and nothing lights.
    single->setIsActive(false);
    clock->advance(200);
    QCOMPARE(lit(single), QStringLiteral("00000"));
    clock->advance(1000);
    QCOMPARE(lit(single), QStringLiteral("00000"));
}

void tst_ProgressIndicator::defaultsAndStyles()
{
    QuickScene scene;
    auto *plain = scene.create<ProgressIndicator>("ProgressIndicator {}");
    auto *styled = scene.create<ProgressIndicator>(
        "ProgressIndicator { styles: ({ dotSize: 9, gap: 3, dotCornerRadius: 4, effectDuration: 120,"
        " backgroundColor: 0x102030, backgroundAlpha: 0.5 }) }");
    QVERIFY(plain && styled);
    // No event loop runs in this test, so the validation passes are run by hand before anything is
    // read.
    plain->validateNow();
    styled->validateNow();
    for (auto *dot : plain->dots()) {
        QCOMPARE(dot->size(), QSizeF(15, 15));
        QCOMPARE(dot->getStyle(QStringLiteral("cornerRadius")).toReal(), 2.0);
        QCOMPARE(dot->effectDuration(), 200);
    }
    QCOMPARE(plain->skinPart(QStringLiteral("contentGroup"))->property("spacing").toReal(), 5.0);
    // The skin has its background item even without a backgroundColor style; it is just not shown.
    QVERIFY(!plain->skin()->findChild<QQuickItem *>(QStringLiteral("background"))->isVisible());

    QCOMPARE(styled->dots().first()->size(), QSizeF(9, 9));
    QCOMPARE(styled->dots().first()->getStyle(QStringLiteral("cornerRadius")).toReal(), 4.0);
    QCOMPARE(styled->dots().first()->effectDuration(), 120);
    QCOMPARE(styled->skinPart(QStringLiteral("contentGroup"))->property("spacing").toReal(), 3.0);
    auto *background = styled->skin()->findChild<QQuickItem *>(QStringLiteral("background"));
    QVERIFY(background->isVisible());
    const QColor color = background->property("color").value<QColor>();
    // QColor::rgb() reports an opaque alpha in the top byte, which the mask removes before the
    // comparison with 0x102030.
    QCOMPARE(color.rgb() & 0xFFFFFF, 0x102030u);
    // QColor keeps alpha as an integer, so 0.5 does not come back exactly; whole hundredths absorb
    // the difference.
    QCOMPARE(qRound(color.alphaF() * 100), 50);
}

void tst_ProgressIndicator::dotSkinFollowsItsState()
{
    ScopedVirtualScheduler clock;
    QuickScene scene;
    // Active and disabled together: the indicator's own skin turns to "disabled", yet its first
    // dot is still highlighted.
    auto *indicator = scene.create<ProgressIndicator>("ProgressIndicator { isActive: true; enabled: false }");
    QVERIFY(indicator);
    indicator->validateNow();
    QCOMPARE(indicator->skin()->state(), QStringLiteral("disabled"));
    QCOMPARE(indicator->skin()->opacity(), 0.5);
    auto *first = indicator->dots().first();
    first->validateNow();
    QCOMPARE(first->skin()->state(), QStringLiteral("highlighted"));
    first->normal();
    first->validateNow();
    QCOMPARE(first->skin()->state(), QStringLiteral("normal"));
}

void tst_ProgressIndicator::dotSkinColours_data()
{
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QColor>("ge1");
    QTest::addColumn<QColor>("ge2");
    QTest::addColumn<QColor>("glow");
    QTest::addColumn<qreal>("strength");
    QTest::newRow("normal") << false << QColor(0xbb, 0xbb, 0xbb) << QColor(0xcc, 0xcc, 0xcc) << QColor(0xaa, 0xaa, 0xaa) << 1.5;
    // Row values must have exactly the column's type, so the strength is written 2.0; a plain 2
    // would be an int and Qt Test would reject the row.
    QTest::newRow("highlighted") << true << QColor(0xed, 0xed, 0xed) << QColor(0xff, 0xff, 0xff) << QColor(0xff, 0xff, 0xff) << 2.0;
}

void tst_ProgressIndicator::dotSkinColours()
{
    QFETCH(bool, highlighted);
    QFETCH(QColor, ge1);
    QFETCH(QColor, ge2);
    QFETCH(QColor, glow);
    QFETCH(qreal, strength);
    ScopedVirtualScheduler clock;
    QuickScene scene;
    auto *dot = scene.create<ProgressIndicatorDot>("ProgressIndicatorDot { width: 15; height: 15 }");
    QVERIFY2(dot, qPrintable(scene.lastError()));
    if (highlighted)
        dot->highlight();
    dot->validateNow();
    // The virtual clock stands still while the colours are awaited. QTRY_COMPARE runs the event
    // loop, and the skin's transition plays there.
    QQuickItem *skin = dot->skin();
    // The named gradient stops carry their own state colours once the transition has played.
    QTRY_COMPARE(skin->findChild<QObject *>(QStringLiteral("ge1"))->property("color").value<QColor>(), ge1);
    QTRY_COMPARE(skin->findChild<QObject *>(QStringLiteral("ge2"))->property("color").value<QColor>(), ge2);
    QTRY_COMPARE(skin->property("glowColor").value<QColor>(), glow);
    QTRY_COMPARE(skin->property("glowStrength").toReal(), strength);
    // The quality is the same in both states, so there is nothing to wait for.
    QCOMPARE(skin->property("glowQuality").toInt(), 2);

    // The end of the transition is an "effectEnd" event on the dot, for script listeners too.
    QObject *target = nullptr;
    // Registered before switchState(), because the event is raised during the advance() below. The
    // target starts null, so the final comparison shows both that the event came and that the dot
    // raised it.
    dot->events()->addEventListener(ProgressIndicatorDot::EFFECT_END, [&](Event &e) { target = e.target(); });
    dot->switchState();
    // Advances by exactly the dot's duration: the end must fall on that moment, not after it.
    clock->advance(dot->effectDuration());
    QCOMPARE(target, dot);
}

QTEST_MAIN(tst_ProgressIndicator)
#include "tst_progressindicator.moc"
