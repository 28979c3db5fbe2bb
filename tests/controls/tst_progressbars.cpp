/*
 * Tests two progress bars: ProgressBar, with its animation, styles and progress events, and
 * ProgressBar2, which is built from a track, a head and a tail movie. The bars are created from
 * QML text in a QuickScene, and most property changes are followed by validateNow() so that they
 * are committed before the checks. Animation tests put a virtual clock in place before the scene,
 * then advance it and count the timers still active. Progress reaches a bar through an
 * EventDispatcher set as its event source. The placement arithmetic is checked separately through
 * the static ProgressBar2::place(), and the last test repeats it with loaded movies.
 */
#include "QuickScene.h"

#include "ProgressBar.h"
#include "ProgressBar2.h"
#include "media/MovieView.h"
#include "misc/HatchFill.h"

#include "platform/ProgressEvent.h"
#include "support/VirtualScheduler.h"

#include <QtTest>

namespace {

QUrl bundle(const QString &name)
{
    // QL_MOVIES_DIR has to expand to a string literal, because the slash is joined to it at
    // compile time.
    return QUrl::fromLocalFile(QStringLiteral(QL_MOVIES_DIR "/") + name);
}

// Dispatches one progress event from the given source. The event lives on the stack and is gone
// when this returns, so a listener has to take its numbers during the call.
void sendProgress(EventDispatcher &source, double loaded, double total)
{
    ProgressEvent event(loaded, total);
    source.dispatchEvent(event);
}

} // namespace

class tst_ProgressBars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QuickScene::registerTypes(); }
    void animationRunsBothTimers();
    void animatedFlagRaisesPropertyChange();
    void hiddenBarRunsNoTimer_data();
    void hiddenBarRunsNoTimer();
    void gradientSkinOnlyRepaints();
    void eventSourceDrivesTheRange();
    void trackAlphaDefaultsAndYields();
    void hatchSkinFollowsStyles_data();
    void hatchSkinFollowsStyles();
    void placement_data();
    void placement();
    void valueRuleOfTheThreePieceBar_data();
    void valueRuleOfTheThreePieceBar();
    void threePiecesLoadAndPlace();
};

