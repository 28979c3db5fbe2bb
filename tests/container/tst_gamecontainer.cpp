/*
 * Takes a GameContainer from its preloading clip through the loading screen to the shown game, and
 * checks what is displayed, fetched and announced on the way. Site plays the server; Stage builds
 * loader, profile, settings and container around it. Two kinds of time are mixed: replies and
 * picture decoding need the real event loop, so tests wait for them with QTRY macros, while clip
 * durations and timeouts run on a virtual clock advanced by hand. The usual order is Site, root
 * URL, Stage, passPreloading(), then a wait for the state under test.
 */
#include "controls/QuickScene.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "controls/ImageButton.h"
#include "lobby/EngineMovieHost.h"
#include "lobby/GameConfig.h"
#include "lobby/PropertyChangedEvent.h"
#include "lobby/container/GameContainer.h"
#include "lobby/container/GameXmlOverride.h"
#include "lobby/container/LoadingClipUrls.h"
#include "lobby/panels/ControlPanel.h"
#include "media/ActiveContent.h"
#include "platform/ProgressEvent.h"
#include "resources/Decryptor.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "support/GameFiles.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"
#include "utils/ErrorEvent.h"
#include "utils/ResourceManager.h"

#include <QBuffer>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Both sides use this phrase: encrypt() for the replies of Site, and the ScopedPhrase set by
// init() for reading them. They have to agree, or the game's files cannot be decrypted.
const QString Phrase = QStringLiteral("ContainerTst");
// An image clip completes this long after its first start.
constexpr int PictureMs = 500;

// The folder goes into the encryption beside the phrase. Callers pass the last folder of the path
// the file is served from: fruit for /games/slots/fruit/game.xml, flex-frontend for
// /flex-frontend/main.swf.
QByteArray encrypt(const QString &folder, const QByteArray &plain)
{
    return encryptFor(Phrase, folder, plain);
}

// The server side of one game: the launcher's clips under /assets, the game
// under /games/slots/fruit, its main movie under /flex-frontend.
struct Site
{
    // description is the plain text of game.xml, encrypted here. mainMovie picks the movie that
    // goes into the main bundle, which scaling() uses to get a game without a stage size.
    explicit Site(const QByteArray &description, const QString &mainMovie = QStringLiteral("stage800.swf"))
    {
        // Each picture has a colour of its own, so a grabbed image tells which clip was painted:
        // loadingScreenAndGameRender() looks for #103020 and #c0a030.
        picture(QStringLiteral("/assets/pre.png"), QColor("#204060"));
        picture(QStringLiteral("/assets/bg.png"), QColor("#103020"));
        picture(QStringLiteral("/games/slots/fruit/logo.png"), QColor("#c0a030"));
        picture(QStringLiteral("/games/slots/fruit/ready.png"), QColor("#30a0c0"));
        server.route(
            QStringLiteral("/games/slots/fruit/game.xml"),
            TestHttpServer::Reply::ok(encrypt(QStringLiteral("fruit"), description), "application/octet-stream"));
        server.route(QStringLiteral("/flex-frontend/main.swf"),
                     TestHttpServer::Reply::ok(encrypt(QStringLiteral("flex-frontend"), movieBundle(mainMovie)),
                                               "application/octet-stream"));
        // Two ways for a clip not to arrive: this one is answered at once with an error, the next
        // gets no answer, so that just a timeout can end the wait for it.
        server.route(QStringLiteral("/games/slots/fruit/gone.png"), TestHttpServer::Reply::withStatus(404, "no"));
        server.route(QStringLiteral("/games/slots/fruit/stalls.png"), TestHttpServer::Reply::stall());
    }
    void picture(const QString &path, QColor color)
    {
        server.route(path, TestHttpServer::Reply::ok(pngBytes(color), "image/png"));
    }
    QString gameUrl() const { return server.url(QStringLiteral("/games/slots/fruit")).toString(); }

    TestHttpServer server;
};

// One container as the launcher makes it, in an offscreen window.
struct Stage
{
    // profileKeys are written after the two default clip URLs and so can replace them.
    // watchFailure adds the listener that fills failure. group is the parent item to use instead
    // of the window's content item, for tests that need the container inside a QML scene.
    Stage(Site &site, QuickScene &scene, const QVariantMap &profileKeys = {}, bool watchFailure = true,
          QQuickItem *group = nullptr)
        : host(&scene.movies())
        , loader(new GameResourceLoader(site.server.baseUrl().toString(), QString(), site.gameUrl()))
    {
        profile.setAsStr(QStringLiteral("preloadingClipUrl"), QStringLiteral("assets/pre.png"));
        profile.setAsStr(QStringLiteral("backgroundClipUrl"), QStringLiteral("assets/bg.png"));
        for (auto it = profileKeys.cbegin(); it != profileKeys.cend(); ++it)
            profile.setAsStr(it.key(), it.value().toString());
        // Clips and movies reach only the game server, as the launcher allows.
        scene.movies().setNetworkRoots({site.server.baseUrl()});
        loader->setMovieHost(&host);
        loader->setAppConfig(&profile);
        // This listener would itself make hasEventListener(LOAD_FAILED) true, so the test that
        // checks whether free() detached the container passes false here.
        if (watchFailure) {
            loader->addEventListener(GameResourceLoaderEvent::LOAD_FAILED, [this](Event &e) {
                // The event carries its cause as a QObject pointer. The cast gives null when there
                // is none or when it is of another type, and the question mark then still leaves
                // failure non-empty.
                auto *error = qobject_cast<ErrorEvent *>(static_cast<GameResourceLoaderEvent &>(e).extra().value<QObject *>());
                failure = error ? error->text() : QStringLiteral("?");
            });
        }
        container = std::make_unique<GameContainer>(loader.get(), BinaryLoaderFactory(), &profile, &settings);
        container->setStartsWithoutButtons(false);
        // Counted rather than flagged, so that a second announcement is noticed as well as an
        // absent one.
        container->events()->addEventListener(GameContainer::GAME_LOADED, [this](Event &) { ++gameLoaded; });
        container->setSize(scene.window()->size());
        // Joining the scene is what starts the container: it goes from Created to Preloading and
        // makes its first clip. Loader, profile, network roots and size must therefore be set
        // before this line.
        container->setParentItem(group ? group : scene.window()->contentItem());
    }

