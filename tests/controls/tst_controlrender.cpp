/*
 * Builds controls from inline QML in a QuickScene, grabs the scene as an image, and checks single
 * pixels, item geometry or QML properties. Each test makes its own scene, so only the type
 * registration is shared between them. Creation is checked with QVERIFY2 before the returned
 * pointer is used, because a failed check leaves the test function at once. Sample points are
 * scene coordinates worked out by hand from the x, y, width and height in the QML, so moving or
 * resizing a control means moving its points too. State that may change over several frames is
 * polled with the QTRY macros.
 */
#include "QuickScene.h"

#include "ImageButton.h"
#include "ProgressBar.h"
#include "ProgressIndicator.h"
#include "ProgressIndicatorDot.h"
#include "WindowPanel.h"

#include <QQmlListReference>
#include <QtTest>

namespace {

// Plain unweighted mean of the channels, 0 to 255, rounded down; alpha is ignored. For 0x2e9be6
// that is (46 + 155 + 230) / 3 = 143.
int brightness(QColor c)
{
    return (c.red() + c.green() + c.blue()) / 3;
}

} // namespace

// Each control as a player sees it, saved to $QL_TEST_ARTIFACTS, with the
// pixels that show a fault checked.
class tst_ControlRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so registration is done before a scene parses
    // any QML.
    void initTestCase() { QuickScene::registerTypes(); }
    void hatchBarTakesTheChromeColour();
    void gradientBar();
    void indicatorLightsOneDot();
    void windowPanel();
    void closeToolTipOnHover();
    void buttonSkins();
    void coolButtonSkinStates_data();
    void coolButtonSkinStates();
    void cornerButtonBorderIsNotTinted();
    void effectsAreNotLoadedForTheSoftwareRenderer();
};

void tst_ControlRender::hatchBarTakesTheChromeColour()
{
    QuickScene scene(420, 80);
    auto *bar = scene.create<ProgressBar>(R"(ProgressBar { x: 20; y: 30; width: 380; height: 20; value: 0.6;
        styles: ({ chromeColor: 0x2e9be6, borderVisible: true }) })");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    const QImage shot = scene.grab(QStringLiteral("progressbar-hatch"));
    // Somewhere along the stripes' tops the bar shows the chrome colour's blue; past the value only the track.
    int bluest = 0;
    // The fill ends at 20 + 0.6 * 380 = 248, so the scan stays inside it. One fixed x could land
    // between two stripes, hence the maximum over the row. The pure chrome colour gives 230 - 46 =
    // 184, which leaves room for shading above the limit of 120.
    for (int x = 25; x < 240; ++x)
        bluest = qMax(bluest, shot.pixelColor(x, 34).blue() - shot.pixelColor(x, 34).red());
    QVERIFY2(bluest > 120, qPrintable(QString::number(bluest)));
    // x 330 is well past the fill's end at 248, and y 40 is the middle of the bar. A small blue to
    // red difference means the chrome colour has not spread to the track.
    const QColor track = shot.pixelColor(330, 40);
    QVERIFY2(qAbs(track.blue() - track.red()) < 30, qPrintable(track.name()));
    QVERIFY(brightness(track) < 90);

    // Unanimated stripes hold still; animated ones move one pixel per tick.
    bar->setIsAnimatedBar(true);
    bar->validateNow();
    // The still image taken above is the reference, and any differing pixel ends the wait. Nothing
    // else in the scene may change in between, or this would pass without the stripes moving.
    QTRY_VERIFY(scene.grab() != shot);
    scene.grab(QStringLiteral("progressbar-hatch-animated"));
}

void tst_ControlRender::gradientBar()
{
    QuickScene scene(420, 80);
    auto *bar = scene.create<ProgressBar>(R"(ProgressBar { x: 20; y: 30; width: 380; height: 20; value: 0.35;
        skinClass: Component { GradientProgressBarSkin {} } })");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    const QImage shot = scene.grab(QStringLiteral("progressbar-gradient"));
    // The fill ends at 20 + 0.35 * 380 = 153, so x 60 samples the gradient and x 300 the dark
    // track.
    const QColor filled = shot.pixelColor(60, 40);
    QVERIFY2(filled.red() > 180 && filled.blue() < 100, qPrintable(filled.name()));
    QVERIFY(brightness(shot.pixelColor(300, 40)) < 70);
}

