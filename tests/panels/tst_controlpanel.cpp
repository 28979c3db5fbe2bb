// The start panel: placement, progress panels by style, start buttons and
// the key shortcut, tickets, and the display-tree search.

#include "config/CasinoAppConfig.h"
#include "controls/ImageButton.h"
#include "controls/ProgressBar.h"
#include "controls/ProgressBar2.h"
#include "controls/QuickScene.h"
#include "lobby/panels/ControlPanel.h"
#include "lobby/panels/EProgressBarPanel.h"
#include "lobby/panels/PanelPlacement.h"
#include "lobby/panels/ProgressBar2Panel.h"
#include "lobby/panels/ProgressBarPanel.h"
#include "lobby/panels/Util.h"
#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/movies/Movie.h"
#include "support/QmlModules.h"
#include "support/VirtualScheduler.h"
#include "utils/ResourceManager.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Test bed for one panel in an 800 x 600 window. The listeners that make() adds capture this
// object and append to its list of starts, so a test reads there which start events came, and in
// what order. A Fixture must stay where it was built for as long as its panel lives.
struct Fixture
{
    Fixture()
    {
        // Many tests build a Fixture of their own in the same process, so a function-level flag
        // keeps the QML modules from being registered more than once.
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerQmlModules<QmlModule::Transport, QmlModule::Lobby>();
        }
    }

    // Builds the panel in two halves. beginCreate() makes the object, then config and parent item
    // are set, and completeCreate() finishes it, so the panel already has its profile and its
    // window when completion runs. Returns null, with the QML errors logged, when the component
    // does not yield a ControlPanel. The config is passed on as a plain pointer and stays the
    // caller's.
    ControlPanel *make(CasinoAppConfig *config)
    {
        QQmlComponent component(scene.engine());
        component.setData("import Quaylight.Lobby\nControlPanel { width: 800; height: 600 }",
                          QUrl(QStringLiteral("qrc:/ql-test/Panel.qml")));
        auto *panel = qobject_cast<ControlPanel *>(component.beginCreate(scene.engine()->rootContext()));
        if (!panel) {
            qWarning() << component.errorString();
            return nullptr;
        }
        panel->setConfig(config);
        // Gives the panel a visual parent, which puts it in the window so that it can meet key
        // events. A visual parent does not own the item, so the unique_ptr below remains the
        // owner.
        panel->setParentItem(scene.window()->contentItem());
        component.completeCreate();
        owned.reset(panel);
        // The listeners go on after completion, so the list holds what was raised from here on.
        // The two events share one list, which lets a test compare kind, order and number in one
        // step.
        panel->events()->addEventListener(ControlPanel::START_GAME, [this](Event &) { starts << ControlPanel::START_GAME; });
        panel->events()->addEventListener(ControlPanel::START_GAME_FULL_SCR,
                                          [this](Event &) { starts << ControlPanel::START_GAME_FULL_SCR; });
        return panel;
    }

    // Sends a release with no press before it, because the shortcut acts on the release. The event
    // goes to the window and not to the panel, so it also shows whether the panel still listens
    // there.
    void releaseKey() { QTest::keyRelease(scene.window(), Qt::Key_Space); }

    // Declared before the panel because members are destroyed in reverse order: the panel goes
    // first, while its window and QML engine still exist.
    QuickScene scene{800, 600};
    std::unique_ptr<ControlPanel> owned;
    QStringList starts;
};

} // namespace