void tst_ProgressBars::animationRunsBothTimers()
{
    // Declared before the scene, so the virtual clock is in place when the bar starts its timers
    // and outlives the bar.
    ScopedVirtualScheduler clock;
    QuickScene scene;
    auto *bar = scene.create<ProgressBar>("ProgressBar { width: 200; height: 16; value: 0.5 }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    bar->validateNow();
    // The hatch fill is not a skin part itself: it is reached through the "fill" property of the
    // part named "bar".
    auto *fill = qobject_cast<HatchFill *>(bar->skinPart(QStringLiteral("bar"))->property("fill").value<QObject *>());
    QVERIFY(fill);
    QVERIFY(!bar->isRepainting() && !fill->isPlaying());

    // The flag takes effect at the next commit, not at once.
    bar->setIsAnimatedBar(true);
    QVERIFY(!bar->isRepainting());
    bar->validateNow();
    QVERIFY(bar->isRepainting());
    QVERIFY(fill->isPlaying());
    clock->advance(2 * HatchFill::TickMs);
    // Two ticks from 0 give 1 and then the wrap to 2 - 10 = -8.
    QCOMPARE(fill->startOffset(), -8);
    clock->advance(10 * HatchFill::TickMs); // one whole cycle: the same stripes again
    QCOMPARE(fill->startOffset(), -8);

    bar->setIsAnimatedBar(false);
    bar->validateNow();
    QVERIFY(!bar->isRepainting() && !fill->isPlaying());
    // Both the repaint timer and the scroll timer have to be gone; a forgotten one would show up
    // in this count.
    QCOMPARE(clock->activeTimerCount(), 0);
}

void tst_ProgressBars::hiddenBarRunsNoTimer_data()
{
    QTest::addColumn<bool>("hideHolder");
    // Hiding the bar and hiding its parent must act alike, since an item inside a hidden parent is
    // not visible either.
    QTest::newRow("the bar hidden") << false;
    QTest::newRow("what holds it hidden") << true;
}

// An animated bar that cannot be seen neither repaints nor scrolls, and
// picks up again when it is shown.
void tst_ProgressBars::hiddenBarRunsNoTimer()
{
    QFETCH(bool, hideHolder);
    ScopedVirtualScheduler clock;
    QuickScene scene;
    QQuickItem *holder = scene.create("Item { ProgressBar { width: 200; height: 16; value: 0.5; isAnimatedBar: true } }");
    QVERIFY2(holder, qPrintable(scene.lastError()));
    // value(0) yields null for an empty list, so a missing child ends in the check below and not
    // in a crash.
    auto *bar = qobject_cast<ProgressBar *>(holder->childItems().value(0));
    QVERIFY(bar);
    bar->validateNow();
    auto *fill = qobject_cast<HatchFill *>(bar->skinPart(QStringLiteral("bar"))->property("fill").value<QObject *>());
    QVERIFY(fill);
    QVERIFY(bar->isRepainting() && fill->isPlaying());

    (hideHolder ? holder : static_cast<QQuickItem *>(bar))->setVisible(false);
    // There is no validateNow() between hiding and these checks: visibility acts at once, unlike
    // the animated flag, which waits for a commit.
    QVERIFY(!bar->isRepainting());
    QVERIFY(!fill->isPlaying());
    QCOMPARE(clock->activeTimerCount(), 0);
    const int offset = fill->startOffset();
    clock->advance(10 * HatchFill::TickMs);
    // Ten ticks are one whole cycle of the default interval, so the zero timer count above is what
    // rules out a full turn back to the same offset.
    QCOMPARE(fill->startOffset(), offset);

    (hideHolder ? holder : static_cast<QQuickItem *>(bar))->setVisible(true);
    QVERIFY(bar->isRepainting() && fill->isPlaying());
    // Hiding suspends the animation but leaves the flag set, which is how the bar knows to resume.
    QVERIFY(bar->isAnimatedBar());
}

void tst_ProgressBars::animatedFlagRaisesPropertyChange()
{
    QuickScene scene;
    // The listener is attached in QML and appends each event to a string that C++ can read. The
    // raw literal ends at the first closing parenthesis followed by a quote, so the script must
    // not contain that pair.
    auto *bar = scene.create<ProgressBar>(R"(ProgressBar {
        id: bar
        property string heard: ""
        Component.onCompleted: bar.addEventListener("propertyChange", function(e) {
            heard += e.property + ":" + e.oldValue + ">" + e.newValue + (e.target === bar ? "@bar" : "") + ";"
        })
    })");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    bar->setIsAnimatedBar(true);
    bar->setIsAnimatedBar(true); // no change, no event
    bar->setIsAnimatedBar(false);
    // No validateNow() is called here, so the events come from the setter itself. Two entries for
    // three calls show that the repeated true raised none.
    QCOMPARE(bar->property("heard").toString(),
             QStringLiteral("isAnimatedBar:false>true@bar;isAnimatedBar:true>false@bar;"));
}