void tst_ControlRender::indicatorLightsOneDot()
{
    QuickScene scene(200, 60);
    auto *indicator = scene.create<ProgressIndicator>(
        "ProgressIndicator { x: 20; y: 10; width: 160; height: 40; isActive: true; styles: ({ backgroundColor: 0x101418 }) }");
    QVERIFY2(indicator, qPrintable(scene.lastError()));
    scene.grab();
    // Maps the dot's middle to the scene afresh on each call, so the sample point follows the dot
    // if its size or position changes between polls.
    auto centre = [&](int i) {
        auto *dot = indicator->dots().at(i);
        return dot->mapToScene(QPointF(dot->width() / 2, dot->height() / 2)).toPoint();
    };
    // Once the first transition has played, the first dot is the brightest.
    QTRY_VERIFY(brightness(scene.grab().pixelColor(centre(0))) > brightness(scene.grab().pixelColor(centre(1))) + 20);
    scene.grab(QStringLiteral("progressindicator"));
    QCOMPARE(indicator->dots().first()->size(), QSizeF(15, 15));
}

void tst_ControlRender::windowPanel()
{
    QuickScene scene(480, 300);
    auto *window = scene.create<WindowPanel>(R"(WindowPanel {
        x: 40; y: 30; width: 400; height: 220
        title: "Not enough money"
        closeToolTip: "Close"
        content: Text { text: "Your balance is too low for this bet."; font.pixelSize: 15; color: "#202830" }
        footer: ImageButton { width: 120; height: 34; label: "OK"; skinClass: Component { LauncherButtonSkin2 {} } }
    })");
    QVERIFY2(window, qPrintable(scene.lastError()));
    window->validateNow();
    const QImage shot = scene.grab(QStringLiteral("windowpanel"));
    // Dark title bar, light body, the footer button inside the window.
    QVERIFY(brightness(shot.pixelColor(120, 45)) < 90);
    // This point is 20 pixels in from the window's left edge and 120 below its top, on the bare
    // body. It is read again once the window is disabled.
    QVERIFY(brightness(shot.pixelColor(60, 150)) > 170);
    auto *footer = window->footer();
    const QPointF footerCentre = footer->mapToScene(QPointF(footer->width() / 2, footer->height() / 2));
    QVERIFY(QRectF(40, 30, 400, 220).contains(footerCentre));

    // The enabled image must be taken before this, since the expected value below is computed from
    // it. For example, a body of 230 over a background of 40 gives 135, and readings from 120 to
    // 150 pass.
    window->setEnabled(false);
    window->validateNow();
    // Half opacity over the background: half way between the two, the window still there.
    const int expected = (brightness(shot.pixelColor(60, 150)) + brightness(scene.window()->color())) / 2;
    QTRY_VERIFY(qAbs(brightness(scene.grab().pixelColor(60, 150)) - expected) < 16);
    // The poll above stops as soon as the value is within 16, which can be before a fade has
    // ended. These grabs render more frames before the picture is saved.
    for (int i = 0; i < 5; ++i)
        scene.grab();
    const QImage disabled = scene.grab(QStringLiteral("windowpanel-disabled"));
    QVERIFY(brightness(disabled.pixelColor(120, 45)) < brightness(disabled.pixelColor(60, 150)));
}

// The close symbol's tooltip comes up under the pointer, its text as given.
void tst_ControlRender::closeToolTipOnHover()
{
    QuickScene scene(480, 300);
    auto *window = scene.create<WindowPanel>(R"(WindowPanel {
        x: 40; y: 30; width: 400; height: 220
        title: "Not enough money"
        closeToolTip: "Close this window"
    })");
    QVERIFY2(window, qPrintable(scene.lastError()));
    window->validateNow();
    scene.grab();
    QQuickItem *area = nullptr;
    // The assignment inside the condition repeats the lookup on each poll, so the part may appear
    // late; the pointer is non-null once this line has passed.
    QTRY_VERIFY((area = window->skin()->findChild<QQuickItem *>(QStringLiteral("closeClickGroup"))));
    QObject *tip = nullptr;
    QTRY_VERIFY((tip = window->skin()->findChild<QObject *>(QStringLiteral("closeToolTip"))));
    const QPoint over = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mouseMove(scene.window(), over);
    QTRY_VERIFY(tip->property("visible").toBool());
    QCOMPARE(tip->property("text").toString(), QStringLiteral("Close this window"));
    // The tip is reached through its property names only, and its visible flag alone does not
    // prove that something is shown. The background is an item, whose isVisible() also takes its
    // parents into account, and a width above zero means it has been laid out.
    auto *background = qvariant_cast<QQuickItem *>(tip->property("background"));
    QVERIFY(background);
    QTRY_VERIFY(background->isVisible() && background->width() > 0);
    scene.grab(QStringLiteral("windowpanel-tooltip"));
}

