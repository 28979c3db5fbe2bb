/*
 * Checks what skinned controls share: tinting and numeric styles, path parsing, finding the parts
 * a skin declares, committing values in a validation pass, and putting off the skin of a hidden
 * control until something needs it. The pure helpers are tested with tables of values, the rest
 * with controls that QuickScene creates from QML text, often with a small inline skin. A part is
 * matched through a property the skin declares, so the inline skins differ in just those
 * declarations. Several tests depend on whether a skin exists yet, and since asking for it creates
 * it, they look for it by other means first.
 */
#include "QuickScene.h"

#include "ImageButton.h"
#include "ProgressBar.h"
#include "SkinnableComponent.h"
#include "WindowPanel.h"
#include "misc/VectorPath.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QtTest>

// The private slots are the tests, and those ending in _data supply rows to their namesakes. Some
// bodies stand after QTEST_MAIN, which needs no more than this class definition.
class tst_Skinnable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QuickScene::registerTypes(); }
    void chromeTint_data();
    void chromeTint();
    void styleNumbers_data();
    void styleNumbers();
    void pathData_data();
    void pathData();
    void missingRequiredPartIsReported();
    void skinDeclaresItsParts_data();
    void skinDeclaresItsParts();
    void partsFollowTheSkin();
    void validationWaitsForThePass();
    void skinsLoadInAPlainEngine();
    void destructionRaisesNoSkinChange();
    void hiddenControlWaitsForItsSkin_data();
    void hiddenControlWaitsForItsSkin();
    void lateSkinLooksLikeAnEarlyOne();
    void scriptMadeSkinClassOutlivesTheWait();
};

void tst_Skinnable::skinsLoadInAPlainEngine()
{
    // The launcher may use the controls before (or without) the movie engine.
    QQmlEngine engine;
    // Component and window are declared after the engine, so they are destroyed before it, the
    // window first.
    QQmlComponent component(&engine);
    // The URL names no existing document; it serves as the base address of the inline text.
    component.setData("import QtQuick\nimport Quaylight.Controls\nWindowPanel { title: \"Plain\" }\n",
                      QUrl(QStringLiteral("qrc:/ql-test/Plain.qml")));
    // An object created this way has no parent, so the test owns it and must delete it.
    std::unique_ptr<QObject> window(component.create());
    QVERIFY2(window, qPrintable(component.errorString()));
    QVERIFY(qobject_cast<SkinnableComponent *>(window.get())->skin());
}

void tst_Skinnable::chromeTint_data()
{
    QTest::addColumn<QVariant>("chrome");
    QTest::addColumn<QColor>("in");
    QTest::addColumn<QColor>("out");
    QTest::newRow("no chrome: unchanged") << QVariant() << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80);
    // 0xCC is the grey at which the chrome colour comes out unchanged. Other inputs shift each
    // channel by their distance from it.
    QTest::newRow("reference grey shows the chrome colour") << QVariant(0x2e9be6) << QColor(0xCC, 0xCC, 0xCC) << QColor(0x2e, 0x9b, 0xe6);
    // 0x80 is 76 below 0xCC, so each channel drops by 76: 0x2e (46) would go negative and stops at
    // 0, 0x9b (155) becomes 79 or 0x4f, and 0xe6 (230) becomes 154 or 0x9a.
    QTest::newRow("darker grey, darker shade") << QVariant(0x2e9be6) << QColor(0x80, 0x80, 0x80) << QColor(0x00, 0x4f, 0x9a);
    // 0xff is 51 above 0xCC: red is already full and stays at 0xff, green goes from 204 to 255,
    // and blue from 0 to 51 or 0x33.
    QTest::newRow("lighter grey clamps at white") << QVariant(0xffcc00) << QColor(0xff, 0xff, 0xff) << QColor(0xff, 0xff, 0x33);
    QTest::newRow("colour text") << QVariant(QStringLiteral("#cc0000")) << QColor(0xCC, 0xCC, 0xCC) << QColor(0xcc, 0x00, 0x00);
    QTest::newRow("not a colour: unchanged") << QVariant(QStringLiteral("bright")) << QColor(0x10, 0x20, 0x30) << QColor(0x10, 0x20, 0x30);
}

