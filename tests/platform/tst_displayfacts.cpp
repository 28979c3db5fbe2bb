#include "platform/DisplayFacts.h"
#include "platform/RuntimeFacts.h"
#include "platform/gui/GuiDisplayFacts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {
struct FixedDisplay final : DisplayFacts
{
    QSize screenResolution() const override { return {1920, 1080}; }
    double screenDpi() const override { return 144; }
    QSizeF applicationSize() const override { return {800, 600}; }
};
} // namespace

// The platform core links no GUI library: its system facts answer the
// screen questions through the display facts a GUI program installs.
class tst_DisplayFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemFactsHaveNoScreenUntilOneIsInstalled();
    void guiFactsReportTheScreenAndTheVisibleWindow();
};

void tst_DisplayFacts::systemFactsHaveNoScreenUntilOneIsInstalled()
{
    SystemRuntimeFacts facts;
    QVERIFY(!DisplayFacts::current());
    QCOMPARE(facts.screenResolution(), QSize());
    QCOMPARE(facts.screenDpi(), 0.0);
    QCOMPARE(facts.applicationSize(), QSizeF());
    {
        FixedDisplay display;
        DisplayFacts::setCurrent(&display);
        QCOMPARE(facts.screenResolution(), QSize(1920, 1080));
        QCOMPARE(facts.screenDpi(), 144.0);
        QCOMPARE(facts.applicationSize(), QSizeF(800, 600));
    }
    // Installed facts that go away never leave a dangling pointer behind.
    QVERIFY(!DisplayFacts::current());
    QCOMPARE(facts.screenResolution(), QSize());
}

void tst_DisplayFacts::guiFactsReportTheScreenAndTheVisibleWindow()
{
    GuiDisplayFacts display;
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(display.screenResolution(), screen->size() * screen->devicePixelRatio());
    QVERIFY(!display.screenResolution().isEmpty());
    QCOMPARE(display.applicationSize(), QSizeF()); // no visible window yet

    QWindow window;
    window.resize(320, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(display.applicationSize(), QSizeF(window.size()));
}

QTEST_MAIN(tst_DisplayFacts)
#include "tst_displayfacts.moc"
