/*
 * Drives ImageButton inside a QuickScene and checks its image sources, states, clicks and launcher
 * skin. A test creates the button from QML text, sets sources or styles from C++, calls
 * validateNow() where pending changes must reach the skin, and then reads skin parts, the load
 * counter or pixels of a grabbed frame. Picture files go into one temporary directory shared by
 * the whole run, and a scene's local roots are pointed at it before such a file becomes a source.
 * Results that may arrive late are polled with the QTRY macros.
 */
#include "QuickScene.h"

#include "ImageButton.h"

#include <QBuffer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

class tst_ImageButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameSourceDoesNotReload();
    void stateImagesArriveWhenTheirStateIsFirstEntered();
    void disabledShowsIdleUnderDisabledAtHalfOpacity();
    void clickNeedsPressAndReleaseInside();
    void launcherSkinFollowsCornerRadius_data();
    void launcherSkinFollowsCornerRadius();
    void imageDataIsASource_data();
    void imageDataIsASource();
    void launcherSkinHighlight_data();
    void launcherSkinHighlight();

private:
    QUrl picture(const QString &name, QColor color);
    // Removed together with its files when the test object is destroyed, so the file URLs handed
    // out by picture() hold for the whole run.
    QTemporaryDir m_dir;
};

// Qt Test runs this once before the other tests; the QML text they pass to create() names types
// that must be registered by then.
void tst_ImageButton::initTestCase()
{
    QuickScene::registerTypes();
}

// Writes a 120 x 40 PNG of one flat colour, the size of most buttons here, and returns its file
// URL. The name is the file name, so a second call with the same name overwrites the first picture
// under an unchanged URL. Use a new name where a test needs a different source.
QUrl tst_ImageButton::picture(const QString &name, QColor color)
{
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = m_dir.filePath(name + QStringLiteral(".png"));
    image.save(path);
    return QUrl::fromLocalFile(path);
}

void tst_ImageButton::sameSourceDoesNotReload()
{
    QuickScene scene;
    scene.movies().setLocalRoots({m_dir.path()});
    auto *button = scene.create<ImageButton>("ImageButton { width: 120; height: 40 }");
    QVERIFY(button);
    const QUrl idle = picture(QStringLiteral("idle"), Qt::darkGreen);
    button->setIdleSource(idle);
    button->setIdleSource(idle);
    // The counter tells a real load from a repeated assignment: two calls with one URL count 1,
    // and the different URL below makes it 2.
    QCOMPARE(button->sourceLoads(), 1);
    QCOMPARE(button->skinPart(QStringLiteral("idleImage"))->property("source").toUrl(), idle);
    button->setIdleSource(picture(QStringLiteral("idle2"), Qt::darkBlue));
    QCOMPARE(button->sourceLoads(), 2);
}

void tst_ImageButton::stateImagesArriveWhenTheirStateIsFirstEntered()
{
    QuickScene scene(200, 100);
    scene.movies().setLocalRoots({m_dir.path()});
    // The button covers x 40 to 160 and y 30 to 70, so the mouse position (100, 50) used below is
    // its centre.
    auto *button = scene.create<ImageButton>("ImageButton { x: 40; y: 30; width: 120; height: 40; label: \"Start\" }");
    QVERIFY(button);
    button->setIdleSource(picture(QStringLiteral("idle"), QColor(0x20, 0x60, 0x20)));
    // The over and down sources are set while their image parts do not exist yet; the button keeps
    // them and applies them once the part is made.
    button->setOverSource(picture(QStringLiteral("over"), QColor(0x30, 0xa0, 0x30)));
    button->setDownSource(picture(QStringLiteral("down"), QColor(0x10, 0x40, 0x10)));
    QVERIFY(!button->skinPart(QStringLiteral("overImage"))); // not made before "over" is first entered
    QCOMPARE(button->skinPart(QStringLiteral("labelDisplay"))->property("text").toString(), QStringLiteral("Start"));
    scene.grab();

    QTest::mouseMove(scene.window(), QPoint(100, 50));
    QTRY_VERIFY(button->isHovered());
    // Hovering changes the button first; the skin's state is read after this commit, so no frame
    // has to be waited for.
    button->validateNow();
    QCOMPARE(button->skin()->state(), QStringLiteral("over"));
    QObject *over = button->skinPart(QStringLiteral("overImage"));
    QVERIFY(over);
    QCOMPARE(over->property("source").toUrl(), button->overSource().toUrl());
    QTRY_COMPARE(scene.grab(QStringLiteral("imagebutton-over")).pixelColor(60, 35), QColor(0x30, 0xa0, 0x30));

    QTest::mousePress(scene.window(), Qt::LeftButton, {}, QPoint(100, 50));
    button->validateNow();
    QCOMPARE(button->skin()->state(), QStringLiteral("down"));
    QVERIFY(button->skinPart(QStringLiteral("downImage")));
    QTRY_COMPARE(scene.grab(QStringLiteral("imagebutton-down")).pixelColor(60, 35), QColor(0x10, 0x40, 0x10));
    // The over image still exists after its state was left. It is hidden through its parent item,
    // which is why the parent's visibility is tested.
    QVERIFY(!qobject_cast<QQuickItem *>(over->parent())->isVisible()); // only the state's own image shows
    QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, QPoint(100, 50));
}