void tst_Skinnable::chromeTint()
{
    QFETCH(QVariant, chrome);
    QFETCH(QColor, in);
    QFETCH(QColor, out);
    QCOMPARE(SkinnableComponent::tinted(in, chrome), out);
}

void tst_Skinnable::styleNumbers_data()
{
    QTest::addColumn<QVariant>("style");
    QTest::addColumn<qreal>("read");
    QTest::newRow("unset") << QVariant() << 15.0;
    QTest::newRow("int") << QVariant(9) << 9.0;
    QTest::newRow("double") << QVariant(2.5) << 2.5;
    // QVariant could convert both "9" and true to a number, so these rows pin down that the stored
    // type decides, not whether a conversion exists.
    QTest::newRow("numeric text is no number") << QVariant(QStringLiteral("9")) << 15.0;
    QTest::newRow("bool is no number") << QVariant(true) << 15.0;
    // NaN is stored as a double but still gives way to the fallback, so it cannot spread into
    // sizes computed from a style.
    QTest::newRow("not a number") << QVariant(qQNaN()) << 15.0;
}

void tst_Skinnable::styleNumbers()
{
    QFETCH(QVariant, style);
    QFETCH(qreal, read);
    // Built directly in C++, with no QML and no scene: reading a style needs neither. The 15
    // passed below is the fallback that the rejected rows expect back.
    ProgressBar bar;
    bar.setStyle(QStringLiteral("dotSize"), style);
    QCOMPARE(bar.styleNumber(QStringLiteral("dotSize"), 15), read);
}

void tst_Skinnable::pathData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("close symbol") << "M 0 0 L 10 10 M 10 0 L 0 10" << true << QRectF(0, 0, 10, 10);
    // Number pairs after the first "m" pair are relative lines: from (2,2) by (4,0) to (6,2), then
    // by (0,4) to (6,6), which gives a box 4 wide and 4 high at (2,2).
    QTest::newRow("relative with implicit lines") << "m 2 2 4 0 0 4 z" << true << QRectF(2, 2, 4, 4);
    // Capital letters are absolute and small ones relative: (1,1) to (9,1), down to (9,5), then 8
    // back to (1,5).
    QTest::newRow("h and v") << "M1,1 H 9 V 5 h -8 Z" << true << QRectF(1, 1, 8, 4);
    // The box follows the curve, not its control points: the quadratic's control point lies at y
    // 10, but the curve itself rises no higher than 5.
    QTest::newRow("curves") << "M0 0 Q 5 10 10 0 C 10 5 0 5 0 0" << true << QRectF(0, 0, 10, 5);
    QTest::newRow("numbers before a command") << "10 10 L 1 1" << false << QRectF();
    QTest::newRow("missing coordinate") << "M 0 0 L 5" << false << QRectF();
    QTest::newRow("empty") << "" << true << QRectF();
}

void tst_Skinnable::pathData()
{
    QFETCH(QString, data);
    QFETCH(bool, ok);
    QFETCH(QRectF, bounds);
    // Starts false, so the rows that expect success pass only if the parser really sets it.
    bool parsed = false;
    const QPainterPath path = VectorPath::parse(data, &parsed);
    QCOMPARE(parsed, ok);
    QCOMPARE(path.boundingRect(), bounds);
}