    // The preloading picture is in and its play time runs out.
    void passPreloading(VirtualScheduler &clock)
    {
        // A width above 0 tells that the picture is decoded, which is when its play time begins.
        // If the clock were advanced sooner there would be no countdown yet to run out, and
        // preloading would not end.
        QTRY_VERIFY(container->preloadingClip() && container->preloadingClip()->maxWidth() > 0);
        clock.advance(PictureMs);
    }

    // Members are destroyed from the last to the first, so the container goes before the settings,
    // the profile and the loader whose addresses it was given, and the loader goes before the host
    // it points to. Keep this order when adding members.
    EngineMovieHost host;
    std::unique_ptr<GameResourceLoader> loader;
    CasinoAppConfig profile;
    GameConfig settings;
    std::unique_ptr<GameContainer> container;
    int gameLoaded = 0;
    QString failure;
};

// Builds the plain game.xml. ready is tested with isNull(), not isEmpty(): a null string leaves
// the readyClip element out, while a text such as url='' writes one with an empty URL. All three
// texts are filled in by a single arg() call, so a percent sign inside one of them is not taken
// for a place marker.
QByteArray description(const QString &loading, const QString &ready = QString(), const QString &extra = QString())
{
    return QStringLiteral("<game main='main.swf'><loadingClip %1/>%2%3<modules/></game>")
        .arg(loading, ready.isNull() ? QString() : QStringLiteral("<readyClip %1/>").arg(ready), extra)
        .toUtf8();
}
} // namespace

// Tests build their own Site and Stage as local objects, so these are gone before cleanup() takes
// down the scene and the clock they used.
class TestGameContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clipUrlsNameTheGame_data();
    void clipUrlsNameTheGame();
    void overridesReplaceDescriptionChildren();

    void nothingOfTheGameIsFetchedBeforePreloadingEnds();
    void preloadingAndBackgroundAlike_data();
    void preloadingAndBackgroundAlike();
    void loadingScreenDecisions_data();
    void loadingScreenDecisions();
    void aReadyClipThatNeverFinishesDoesNotHold_data();
    void aReadyClipThatNeverFinishesDoesNotHold();
    void unknownClipExtensionFailsTheLoad_data();
    void unknownClipExtensionFailsTheLoad();
    void clipsComeFromTheGamesOriginsOnly_data();
    void clipsComeFromTheGamesOriginsOnly();
    void startButtonsSetTheFullScreenSetting();
    void fullScreenLoadingClipALayoutPassLater();
    void freeDuringPreloadingLeavesNothingRunning();
    void freeDuringLoadingDetachesFromTheLoader();
    void phasesFromCreationToFree();
    void progressIsTheWholePercent_data();
    void progressIsTheWholePercent();

    void startPanelShowsProgressAndStartsTheGame();
    void ticketsShowTheFirstCount_data();
    void ticketsShowTheFirstCount();
    void scaling_data();
    void scaling();
    void loadingScreenAndGameRender();

private:
    // init() makes these three anew for every data row. The scene's movie engine and the clock are
    // also registered globally while they live, as default movie engine and current scheduler, and
    // cleanup() takes both registrations back.
    std::unique_ptr<QuickScene> m_scene;
    std::unique_ptr<VirtualScheduler> m_clock;
    std::unique_ptr<Decryptor::ScopedPhrase> m_phrase;
};

// Type registration holds for the whole process, so it is done once, before init() makes the first
// scene.
void TestGameContainer::initTestCase()
{
    QuickScene::registerTypes();
    registerQmlModules<QmlModule::Lobby>();
}

// The scene comes first because its movie engine becomes the default one. The virtual clock is
// made current before a container exists, so that the container's timers land on it and not on
// real time.
void TestGameContainer::init()
{
    m_scene = std::make_unique<QuickScene>(800, 600);
    ActiveContent::setDefaultMovieEngine(&m_scene->movies());
    m_clock = std::make_unique<VirtualScheduler>();
    Scheduler::setCurrent(m_clock.get());
    m_phrase = std::make_unique<Decryptor::ScopedPhrase>(Phrase);
}

// The clock stops being current before the scene goes, but the object itself is destroyed after
// the scene, so it outlives items that may hold timers on it.
void TestGameContainer::cleanup()
{
    m_phrase.reset();
    Scheduler::setCurrent(nullptr);
    m_scene.reset();
    m_clock.reset();
    MvUrlUtils::unsetRootUrl();
    ActiveContent::setDefaultMovieEngine(nullptr);
}

void TestGameContainer::clipUrlsNameTheGame_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("overriden");
    QTest::addColumn<QString>("gameUrl");
    QTest::addColumn<QString>("expected");

    QTest::newRow("overridden, named by the last two segments")
        << "skins/{gameName}/loading.swf" << true << "http://h/games/slots/fruit" << "http://root/skins/slots/fruit/loading.swf";
    QTest::newRow("a second placeholder stays")
        << "s/{gameName}/{gameName}.swf" << true << "http://h/games/slots/fruit" << "http://root/s/slots/fruit/{gameName}.swf";
    QTest::newRow("backslashes split the game url")
        << "s/{gameName}.png" << true << "games\\slots\\cherry" << "http://root/s/slots/cherry.png";
    // A game is named by two segments. fruit has just one, so the placeholder becomes empty and
    // s/{gameName}x.png shrinks to s/x.png.
    QTest::newRow("one segment names nothing") << "s/{gameName}x.png" << true << "fruit" << "http://root/s/x.png";
    QTest::newRow("game's own relative clip") << "logo.png" << false << "http://h/games/slots/fruit"
                                              << "http://h/games/slots/fruit/logo.png";
    QTest::newRow("game's own absolute clip") << "http://cdn/x.png" << false << "http://h/games/slots/fruit"
                                              << "http://cdn/x.png";
}