void tst_ControlRender::buttonSkins()
{
    QuickScene scene(520, 120);
    auto *launcher = scene.create<ImageButton>(
        "ImageButton { x: 20; y: 30; width: 150; height: 44; label: \"Start\"; styles: ({ cornerRadius: 6 });"
        " skinClass: Component { LauncherButtonSkin2 {} } }");
    auto *cool = scene.create<ImageButton>(
        "ImageButton { x: 190; y: 30; width: 150; height: 44; label: \"Full screen\"; styles: ({ chromeColor: 0x3a8fd0 });"
        " skinClass: Component { CoolButtonSkin {} } }");
    auto *corner = scene.create<ImageButton>(
        "ImageButton { x: 400; y: 20; width: 64; height: 64; label: \"X\"; skinClass: Component { CornerButtonSkin {} } }");
    QVERIFY2(launcher && cool && corner, qPrintable(scene.lastError()));
    const QImage shot = scene.grab(QStringLiteral("buttons"));
    QVERIFY(brightness(shot.pixelColor(40, 40)) > 150);              // the launcher face is light grey
    // The chrome colour 0x3a8fd0 has blue 208 and red 58, a difference of 150; the skin may mix it
    // with grey as long as more than 40 remains.
    const QColor coolFace = shot.pixelColor(200, 60);
    QVERIFY2(coolFace.blue() > coolFace.red() + 40, qPrintable(coolFace.name())); // tinted towards the chrome colour
    QVERIFY(brightness(shot.pixelColor(460, 24)) > 150);             // the corner's filled tip
    // The button covers 400 to 464 by 20 to 84, so this is its bottom left, opposite the tip. The
    // exact match with the window colour means nothing may be drawn here, not even a faint edge.
    QCOMPARE(shot.pixelColor(404, 80), scene.window()->color());     // the corner's open side
}

// Qt Test pairs this with coolButtonSkinStates() by name and runs that test once per row.
void tst_ControlRender::coolButtonSkinStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("stops"); // ge1 to ge4
    QTest::addColumn<qreal>("shadow");     // bgShadow, textShadow and symbolShadow
    QTest::addColumn<QColor>("solidFill");
    const QStringList bright{QStringLiteral("#ffffff"), QStringLiteral("#e3e3e3"), QStringLiteral("#cecece"),
                             QStringLiteral("#bbbbbb")};
    // Values must follow the column order and match the column types exactly: the shadow has to be
    // written 1.0, as an int would not fit the qreal column.
    QTest::newRow("over") << "over" << bright << 1.0 << QColor(Qt::transparent);
    QTest::newRow("down") << "down" << bright << 0.0 << QColor(Qt::transparent);
    // The empty list makes the test's loop over the stops run zero times, so the gradient is left
    // unchecked in this state and the solid fill is compared instead.
    QTest::newRow("disabled") << "disabled" << QStringList() << 1.0 << QColor(0x99, 0x99, 0x99);
}