void tst_Skinnable::missingRequiredPartIsReported()
{
    QuickScene scene;
    // Has to precede the creation, during which the warning is raised. An announced message that
    // never comes fails the test, so this line is itself the check.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Required skin part \"bar\" missing")));
    auto *bar = scene.create<ProgressBar>(
        "ProgressBar { isAnimatedBar: true; skinClass: Component { Item { property QtObject hostComponent } } }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    bar->validateNow(); // no part: the timers run, nothing breaks
    QVERIFY(bar->isRepainting());
}

void tst_Skinnable::skinDeclaresItsParts_data()
{
    // The skin's own declarations, beside its hostComponent and one rectangle.
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<QString>("faceName"); // the rectangle's object name
    QTest::addColumn<bool>("part"); // whether the rectangle becomes the bar's part "bar"
    QTest::newRow("declared") << QByteArray("readonly property Item bar: face") << "face" << true;
    QTest::newRow("declared as any object") << QByteArray("property QtObject bar: face") << "face" << true;
    // The rectangle exists but no property leads to it, so the bar must report the part as
    // missing.
    QTest::newRow("not declared") << QByteArray() << "face" << false;
    QTest::newRow("declared empty") << QByteArray("property Item bar: null") << "face" << false;
    QTest::newRow("a number of that name is no part") << QByteArray("property real bar: 3") << "face" << false;
    // Here the rectangle's object name equals the part's name. Without a declared property of that
    // name it still does not count.
    QTest::newRow("an object name alone is no part") << QByteArray() << "bar" << false;
}

void tst_Skinnable::skinDeclaresItsParts()
{
    QFETCH(QByteArray, declarations);
    QFETCH(QString, faceName);
    QFETCH(bool, part);
    QuickScene scene;
    const QRegularExpression missing(QStringLiteral("Required skin part \"bar\" missing"));
    // Covers both directions: where the part is found, the warning itself is a failure; where it
    // is not, the lack of the warning is.
    if (part)
        QTest::failOnWarning(missing);
    else
        QTest::ignoreMessage(QtWarningMsg, missing);
    auto *bar = scene.create<ProgressBar>(
        "ProgressBar { skinClass: Component { Item { property QtObject hostComponent; " + declarations
        + "\n Rectangle { id: face; objectName: '" + faceName.toUtf8() + "' } } } }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    // The rectangle is looked up by object name, independently of the part lookup under test, so
    // that the two results can be compared.
    QObject *face = bar->skin()->findChild<QObject *>(faceName);
    QVERIFY(face);
    QCOMPARE(bar->skinPart(QStringLiteral("bar")), part ? face : nullptr);
}

void tst_Skinnable::partsFollowTheSkin()
{
    // A part the skin declares later arrives with the window's stored title;
    // one it drops is gone from the window, which then writes to it no more.
    QuickScene scene;
    auto *window = scene.create<WindowPanel>(
        "WindowPanel { title: 'Stored'; skinClass: Component { Item { property QtObject hostComponent;"
        " property Item mbTitleLabel: null; Text { objectName: 'late' } } } }");
    QVERIFY2(window, qPrintable(scene.lastError()));
    QCOMPARE(window->skinPart(QStringLiteral("mbTitleLabel")), nullptr);
    QObject *late = window->skin()->findChild<QObject *>(QStringLiteral("late"));
    QVERIFY(late);
    // The skin's property change alone delivers the part: no validation pass runs before the title
    // is read back.
    window->skin()->setProperty("mbTitleLabel", QVariant::fromValue(late));
    QCOMPARE(window->skinPart(QStringLiteral("mbTitleLabel")), late);
    QCOMPARE(late->property("text").toString(), QStringLiteral("Stored"));
    window->setTitle(QStringLiteral("Shown"));
    QCOMPARE(late->property("text").toString(), QStringLiteral("Shown"));

    // The null is wrapped as a typed item pointer so that it fits the declared Item property.
    window->skin()->setProperty("mbTitleLabel", QVariant::fromValue<QQuickItem *>(nullptr));
    QCOMPARE(window->skinPart(QStringLiteral("mbTitleLabel")), nullptr);
    window->setTitle(QStringLiteral("Kept"));
    // The label itself still exists in the skin, so its old text shows that the window has let go
    // of it.
    QCOMPARE(late->property("text").toString(), QStringLiteral("Shown"));

    // A replaced skin's parts no longer reach the window.
    QPointer<QQuickItem> old = window->skin();
    // Without a class of its own the window does not go bare: it gets another skin at once.
    window->setSkinClass(nullptr);
    QVERIFY(window->skin() && window->skin() != old);
    // The replaced skin must still be alive here, since the next line writes to it. No event loop
    // has run since the swap.
    QVERIFY(old);
    old->setProperty("mbTitleLabel", QVariant::fromValue(late));
    // The new skin may bring a title label of its own, so the check is that the part is not the
    // old one, rather than that there is none.
    QVERIFY(window->skinPart(QStringLiteral("mbTitleLabel")) != late);
}

void tst_Skinnable::validationWaitsForThePass()
{
    QuickScene scene;
    auto *bar = scene.create<ProgressBar>("ProgressBar { width: 100; height: 10 }");
    QVERIFY(bar);
    bar->validateNow();
    bar->setValue(0.4);
    QCOMPARE(bar->value(), 0.0); // committed in the next pass
    QTRY_COMPARE(bar->value(), 0.4); // which comes by itself
    bar->setValue(7);
    bar->validateNow();
    QCOMPARE(bar->value(), 1.0); // clamped into the range
}

QTEST_MAIN(tst_Skinnable)
void tst_Skinnable::destructionRaisesNoSkinChange()
{
    QuickScene scene;
    QPointer<ProgressBar> bar = scene.create<ProgressBar>("ProgressBar { width: 100; height: 10 }");
    QVERIFY2(bar, qPrintable(scene.lastError()));
    QVERIFY(bar->skin());
    // A listener that uses the bar as a bar must never meet it half destroyed.
    int calls = 0;
    // One listener has the bar as its context and the other has none. Connections last until the
    // QObject destructor, so a signal sent from an earlier stage of destruction would reach both
    // and be counted.
    QObject::connect(bar, &SkinnableComponent::skinChanged, bar, [&] { ++calls; });
    QObject::connect(bar, &SkinnableComponent::skinChanged, [&] { ++calls; });
    delete bar.data();
    QCOMPARE(calls, 0);
}

namespace {

// The skin items a control holds: children that know it as their host.
int skinsOf(QQuickItem *control)
{
    int count = 0;
    for (QQuickItem *child : control->childItems()) {
        // A child without such a property yields an invalid variant, which reads as null and never
        // equals the control.
        if (child->property("hostComponent").value<QObject *>() == control)
            ++count;
    }
    return count;
}

} // namespace

void tst_Skinnable::hiddenControlWaitsForItsSkin_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("property"); // a stored text the skin shows
    QTest::addColumn<QString>("part"); // the part that shows it
    QTest::addColumn<QString>("reveal"); // what makes the skin come
    const QList<QByteArray> types{"WindowPanel", "ImageButton"};
    for (const QByteArray &type : types) {
        const bool panel = type == "WindowPanel";
        const QByteArray property = panel ? "title" : "label";
        const QString part = panel ? QStringLiteral("mbTitleLabel") : QStringLiteral("labelDisplay");
        // Two types with five ways to reveal them make ten rows.
        for (const char *reveal : {"shown", "parent shown", "skin asked", "part asked", "skin read from QML"})
            QTest::addRow("%s, %s", type.constData(), reveal)
                << type << property << part << QString::fromLatin1(reveal);
    }
}

void tst_Skinnable::hiddenControlWaitsForItsSkin()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, property);
    QFETCH(QString, part);
    QFETCH(QString, reveal);
    const bool byParent = reveal == QStringLiteral("parent shown");
    QuickScene scene;
    // One of the two items is hidden, never both: either the holder, with the control itself
    // declared visible, or the control in a visible holder. Showing that one item is then enough.
    QQuickItem *holder = scene.create("Item { visible: " + QByteArray(byParent ? "false" : "true") + "; " + type
                                      + " { objectName: 'control'; width: 200; height: 120; visible: "
                                      + QByteArray(byParent ? "true" : "false") + "; " + property + ": 'Stored' } }");
    QVERIFY2(holder, qPrintable(scene.lastError()));
    auto *control = holder->findChild<SkinnableComponent *>(QStringLiteral("control"));
    QVERIFY(control);

    // Hidden, with values set and passes and frames gone by: no skin yet.
    control->setProperty(property.constData(), QStringLiteral("Later"));
    control->validateNow();
    scene.grab();
    // Counts child items because calling skin() or skinPart() here would create the very skin that
    // must not exist yet.
    QCOMPARE(skinsOf(control), 0);

    // Exactly one trigger is used per row, so each has to bring the skin by itself, with no
    // validation pass or frame in between.
    if (reveal == QStringLiteral("shown"))
        control->setVisible(true);
    else if (byParent)
        holder->setVisible(true);
    else if (reveal == QStringLiteral("skin asked"))
        QVERIFY(control->skin());
    else if (reveal == QStringLiteral("part asked"))
        QVERIFY(control->skinPart(part));
    else
        QVERIFY(QQmlExpression(qmlContext(control), control, QStringLiteral("skin !== null")).evaluate().toBool());
    QCOMPARE(skinsOf(control), 1);
    QObject *display = control->skinPart(part);
    QVERIFY(display);
    // The late skin must show the value last written, not the "Stored" one from the declaration.
    QCOMPARE(display->property("text").toString(), QStringLiteral("Later"));
    // Asking for the part after the reveal must not have made a second skin.
    QCOMPARE(skinsOf(control), 1);
}

