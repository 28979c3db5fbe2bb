/*
 * Tests a WindowPanel through its life: showing and hiding it, raising "close", storing title,
 * content and footer until a skin can display them, and making its close tooltip. Close is watched
 * both as a Qt signal and as a "close" event on the window, and the two must agree. Two kinds of
 * skin are used, a bare one that declares nothing but the body and the full one, to separate what
 * the window stores from what its skin shows. Skin state and tooltip text follow in a validation
 * pass, so validateNow() comes before they are read.
 */
#include "QuickScene.h"

#include "WindowPanel.h"

#include <QtTest>

namespace {

// A skin with none of the window's parts but the body.
const QByteArray BareSkin = "Component { Item { property QtObject hostComponent; readonly property Item messageBox: "
                            "body; Item { id: body } } }";

} // namespace

// A _data slot supplies the rows for the test it is named after. The .moc include at the end
// belongs to the Q_OBJECT macro here.
class tst_WindowPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QuickScene::registerTypes(); }
    void closeIsRaisedOncePerHiding_data();
    void closeIsRaisedOncePerHiding();
    void clickOnCloseAreaClosesOnce();
    void scriptListenersHearClose();
    void storedValuesArriveWithTheSkin();
    void contentAndFooterSwap();
    void skinWithoutPartsStillWorks();
    void toolTipAndStates();
    void toolTipIsMadeWhenTheWindowFirstShows();
};

void tst_WindowPanel::closeIsRaisedOncePerHiding_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("closes");
    // Each row is a start in QML, a list of calls made in order, and the number of closes expected
    // after the last one.
    QTest::newRow("shown, hidden") << QByteArray("WindowPanel {}") << QStringList{QStringLiteral("hide")} << 1;
    QTest::newRow("hidden twice") << QByteArray("WindowPanel {}")
                                  << QStringList{QStringLiteral("hide"), QStringLiteral("hide")} << 1;
    // hide() on a window that was never shown has nothing to close.
    QTest::newRow("declared hidden") << QByteArray("WindowPanel { visible: false }")
                                     << QStringList{QStringLiteral("hide")} << 0;
    // Each show() arms one more close: the two shown periods give two, and the last hide() finds
    // the window already hidden.
    QTest::newRow("shown and hidden twice")
        << QByteArray("WindowPanel { visible: false }")
        << QStringList{QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("show"), QStringLiteral("hide"),
                       QStringLiteral("hide")}
        << 2;
    // Setting visible directly hides the window without a close, and the later hide() does not
    // make up for it.
    QTest::newRow("hidden from outside, then hide")
        << QByteArray("WindowPanel {}") << QStringList{QStringLiteral("visible=false"), QStringLiteral("hide")} << 0;
    // The launcher's layout may itself be hidden while its windows are made.
    QTest::newRow("declared hidden in a hidden layout")
        << QByteArray("Item { visible: false; WindowPanel { objectName: \"w\"; visible: false } }")
        << QStringList{QStringLiteral("showLayout"), QStringLiteral("hide")} << 0;
    // The layout becomes visible last here, and the window must stay hidden inside it.
    QTest::newRow("declared hidden in a hidden layout, hidden there")
        << QByteArray("Item { visible: false; WindowPanel { objectName: \"w\"; visible: false } }")
        << QStringList{QStringLiteral("hide"), QStringLiteral("showLayout")} << 0;
    // Until the layout shows, the window is not effectively visible, though it was declared shown.
    // That declaration is what counts, so hide() raises one close.
    QTest::newRow("declared shown in a hidden layout")
        << QByteArray("Item { visible: false; WindowPanel { objectName: \"w\" } }")
        << QStringList{QStringLiteral("showLayout"), QStringLiteral("hide")} << 1;
    // show() counts even while the hidden layout keeps the window off the screen, so the later
    // hide() closes it.
    QTest::newRow("declared hidden, shown in a hidden layout")
        << QByteArray("Item { visible: false; WindowPanel { objectName: \"w\"; visible: false } }")
        << QStringList{QStringLiteral("show"), QStringLiteral("showLayout"), QStringLiteral("hide")} << 1;
}

void tst_WindowPanel::closeIsRaisedOncePerHiding()
{
    QFETCH(QByteArray, qml);
    QFETCH(QStringList, calls);
    QFETCH(int, closes);
    QuickScene scene;
    QQuickItem *root = scene.create(qml);
    QVERIFY2(root, qPrintable(scene.lastError()));
    // In the rows with a layout the root is a plain Item and the cast gives null; the window is
    // then found by its object name.
    auto *window = qobject_cast<WindowPanel *>(root);
    if (!window)
        window = root->findChild<WindowPanel *>(QStringLiteral("w"));
    QVERIFY(window);
    QSignalSpy closed(window, &WindowPanel::close);
    int closeEvents = 0;
    window->events()->addEventListener(WindowPanel::CLOSE, [&](Event &e) {
        // Inside the lambda a failed QCOMPARE leaves just the lambda. The counter then stays
        // behind, and the count below fails as well.
        QCOMPARE(e.target(), window);
        ++closeEvents;
    });
    for (const QString &call : calls) {
        if (call == QLatin1String("show"))
            window->show();
        else if (call == QLatin1String("hide"))
            window->hide();
        else if (call == QLatin1String("showLayout"))
            root->setVisible(true);
        else
            window->setVisible(false);
    }
    QCOMPARE(closed.count(), closes);
    QCOMPARE(closeEvents, closes);
    QVERIFY(!window->isVisible());
    // Asks for something only where the calls end with hide(): the window must then have left the
    // layout, even in the rows where no close was raised.
    QVERIFY(!window->includeInLayout() || calls.last() != QLatin1String("hide"));
}