void tst_ControlRender::coolButtonSkinStates()
{
    QFETCH(QString, state);
    QFETCH(QStringList, stops);
    QFETCH(qreal, shadow);
    QFETCH(QColor, solidFill);
    QuickScene scene(200, 80);
    auto *button = scene.create<ImageButton>(
        "ImageButton { x: 20; y: 18; width: 160; height: 44; label: \"Spin\"; skinClass: Component { CoolButtonSkin {} } }");
    QVERIFY2(button, qPrintable(scene.lastError()));
    button->validateNow();
    QQuickItem *skin = button->skin();
    // Looks the parts up by objectName; the name doubles as the failure message, so a missing part
    // is named directly.
    for (const char *name : {"bgShadow", "faceGroup", "textGroup", "textShadow", "symbolGroup", "symbolImage",
                             "symbolPath", "symbolSwf", "symbolShadow"})
        QVERIFY2(skin->findChild<QObject *>(QLatin1String(name)), name);
    QCOMPARE(button->skinPart(QStringLiteral("labelDisplay"))->property("text").toString(), QStringLiteral("Spin"));
    QCOMPARE(QQmlListReference(skin, "transitions").count(), 5);
    QCOMPARE(skin->property("symbolScale").toReal(), 1.5);
    skin->setState(state);
    // Stops count from 0 in the list but from 1 in the skin, so index 0 is compared with ge1.
    // Polling allows for a transition still moving the colours after setState().
    for (int i = 0; i < stops.size(); ++i)
        QTRY_COMPARE(skin->property(qPrintable(QStringLiteral("ge%1").arg(i + 1))).value<QColor>(), QColor(stops.at(i)));
    for (const char *strength : {"bgShadowStrength", "textShadowStrength", "symbolShadowStrength"})
        QTRY_COMPARE(skin->property(strength).toReal(), shadow);
    QTRY_COMPARE(skin->property("solidFill").value<QColor>(), solidFill);
    // The scale was 1.5 before the state change and has to settle there again in each state,
    // whatever a transition does to it meanwhile.
    QTRY_COMPARE(skin->property("symbolScale").toReal(), 1.5);
    scene.grab(QStringLiteral("coolbutton-") + state);
}

void tst_ControlRender::cornerButtonBorderIsNotTinted()
{
    QuickScene scene(120, 100);
    auto *corner = scene.create<ImageButton>(
        "ImageButton { x: 20; y: 20; width: 64; height: 64; label: \"X\"; styles: ({ chromeColor: 0x3a8fd0 });"
        " skinClass: Component { CornerButtonSkin {} } }");
    QVERIFY2(corner, qPrintable(scene.lastError()));
    corner->validateNow();
    // The property check shows the tint is not applied to the border's fill; the pixel check below
    // shows that the drawn result agrees.
    QCOMPARE(corner->skin()->findChild<QObject *>(QStringLiteral("border"))->property("fillColor").value<QColor>(),
             QColor(0xcc, 0xcc, 0xcc));
    const QImage shot = scene.grab(QStringLiteral("cornerbutton-chrome"));
    const QColor tip = shot.pixelColor(78, 26); // the filled tip keeps its grey
    QVERIFY2(qAbs(tip.blue() - tip.red()) < 12 && brightness(tip) > 150, qPrintable(tip.name()));
}

// An effect made before its item is in a window waits for the renderer to be
// known: the software renderer never loads the effects module at all.
void tst_ControlRender::effectsAreNotLoadedForTheSoftwareRenderer()
{
    QuickScene scene(200, 200);
    // Both effects add to the one counter on the root whenever their status changes to anything
    // but Null, so even a load that starts and is then dropped leaves a trace.
    auto *root = scene.create(R"(Item {
        width: 200; height: 200
        property int loads: 0
        Rectangle { id: box; x: 40; y: 40; width: 100; height: 60; color: "gold" }
        Effect { objectName: "shadow"; target: box; kind: "SoftShadow"; onStatusChanged: if (status !== Loader.Null) parent.loads++ }
        Effect { objectName: "glow"; target: box; kind: "SoftGlow"; onStatusChanged: if (status !== Loader.Null) parent.loads++ }
    })");
    QVERIFY2(root, qPrintable(scene.lastError()));
    const QImage shot = scene.grab(QStringLiteral("effects-software"));
    // The middle of the box, which spans 40 to 140 by 40 to 100: the target itself must still be
    // drawn in its exact colour without the effects.
    QCOMPARE(shot.pixelColor(90, 70), QColor("gold"));
    QCOMPARE(root->property("loads").toInt(), 0);
    // The counter covers what happened along the way; this covers the end state, with each effect
    // inactive and holding no item.
    for (const char *name : {"shadow", "glow"}) {
        auto *effect = root->findChild<QQuickItem *>(QLatin1String(name));
        QVERIFY(effect);
        QCOMPARE(effect->property("active").toBool(), false);
        QCOMPARE(effect->property("item").value<QObject *>(), nullptr);
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
QTEST_MAIN(tst_ControlRender)
#include "tst_controlrender.moc"