void tst_ProgressBars::gradientSkinOnlyRepaints()
{
    ScopedVirtualScheduler clock;
    QuickScene scene;
    auto *bar = scene.create<ProgressBar>(
        "ProgressBar { width: 200; height: 16; isAnimatedBar: true; skinClass: Component { GradientProgressBarSkin {} } }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    bar->validateNow();
    QVERIFY(bar->skin()->findChild<QObject *>(QStringLiteral("redRect")));
    QVERIFY(bar->isRepainting());
    QCOMPARE(clock->activeTimerCount(), 1); // the repaint timer; nothing scrolls
}

void tst_ProgressBars::eventSourceDrivesTheRange()
{
    QuickScene scene;
    auto *bar = scene.create<ProgressBar>("ProgressBar { width: 200; height: 16 }");
    QVERIFY(bar);
    EventDispatcher first;
    EventDispatcher second;
    bar->setEventSource(&first);
    bar->setEventSource(&first); // the same source again: still one listener
    sendProgress(first, 300, 1200);
    bar->validateNow();
    QCOMPARE(bar->maximum(), 1200.0);
    QCOMPARE(bar->value(), 300.0);

    bar->setEventSource(&second);
    // Changing the source has to detach the bar from the old one, so the full 1200 of 1200 sent
    // next must leave the value at 300.
    QVERIFY(!first.hasEventListener(ProgressEvent::PROGRESS));
    sendProgress(first, 1200, 1200);
    bar->validateNow();
    QCOMPARE(bar->value(), 300.0);
    // 5000 of 2000 sets the maximum to 2000 and then cuts the value to it.
    sendProgress(second, 5000, 2000); // clamped into the range at commit
    bar->validateNow();
    QCOMPARE(bar->value(), 2000.0);

    // The source does not keep the bar: a bar that goes away leaves no listener behind.
    delete bar;
    QVERIFY(!second.hasEventListener(ProgressEvent::PROGRESS));
}

void tst_ProgressBars::trackAlphaDefaultsAndYields()
{
    QuickScene scene;
    auto *plain = scene.create<ProgressBar>("ProgressBar { width: 100; height: 10 }");
    // The parentheses around the braces make QML read them as an object; bare braces would be read
    // as a block of statements.
    auto *own = scene.create<ProgressBar>("ProgressBar { width: 100; height: 10; styles: ({ trackAlpha: 0.25 }) }");
    QVERIFY(plain && own);
    plain->validateNow();
    own->validateNow();
    // 0.7 is the track opacity when the style is unset; a trackAlpha given on the bar replaces it.
    QCOMPARE(plain->skin()->findChild<QQuickItem *>(QStringLiteral("track"))->opacity(), 0.7);
    QCOMPARE(own->skin()->findChild<QQuickItem *>(QStringLiteral("track"))->opacity(), 0.25);
}

void tst_ProgressBars::hatchSkinFollowsStyles_data()
{
    QTest::addColumn<QVariantMap>("styles");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<bool>("sunk");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("interval");
    QTest::newRow("unset") << QVariantMap() << false << false << 5.0 << 10.0;
    QTest::newRow("border raised") << QVariantMap{{QStringLiteral("borderVisible"), true}} << true << false << 5.0
                                   << 10.0;
    // sink chooses between the two borders and borderVisible decides whether one shows. Together
    // they show the sunk one, and sink alone, in the next row, shows neither.
    QTest::newRow("border sunk") << QVariantMap{{QStringLiteral("borderVisible"), true}, {QStringLiteral("sink"), true}}
                                 << false << true << 5.0 << 10.0;
    QTest::newRow("sink without border") << QVariantMap{{QStringLiteral("sink"), true}} << false << false << 5.0
                                         << 10.0;
    QTest::newRow("radius and interval") << QVariantMap{{QStringLiteral("cornerRadius"), 2},
                                                        {QStringLiteral("hatchInterval"), 6}}
                                         << false << false << 2.0 << 6.0;
    // Text is no usable interval, so the fill works with its default of 10.
    QTest::newRow("interval not a number")
        << QVariantMap{{QStringLiteral("hatchInterval"), QStringLiteral("wide")}} << false << false << 5.0 << 10.0;
}

void tst_ProgressBars::hatchSkinFollowsStyles()
{
    QFETCH(QVariantMap, styles);
    QFETCH(bool, raised);
    QFETCH(bool, sunk);
    QFETCH(qreal, radius);
    QFETCH(qreal, interval);
    QuickScene scene;
    auto *bar = scene.create<ProgressBar>("ProgressBar { width: 100; height: 10 }");
    QVERIFY(bar);
    bar->setStyles(styles);
    bar->validateNow();
    QQuickItem *skin = bar->skin();
    QCOMPARE(skin->findChild<QQuickItem *>(QStringLiteral("borderRaise"))->isVisible(), raised);
    QCOMPARE(skin->findChild<QQuickItem *>(QStringLiteral("borderSink"))->isVisible(), sunk);
    QCOMPARE(skin->findChild<QQuickItem *>(QStringLiteral("track"))->property("radius").toReal(), radius);
    auto *fill = qobject_cast<HatchFill *>(bar->skinPart(QStringLiteral("bar"))->property("fill").value<QObject *>());
    QCOMPARE(fill->effectiveInterval(), interval);
}

void tst_ProgressBars::placement_data()
{
    QTest::addColumn<qreal>("value");
    QTest::addColumn<qreal>("maximum");
    QTest::addColumn<qreal>("headHeight");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<qreal>("headLeft");
    QTest::addColumn<qreal>("headTop");
    QTest::addColumn<qreal>("tailWidth");
    // A 400 wide bar, margins 10 and 30, a head 20 wide, a track 24 high.
    QTest::newRow("half") << 0.5 << 1.0 << 24.0 << true << 180.0 << 0.0 << 190.0;
    QTest::newRow("empty: head centre on the left margin") << 0.0 << 1.0 << 24.0 << true << 0.0 << 0.0 << 10.0;
    QTest::newRow("full: head centre at width - right margin") << 1.0 << 1.0 << 24.0 << true << 360.0 << 0.0 << 370.0;
    QTest::newRow("percent range") << 50.0 << 100.0 << 24.0 << true << 180.0 << 0.0 << 190.0;
    // place() does not clamp: -0.25 * 360 + 10 gives -80 for the centre and the tail, and -90 for
    // the head's left edge.
    QTest::newRow("negative value left of the margin") << -0.25 << 1.0 << 24.0 << true << -90.0 << 0.0 << -80.0;
    // The head is centred on the track, so its top is (24 - 36) / 2 = -6.
    QTest::newRow("tall head overhangs evenly") << 0.5 << 1.0 << 36.0 << true << 180.0 << -6.0 << 190.0;
    // With a maximum of 0 there is no ratio to work with, so the result is marked as not placed
    // and its numbers are not compared.
    QTest::newRow("maximum 0 places nothing") << 0.5 << 0.0 << 24.0 << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("0 of 0 places nothing") << 0.0 << 0.0 << 24.0 << false << 0.0 << 0.0 << 0.0;
}

void tst_ProgressBars::placement()
{
    QFETCH(qreal, value);
    QFETCH(qreal, maximum);
    QFETCH(qreal, headHeight);
    QFETCH(bool, placed);
    QFETCH(qreal, headLeft);
    QFETCH(qreal, headTop);
    QFETCH(qreal, tailWidth);
    const auto p = ProgressBar2::place(value, maximum, 400, 10, 30, 20, 24, headHeight);
    QCOMPARE(p.placed, placed);
    if (!placed)
        return;
    QCOMPARE(p.headLeft, headLeft);
    QCOMPARE(p.headTop, headTop);
    QCOMPARE(p.tailWidth, tailWidth);
    // The 10 is half the head's width of 20.
    QCOMPARE(p.headLeft + 10, p.tailWidth); // the tail always reaches the head's centre
}

void tst_ProgressBars::valueRuleOfTheThreePieceBar_data()
{
    QTest::addColumn<qreal>("maximum");
    QTest::addColumn<qreal>("value");
    QTest::addColumn<qreal>("stored");
    QTest::newRow("above the maximum is clamped") << 1.0 << 1.7 << 1.0;
    QTest::newRow("inside is kept") << 1.0 << 0.4 << 0.4;
    QTest::newRow("percent range") << 100.0 << 64.0 << 64.0;
}

void tst_ProgressBars::valueRuleOfTheThreePieceBar()
{
    QFETCH(qreal, maximum);
    QFETCH(qreal, value);
    QFETCH(qreal, stored);
    QuickScene scene;
    auto *bar = scene.create<ProgressBar2>(QByteArray("ProgressBar2 { maximum: ") + QByteArray::number(maximum) + " }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    // Commits the maximum first, so the value set next meets a range that is already in place.
    bar->validateNow();
    bar->setValue(value);
    bar->validateNow();
    QCOMPARE(bar->value(), stored);
}

void tst_ProgressBars::threePiecesLoadAndPlace()
{
    QuickScene scene(440, 80);
    scene.movies().setLocalRoots({QStringLiteral(QL_MOVIES_DIR)});
    // No width or height is given, because the size is expected to come from the loaded track.
    auto *bar = scene.create<ProgressBar2>("ProgressBar2 { x: 20; y: 28; styles: ({ marginLeft: 10, marginRight: 30 }) }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    EventDispatcher loader;
    bar->setEventSource(&loader);
    // Sources before the skin's parts, and the skin's parts before the sources, both work.
    bar->setTrackSource(bundle(QStringLiteral("bartrack.swf")));
    bar->setTailSource(bundle(QStringLiteral("bartail.swf")));
    bar->setHeadSource(bundle(QStringLiteral("barhead.swf")));
    auto *track = qobject_cast<MovieView *>(bar->skinPart(QStringLiteral("trackSwf")));
    auto *head = qobject_cast<MovieView *>(bar->skinPart(QStringLiteral("headSwf")));
    auto *tail = qobject_cast<QQuickItem *>(bar->skinPart(QStringLiteral("tail")));
    QVERIFY(track && head && tail);
    // Loading finishes later, so it is polled. The size check and the placement below depend on
    // the finished movies.
    QTRY_VERIFY(track->isLoaded() && head->isLoaded()
                && qobject_cast<MovieView *>(bar->skinPart(QStringLiteral("tailSwf")))->isLoaded());
    // The track fixes the bar's size.
    QCOMPARE(bar->size(), QSizeF(400, 24));

    sendProgress(loader, 250, 1000); // the first event already places the head
    // The head sits at 0.25 * 360 + 10 - 10 = 90, where the last 10 is half its width, and its top
    // at -6 follows from a 36 high head on a 24 high track. No validateNow() is needed, since the
    // event itself places the pieces.
    QCOMPARE(head->position(), QPointF(0.25 * 360 - 10 + 10, -6));
    QCOMPARE(tail->width(), 0.25 * 360 + 10);
    scene.grab(QStringLiteral("progressbar2-quarter"));

    // Margins alone move nothing until the next value.
    bar->setStyle(QStringLiteral("marginLeft"), 50);
    QCOMPARE(head->x(), 90.0);
    sendProgress(loader, 250, 1000);
    // The left margin of 50 shortens the travel to 400 - 50 - 30 = 320, which gives 80 - 10 + 50 =
    // 120. The event repeats the earlier numbers, so an unchanged value must still place the head
    // anew.
    QCOMPARE(head->x(), 0.25 * 320 - 10 + 50);

    bar->cleanUp();
    QTRY_VERIFY(!track->isLoaded());
    QVERIFY(track->source().isEmpty());
    // cleanUp() empties the view's source but the bar still reports its own. Assigning that same
    // URL must therefore load again and not be dismissed as unchanged.
    QCOMPARE(bar->trackSource(), bundle(QStringLiteral("bartrack.swf")));
    bar->setTrackSource(bundle(QStringLiteral("bartrack.swf"))); // set again: loads anew
    QTRY_VERIFY(track->isLoaded());
}

QTEST_MAIN(tst_ProgressBars)
#include "tst_progressbars.moc"