// The overriden flag decides what a relative clip is joined to. An overridden URL gets its
// placeholder filled and goes under the root URL; a clip from the game's own description goes
// under the game URL, unless it is absolute. The root set here thus shows up in the overridden
// rows alone.
void TestGameContainer::clipUrlsNameTheGame()
{
    QFETCH(QString, url);
    QFETCH(bool, overriden);
    QFETCH(QString, gameUrl);
    QFETCH(QString, expected);
    MvUrlUtils::setRootUrl(QStringLiteral("http://root/"));
    QCOMPARE(LoadingClipUrls::resolve(url, overriden, gameUrl), expected);
}

// apply() works by tag name: the description's two readyClip elements give way to the single one
// of the override, and what comes from an override is marked overriden='true'.
void TestGameContainer::overridesReplaceDescriptionChildren()
{
    QDomDocument profile;
    QVERIFY(profile.setContent(QStringLiteral(
        "<config><gameXmlOverride><loadingClip url='skins/{gameName}/l.swf'/></gameXmlOverride>"
        "<gameXmlOverride><readyClip url='r.png'/></gameXmlOverride></config>")));
    // The profile may hold several gameXmlOverride elements. One of these two replaces a child the
    // game has, the other brings one it lacks, so both cases pass through a single call.
    QList<QDomElement> overrides;
    for (QDomElement e = profile.documentElement().firstChildElement(QStringLiteral("gameXmlOverride")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("gameXmlOverride")))
        overrides << e;
    QDomDocument game;
    QVERIFY(game.setContent(QStringLiteral(
        "<game><modules/><readyClip url='a.png'/><readyClip url='b.png'/><container paddingH='4'/></game>")));

    GameXmlOverride::apply(overrides, game);

    const QDomElement root = game.documentElement();
    QCOMPARE(root.elementsByTagName(QStringLiteral("readyClip")).size(), 1);
    const QDomElement ready = root.firstChildElement(QStringLiteral("readyClip"));
    QCOMPARE(ready.attribute(QStringLiteral("url")), QStringLiteral("r.png"));
    QCOMPARE(ready.attribute(QStringLiteral("overriden")), QStringLiteral("true"));
    // Replaced where the first one stood: after modules, before container.
    QCOMPARE(ready.previousSiblingElement().tagName(), QStringLiteral("modules"));
    QCOMPARE(ready.nextSiblingElement().tagName(), QStringLiteral("container"));
    // The game had no loadingClip, so this one was added and not swapped in. Its {gameName} is
    // still unfilled: apply() copies the URL as text, and resolving it is a separate step.
    const QDomElement loading = root.firstChildElement(QStringLiteral("loadingClip"));
    QCOMPARE(loading.attribute(QStringLiteral("url")), QStringLiteral("skins/{gameName}/l.swf"));
    QCOMPARE(loading.attribute(QStringLiteral("overriden")), QStringLiteral("true"));
}

void TestGameContainer::nothingOfTheGameIsFetchedBeforePreloadingEnds()
{
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene);
    QTRY_COMPARE(site.server.hits(QStringLiteral("/assets/pre.png")), 1);
    QTRY_VERIFY(stage.container->preloadingClip()->maxWidth() > 0);
    QCOMPARE(site.server.hits(QStringLiteral("/games/slots/fruit/game.xml")), 0);
    // One millisecond short of the 500 the clip is still playing and game.xml must not be asked
    // for. The next millisecond ends the clip, and that end is what starts the loader.
    m_clock->advance(PictureMs - 1);
    QCOMPARE(site.server.hits(QStringLiteral("/games/slots/fruit/game.xml")), 0);
    m_clock->advance(1);
    // No more clock time is needed from here on: a looped loading clip does not hold the game
    // back, so the game shows once its files are in.
    QTRY_VERIFY(stage.container->isGameShown());
    QCOMPARE(site.server.hits(QStringLiteral("/games/slots/fruit/game.xml")), 1);
    QCOMPARE(stage.gameLoaded, 1);
}

void TestGameContainer::preloadingAndBackgroundAlike_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("backgroundMade");
    QTest::newRow("same url: the finished preloading clip stays") << "assets/pre.png" << false;
    QTest::newRow("other url: the background replaces it") << "assets/bg.png" << true;
}