void tst_ImageButton::disabledShowsIdleUnderDisabledAtHalfOpacity()
{
    QuickScene scene(200, 100);
    scene.movies().setLocalRoots({m_dir.path()});
    // With a black window behind it, a half transparent colour shows as half its value: 255
    // becomes about 128.
    scene.window()->setColor(Qt::black);
    auto *button = scene.create<ImageButton>("ImageButton { x: 40; y: 30; width: 120; height: 40; enabled: false }");
    QVERIFY(button);
    button->setIdleSource(picture(QStringLiteral("idle"), QColor(0, 0, 255)));
    // A disabled image with a transparent half shows the idle image through it.
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Columns 60 to 119 are opaque red and columns 0 to 59 stay transparent. The button starts at
    // x = 40, so window x = 60 samples image column 20 and window x = 150 samples column 110.
    for (int y = 0; y < 40; ++y)
        for (int x = 60; x < 120; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0));
    image.save(m_dir.filePath(QStringLiteral("disabled.png")));
    button->setDisabledSource(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("disabled.png"))));
    button->validateNow();
    QCOMPARE(button->skin()->state(), QStringLiteral("disabled"));
    QVERIFY(button->skinPart(QStringLiteral("disabledImage")));
    // Red appears once the disabled picture is loaded and drawn, so the exact colours are measured
    // after that.
    QTRY_VERIFY(scene.grab().pixelColor(150, 50).red() > 100);
    const QImage shot = scene.grab(QStringLiteral("imagebutton-disabled"));
    const QColor idleSide = shot.pixelColor(60, 50);
    const QColor disabledSide = shot.pixelColor(150, 50);
    QVERIFY2(qAbs(idleSide.blue() - 128) < 8 && idleSide.red() < 8, qPrintable(idleSide.name()));
    // Almost no blue may remain here. The red has to cover the idle image before the whole is
    // halved; if the two images were halved one by one, about 64 of blue would show through.
    QVERIFY2(qAbs(disabledSide.red() - 128) < 8 && disabledSide.blue() < 8, qPrintable(disabledSide.name()));
}

void tst_ImageButton::clickNeedsPressAndReleaseInside()
{
    QuickScene scene(200, 100);
    scene.movies().setLocalRoots({m_dir.path()});
    auto *button = scene.create<ImageButton>("ImageButton { x: 40; y: 30; width: 120; height: 40 }");
    QVERIFY(button);
    QSignalSpy clicked(button, &ImageButton::clicked);
    scene.grab();
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(clicked.count(), 1);
    QTest::mousePress(scene.window(), Qt::LeftButton, {}, QPoint(100, 50));
    // (10, 10) lies outside the button, so this press that began inside ends without a click and
    // the count stays at 1.
    QTest::mouseMove(scene.window(), QPoint(10, 10));
    QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
}

void tst_ImageButton::launcherSkinFollowsCornerRadius_data()
{
    QTest::addColumn<QVariant>("radius");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("fill");
    QTest::addColumn<qreal>("bevel");
    // The bevel's radius is the corner radius divided by 1.5, so 6 gives 4 and the default 2 gives
    // 1.33.
    QTest::newRow("unset keeps 2") << QVariant() << 30.0 << 2.0 << 2.0 / 1.5;
    QTest::newRow("six") << QVariant(6) << 30.0 << 6.0 << 4.0;
    QTest::newRow("six, taller") << QVariant(6) << 51.0 << 6.0 << 4.0;
    // A string is not converted even if it holds digits: "9" falls back to 2, as an unset style
    // does.
    QTest::newRow("text is no number") << QVariant(QStringLiteral("9")) << 40.0 << 2.0 << 2.0 / 1.5;
}