// Qt Test runs a slot that has a _data partner once per row and the others once. Tests that need a
// panel build a fresh Fixture and config, so an armed shortcut or a recorded start cannot leak
// from one test or row into the next.
class TstControlPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rules for an offset text: the leading number counts, its fraction is cut and not
    // rounded, and text without digits gives 0. A percent sign makes it a share of the extent, so
    // 10% of 600 is 60. Results outside the int range stop at an end of it.
    void offsets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("extent");
        QTest::addColumn<int>("value");
        QTest::newRow("pixels") << "30px" << 600.0 << 30;
        QTest::newRow("negative") << "-5px" << 600.0 << -5;
        QTest::newRow("fraction cut") << "12.7px" << 600.0 << 12;
        QTest::newRow("bare number") << "20" << 600.0 << 20;
        QTest::newRow("percent of the extent") << "10%" << 600.0 << 60;
        // The percent sign is looked for in the whole text, not just after the number: 10 percent
        // of 200 is 20, although px stands between them.
        QTest::newRow("percent anywhere") << "10px%" << 200.0 << 20;
        QTest::newRow("no digits") << "px" << 600.0 << 0;
        QTest::newRow("empty") << "" << 600.0 << 0;
        QTest::newRow("huge does not wrap") << "99999999999999px" << 600.0 << 2147483647;
        // A plain negative number stops at -2147483647, one short of the lowest int, while the
        // percent rows further down reach the lowest int itself.
        QTest::newRow("huge negative does not wrap") << "-99999999999999px" << 600.0 << -2147483647;
        // A percentage past the integer range stays at its end, on its own side.
        QTest::newRow("huge percent") << "99999999999%" << 600.0 << 2147483647;
        // The number fits an int but the result does not: 2147483647 x 600 / 100 is about 12.9
        // thousand million, so the limit must apply after the multiplication too.
        QTest::newRow("largest integer as percent") << "2147483647%" << 600.0 << 2147483647;
        // The whole extent of 100 gives the number back exactly, so the largest int must come
        // through without losing its last digits.
        QTest::newRow("largest integer, whole extent") << "2147483647%" << 100.0 << 2147483647;
        // The lowest int is written as a subtraction because 2147483648 does not fit an int. The
        // literal would get a wider type, and the value streamed into a row must have exactly the
        // column's type.
        QTest::newRow("huge negative percent") << "-2147483647%" << 600.0 << int(-2147483647 - 1);
        // Twice -1073741824 is exactly -2147483648, the last value that fits, so this row reaches
        // the end of the range without being cut.
        QTest::newRow("percent just inside") << "-1073741824%" << 200.0 << int(-2147483647 - 1);
        QTest::newRow("percent of nothing") << "2147483647%" << 0.0 << 0;
    }

    void offsets()
    {
        QFETCH(QString, text);
        QFETCH(double, extent);
        QFETCH(int, value);
        QCOMPARE(PanelPlacement::offsetValue(text, extent), value);
    }

    void aligns_data()
    {
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("v");
        QTest::addColumn<QString>("hOffset");
        QTest::addColumn<QString>("vOffset");
        QTest::addColumn<QPointF>("position");
        // A 100 x 40 element in an 800 x 600 panel whose parent is 800 x 600.
        QTest::newRow("defaults of the bar") << "center" << "bottom" << "0px" << "30px" << QPointF(350, 530);
        QTest::newRow("left top") << "left" << "top" << "15px" << "5px" << QPointF(15, 5);
        // A right offset is measured inwards: 800 - 100 - 15 = 685. The 10% is taken from the full
        // height of 600, not from the free space, so the top is 600 - 40 - 60 = 500.
        QTest::newRow("right bottom") << "right" << "bottom" << "15px" << "10%" << QPointF(685, 500);
        // Centred on both axes, the element lands at (600 - 40) / 2 = 280 down, and the 99px are
        // dropped.
        QTest::newRow("centre ignores offsets") << "center" << "middle" << "99px" << "99px" << QPointF(350, 280);
    }

    void aligns()
    {
        QFETCH(QString, h);
        QFETCH(QString, v);
        QFETCH(QString, hOffset);
        QFETCH(QString, vOffset);
        QFETCH(QPointF, position);
        QQuickItem element;
        // The size has to be set before place(), which needs it for centring and for the right and
        // bottom edges.
        element.setSize({100, 40});
        PanelPlacement::place(&element, h, v, hOffset, vOffset, {800, 600}, {800, 600});
        QCOMPARE(element.position(), position);
    }

    // Pairs the figure written to the panel with the one read back. The gc panel holds values at
    // 100, so 150 reads as 100. The e panel reads 0 whatever was written, so a caller cannot get
    // its progress back from it. An unknown style falls back to the gc panel and does not fail.
    void progressByStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("panelClass");
        QTest::addColumn<double>("written");
        QTest::addColumn<double>("read");
        QTest::newRow("gc") << "gc-style" << "ProgressBarPanel" << 37.0 << 37.0;
        QTest::newRow("gc full") << "gc-style" << "ProgressBarPanel" << 100.0 << 100.0;
        QTest::newRow("gc past the end stays full") << "gc-style" << "ProgressBarPanel" << 150.0 << 100.0;
        QTest::newRow("unknown reads as gc") << "x-style" << "ProgressBarPanel" << 10.0 << 10.0;
        QTest::newRow("e shows no figure") << "e-style" << "EProgressBarPanel" << 50.0 << 0.0;
        QTest::newRow("ex unchanged") << "ex-style" << "ProgressBar2Panel" << 40.0 << 40.0;
    }

    void progressByStyle()
    {
        QFETCH(QString, style);
        QFETCH(QString, panelClass);
        QFETCH(double, written);
        QFETCH(double, read);
        Fixture f;
        CasinoAppConfig config;
        config.setAsStr(QStringLiteral("controlPanelStyle"), style);
        ControlPanel *panel = f.make(&config);
        QVERIFY(panel);
        QVERIFY(panel->progressPanel());
        // The expected class comes from the row as text, so the check goes by name through the
        // meta-object. inherits() also accepts a subclass of the named class.
        QVERIFY2(panel->progressPanel()->inherits(panelClass.toLatin1()), panel->progressPanel()->metaObject()->superClass()->className());
        QCOMPARE(panel->progress(), 0.0);
        panel->setProgress(written);
        QCOMPARE(panel->progress(), read);
        // The progress panel stands behind the buttons.
        QCOMPARE(panel->childItems().first(), panel->progressPanel());
    }

    // No style is set here, so this also relies on the gc panel being the default. Colours may
    // come as hexadecimal or as decimal text: 16520752 is 0xFC1630.
    void gcPanelTakesTheProfileColours()
    {
        Fixture f;
        CasinoAppConfig config;
        config.setAsStr(QStringLiteral("progressBarChromeColor"), QStringLiteral("0x112233"));
        config.setAsStr(QStringLiteral("progressBarHeadColor"), QStringLiteral("16520752"));
        ControlPanel *panel = f.make(&config);
        auto *gc = qobject_cast<ProgressBarPanel *>(panel->progressPanel());
        QVERIFY(gc && gc->progressBar());
        QCOMPARE(gc->progressBar()->getStyle(QStringLiteral("chromeColor")).toUInt(), 0x112233u);
        QCOMPARE(gc->progressBar()->getStyle(QStringLiteral("headColor")).toUInt(), 0xFC1630u);
        // The panel counts from 0 to 100 but its bar from 0 to 1, so 100 on the panel must arrive
        // as 1.0 on the bar.
        gc->setProgress(0);
        QCOMPARE(gc->progressBar()->value(), 0.0);
        gc->setProgress(100);
        QCOMPARE(gc->progressBar()->value(), 1.0);
    }

    // Unlike the gc bar, this one has a maximum of 100 and so works on the panel's own scale. The
    // left margin comes from the profile, while the track picture, which the profile does not name
    // here, falls back to a built-in path.
    void exPanelBarIsFullAtHundred()
    {
        Fixture f;
        CasinoAppConfig config;
        config.setAsStr(QStringLiteral("controlPanelStyle"), QStringLiteral("ex-style"));
        config.setAsInt(QStringLiteral("progressBarMarginLeft"), 7);
        ControlPanel *panel = f.make(&config);
        auto *ex = qobject_cast<ProgressBar2Panel *>(panel->progressPanel());
        QVERIFY(ex && ex->progressBar());
        QCOMPARE(ex->progressBar()->maximum(), 100.0);
        QCOMPARE(ex->progressBar()->getStyle(QStringLiteral("marginLeft")).toInt(), 7);
        QVERIFY(ex->progressBarTrackSource().endsWith(QLatin1String("assets/track.swf")));
    }

    // Which start the space key raises. With one button visible, that button wins whatever the key
    // says. With both visible the defaultButton text decides: absent means the normal start, an
    // exact "full-screen" the other, and unmatched text starts nothing. With no button visible
    // nothing starts.
    void keyShortcut_data()
    {
        QTest::addColumn<bool>("normalVisible");
        QTest::addColumn<bool>("fullVisible");
        QTest::addColumn<QString>("defaultButton"); // "-" leaves the key absent
        QTest::addColumn<QString>("raised");
        QTest::newRow("both, absent default") << true << true << "-" << "startGame";
        QTest::newRow("both, full-screen") << true << true << "full-screen" << "startGameFullScreen";
        QTest::newRow("both, capitals compare exactly") << true << true << "FULL-SCREEN" << "";
        QTest::newRow("both, other text") << true << true << "big" << "";
        QTest::newRow("only full-screen wins over the key") << false << true << "normal" << "startGameFullScreen";
        QTest::newRow("only normal") << true << false << "full-screen" << "startGame";
        QTest::newRow("neither") << false << false << "normal" << "";
    }

    void keyShortcut()
    {
        QFETCH(bool, normalVisible);
        QFETCH(bool, fullVisible);
        QFETCH(QString, defaultButton);
        QFETCH(QString, raised);
        Fixture f;
        CasinoAppConfig config;
        config.setAsBool(QStringLiteral("startNormalButtonVisible"), normalVisible);
        config.setAsBool(QStringLiteral("startFullscreenButtonVisible"), fullVisible);
        // An absent key and an unmatched text behave differently with both buttons visible, the
        // first starting the normal game and the second nothing, so the marker must not be written
        // into the config.
        if (defaultButton != QLatin1String("-"))
            config.setAsStr(QStringLiteral("defaultButton"), defaultButton);
        ControlPanel *panel = f.make(&config);
        QVERIFY(panel->isShortcutArmed());
        // The shortcut is armed from the beginning but does nothing until the controls are shown.
        // This early release must not use it up either, or the rows that expect a start further
        // down would fail.
        f.releaseKey(); // still loading: ignored
        QVERIFY(f.starts.isEmpty());
        panel->showControls();
        QCOMPARE(panel->startNormalButton()->isVisible(), normalVisible);
        QCOMPARE(panel->startFullscreenButton()->isVisible(), fullVisible);
        f.releaseKey();
        f.releaseKey(); // the first start disarms the shortcut
        // Two releases were sent after the controls appeared, yet at most one start may be listed.
        QCOMPARE(f.starts, raised.isEmpty() ? QStringList() : QStringList{raised});
    }

    void clickDisarmsTheShortcut()
    {
        Fixture f;
        CasinoAppConfig config;
        ControlPanel *panel = f.make(&config);
        panel->showControls();
        // Emitting the signal stands in for a mouse click. With no default set, a key still armed
        // would add a startGame entry, so the single full-screen entry below shows that the click
        // took the shortcut away.
        Q_EMIT panel->startFullscreenButton()->clicked();
        QVERIFY(!panel->isShortcutArmed());
        f.releaseKey();
        QCOMPARE(f.starts, QStringList{QStringLiteral("startGameFullScreen")});
    }

    void leavingTheStageDisarmsTheShortcut()
    {
        Fixture f;
        CasinoAppConfig config;
        ControlPanel *panel = f.make(&config);
        panel->showControls();
        // Taking the parent item away removes the panel from the window but does not delete it, as
        // the fixture still owns it. The shortcut must go although no start was raised, or space
        // pressed during play would start the game again.
        panel->setParentItem(nullptr); // the game went on stage by itself
        QVERIFY(!panel->isShortcutArmed());
        f.releaseKey();
        QVERIFY(f.starts.isEmpty());
    }

    void finishLoadingHidesTheProgress()
    {
        Fixture f;
        CasinoAppConfig config;
        ControlPanel *panel = f.make(&config);
        // Without the automatic switch, finishLoading() hides the progress and stops there. The
        // buttons wait for showControls(), and until then the key stays without effect.
        panel->finishLoading();
        QVERIFY(!panel->progressPanel()->isVisible());
        QVERIFY(!panel->startNormalButton()->isVisible()); // autoSwitchOnEnd is off
        f.releaseKey();
        QVERIFY(f.starts.isEmpty());
    }

    void autoSwitchShowsTheButtonsAtTheEnd()
    {
        Fixture f;
        CasinoAppConfig config;
        ControlPanel *panel = f.make(&config);
        // The switch is set before finishLoading(), which is where it is used. The key then works
        // at once, with no call to showControls().
        panel->setAutoSwitchOnEnd(true);
        panel->finishLoading();
        QVERIFY(panel->startNormalButton()->isVisible());
        f.releaseKey();
        QCOMPARE(f.starts, QStringList{QStringLiteral("startGame")});
    }

    // At the end of loading the buttons show at once and get their skin and
    // label one layout pass later.
    void autoSwitchSetsTheButtonsUpAFrameLater()
    {
        // Set up before the fixture, so the pass the panel schedules lands on this clock and runs
        // when the test advances it. Being declared first, it also outlives the panel.
        ScopedVirtualScheduler clock;
        Fixture f;
        CasinoAppConfig config;
        config.setAsStr(QStringLiteral("startFullscreenButtonVisible"), QStringLiteral("false"));
        ResourceManager texts;
        texts.addTexts(QStringLiteral("en_US"), QStringLiteral("ControlPanel"),
                       {{QStringLiteral("START_NORMAL_LABEL"), QStringLiteral("Play")}});
        ControlPanel *panel = f.make(&config);
        panel->setResources(&texts);
        panel->setAutoSwitchOnEnd(true);
        panel->finishLoading();
        QVERIFY(panel->startNormalButton()->isVisible());
        QVERIFY(!panel->startFullscreenButton()->isVisible());
        // Visible but still bare: label and style name stay empty until the clock moves. Code that
        // reads them straight after finishLoading() gets empty text.
        QCOMPARE(panel->startNormalButton()->label(), QString());
        QCOMPARE(panel->startNormalButton()->property("styleName").toString(), QString());

        // Sixteen virtual milliseconds are enough for the pending pass to run. It fills in the
        // visible button and must leave the hidden one hidden.
        clock->advance(16);
        QCOMPARE(panel->startNormalButton()->label(), QStringLiteral("Play"));
        QCOMPARE(panel->startNormalButton()->property("styleName").toString(), QStringLiteral("startGameButton"));
        QVERIFY(!panel->startFullscreenButton()->isVisible());
    }

    void buttonLabels()
    {
        Fixture f;
        CasinoAppConfig config;
        // The skin is one text with a picture for each of four states, in single quotes, which
        // strict JSON would not accept. Setting it turns the button into an image button with
        // another style name.
        config.setAsStr(QStringLiteral("startFullscreenButtonSkin"),
                        QStringLiteral("{'idle':'i.png','over':'o.png','down':'d.png','disabled':'x.png'}"));
        ResourceManager texts;
        texts.addTexts(QStringLiteral("en_US"), QStringLiteral("ControlPanel"),
                       {{QStringLiteral("START_NORMAL_LABEL"), QStringLiteral("Play")},
                        {QStringLiteral("START_FULLSCREEN_LABEL"), QStringLiteral("Full screen")}});
        ControlPanel *panel = f.make(&config);
        panel->setResources(&texts);
        // Called directly, showControls() sets label and skin before it returns, so no clock is
        // needed here, unlike at the automatic switch.
        panel->showControls();
        QCOMPARE(panel->startNormalButton()->label(), QStringLiteral("Play"));
        QCOMPARE(panel->startNormalButton()->property("styleName").toString(), QStringLiteral("startGameButton"));
        // A skinned button shows no label even where the bundle has one.
        QCOMPARE(panel->startFullscreenButton()->label(), QString());
        QCOMPARE(panel->startFullscreenButton()->property("styleName").toString(), QStringLiteral("startGameImageButton"));
        QCOMPARE(panel->startFullscreenButton()->idleSource().toString(), QStringLiteral("i.png"));
        QCOMPARE(panel->startFullscreenButton()->disabledSource().toString(), QStringLiteral("x.png"));
    }

    // The profile may name another text key for a label. No resources are set here, so the key
    // itself is shown: the named MY_KEY for one button, the default key for the other.
    void missingLabelTextShowsItsKey()
    {
        Fixture f;
        CasinoAppConfig config;
        config.setAsStr(QStringLiteral("startNormalButtonLabel"), QStringLiteral("MY_KEY"));
        ControlPanel *panel = f.make(&config);
        panel->showControls();
        QCOMPARE(panel->startNormalButton()->label(), QStringLiteral("MY_KEY"));
        QCOMPARE(panel->startFullscreenButton()->label(), QStringLiteral("START_FULLSCREEN_LABEL"));
    }

    void picture()
    {
        Fixture f;
        CasinoAppConfig config;
        ResourceManager texts;
        texts.addTexts(QStringLiteral("en_US"), QStringLiteral("ControlPanel"),
                       {{QStringLiteral("START_NORMAL_LABEL"), QStringLiteral("PLAY")},
                        {QStringLiteral("START_FULLSCREEN_LABEL"), QStringLiteral("FULL SCREEN")}});
        ControlPanel *panel = f.make(&config);
        panel->setResources(&texts);
        // A part-filled bar gives the first picture something to show. The two pictures are
        // compared with each other and not with a stored one, so a change of look alone does not
        // fail the test.
        panel->setProgress(62);
        QImage loading = f.scene.grab(QStringLiteral("controlpanel-loading"));
        QVERIFY(!loading.isNull());
        panel->finishLoading();
        panel->showControls();
        QImage ready = f.scene.grab(QStringLiteral("controlpanel-ready"));
        QVERIFY(!ready.isNull());
        // The buttons draw something where the progress panel stood empty.
        QVERIFY(ready != loading);
    }

    void ticket()
    {
        Fixture f;
        QQmlComponent component(f.scene.engine());
        component.setData(
            "import Quaylight.Lobby\nTicket { label: \"12\"; color: 0xff0000; fontSize: 20; textAlign: \"right\" }",
            QUrl(QStringLiteral("qrc:/ql-test/Ticket.qml")));
        // The ticket has no parent, so the test owns it. It is declared after the fixture and
        // therefore goes before the engine that made it.
        std::unique_ptr<QObject> ticket(component.create());
        QVERIFY2(ticket, qPrintable(component.errorString()));
        auto *label = ticket->findChild<QObject *>(QStringLiteral("ticketLabel"));
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), QStringLiteral("12"));
        // The number 0xff0000 carries no alpha, yet the label has to come out as opaque red, not
        // as a transparent colour.
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::red));
        // pixelSize() is -1 for a font sized in points, so this also proves that fontSize is taken
        // as pixels.
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 20);
        QCOMPARE(label->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
    }

    void displayTreeSearch()
    {
        Fixture f;
        // The tree sets a trap for each rule of the search: a name inside a plain item, a name two
        // movies down, and one name used twice.
        QQuickItem *root = f.scene.create(R"(import Quaylight.Platform
            Movie {
                objectName: "root"
                Item { objectName: "box"; Item { objectName: "hidden" } }
                Movie { objectName: "outer"; Movie { objectName: "inner"; Item { objectName: "deep" } } }
                Item { objectName: "twin" }
                Movie { Item { objectName: "twin" } }
            })");
        auto *movie = qobject_cast<Movie *>(root);
        QVERIFY2(movie, qPrintable(f.scene.lastError()));
        QCOMPARE(Util::findControlByName(movie, QStringLiteral("deep"))->objectName(), QStringLiteral("deep"));
        QVERIFY(!Util::findControlByName(movie, QStringLiteral("hidden"))); // inside a plain container
        QVERIFY(!Util::findControlByName(movie, QStringLiteral("root"))); // the root is not tested
        QVERIFY(!Util::findControlByName(movie, QStringLiteral("absent")));
        // Child order, depth first: the earlier twin is the plain sibling.
        QQuickItem *twin = Util::findControlByName(movie, QStringLiteral("twin"));
        QVERIFY(twin && twin->parentItem() == movie);
        // The root is a Movie as well but is skipped, so the first match is its earliest Movie
        // descendant.
        QCOMPARE(Util::findControlByClass(movie, &Movie::staticMetaObject)->objectName(), QStringLiteral("outer"));
        QVERIFY(!Util::findControlByClass(movie, &ProgressBar::staticMetaObject));
    }
};

QTEST_MAIN(TstControlPanel)
#include "tst_controlpanel.moc"