void TestGameContainer::preloadingAndBackgroundAlike()
{
    QFETCH(QString, background);
    QFETCH(bool, backgroundMade);
    // A loading clip that never ends keeps the loading screen up.
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    // Launching is switched off because showing the game takes the loading screen down, and the
    // groups inspected below would be gone.
    Stage stage(site, *m_scene, {{QStringLiteral("backgroundClipUrl"), background},
                                 {QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")}});
    // A QPointer goes null if the container deletes the clip, so the comparison further down
    // cannot match a stale address.
    QPointer<ActiveContent> preloading = stage.container->preloadingClip();
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(stage.container->isLoaded());
    QCOMPARE(bool(stage.container->backgroundClip()), backgroundMade);
    QQuickItem *outer = stage.container->outerGroup();
    // One child in either case: the background takes the place of the preloading clip and is not
    // stacked upon it.
    QCOMPARE(outer->childItems().size(), 1);
    if (backgroundMade) {
        QCOMPARE(outer->childItems().first(), stage.container->backgroundClip());
        QCOMPARE(site.server.hits(QStringLiteral("/assets/bg.png")), 1);
    } else {
        QCOMPARE(outer->childItems().first(), preloading.data());
        QCOMPARE(site.server.hits(QStringLiteral("/assets/bg.png")), 0);
    }
    QCOMPARE(stage.container->innerGroup()->childItems().first(), stage.container->loadingClip());
}

void TestGameContainer::loadingScreenDecisions_data()
{
    QTest::addColumn<QString>("profileLaunch");
    QTest::addColumn<QString>("loading");
    QTest::addColumn<QString>("ready");
    // What shows once every resource is in, then once every clip has ended.
    QTest::addColumn<QString>("atLoaded");
    QTest::addColumn<QString>("atEnd");

    // loop='1' gives a clip the container does not wait for. loop='0' gives one that plays for 500
    // ms of virtual time, so it is still playing when the last file arrives.
    const QString looped = QStringLiteral("url='logo.png' loop='1'");
    const QString once = QStringLiteral("url='logo.png' loop='0'");
    QTest::newRow("looped, launch on: the game at once") << "default" << looped << QString() << "game" << "game";
    QTest::newRow("looped, profile says false: the buttons") << "false" << looped << QString() << "buttons" << "buttons";
    QTest::newRow("still playing, launch on: buttons, then the game")
        << "default" << once << QString() << "buttons" << "game";
    QTest::newRow("still playing, launch off: buttons only") << "false" << once << QString() << "buttons" << "buttons";
    // A profile value of true or false beats launchGameOnComplete in the description, which says 0
    // here and is overruled. Another word, such as default or sometimes, leaves the choice to the
    // description, and without a word there the game is launched.
    QTest::newRow("TRUE in capitals counts as true") << "TRUE" << looped << "url='' launchGameOnComplete='0'"
                                                    << "game" << "game";
    QTest::newRow("another value defers to the description")
        << "sometimes" << looped << "url='' launchGameOnComplete='0'" << "buttons" << "buttons";
    // This ready clip resolves to the same logo.png as the loading clip, so it is not made or
    // played a second time. The outcome equals that of the still playing row without a ready clip.
    QTest::newRow("ready clip named like the loading clip is no ready clip")
        << "default" << once << "url='logo.png'" << "buttons" << "game";
    QTest::newRow("separate ready clip, launch on: played, then the game")
        << "default" << looped << "url='ready.png'" << "ready" << "game";
    QTest::newRow("separate ready clip, launch off: its buttons stay")
        << "default" << looped << "url='ready.png' launchGameOnComplete='0'" << "ready" << "buttons";
}

void TestGameContainer::loadingScreenDecisions()
{
    QFETCH(QString, profileLaunch);
    QFETCH(QString, loading);
    QFETCH(QString, ready);
    QFETCH(QString, atLoaded);
    QFETCH(QString, atEnd);

    Site site(description(loading, ready));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("launchGameOnReadyComplete"), profileLaunch}});
    GameContainer *c = stage.container.get();
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(c->isLoaded());
    // The clock has not moved since preloading ended, so a clip with a play time cannot have
    // finished yet. These checks show the state at the moment the last file is in.
    if (atLoaded == QLatin1String("game")) {
        QVERIFY(c->isGameShown());
        QVERIFY(!c->startButtonsShown());
    } else if (atLoaded == QLatin1String("buttons")) {
        QVERIFY(!c->isGameShown());
        QVERIFY(c->startButtonsShown());
    } else {
        QVERIFY(!c->isGameShown());
        QVERIFY(c->readyClip());
        QCOMPARE(c->innerGroup()->childItems().first(), c->readyClip());
        QTRY_COMPARE(site.server.hits(QStringLiteral("/games/slots/fruit/ready.png")), 1);
    }
    // A picture clip's time runs from its decoding, off the loop: wait for it.
    for (ActiveContent *clip : {c->loadingClip(), c->readyClip()}) {
        // Either clip can be null: the ready clip in rows that have none, and both once the game
        // is shown. A clip in error will not get a width, so the wait accepts that too.
        if (clip)
            QTRY_VERIFY(clip->maxWidth() > 0 || clip->isError());
    }
    // The loading clip (500 ms after its start) and a ready clip (500 ms
    // after the container started it) both run out.
    m_clock->advance(PictureMs);
    m_clock->advance(PictureMs);
    QCOMPARE(c->isGameShown(), atEnd == QLatin1String("game"));
    QCOMPARE(stage.gameLoaded, atEnd == QLatin1String("game") ? 1 : 0);
    if (atEnd == QLatin1String("buttons"))
        QVERIFY(c->startButtonsShown());
    if (c->isGameShown()) {
        // Showing the game takes the whole loading screen down: both clips and both groups read as
        // null, and the game holder stands in their place.
        QVERIFY(!c->loadingClip() && !c->readyClip() && !c->outerGroup() && !c->innerGroup());
        QVERIFY(c->gameHolder());
    }
}

void TestGameContainer::aReadyClipThatNeverFinishesDoesNotHold_data()
{
    QTest::addColumn<QString>("ready");
    QTest::newRow("not found") << "gone.png";
    QTest::newRow("never answered") << "stalls.png";
    QTest::newRow("a movie that never arrives") << "stalls.swf";
}

void TestGameContainer::aReadyClipThatNeverFinishesDoesNotHold()
{
    QFETCH(QString, ready);
    Site site(description(QStringLiteral("url='logo.png' loop='1'"), QStringLiteral("url='%1'").arg(ready)));
    // Site stalls a picture already; this adds a movie, so that the time limit is checked for both
    // kinds of clip.
    site.server.route(QStringLiteral("/games/slots/fruit/stalls.swf"), TestHttpServer::Reply::stall());
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene);
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(stage.container->isLoaded());
    QTRY_COMPARE(site.server.hits(QStringLiteral("/games/slots/fruit/") + ready), 1);
    // ClipWaitMs is the container's limit for a clip that does not report its end. The looped
    // loading clip holds nothing back, so the ready clip is all that the game still waits for. The
    // clock is moved after the request for it has been seen, so that the wait has begun.
    m_clock->advance(GameContainer::ClipWaitMs);
    QTRY_VERIFY(stage.container->isGameShown());
    QCOMPARE(stage.gameLoaded, 1);
}

void TestGameContainer::unknownClipExtensionFailsTheLoad_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("loading");
    QTest::newRow("loading clip") << "assets/bg.png" << "logo.bmpx";
    QTest::newRow("background clip") << "assets/bg.doc" << "logo.png";
}