void tst_WindowPanel::clickOnCloseAreaClosesOnce()
{
    // Large enough for the whole window, which reaches to 380 by 220, so that the click lands
    // inside the scene.
    QuickScene scene(400, 240);
    auto *window = scene.create<WindowPanel>("WindowPanel { x: 20; y: 20; width: 360; height: 200; title: \"Session\" }");
    QVERIFY(window);
    QSignalSpy closed(window, &WindowPanel::close);
    // Renders a frame first, so that the skin is laid out before the position of its close area is
    // read.
    scene.grab();
    auto *area = window->skin()->findChild<QQuickItem *>(QStringLiteral("closeClickGroup"));
    QVERIFY(area);
    // The click is sent to the scene's window, so the centre has to be translated from the area's
    // own coordinates.
    const QPoint centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centre);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window->isVisible());
}

void tst_WindowPanel::scriptListenersHearClose()
{
    QuickScene scene;
    // The listener is kept in a property because removal needs the same function object that was
    // added; writing the function out again would make a different one.
    auto *window = scene.create<WindowPanel>(R"(WindowPanel {
        id: w
        property int closes: 0
        property var heard: null
        property var listener: function(e) { w.closes++; w.heard = e.target }
        function stopListening() { removeEventListener("close", listener) }
        Component.onCompleted: addEventListener("close", listener)
    })");
    QVERIFY2(window, qPrintable(scene.lastError()));
    window->hide();
    QCOMPARE(window->property("closes").toInt(), 1);
    QCOMPARE(window->property("heard").value<QObject *>(), window);
    window->show();
    QVERIFY(QMetaObject::invokeMethod(window, "stopListening"));
    window->hide();
    // The window was shown and hidden once more, so a listener still attached would have brought
    // the count to 2.
    QCOMPARE(window->property("closes").toInt(), 1);
}

void tst_WindowPanel::storedValuesArriveWithTheSkin()
{
    QuickScene scene;
    // Starts with a skin that has no place for title, content or footer, so the setters below can
    // do no more than store.
    auto *window = scene.create<WindowPanel>("WindowPanel { skinClass: " + BareSkin + " }");
    QVERIFY(window);
    auto *content = scene.create("Text { text: \"No money left\" }");
    auto *footer = scene.create("Rectangle { width: 80; height: 24 }");
    window->setTitle(QStringLiteral("Balance"));
    window->setContent(content);
    window->setFooter(footer);

    // A full skin attached later receives everything stored.
    QQmlComponent full(scene.engine(), QUrl(QStringLiteral("qrc:/Quaylight/Controls/WindowPanelSkin.qml")));
    // Nothing is set again after the change of skin, so whatever the new parts show must come from
    // the window's own store.
    window->setSkinClass(&full);
    QVERIFY(window->skin());
    QCOMPARE(window->skinPart(QStringLiteral("mbTitleLabel"))->property("text").toString(), QStringLiteral("Balance"));
    QCOMPARE(content->parentItem(), window->skinPart(QStringLiteral("mbContentGroup")));
    QCOMPARE(footer->parentItem(), window->skinPart(QStringLiteral("mbFooterGroup")));

    // Children declared inside the window go to its content group.
    auto *withChild = scene.create<WindowPanel>(
        "WindowPanel { Rectangle { objectName: \"inside\" } Timer { objectName: \"ticker\" } }");
    QVERIFY(withChild);
    // Declared children go to "contentGroup", a different part from the "mbContentGroup" that
    // receives what setContent() is given.
    QCOMPARE(withChild->findChild<QQuickItem *>(QStringLiteral("inside"))->parentItem(),
             withChild->skinPart(QStringLiteral("contentGroup")));
    QVERIFY(
        withChild->findChild<QObject *>(QStringLiteral("ticker"))); // a non-visual child simply belongs to the window
}