void tst_Skinnable::lateSkinLooksLikeAnEarlyOne()
{
    // A window and its button made hidden and shown later look as when made shown.
    const QByteArray body = "WindowPanel { x: 20; y: 20; width: 320; height: 200; visible: %1; title: 'Stored';"
                            " ImageButton { objectName: 'button'; width: 120; height: 34; label: 'Stored';"
                            " skinClass: Qt.createComponent('qrc:/Quaylight/Controls/LauncherButtonSkin2.qml') } }";
    // Indexed by the flag: [true] is the early window, [false] the late one.
    QImage pictures[2];
    for (const bool early : {true, false}) {
        QuickScene scene;
        // replace() changes its array in place, so it works on a copy and the template keeps its
        // %1 for the second round.
        auto *window = scene.create<WindowPanel>(QByteArray(body).replace("%1", early ? "true" : "false"));
        QVERIFY2(window, qPrintable(scene.lastError()));
        auto *button = window->findChild<ImageButton *>(QStringLiteral("button"));
        QVERIFY(button);
        // Both texts change before show(): the early skins are updated, while the late ones have
        // to pick the values up when they are made.
        window->setTitle(QStringLiteral("Later"));
        button->setLabel(QStringLiteral("Later"));
        window->show();
        // An early skin plays its way from its first look to the window's
        // state; the late one must start where that ends, not replay it.
        if (early)
            QTRY_COMPARE(window->skin()->property("ge4").value<QColor>(), QColor(QStringLiteral("#aeaeae")));
        else
            QCOMPARE(window->skin()->property("ge4").value<QColor>(), QColor(QStringLiteral("#aeaeae")));
        // Taken after the colour check, so that the early window is not caught in the middle of
        // its transition.
        pictures[early] = scene.grab(early ? QStringLiteral("skin-early") : QStringLiteral("skin-late"));
    }
    // Two null images compare equal, so a grab that failed twice would otherwise pass.
    QVERIFY(!pictures[true].isNull());
    QCOMPARE(pictures[false], pictures[true]);
}

void tst_Skinnable::scriptMadeSkinClassOutlivesTheWait()
{
    // Nothing but the hidden button refers to the class the script made.
    QuickScene scene;
    auto *button = scene.create<ImageButton>(
        "ImageButton { visible: false; width: 120; height: 34;"
        " skinClass: Qt.createComponent('qrc:/Quaylight/Controls/LauncherButtonSkin2.qml') }");
    QVERIFY2(button, qPrintable(scene.lastError()));
    // Makes sure the case is the intended one: the skin class is set but no skin has been made
    // from it.
    QVERIFY(button->isSkinDeferred());
    scene.engine()->collectGarbage();
    // Collected objects may be deleted through deferred-delete events. No event loop runs here, so
    // these are delivered by hand; otherwise a lost class could still look alive on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(button->skinClass());
    button->setVisible(true);
    QVERIFY(button->skin());
    QVERIFY(button->skin()->property("fillTop").isValid()); // that class's skin, not the default one
}

#include "tst_skinnable.moc"