void TestGameContainer::unknownClipExtensionFailsTheLoad()
{
    QFETCH(QString, background);
    QFETCH(QString, loading);
    Site site(description(QStringLiteral("url='%1'").arg(loading)));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("backgroundClipUrl"), background}});
    stage.passPreloading(*m_clock);
    QTRY_COMPARE(stage.failure, ActiveContent::UNRECOGNIZED_FORMAT);
    // The failure freed the container: nothing is left listening or fetching.
    QVERIFY(!stage.container->loader());
    QVERIFY(!stage.loader->hasEventListener(GameResourceLoaderEvent::LOAD_COMPLETED));
    QVERIFY(stage.container->childItems().isEmpty() || !stage.container->loadingClip());
    // The main movie is named by the description and is fetched after it, so no request for it
    // shows that the load was stopped early and did not just report an error.
    QCOMPARE(site.server.hits(QStringLiteral("/flex-frontend/main.swf")), 0);
    QCOMPARE(stage.gameLoaded, 0);
}

// A full-screen loading clip takes the whole container one layout pass after
// the description, not during it.
void TestGameContainer::fullScreenLoadingClipALayoutPassLater()
{
    Site site(description(QStringLiteral("url='logo.png' fullscreen='1' loop='1'")));
    site.server.route(QStringLiteral("/flex-frontend/main.swf"), TestHttpServer::Reply::stall()); // loading goes on
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene);
    GameContainer *c = stage.container.get();
    int described = 0;
    // Starts as true so that the check below passes just when the listener has run and has itself
    // read false during the event.
    bool fullDuringDescription = true;
    stage.loader->addEventListener(GameResourceLoaderEvent::LOAD_XML_COMPLETED, [&](Event &) {
        ++described;
        fullDuringDescription = c->isInnerFullScreen();
    });
    stage.passPreloading(*m_clock);
    QTRY_COMPARE(described, 1);
    QVERIFY(!fullDuringDescription);
    QVERIFY(!c->isInnerFullScreen());
    QVERIFY(c->outerGroup()->isVisible());
    // One frame of the scheduler is the layout pass. After it the inner group has the size of the
    // container and the outer group, with the background in it, is hidden.
    m_clock->advance(Scheduler::FrameMs);
    QVERIFY(c->isInnerFullScreen());
    QVERIFY(!c->outerGroup()->isVisible());
    QCOMPARE(c->innerGroup()->size(), c->size());
}

void TestGameContainer::clipsComeFromTheGamesOriginsOnly_data()
{
    // "{abroad}" stands for the base URL of a second server (another origin),
    // "{local}" for a folder on this machine that holds the same picture.
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("loading");
    QTest::addColumn<QString>("why");
    QTest::newRow("loading clip from another origin") << "assets/bg.png" << "{abroad}logo.png" << "outside";
    QTest::newRow("loading clip as a local file") << "assets/bg.png" << "{local}logo.png" << "http(s) only";
    QTest::newRow("background clip from another origin") << "{abroad}bg.png" << "logo.png" << "outside";
}

void TestGameContainer::clipsComeFromTheGamesOriginsOnly()
{
    QFETCH(QString, background);
    QFETCH(QString, loading);
    QFETCH(QString, why);
    // The other server does have both pictures and the local folder holds a real file, so a
    // refusal cannot be confused with a clip that was not found.
    TestHttpServer abroad;
    abroad.route(QStringLiteral("/logo.png"), TestHttpServer::Reply::ok(pngBytes(QColor("#c0a030")), "image/png"));
    abroad.route(QStringLiteral("/bg.png"), TestHttpServer::Reply::ok(pngBytes(QColor("#103020")), "image/png"));
    QTemporaryDir local;
    QFile picture(local.filePath(QStringLiteral("logo.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(pngBytes(QColor("#c0a030")));
    picture.close();
    // Fills the markers when the test runs, since neither the server's address nor the temporary
    // folder is known to the table. The folder URL gets a closing slash because the rows put the
    // file name right behind the marker.
    const auto fill = [&](QString url) {
        return url.replace(QStringLiteral("{abroad}"), abroad.baseUrl().toString())
            .replace(QStringLiteral("{local}"), QUrl::fromLocalFile(local.path()).toString() + u'/');
    };
    Site site(description(QStringLiteral("url='%1'").arg(fill(loading))));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("backgroundClipUrl"), fill(background)}});
    stage.passPreloading(*m_clock);
    QTRY_VERIFY2(stage.failure.contains(why), qPrintable(stage.failure));
    // No hit at all means that the clip was refused before a request went out, not after a reply
    // came in. The game's main movie is not fetched either, so the refusal ends the whole load.
    QCOMPARE(abroad.totalHits(), 0);
    QCOMPARE(site.server.hits(QStringLiteral("/flex-frontend/main.swf")), 0);
    QCOMPARE(stage.gameLoaded, 0);
}

void TestGameContainer::startButtonsSetTheFullScreenSetting()
{
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")}});
    QStringList changes;
    stage.settings.addEventListener(PropertyChangedEvent::PROPERTY_CHANGED, [&](Event &e) {
        changes << static_cast<PropertyChangedEvent &>(e).propertyName();
    });
    // Full screen is switched on beforehand and that announcement is thrown away, so changes then
    // holds just what startGameFullScreen() causes.
    stage.settings.setIsFullscreen(true);
    changes.clear();
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(stage.container->startButtonsShown());
    QVERIFY(!stage.container->isGameShown());
    // Already full screen: the setting is announced again.
    stage.container->startGameFullScreen();
    QVERIFY(stage.container->isGameShown());
    QVERIFY(stage.settings.isFullscreen());
    QCOMPARE(changes, QStringList{GameConfig::FullscreenKey});
    QCOMPARE(stage.gameLoaded, 1);
    // The game is already shown, so starting it again does nothing and the count stays at 1.
    stage.container->startGame();
    QCOMPARE(stage.gameLoaded, 1);
}