void tst_ImageButton::launcherSkinFollowsCornerRadius()
{
    QFETCH(QVariant, radius);
    QFETCH(qreal, height);
    QFETCH(qreal, fill);
    QFETCH(qreal, bevel);
    QuickScene scene;
    scene.movies().setLocalRoots({m_dir.path()});
    auto *button = scene.create<ImageButton>("ImageButton { width: 160; skinClass: Component { LauncherButtonSkin2 {} } }");
    QVERIFY2(button, qPrintable(scene.lastError()));
    button->setHeight(height);
    button->setStyle(QStringLiteral("cornerRadius"), radius);
    button->setIdleSource(picture(QStringLiteral("ignored"), Qt::red)); // no image parts: only stored
    button->validateNow();
    QQuickItem *skin = button->skin();
    QCOMPARE(skin->findChild<QObject *>(QStringLiteral("fill"))->property("radius").toReal(), fill);
    QCOMPARE(skin->findChild<QObject *>(QStringLiteral("lowlight"))->property("radius").toReal(), fill);
    QCOMPARE(skin->findChild<QObject *>(QStringLiteral("bevelRect"))->property("radius").toReal(), bevel);
    // The highlight takes half the height without rounding, so the 51 high row expects 25.5.
    QCOMPARE(skin->findChild<QQuickItem *>(QStringLiteral("highlight"))->height(), height / 2);
    // A source was assigned above, yet the count is 0: it counts loads into an image part, not
    // calls to the setter.
    QCOMPARE(button->sourceLoads(), 0);
}

void tst_ImageButton::imageDataIsASource_data()
{
    QTest::addColumn<QVariant>("source");
    QTest::addColumn<QColor>("shown");
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(QColor(0xd0, 0x30, 0x30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The rows below copy png, so the encoding has to be finished first. PNG is lossless, which
    // allows an exact colour comparison later.
    image.save(&buffer, "PNG");
    QTest::newRow("image") << QVariant(image) << QColor(0xd0, 0x30, 0x30);
    QTest::newRow("pixmap") << QVariant(QPixmap::fromImage(image)) << QColor(0xd0, 0x30, 0x30);
    QTest::newRow("encoded picture") << QVariant(png) << QColor(0xd0, 0x30, 0x30);
}

void tst_ImageButton::imageDataIsASource()
{
    QFETCH(QVariant, source);
    QFETCH(QColor, shown);
    QuickScene scene(200, 100);
    auto *button = scene.create<ImageButton>("ImageButton { x: 40; y: 30; width: 120; height: 40 }");
    QVERIFY2(button, qPrintable(scene.lastError()));
    button->setIdleSource(source);
    button->setIdleSource(source); // the same data again is no reload
    QCOMPARE(button->sourceLoads(), 1);
    QObject *idle = button->skinPart(QStringLiteral("idleImage"));
    QTRY_COMPARE(idle->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(idle->property("sourceSize").toSize(), QSize(120, 40));
    // The row's tag becomes part of the name, so the rows do not share one picture name.
    const QImage shot = scene.grab(QStringLiteral("imagebutton-data-") + QString::fromUtf8(QTest::currentDataTag()));
    QCOMPARE(shot.pixelColor(100, 50), shown);

    // Other data replaces it; bytes that are no picture show nothing.
    button->setIdleSource(QByteArray("not a picture"));
    // Unreadable bytes still count as a new source, so the counter rises although the image part
    // ends up with an empty URL and the window colour shows through.
    QCOMPARE(button->sourceLoads(), 2);
    QCOMPARE(idle->property("source").toUrl(), QUrl());
    QTRY_COMPARE(scene.grab().pixelColor(100, 50), scene.window()->color());
}

void tst_ImageButton::launcherSkinHighlight_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<qreal>("topAlpha");
    QTest::addColumn<qreal>("bottomAlpha");
    QTest::newRow("over") << "over" << 0.33 << 0.33;
    QTest::newRow("down") << "down" << 0.12 << 0.12;
}

void tst_ImageButton::launcherSkinHighlight()
{
    QFETCH(QString, state);
    QFETCH(qreal, topAlpha);
    QFETCH(qreal, bottomAlpha);
    QuickScene scene;
    auto *button = scene.create<ImageButton>(
        "ImageButton { width: 160; height: 44; skinClass: Component { LauncherButtonSkin2 {} } }");
    QVERIFY2(button, qPrintable(scene.lastError()));
    button->validateNow();
    QObject *highlight = button->skin()->findChild<QObject *>(QStringLiteral("highlight"));
    // Top corners 10 x 10, bottom corners 70 x 70.
    QCOMPARE(highlight->property("topRadius").toReal(), 10.0);
    QCOMPARE(highlight->property("bottomRadius").toReal(), 70.0);
    // The state is set on the skin itself, so neither hovering nor pressing is needed to reach it.
    button->skin()->setState(state);
    // Alpha is stored with limited precision and 0.33 may not come back exactly, so both sides are
    // compared as whole hundredths.
    QCOMPARE(qRound(highlight->property("topColor").value<QColor>().alphaF() * 100), qRound(topAlpha * 100));
    QCOMPARE(qRound(highlight->property("bottomColor").value<QColor>().alphaF() * 100), qRound(bottomAlpha * 100));
}

// QPixmap and the scene's window need a GUI application, which this macro creates.
QTEST_MAIN(tst_ImageButton)
#include "tst_imagebutton.moc"