void tst_WindowPanel::contentAndFooterSwap()
{
    QuickScene scene;
    auto *window = scene.create<WindowPanel>("WindowPanel {}");
    auto *a = scene.create("Item {}");
    auto *b = scene.create("Item {}");
    QVERIFY(window && a && b);
    QSignalSpy changed(window, &WindowPanel::contentChanged);
    window->setContent(a);
    window->setContent(a); // the same element again does nothing
    QCOMPARE(changed.count(), 1);
    window->setContent(b);
    // The replaced element is left without a visual parent; it does not return to the one it had
    // before.
    QCOMPARE(a->parentItem(), nullptr);
    QCOMPARE(b->parentItem(), window->skinPart(QStringLiteral("mbContentGroup")));
    // Null is a valid content: it takes the current element out and leaves the group empty.
    window->setContent(nullptr);
    QCOMPARE(b->parentItem(), nullptr);
    QVERIFY(window->skinPart(QStringLiteral("mbContentGroup"))->findChildren<QQuickItem *>().isEmpty());

    // Reuses the first element, which the swap above has set free, to check that the footer
    // releases its element in the same way.
    window->setFooter(a);
    window->setFooter(nullptr);
    QCOMPARE(a->parentItem(), nullptr);
}

void tst_WindowPanel::skinWithoutPartsStillWorks()
{
    QuickScene scene;
    auto *window = scene.create<WindowPanel>("WindowPanel { title: \"Hello\"; skinClass: " + BareSkin + " }");
    auto *content = scene.create("Item {}");
    QVERIFY(window && content);
    QVERIFY(window->skinPart(QStringLiteral("messageBox"))); // the one part it declares
    window->setContent(content);
    QCOMPARE(window->content(), content); // stored, not shown
    // With no group to move it into, the content keeps the parent the scene gave it.
    QCOMPARE(content->parentItem(), scene.window()->contentItem());
    QSignalSpy closed(window, &WindowPanel::close);
    // Closing depends on no part of the skin, so it is still raised with the bare one.
    window->hide();
    QCOMPARE(closed.count(), 1);
}

void tst_WindowPanel::toolTipAndStates()
{
    QuickScene scene;
    auto *window = scene.create<WindowPanel>("WindowPanel { closeToolTip: \"Close the game\" }");
    QVERIFY(window);
    // The skin starts in "over" until the window first sets its state.
    QCOMPARE(window->skin()->state(), QStringLiteral("over"));
    window->validateNow();
    QCOMPARE(window->skin()->state(), QStringLiteral("normal"));
    auto *area = window->skin()->findChild<QObject *>(QStringLiteral("closeClickGroup"));
    // The window's text is handed on to a property of the close area, which is what the test can
    // read.
    QCOMPARE(area->property("toolTip").toString(), QStringLiteral("Close the game"));
    // Clearing the text must reach the skin too, rather than leave the old tooltip there.
    window->setCloseToolTip(QString());
    window->validateNow();
    QCOMPARE(area->property("toolTip").toString(), QString());

    window->setEnabled(false);
    window->validateNow();
    // The state is applied in the pass just run; the lowered opacity comes with it.
    QCOMPARE(window->skin()->state(), QStringLiteral("disabled"));
    QCOMPARE(window->skin()->opacity(), 0.5);
}

// A hidden window makes no tooltip (nor loads Qt's controls for one) until it
// first shows; from then on it keeps it, in the text it was given.
void tst_WindowPanel::toolTipIsMadeWhenTheWindowFirstShows()
{
    QuickScene scene;
    auto *window = scene.create<WindowPanel>("WindowPanel { visible: false; closeToolTip: \"Close the game\" }");
    QVERIFY(window);
    window->validateNow();
    QCoreApplication::processEvents(); // the skin's first look at its place
    // Asking a hidden window for its skin makes the skin, but even that must not bring the
    // tooltip.
    QCOMPARE(window->skin()->findChild<QObject *>(QStringLiteral("closeToolTip")), nullptr);

    window->show();
    // Read directly after show(), with no event loop in between, so the tooltip has to be made
    // during that call.
    QObject *tip = window->skin()->findChild<QObject *>(QStringLiteral("closeToolTip"));
    QVERIFY(tip);
    QCOMPARE(tip->property("text").toString(), QStringLiteral("Close the game"));
    QCOMPARE(tip->property("visible").toBool(), false); // shown on hover only
    window->hide();
    window->show();
    // The same pointer as before: a second showing reuses the tooltip instead of making another.
    QCOMPARE(window->skin()->findChild<QObject *>(QStringLiteral("closeToolTip")), tip);
    // The existing tooltip is kept and takes the new text in the next validation pass.
    window->setCloseToolTip(QStringLiteral("Leave"));
    window->validateNow();
    QCOMPARE(tip->property("text").toString(), QStringLiteral("Leave"));

    // A window on the screen from the start has it once it is in its place.
    auto *shown = scene.create<WindowPanel>("WindowPanel { closeToolTip: \"Close\" }");
    QVERIFY(shown);
    // Here the tooltip may come a little after creation, so the check runs the event loop until it
    // is there.
    QTRY_VERIFY(shown->skin()->findChild<QObject *>(QStringLiteral("closeToolTip")));
}

QTEST_MAIN(tst_WindowPanel)
#include "tst_windowpanel.moc"