void TestGameContainer::freeDuringPreloadingLeavesNothingRunning()
{
    Site site(description(QStringLiteral("url='logo.png'")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene);
    QPointer<ActiveContent> preloading = stage.container->preloadingClip();
    QTRY_VERIFY(preloading->maxWidth() > 0);
    // Proves that there was something to cancel; without it, the count of 0 after free() would say
    // little.
    QVERIFY(m_clock->activeTimerCount() > 0);
    stage.container->free();
    // The picture's countdown and the container's wait are gone with it, so
    // no completion can start the loader any more.
    QCOMPARE(m_clock->activeTimerCount(), 0);
    // The clip may be deleted a little after free() returns, so this waits through the event loop
    // instead of checking at once.
    QTRY_VERIFY(!preloading);
    // Twice the longest wait, so that a timer which outlived free() would have fired by now and
    // set the loader going.
    m_clock->advance(GameContainer::ClipWaitMs * 2);
    QCOMPARE(site.server.hits(QStringLiteral("/games/slots/fruit/game.xml")), 0);
    QVERIFY(!stage.container->isGameShown());
}

void TestGameContainer::freeDuringLoadingDetachesFromTheLoader()
{
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    site.server.route(QStringLiteral("/flex-frontend/main.swf"), TestHttpServer::Reply::stall());
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {}, false);
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(stage.container->loadingClip());
    QPointer<ActiveContent> loading = stage.container->loadingClip();
    stage.container->free();
    // The main movie stalls, so the loader is still at work and lives on after free(). The
    // container must have taken back its listener for each of these four events, or the loader
    // would go on calling a container that has been freed.
    for (const QString &type : {GameResourceLoaderEvent::LOAD_XML_COMPLETED, GameResourceLoaderEvent::LOAD_COMPLETED,
                                GameResourceLoaderEvent::LOAD_FAILED, QStringLiteral("progress")})
        QVERIFY2(!stage.loader->hasEventListener(type), qPrintable(type));
    // The clips are stopped and go; only the loader's own fetch is left.
    QTRY_VERIFY(!loading);
    QTRY_VERIFY(stage.container->childItems().isEmpty());
}

// One phase at a time, each reached by its own step of the loading screen.
void TestGameContainer::phasesFromCreationToFree()
{
    using Phase = GameContainer::Phase;
    {
        // Not yet in the scene: no children, nothing started.
        GameContainer bare(nullptr, BinaryLoaderFactory(), nullptr, nullptr);
        QCOMPARE(bare.phase(), Phase::Created);
        // free() is accepted straight from Created, with a null loader, profile and settings, and
        // still ends in Freed.
        bare.free();
        QCOMPARE(bare.phase(), Phase::Freed);
    }
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    site.server.route(QStringLiteral("/flex-frontend/main.swf"), TestHttpServer::Reply::stall());
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")}});
    GameContainer *c = stage.container.get();
    QCOMPARE(c->phase(), Phase::Preloading);
    // Collected in a list, so the comparison with one entry shows two things: the phase is already
    // Loading while the event is dispatched, and the event came once.
    QList<Phase> described;
    stage.loader->addEventListener(GameResourceLoaderEvent::LOAD_XML_COMPLETED,
                                   [&](Event &) { described << c->phase(); });
    stage.passPreloading(*m_clock);
    QTRY_COMPARE(described, QList<Phase>{Phase::Loading});
    // The game's main movie stalls: loading goes on.
    QTRY_VERIFY(c->loadingClip());
    QCOMPARE(c->phase(), Phase::Loading);
    QVERIFY(!c->isLoaded());
    c->free();
    QCOMPARE(c->phase(), Phase::Freed);
    QVERIFY(!c->isLoaded() && !c->isGameShown());
    // Starting after free() has no effect: nothing is announced and the count stays at 0.
    c->startGame();
    QCOMPARE(stage.gameLoaded, 0);

    // The first run cannot get past Loading because its main movie stalls, so a second server with
    // the normal routes takes the container on to Loaded and Shown. The root URL has to move to
    // the new server, as the launcher's clips are looked up under it.
    Site again(description(QStringLiteral("url='logo.png' loop='1'")));
    MvUrlUtils::setRootUrl(again.server.baseUrl().toString());
    Stage next(again, *m_scene, {{QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")}});
    GameContainer *d = next.container.get();
    next.passPreloading(*m_clock);
    QTRY_VERIFY(d->startButtonsShown());
    QCOMPARE(d->phase(), Phase::Loaded);
    QVERIFY(d->isLoaded() && !d->isGameShown());
    d->startGame();
    QCOMPARE(d->phase(), Phase::Shown);
    // isLoaded() stays true once the game is shown, so it covers Loaded and Shown and not the
    // Loaded phase alone.
    QVERIFY(d->isLoaded() && d->isGameShown());
    QCOMPARE(next.gameLoaded, 1);
    d->free();
    QCOMPARE(d->phase(), Phase::Freed);
    d->startGameFullScreen();
    QCOMPARE(next.gameLoaded, 1);
}

void TestGameContainer::progressIsTheWholePercent_data()
{
    QTest::addColumn<double>("loaded");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("37 of 100") << 37.0 << 100.0 << 37;
    // The fraction is cut off, not rounded: 99.9 of 100 gives 99, so 100 does not appear before
    // everything is in. Likewise 1 of 3 is 33.33 and gives 33.
    QTest::newRow("the integer part") << 99.9 << 100.0 << 99;
    QTest::newRow("one third") << 1.0 << 3.0 << 33;
    // The figure is not limited to 100: 150 of 100 comes out as 150.
    QTest::newRow("past the total") << 150.0 << 100.0 << 150;
    // In floating point 5 / 0 is infinite and 0 / 0 is not a number. Neither has an int value, so
    // both of these rows have to come out as 0.
    QTest::newRow("no total") << 5.0 << 0.0 << 0;
    QTest::newRow("nothing of nothing") << 0.0 << 0.0 << 0;
}

// Each progress report of the loader becomes a whole percentage; a figure
// that is not a number gives 0.
void TestGameContainer::progressIsTheWholePercent()
{
    QFETCH(double, loaded);
    QFETCH(double, total);
    QFETCH(int, percent);
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene);
    QSignalSpy changed(stage.container.get(), &GameContainer::progressChanged);
    // 12 is not the result of any row, so the second report is a change in each of them. That
    // makes the signal count of 2 hold even where the result is 0.
    ProgressEvent first(12, 100);
    // The events are dispatched on the loader by hand and no file is loaded: the container already
    // listens for progress while it is preloading.
    stage.loader->dispatchEvent(first);
    QCOMPARE(stage.container->progress(), 12);
    ProgressEvent report(loaded, total);
    stage.loader->dispatchEvent(report);
    QCOMPARE(stage.container->progress(), percent);
    QCOMPARE(changed.size(), 2);
    // The same figure again changes nothing.
    ProgressEvent again(loaded, total);
    stage.loader->dispatchEvent(again);
    QCOMPARE(changed.size(), 2);
}

void TestGameContainer::scaling_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("padding");
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QPointF>("scale");

    // The padding is added to the stage once, not per side: 800 + 40 = 840 wide, 600 high. An area
    // of 1680 x 600 then allows 1680 / 840 = 2 across and 600 / 600 = 1 down. Stretching uses both
    // factors, rescaling takes the smaller one for both directions.
    const QString pad = QStringLiteral("<container paddingH='40' paddingV='0'/>");
    QTest::newRow("800x600 padded 40, wide area: rescale 1") << "stage800.swf" << pad << QSizeF(1680, 600) << false << QPointF(1, 1);
    QTest::newRow("800x600 padded 40, wide area: stretch 2 by 1") << "stage800.swf" << pad << QSizeF(1680, 600) << true << QPointF(2, 1);
    QTest::newRow("half the area: rescale 0.5") << "stage800.swf" << QString() << QSizeF(400, 300) << false << QPointF(0.5, 0.5);
    QTest::newRow("no stage size: rescale 1") << "nostage.swf" << QString() << QSizeF(1680, 600) << false << QPointF(1, 1);
    QTest::newRow("no stage size: stretch 1 by 1") << "nostage.swf" << QString() << QSizeF(1680, 600) << true << QPointF(1, 1);
}

void TestGameContainer::scaling()
{
    QFETCH(QString, movie);
    QFETCH(QString, padding);
    QFETCH(QSizeF, area);
    QFETCH(bool, stretch);
    QFETCH(QPointF, scale);

    Site site(description(QStringLiteral("url='logo.png' loop='1'"), QString(), padding), movie);
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene);
    GameContainer *c = stage.container.get();
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(c->isGameShown());
    c->setSize(area);
    // Natural size, centred, until the launcher allows scaling.
    QCOMPARE(c->gameScale(), QPointF(1, 1));
    c->setIsStretch(stretch);
    c->setIsReadyForScale(true);
    c->applyScale();
    QCOMPARE(c->gameScale(), scale);
    // A rescale has one factor and lastScale() keeps it. A stretch has two, so it reports 0.
    QCOMPARE(c->lastScale(), stretch ? 0.0 : scale.x());
    // Without a stage size a division by zero could make the position infinite or not a number, so
    // this is checked before the exact place.
    QVERIFY(std::isfinite(c->gameHolder()->x()) && std::isfinite(c->gameHolder()->y()));
    // Centred both ways.
    const QSizeF holder = c->gameHolder()->size();
    // The holder's own size is unscaled, so it is multiplied by the scale before the remaining
    // space is halved. A holder 800 wide at 0.5 in an area of 400 leaves nothing and gives x = 0.
    QCOMPARE(c->gameHolder()->x(), (area.width() - holder.width() * scale.x()) / 2);
    QCOMPARE(c->gameHolder()->y(), (area.height() - holder.height() * scale.y()) / 2);
}

void TestGameContainer::loadingScreenAndGameRender()
{
    Site site(description(QStringLiteral("url='logo.png' loop='1'"), QString(), QStringLiteral("<container paddingH='40' paddingV='0'/>")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")}});
    GameContainer *c = stage.container.get();
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(c->startButtonsShown());
    // The buttons depend on the game's files, not on the loading picture, so they can show before
    // it is decoded. A grab taken then would lack the colour looked for below.
    QTRY_VERIFY(c->loadingClip()->maxWidth() > 0);
    const QImage loading = m_scene->grab(QStringLiteral("container-loading"));
    // The background at the bottom, the loading picture inside the inner group.
    QCOMPARE(loading.pixelColor(400, 590), QColor("#103020"));
    QCOMPARE(loading.pixelColor(400, 250), QColor("#c0a030"));

    c->startGame();
    QVERIFY(c->isGameShown());
    c->setIsReadyForScale(true);
    c->applyScale();
    const QImage game = m_scene->grab(QStringLiteral("container-game"));
    // 800 + 40 wide in 800: scaled to 800/840, centred.
    const qreal s = 800.0 / 840.0;
    // The width allows 800 / 840, about 0.952, and the height 600 / 600 = 1. The smaller factor is
    // used both ways, so the game keeps its proportions.
    QCOMPARE(c->gameScale(), QPointF(s, s));
    // Both points lie 390 across and 290 down from the middle, 10 inside opposite corners of the
    // 800 x 600 stage. Scaled, the first is 400 - 371.4 = 28 and 300 - 276.2 = 23 in whole pixels.
    // The two corners differ in colour, so a game that is shifted or mirrored would be noticed.
    QCOMPARE(game.pixelColor(int(400 - 390 * s), int(300 - 290 * s)), QColor("#f2c641"));
    QCOMPARE(game.pixelColor(int(400 + 390 * s), int(300 + 290 * s)), QColor("#41c6f2"));
}

void TestGameContainer::startPanelShowsProgressAndStartsTheGame()
{
    Site site(description(QStringLiteral("url='logo.png' loop='1'")));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    // Inside a QML scene, as in the launcher's view: the panel has an engine.
    QQuickItem *group = m_scene->create("Item { width: 800; height: 600 }");
    QVERIFY(group);
    Stage stage(site, *m_scene, {{QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")}}, true, group);
    GameContainer *c = stage.container.get();
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(c->controlPanel());
    QTRY_VERIFY(c->startButtonsShown());
    // With a panel the game waits for the player.
    QVERIFY(!c->isGameShown());
    QCOMPARE(c->controlPanel()->progress(), 100.0);
    ImageButton *start = c->controlPanel()->startNormalButton();
    QVERIFY(start);
    QTRY_VERIFY(start->isVisible());
    QTRY_VERIFY(c->loadingClip()->maxWidth() > 0);
    m_scene->grab(QStringLiteral("container-start-panel"));

    // Full screen is switched on first, so that the check after the click shows the normal start
    // button switching it off.
    stage.settings.setIsFullscreen(true);
    // The button's middle is turned into scene coordinates and the click is sent to the window, so
    // it takes the way of a real click and fails if another item covers the button.
    const QPointF centre = start->mapToScene(QPointF(start->width() / 2, start->height() / 2));
    QTest::mouseClick(m_scene->window(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_VERIFY(c->isGameShown());
    QVERIFY(!stage.settings.isFullscreen());
    QCOMPARE(stage.gameLoaded, 1);
    // The panel belongs to the loading screen and goes with it, though not necessarily within the
    // click, hence the wait.
    QTRY_VERIFY(!c->controlPanel());
}

void TestGameContainer::ticketsShowTheFirstCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::newRow("three of five") << 3 << 3;
    QTest::newRow("negative: all") << -1 << 5;
    QTest::newRow("more than there are: all") << 9 << 5;
    QTest::newRow("none") << 0 << 0;
}

// The ticket positions come from a module of their own: the description gets an extra-config
// entry, and the file behind it lists five tickets. The labels are made hidden along with the
// game, and setupTickets() then shows the first ones by index.
void TestGameContainer::ticketsShowTheFirstCount()
{
    QFETCH(int, count);
    QFETCH(int, shown);
    Site site(description(QStringLiteral("url='logo.png' loop='1'")).replace("<modules/>", "<modules><swf name='extra-config' url='extra.xml'/></modules>"));
    site.server.route(
        QStringLiteral("/games/slots/fruit/extra.xml"),
        TestHttpServer::Reply::ok(encrypt(QStringLiteral("fruit"),
                                          "<config><tickets fontsize='14' color='0xFF0000'>"
                                          "<ticket x='100' y='50'/><ticket x='700' y='100' align='right'/>"
                                          "<ticket x='10' y='10'/><ticket x='20' y='20'/><ticket x='30' y='30'/>"
                                          "</tickets></config>"),
                                  "application/octet-stream"));
    MvUrlUtils::setRootUrl(site.server.baseUrl().toString());
    Stage stage(site, *m_scene, {{QStringLiteral("displayTickets"), QStringLiteral("true")}});
    ResourceManager texts;
    texts.addTexts(QStringLiteral("en_US"), QStringLiteral("client"), {{QStringLiteral("TICKET_LABEL"), QStringLiteral("Ticket #{0}")}});
    GameContainer *c = stage.container.get();
    c->setResources(&texts);
    // The labels are QML items, made in the engine the container lives in.
    QQmlEngine::setContextForObject(c, m_scene->movies().engine()->rootContext());
    stage.passPreloading(*m_clock);
    QTRY_VERIFY(c->isGameShown());
    QList<QQuickItem *> tickets;
    // A std::function and not auto, since the lambda calls itself. The search stops at a ticket
    // and does not look at the items inside it.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == QLatin1String("ticket"))
                tickets << child;
            else
                collect(child);
        }
    };
    collect(c);
    // The list is in the order of the item tree, while the checks below go by ticket number, so it
    // is sorted by the index property of the labels.
    std::sort(tickets.begin(), tickets.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->property("index").toInt() < b->property("index").toInt(); });
    QCOMPARE(tickets.size(), 5);
    for (QQuickItem *ticket : tickets)
        QVERIFY(!ticket->isVisible());

    c->setupTickets(count);
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        QCOMPARE(tickets.at(i)->isVisible(), i < shown);
        const QString text = tickets.at(i)->property("label").toString();
        QVERIFY2(text.startsWith(QLatin1String("Ticket #")), qPrintable(text));
        // "Ticket #" is 8 characters long, so the number starts there. toInt() gives 0 for a text
        // that is not a number, and the lower bound of 123 then rejects it.
        const int number = text.mid(8).toInt();
        QVERIFY2(number >= 123 && number <= 999998, qPrintable(text));
    }
    // 800 x 600 on 800 x 600 at scale 1: no offset; the right-aligned label
    // ends at its point and is centred on it vertically.
    c->setIsReadyForScale(true);
    c->applyScale();
    QQuickItem *right = tickets.at(1);
    QVERIFY(right->width() > 0 && right->height() > 0);
    // With align='right' the x of 700 names the label's right edge, so its width is taken off: a
    // label 90 wide would stand at 610. A label without align starts at its x, as the first one
    // does at 100.
    QCOMPARE(right->x() + right->width(), 700.0);
    // Half the height is cut to a whole pixel: a label 17 high stands at 100 - 8 = 92.
    QCOMPARE(right->y(), 100 - std::trunc(right->height() / 2));
    QCOMPARE(tickets.at(0)->x(), 100.0);
    // The drawing is looked at in a row where the second ticket is visible; with a count of 0
    // there would be no text to find.
    if (count == 3) {
        // The label's own red text is drawn inside its box, left of x = 700.
        const QImage image = m_scene->grab(QStringLiteral("container-tickets"));
        // Glyph edges blend into what lies behind them, so strong red with little green is
        // accepted instead of the exact colour. More than 20 such pixels are asked for, so that a
        // few stray ones do not pass for text.
        int red = 0;
        for (int x = int(right->x()); x < 700; ++x) {
            for (int y = int(right->y()); y < int(right->y() + right->height()); ++y) {
                const QColor p = image.pixelColor(x, y);
                red += p.red() > 180 && p.green() < 90 ? 1 : 0;
            }
        }
        QVERIFY(red > 20);
    }
}

// This main makes a GUI application, which the window, the mouse click and the image grabs need;
// the guiless one would not do.
QTEST_MAIN(TestGameContainer)
#include "tst_gamecontainer.moc"
