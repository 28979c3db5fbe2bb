/*
 * Runs the launcher through start-up, hand-over and the end of a session, largely against HTTP and
 * game servers on loopback. A test sets the runtime's facts and the servers' replies, makes a
 * launcher, starts it with launch parameters and then waits for a visible outcome: a part of the
 * view, a client, or an event in the log. EventLog has to watch the launcher before the step whose
 * events are counted. Tests about delays install a virtual clock before they make the launcher and
 * move it by hand. Tests with a real game serve encrypted movies, for which the matching phrase
 * must be in force.
 */
#include "LauncherFixture.h"

#include "support/LogCapture.h"
#include "support/ScriptedPageBridge.h"
#include "support/TestGameServer.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include "controls/ToolTipStyle.h"
#include "controls/media/ActiveContent.h"
#include "lobby/GameConfig.h"
#include "lobby/launcher/LauncherWindow.h"
#include "lobby/session/SessionTimeout.h"
#include "platform/BinaryLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "sylvara/client/api/Balance.h"
#include "utils/LauncherParams.h"

#include <QMutex>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QThread>
#include <QtTest>

namespace {
// The QML documents the main thread itself asks an engine for; the ones the
// loader thread reaches through imports and types are not its waits.
class MainThreadDocuments : public QQmlAbstractUrlInterceptor
{
public:
    // Passes the URL on unchanged; the interceptor only listens. It notes QML documents and leaves
    // out the other kinds of URL the engine resolves.
    QUrl intercept(const QUrl &url, DataType type) override
    {
        // The engine may call this from its loader thread as well. Comparing with the application
        // object's thread keeps just the requests made on the main thread.
        if (type == QmlFile && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            const QMutexLocker lock(&m_mutex);
            m_asked.insert(url);
        }
        return url;
    }
    QSet<QUrl> asked()
    {
        // Returns a copy taken under the lock, so the caller can walk the set while the engine
        // goes on adding to it.
        const QMutexLocker lock(&m_mutex);
        return m_asked;
    }

private:
    // Guards the set, which is written during URL interception and read by the test.
    QMutex m_mutex;
    QSet<QUrl> m_asked;
};

// A session's launch values: the server root, the test session and the game
// server's endpoint, for one content.
QVariantMap sessionValues(const QString &serverUrl, const TestGameServer &game,
                          const QString &content = QStringLiteral("demo_slot"))
{
    // Callers may add further keys to the returned map, such as a games location, before they make
    // the launch parameters from it.
    return {{QStringLiteral("serverUrl"), serverUrl},
            {QStringLiteral("sessionId"), QStringLiteral("s1")},
            {QStringLiteral("sign"), QStringLiteral("x")},
            {QStringLiteral("endpointUri"), game.url(QStringLiteral("/game")).toString()},
            {QStringLiteral("content"), content}};
}
} // namespace

// The test bed is a private base: it supplies the fake runtime facts, the sound system, the window
// and the engine used below, and stays out of the object's public interface.
class tst_Launcher : public QObject, private LauncherTestBed
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the tests. The two slots after it run around each test
    // function, and for a function with data around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    void startupOutcomes_data();
    void startupOutcomes();
    void serviceCheckEncodesSession();
    void appParamsSetTheRootUrl();
    void startSetsTooltipsAndTouch_data();
    void startSetsTooltipsAndTouch();
    void serviceCheckFailureLogsNoSession();
    void appProfileComesOnlyFromTheServerRoot_data();
    void appProfileComesOnlyFromTheServerRoot();
    void webProfileStaysUnderOrigin_data();
    void webProfileStaysUnderOrigin();
    void exitCodes_data();
    void exitCodes();
    void noConfigWindowEndsOnDismiss();
    void profileFailureEndsOnDismiss();
    void longFailureTextStaysInItsWindow_data();
    void longFailureTextStaysInItsWindow();
    void gameOverLabelAfterDelay();
    void failedConnectionUnloadsOnce();
    void handOverInOrder();
    void screenshotIsQuarterJpeg();
    void renderFailureWindows();
    void soundsComeFromTheGamesOriginsOnly_data();
    void soundsComeFromTheGamesOriginsOnly();
    void uncompiledMainMovieFails();
    void gameEndsSessionInsideCall_data();
    void gameEndsSessionInsideCall();
    void sessionTimeoutEndsWithTheGame();
    void failureRoadsShowTheirText_data();
    void failureRoadsShowTheirText();
    void unansweredCallIsShown();
    void loaderKindComesFromTheLaunchParameters();
    void firstScreenMakesTheDocumentsItLists();
};

void tst_Launcher::initTestCase()
{
    // Process-wide preparation, done once and shared by all rows.
    setUpProcess();
}

void tst_Launcher::init()
{
    // Gives each row its own starting state, so that facts a test changes, such as the version
    // text or the sound channel, do not reach the next one.
    setUpTest();
}

void tst_Launcher::cleanup()
{
    // Runs after a failed row too, so a check that returns early still leaves things in order for
    // the next.
    tearDownTest();
}

// On the app runtime the root of every resource URL follows the launch
// parameters each time they are set.
void tst_Launcher::appParamsSetTheRootUrl()
{
    auto launcher = makeLauncher();
    // The spy counts a notification for each of the two assignments; the total is checked at the
    // end.
    QSignalSpy changed(launcher.get(), &Launcher::appParamsChanged);
    LauncherParams one({{QStringLiteral("serverUrl"), QStringLiteral("http://127.0.0.1:9/one/")}});
    LauncherParams two({{QStringLiteral("serverUrl"), QStringLiteral("http://127.0.0.1:9/two/")}});
    launcher->setAppParams(&one);
    // The pointer itself is compared: the launcher exposes the object it was given and not a copy
    // of its values.
    QCOMPARE(launcher->appParams(), &one);
    QCOMPARE(MvUrlUtils::rootUrl(), QStringLiteral("http://127.0.0.1:9/one/"));
    QCOMPARE(MvUrlUtils::makeResUrl(QStringLiteral("conf.xml")), QStringLiteral("http://127.0.0.1:9/one/conf.xml"));
    launcher->setAppParams(&two);
    QCOMPARE(MvUrlUtils::rootUrl(), QStringLiteral("http://127.0.0.1:9/two/"));
    QCOMPARE(changed.count(), 2);
}

void tst_Launcher::startSetsTooltipsAndTouch_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("touchMode");
    // The rows differ in the platform prefix and share the version numbers, so the touch mode can
    // depend on the prefix alone.
    QTest::newRow("desktop") << "LNX 6,4,2,0" << "none";
    QTest::newRow("android") << "AND 6,4,2,0" << "touchPoint";
    QTest::newRow("ios") << "IOS 6,4,2,0" << "touchPoint";
}

// Start-up declares the tooltip style (opaque black, white text of 14 px,
// corners of 2 px) and asks a phone for touch points.
void tst_Launcher::startSetsTooltipsAndTouch()
{
    QFETCH(QString, version);
    QFETCH(QString, touchMode);
    // Has to be set before start(), which is where the input mode is chosen; the check before the
    // start still sees "none".
    m_facts->versionText = version;
    TestHttpServer http;
    // The missing profile does not matter here. The style and the touch mode are read straight
    // after start() with no event processing between, so both must be set before any reply
    // arrives.
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::withStatus(404));
    auto launcher = makeLauncher();
    QCOMPARE(launcher->multitouchInputMode(), QStringLiteral("none"));
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()}});
    launcher->start(&launch);
    const ToolTipStyle::Declaration style = ToolTipStyle::declaration();
    QVERIFY(style.declared);
    QCOMPARE(style.backgroundColor, QColor(Qt::black));
    QCOMPARE(style.backgroundAlpha, 1.0);
    QCOMPARE(style.color, QColor(Qt::white));
    QCOMPARE(style.cornerRadius, 2.0);
    QCOMPARE(style.fontSize, 14);
    QCOMPARE(launcher->multitouchInputMode(), touchMode);

    // A window's close tooltip wears it.
    QQuickItem *window = viewPart(launcher, "sessionExpiredWindow");
    // The text is given before the window is shown, and the tooltip is then found as a child by
    // its object name, which happens to equal the property's name.
    window->setProperty("closeToolTip", QStringLiteral("Close"));
    QMetaObject::invokeMethod(window, "show");
    auto *tip = window->findChild<QObject *>(QStringLiteral("closeToolTip"));
    QVERIFY(tip);
    // Checks the made tooltip item and not only the declaration: the colour and radius are on its
    // background, the text colour and pixel size on its content item.
    auto *background = qvariant_cast<QQuickItem *>(tip->property("background"));
    auto *content = qvariant_cast<QQuickItem *>(tip->property("contentItem"));
    QVERIFY(background && content);
    QCOMPARE(background->property("color").value<QColor>(), QColor(Qt::black));
    QCOMPARE(background->property("radius").toReal(), 2.0);
    QCOMPARE(content->property("color").value<QColor>(), QColor(Qt::white));
    QCOMPARE(content->property("font").value<QFont>().pixelSize(), 14);
}

void tst_Launcher::startupOutcomes_data()
{
    QTest::addColumn<bool>("soundChannel");
    QTest::addColumn<bool>("installedApp");
    QTest::addColumn<int>("profileStatus");
    QTest::addColumn<int>("checkStatus"); // 0: no service check configured
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("verifyEvents");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<bool>("failureWindow");

    // The launcher stops before it asks for a profile, so the profile status of 200 in this row is
    // never put to use.
    QTest::newRow("no sound channel") << false << true << 200 << 0 << Launcher::SoundInitFailedText << false << 0 << false << false;
    QTest::newRow("profile missing") << true << true << 404 << 0 << QString() << false << 0 << false << true;
    // The check is configured and would answer 500, yet the session is expected to connect: the
    // installed app does not ask. It is also the one row that expects the two cache checks.
    QTest::newRow("app runtime skips the check") << true << true << 200 << 500 << QString() << true << 2 << true << false;
    // The web rows differ in the check's status alone. 500 and 404 both give the failure label and
    // no client, 200 lets the connection start.
    QTest::newRow("check answered 500") << true << false << 200 << 500 << Launcher::ServiceCheckFailedText << false << 0 << false << false;
    QTest::newRow("check answered 404") << true << false << 200 << 404 << Launcher::ServiceCheckFailedText << false << 0 << false << false;
    QTest::newRow("check passes") << true << false << 200 << 200 << QString() << true << 0 << true << false;
}

// Each start-up ends in its state: stopped by the sound check, idle after a
// failed check or a profile error, or connecting.
void tst_Launcher::startupOutcomes()
{
    QFETCH(bool, soundChannel);
    QFETCH(bool, installedApp);
    QFETCH(int, profileStatus);
    QFETCH(int, checkStatus);
    QFETCH(QString, label);
    QFETCH(bool, busy);
    QFETCH(int, verifyEvents);
    QFETCH(bool, connects);
    QFETCH(bool, failureWindow);

    // The runtime's facts are settled before the launcher exists, so start() already finds them as
    // the row wants them.
    m_sound->setHasChannel(soundChannel);
    m_facts->installedApp = installedApp;
    TestHttpServer http;
    TestGameServer game;
    game.setSilent(true); // the session stays connecting
    QList<QPair<QString, QString>> params{{QStringLiteral("flexFrontendCacheVer"), QStringLiteral("7")},
                                          {QStringLiteral("gameCacheVer"), QStringLiteral("")}};
    // A status of 0 leaves the address out of the profile altogether, which is different from a
    // check that fails. The "{0}" in it is where the session goes.
    if (checkStatus)
        params.append({QStringLiteral("checkServiceUrl"),
                       http.url(QStringLiteral("/check")).toString() + QStringLiteral("?s={0}")});
    http.route(QStringLiteral("/conf.xml"), profileStatus == 200
                                                ? TestHttpServer::Reply::ok(profileXml(params), "text/xml")
                                                : TestHttpServer::Reply::withStatus(profileStatus));
    http.route(QStringLiteral("/check"), TestHttpServer::Reply::withStatus(checkStatus, "checked"));
    // The web road has no page here: the launcher talks to the server itself.
    MvUrlUtils::setAppUrl(http.url(QStringLiteral("/app/launcher.swf")).toString());

    auto launcher = makeLauncher();
    // Watching begins before start(), so events sent during the call itself are counted.
    EventLog log;
    log.watch(*launcher);
    LauncherParams launch(sessionValues(http.baseUrl().toString(), game));
    launcher->start(&launch);
    // The sound check comes before anything is kept: after a failed one the launcher holds neither
    // a configuration nor the launch parameters.
    if (!soundChannel) {
        QCOMPARE(launcher->config(), nullptr);
        QCOMPARE(launcher->appParams(), nullptr);
    } else {
        // Each outcome is reached by asynchronous steps. The test waits for the profile request
        // first, then for the sign that belongs to its row, and makes its plain comparisons after
        // that.
        QTRY_VERIFY(http.hits(QStringLiteral("/conf.xml")) == 1);
    }
    if (connects)
        QTRY_VERIFY(launcher->client() != nullptr);
    else if (failureWindow)
        QTRY_VERIFY(viewPart(launcher, "closeGameWindow")->isVisible());
    else if (checkStatus && !installedApp)
        QTRY_VERIFY(http.hits(QStringLiteral("/check")) == 1);
    // Retried because a request counted by the server has not yet been answered at the launcher:
    // the label changes only once the reply is in.
    QTRY_COMPARE(viewPart(launcher, "gameOverLabel")->property("text").toString(), label);
    if (!connects)
        QCOMPARE(launcher->client(), nullptr);
    // The label shows exactly when it has a text, so a stopped or running session leaves no empty
    // label visible.
    QCOMPARE(viewPart(launcher, "gameOverLabel")->isVisible(), !label.isEmpty());
    QCOMPARE(viewPart(launcher, "preloaderIndicator")->isVisible(), busy);
    QCOMPARE(viewPart(launcher, "closeGameWindow")->isVisible(), failureWindow);
    QCOMPARE(log.count(VerifyCacheEvent::VERIFY), verifyEvents);
    if (verifyEvents) {
        // The order matters as well: the front-end cache is checked before the games cache, and
        // the versions below line up with these paths.
        QCOMPARE(log.verifyPaths, (QStringList{QStringLiteral("app-storage:/cache/flex-frontend"),
                                               QStringLiteral("app-storage:/cache/games")}));
        QCOMPARE(log.verifyVersions, (QStringList{QStringLiteral("7"), QStringLiteral("")}));
    }
    // None of these outcomes counts as the end of a session by itself. A failure that opens a
    // window waits for the player.
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
}

void tst_Launcher::soundsComeFromTheGamesOriginsOnly_data()
{
    // "{server}" and "{abroad}" stand for the base URLs of two servers: two origins.
    QTest::addColumn<QString>("sound");
    // The last two rows ask for the same sound on the second server and differ in this flag alone,
    // so permission comes from the games location and not from the address.
    QTest::addColumn<bool>("abroadIsGamesLocation");
    QTest::addColumn<QString>("loaded"); // the URL asked for, "" for none
    QTest::newRow("under the server root") << "sounds/done.wav" << false << "{server}sounds/done.wav";
    QTest::newRow("a local file") << "file:///etc/passwd" << false << "";
    QTest::newRow("app storage") << "app-storage:/config.xml" << false << "";
    QTest::newRow("another origin") << "{abroad}done.wav" << false << "";
    QTest::newRow("the games location") << "{abroad}done.wav" << true << "{abroad}done.wav";
}

void tst_Launcher::soundsComeFromTheGamesOriginsOnly()
{
    QFETCH(QString, sound);
    QFETCH(bool, abroadIsGamesLocation);
    QFETCH(QString, loaded);
    m_facts->installedApp = true;
    TestHttpServer http;
    TestHttpServer abroad;
    TestGameServer game;
    game.setSilent(true);
    // Takes the text by value and fills in the two base addresses, so the same helper serves the
    // profile and the expected URL.
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("{server}"), http.baseUrl().toString())
            .replace(QStringLiteral("{abroad}"), abroad.baseUrl().toString());
    };
    http.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(profileXml({{QStringLiteral("gameLoadFinishedSoundUrl"), fill(sound)}}), "text/xml"));
    auto launcher = makeLauncher();
    QVariantMap params = sessionValues(http.baseUrl().toString(), game);
    // The games location is a folder below the second server while the sound lies at its root. The
    // row still expects the sound, so the comparison is by origin and not by folder.
    if (abroadIsGamesLocation)
        params.insert(QStringLiteral("gamesLocation"), abroad.baseUrl().toString() + QStringLiteral("games/"));
    LauncherParams launch(params);
    launcher->start(&launch);
    QTRY_VERIFY(launcher->client() != nullptr); // past the sounds' step
    // A refused sound leaves no URL under this name in the test's sound system, which is compared
    // with an empty QUrl.
    QCOMPARE(m_sound->urlOf(QStringLiteral("gameLoadedSound")), loaded.isEmpty() ? QUrl() : QUrl(fill(loaded)));
    // Holds for the allowed row too: the sound system here is handed the address, and no request
    // for it goes to the second server.
    QCOMPARE(abroad.totalHits(), 0);
}

void tst_Launcher::serviceCheckEncodesSession()
{
    m_facts->installedApp = false;
    TestHttpServer http;
    http.route(QStringLiteral("/conf.xml"),
               TestHttpServer::Reply::ok(
                   profileXml({{QStringLiteral("checkServiceUrl"),
                                http.url(QStringLiteral("/check")).toString() + QStringLiteral("?s={0}")}}),
                   "text/xml"));
    QString seen;
    // The handler keeps the query as it arrived. Its 503 also drives the launcher to a visible
    // label, which gives the test something to wait for.
    http.route(QStringLiteral("/check"), [&](const TestHttpServer::Request &request) {
        seen = request.query;
        return TestHttpServer::Reply::withStatus(503);
    });
    // No server URL is among the launch parameters, so the profile is looked up at the origin of
    // this application URL. It is asked for at the root and not in the /app folder.
    MvUrlUtils::setAppUrl(http.url(QStringLiteral("/app/launcher.swf")).toString());
    auto launcher = makeLauncher();
    LauncherParams launch({{QStringLiteral("sessionId"), QStringLiteral("a&b=c d")}});
    launcher->start(&launch);
    QTRY_COMPARE(viewPart(launcher, "gameOverLabel")->property("text").toString(), Launcher::ServiceCheckFailedText);
    // The characters with a meaning in a query must be escaped: "&" becomes %26, "=" becomes %3D
    // and the space %20. Left as they are, "a&b=c d" would be read as two variables.
    QCOMPARE(seen, QStringLiteral("s=a%26b%3Dc%20d"));
}

void tst_Launcher::serviceCheckFailureLogsNoSession()
{
    m_facts->installedApp = false;
    TestHttpServer http;
    // The session sits in the path, where no query cutting takes it out.
    http.route(QStringLiteral("/conf.xml"),
               TestHttpServer::Reply::ok(profileXml({{QStringLiteral("checkServiceUrl"),
                                                      http.baseUrl().toString() + QStringLiteral("check/{0}/state")}}),
                                         "text/xml"));
    // Matches by prefix because the session is part of the path here, with its space escaped.
    http.routePrefix(QStringLiteral("/check/"), TestHttpServer::Reply::withStatus(404, "unknown session"));
    MvUrlUtils::setAppUrl(http.url(QStringLiteral("/app/launcher.swf")).toString());
    // Capturing starts before the launcher is made, so nothing logged during start-up escapes the
    // check.
    LogCapture log;
    auto launcher = makeLauncher();
    LauncherParams launch({{QStringLiteral("sessionId"), QStringLiteral("SESSION-5e1d 9")}});
    launcher->start(&launch);
    QTRY_COMPARE(viewPart(launcher, "gameOverLabel")->property("text").toString(), Launcher::ServiceCheckFailedText);
    // Shows that the session really went out in the request; otherwise its absence from the log
    // would prove nothing.
    QCOMPARE(http.requests().last().rawPath, QStringLiteral("/check/SESSION-5e1d%209/state"));
    // The order of the two checks is deliberate: the address of the check must appear in the log,
    // so an empty log cannot satisfy the next line.
    QVERIFY2(log.text().contains(QLatin1String("/check/")), qPrintable(log.text())); // the failure is logged
    QVERIFY2(!log.text().contains(QLatin1String("5e1d")), qPrintable(log.text()));
}

void tst_Launcher::appProfileComesOnlyFromTheServerRoot_data()
{
    QTest::addColumn<QString>("root");    // "{server}": the test's server
    QTest::addColumn<QString>("profile"); // "{file}": a local profile; "{other}/x": another origin
    QTest::addColumn<bool>("served");     // the server's profile is loaded
    QTest::newRow("default name") << "{server}" << "" << true;
    QTest::newRow("named under the root") << "{server}" << "conf.xml" << true;
    QTest::newRow("absolute under the root") << "{server}" << "{server}conf.xml" << true;
    QTest::newRow("local file") << "{server}" << "{file}" << false;
    QTest::newRow("another origin") << "{server}" << "{other}/conf.xml" << false;
    QTest::newRow("local root") << "{dir}" << "" << false;
    QTest::newRow("local root, local file") << "{dir}" << "{file}" << false;
}

void tst_Launcher::appProfileComesOnlyFromTheServerRoot()
{
    // The root and the profile name are templates. They are filled in below, once the ports and
    // the temporary folder are known.
    QFETCH(QString, root);
    QFETCH(QString, profile);
    QFETCH(bool, served);
    m_facts->installedApp = true;
    TestHttpServer http;
    TestHttpServer other;
    http.route(QStringLiteral("/conf.xml"),
               TestHttpServer::Reply::ok(profileXml({{QStringLiteral("gameOverMessage"), QStringLiteral("served")}}),
                                         "text/xml"));
    // The second server would serve a valid profile for any path. A wrong request would thus load
    // with success and be noticed, where a 404 could pass for a refusal.
    other.routePrefix(QStringLiteral("/"),
                      TestHttpServer::Reply::ok(
                          profileXml({{QStringLiteral("gameOverMessage"), QStringLiteral("other")}}), "text/xml"));
    QTemporaryDir dir;
    QFile local(dir.filePath(QStringLiteral("conf.xml")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    // Each source puts its own word into the game-over message, so the message tells which profile
    // was read.
    local.write(profileXml({{QStringLiteral("gameOverMessage"), QStringLiteral("local")}}));
    local.close();
    // The local entries become file URLs. The folder gets a closing slash, which makes a name
    // resolved against it land inside the folder.
    const auto fill = [&](QString text) {
        text.replace(QStringLiteral("{server}"), http.baseUrl().toString());
        text.replace(QStringLiteral("{other}"), QStringLiteral("http://127.0.0.1:%1").arg(other.port()));
        text.replace(QStringLiteral("{file}"), QUrl::fromLocalFile(local.fileName()).toString());
        text.replace(QStringLiteral("{dir}"), QUrl::fromLocalFile(dir.path() + QStringLiteral("/")).toString());
        return text;
    };
    TestGameServer game;
    game.setSilent(true); // the session stays connecting
    auto launcher = makeLauncher();
    LauncherParams launch(sessionValues(fill(root), game));
    // Left unset for rows without a profile name, so these go by the launcher's default name.
    if (!profile.isEmpty())
        launch.setValue(QStringLiteral("profile"), fill(profile));
    launcher->start(&launch);
    if (served) {
        // A client is made after the profile has been read, so its presence also means that the
        // configuration below can be looked at.
        QTRY_VERIFY(launcher->client() != nullptr);
        QCOMPARE(http.hits(QStringLiteral("/conf.xml")), 1);
        QCOMPARE(launcher->config()->gameOverMessage(), QStringLiteral("served"));
    } else {
        // The profile-error road: its window, and no profile read from anywhere.
        QTRY_VERIFY(viewPart(launcher, "closeGameWindow")->isVisible());
        // Both states count as refused: no configuration object at all, or one that never loaded.
        // The next check asks for the default message, which rules out values taken from the local
        // file.
        QVERIFY(!launcher->config() || !launcher->config()->isLoaded());
        QCOMPARE(launcher->config() ? launcher->config()->gameOverMessage() : QStringLiteral("Game Over"),
                 QStringLiteral("Game Over"));
    }
    // Checked for each row: even where the profile named the second server, no request may have
    // gone there.
    QCOMPARE(other.totalHits(), 0);
}

void tst_Launcher::webProfileStaysUnderOrigin_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("path");
    // A plain file name is taken as given. The rows that name another host or climb to a parent
    // folder fall back to the default, with no attempt to repair them.
    QTest::newRow("plain name") << "mine.xml" << "/mine.xml";
    QTest::newRow("no query variable") << "" << "/conf.xml";
    QTest::newRow("foreign host") << "http://evil.example/p.xml" << "/conf.xml";
    QTest::newRow("protocol-relative") << "//evil.example/p.xml" << "/conf.xml";
    QTest::newRow("parent folder") << "../p.xml" << "/conf.xml";
}

void tst_Launcher::webProfileStaysUnderOrigin()
{
    QFETCH(QString, query);
    QFETCH(QString, path);
    m_facts->installedApp = false;
    ScriptedPageBridge page;
    // The page is asked for its URL parameter through the bridge, and this scripted answer stands
    // for what the query held.
    page.answer(PageBridge::GetUrlParameterSource, QVariant(query));
    MvUrlUtils::setAppUrl(QStringLiteral("http://127.0.0.1:1/app/launcher.swf"));
    auto launcher = makeLauncher();
    launcher->setPageBridge(&page);
    LauncherParams launch;
    launcher->start(&launch);
    // Read directly after start(): the address is decided in that call, and the test does not wait
    // for a download. The host is checked separately, since a path alone could belong to a foreign
    // address.
    QCOMPARE(QUrl(launcher->configUrl()).path(), path);
    QCOMPARE(QUrl(launcher->configUrl()).host(), QStringLiteral("127.0.0.1"));
}

void tst_Launcher::exitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("unloads");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("window");
    // A row with no unload puts -1 in the reported column; that value is not compared, because no
    // exit code was logged.
    QTest::newRow("0 ends") << 0 << 1 << 0 << false;
    QTest::newRow("1 ends like 0, with its code") << 1 << 1 << 1 << false;
    QTest::newRow("2 only asks") << 2 << 0 << -1 << true;
    QTest::newRow("an unknown code ends") << 7 << 1 << 7 << false;
}

void tst_Launcher::exitCodes()
{
    QFETCH(int, code);
    QFETCH(int, unloads);
    QFETCH(int, reported);
    QFETCH(bool, window);
    ScriptedPageBridge page;
    TestHttpServer http;
    // The profile request never completes, so the session is alive but has no game when the exit
    // code arrives.
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall()); // the session waits for its profile
    auto launcher = makeLauncher();
    launcher->setPageBridge(&page);
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()}});
    launcher->start(&launch);
    EventLog log;
    log.watch(*launcher);
    // Drops the calls made during start-up, so the count of closeGame below is due to the exit
    // code alone.
    page.clearCalls();

    launcher->unloadHandler(code);
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), unloads);
    if (unloads)
        QCOMPARE(log.exitCodes.value(0), reported);
    QCOMPARE(viewPart(launcher, "closeGameWindow")->isVisible(), window);
    // The page hears of the close as often as the host does: once when the session ends, not at
    // all while the player is merely asked.
    QCOMPARE(page.callsTo(QStringLiteral("closeGame")).size(), unloads);

    // A second end finds nothing left and reports nothing.
    if (unloads) {
        // The session is already over, so this call must add neither an unload event nor a call to
        // the page.
        launcher->closeGame();
        QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
        QCOMPARE(page.callsTo(QStringLiteral("closeGame")).size(), 1);
    }
}

void tst_Launcher::noConfigWindowEndsOnDismiss()
{
    TestHttpServer http;
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall());
    auto launcher = makeLauncher();
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()}});
    launcher->start(&launch);
    EventLog log;
    log.watch(*launcher);
    launcher->unloadHandler(Launcher::EXIT_ERR_NO_CONFIG);
    // Asking is not ending: until the window goes, nothing has been reported.
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
    // Hiding is what a dismissal does to the window. The events are compared with no wait after
    // it, so the end must follow within the same call, request first and unload second.
    QMetaObject::invokeMethod(viewPart(launcher, "closeGameWindow"), "hide");
    QCOMPARE(log.types, (QStringList{Launcher::GAME_CLOSE_REQUEST, GameUnloadedEvent::UNLOADED}));
    // The code is 0 and not the one that opened the window: an answered question is an ordinary
    // end.
    QCOMPARE(log.exitCodes, QList<int>{0});
}

void tst_Launcher::longFailureTextStaysInItsWindow_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("taller");
    QTest::addColumn<bool>("whole");
    // The window keeps its usual height for four words, grows for 90, and for 3000 reaches the
    // limit, where the text is cut.
    QTest::newRow("a line") << 4 << false << true;
    QTest::newRow("a paragraph") << 90 << true << true;
    QTest::newRow("more than the screen holds") << 3000 << true << false;
}

// The player reads why a game cannot run: a long failure text makes its
// window taller, never past the screen, and what does not fit there ends in
// an ellipsis inside the window instead of running over its edge.
void tst_Launcher::longFailureTextStaysInItsWindow()
{
    QFETCH(int, words);
    QFETCH(bool, taller);
    QFETCH(bool, whole);
    TestHttpServer http;
    // A refused profile is simply the quickest way to get the window open; its text is replaced
    // further down.
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::withStatus(500));
    auto launcher = makeLauncher();
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()}});
    launcher->start(&launch);
    QQuickItem *window = viewPart(launcher, "closeGameWindow");
    QTRY_VERIFY(window->isVisible());
    // The text is set on the window's model, so it takes the same way to the label as a real
    // failure message.
    auto *model = qobject_cast<LauncherWindow *>(window->property("model").value<QObject *>());
    QVERIFY(model);
    QStringList text;
    for (int i = 0; i < words; ++i)
        text << QStringLiteral("reason%1").arg(i);
    model->setText(text.join(u' '));
    // The window is exposed before anything is measured, so that sizes come from a finished
    // layout.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QQuickItem *view = launcher->view();
    QQuickItem *label = viewPart(launcher, "closeGameInfoLabel");
    // 200 is the height the window does not exceed for a short text; anything above it counts as
    // grown.
    QCOMPARE(window->height() > 200, taller);
    // The panel is mapped into the view's coordinates, since its own position is relative to its
    // parent. It must lie wholly inside the view.
    const QRectF panel = window->mapRectToItem(view, QRectF(0, 0, window->width(), window->height()));
    QVERIFY2(
        QRectF(0, 0, view->width(), view->height()).contains(panel),
        qPrintable(
            QStringLiteral("%1 x %2 at %3, %4").arg(panel.width()).arg(panel.height()).arg(panel.x()).arg(panel.y())));
    // Uses the height of the text as laid out and not the height of the label, because text can
    // run past the item that holds it.
    const qreal textBottom = label->mapToItem(window, QPointF(0, label->property("contentHeight").toReal())).y();
    QVERIFY2(textBottom <= window->height(), qPrintable(QString::number(textBottom)));
    QCOMPARE(label->property("truncated").toBool(), !whole);

    // Pictures go to the folder named by this variable, or to the system's temporary folder when
    // it is not set.
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/launcher-long-failure-%1.png").arg(words)));
    m_window->hide();
}

// A profile that cannot be had stops the session with a message; the
// player's dismissal ends it in order, as the failure it is.
void tst_Launcher::profileFailureEndsOnDismiss()
{
    TestHttpServer http;
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::withStatus(500));
    auto launcher = makeLauncher();
    EventLog log;
    // Watched from before the start, so the check further down that no event was sent covers the
    // whole time until the dismissal.
    log.watch(*launcher);
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()}});
    launcher->start(&launch);
    QQuickItem *window = viewPart(launcher, "closeGameWindow");
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->property("title").toString(), QStringLiteral("Game unavailable"));
    QVERIFY(!viewPart(launcher, "closeGameInfoLabel")->property("text").toString().isEmpty());
    QVERIFY(!viewPart(launcher, "preloaderIndicator")->isVisible());
    QCOMPARE(launcher->client(), nullptr);
    // The failure alone tells the host nothing. Both events come with the dismissal.
    QVERIFY(log.types.isEmpty());
    QMetaObject::invokeMethod(window, "hide");
    QCOMPARE(log.types, (QStringList{Launcher::GAME_CLOSE_REQUEST, GameUnloadedEvent::UNLOADED}));
    // Unlike a dismissed question, which ends with 0, a missing profile ends with the common error
    // code.
    QCOMPARE(log.exitCodes, QList<int>{Launcher::EXIT_ERR_COMMON});
}

void tst_Launcher::gameOverLabelAfterDelay()
{
    // Installed before the launcher is made, so the launcher's delays run on this clock and stand
    // still until the test moves it.
    ScopedVirtualScheduler clock;
    TestHttpServer http;
    http.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(
            profileXml({{QStringLiteral("gameOverMessage"), QStringLiteral("&lt;i&gt;Bye&lt;/i&gt;")}}), "text/xml"));
    auto launcher = makeLauncher();
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()},
                           {QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:1/none")}});
    // The connection to nowhere fails and closes the game.
    EventLog log;
    log.watch(*launcher);
    launcher->start(&launch);
    // The clock has not moved when the window appears, so the delays checked below are counted
    // from the failure.
    QQuickItem *window = viewPart(launcher, "closeGameWindow");
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->property("title").toString(), QStringLiteral("Connection failed"));
    QCOMPARE(viewPart(launcher, "closeGameInfoLabel")->property("text").toString(),
             QStringLiteral("The game server could not be reached. Please try again later."));
    QQuickItem *label = viewPart(launcher, "gameOverLabel");
    // The profile carries the tags as XML entities; parsing turns them into real angle brackets.
    // The label must show these as characters, hence the check for plain text.
    QCOMPARE(label->property("text").toString(), QStringLiteral("<i>Bye</i>"));
    QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    // One millisecond short of the delay the label is still hidden, and the next millisecond shows
    // it. This pins the exact moment.
    clock->advance(Launcher::GameOverDelayMs - 1);
    QVERIFY(!label->isVisible());
    clock->advance(1);
    QVERIFY(label->isVisible());
    // Unread, the failure ends the session by itself after 10 s.
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
    // The clock already stands at GameOverDelayMs, so this brings it to 9999 ms. The single step
    // after it completes the 10 s.
    clock->advance(10000 - Launcher::GameOverDelayMs - 1);
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
    clock->advance(1);
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    // Two values are reported for one end: the exit code is 0 while the status of 1 marks it as a
    // failure.
    QCOMPARE(log.exitCodes, QList<int>{0});
    QCOMPARE(log.exitStatuses, QList<int>{1});
    QVERIFY(!window->isVisible());
}

void tst_Launcher::failedConnectionUnloadsOnce()
{
    TestHttpServer http;
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::ok(profileXml({}), "text/xml"));
    // Game files never arrive, so the connection is lost while the container exists and the game
    // inside it is still on its way.
    http.routePrefix(QStringLiteral("/games/"), TestHttpServer::Reply::stall()); // the game is still loading
    TestGameServer game;
    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()},
                           {QStringLiteral("endpointUri"), game.url(QStringLiteral("/game")).toString()},
                           {QStringLiteral("content"), QStringLiteral("demo_slot")}});
    launcher->start(&launch);
    // The service appears once the server has accepted the connection, so from here on there is a
    // live session to break.
    QTRY_VERIFY(launcher->service() != nullptr);
    QVERIFY(launcher->gameContainer() != nullptr);
    // The server goes away mid-session: the launcher ends it, once, and
    // says so until the player has read it.
    game.dropConnection();
    QQuickItem *window = viewPart(launcher, "closeGameWindow");
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(viewPart(launcher, "closeGameInfoLabel")->property("text").toString(),
             QStringLiteral("The connection to the game server was lost. The game has ended."));
    // The host is not told yet. The report waits for the player to dismiss the message.
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
    QMetaObject::invokeMethod(window, "hide");
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    QCOMPARE(log.exitCodes, QList<int>{0});
    QCOMPARE(log.exitStatuses, QList<int>{1});
    // The parts of the session are gone once the end is reported: service, container and client.
    QCOMPARE(launcher->service(), nullptr);
    QCOMPARE(launcher->gameContainer(), nullptr);
    QCOMPARE(launcher->client(), nullptr);
    launcher->closeGame();
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    // Two close requests over the whole test stand against one unload, so a request by itself does
    // not mean that a session ended.
    QCOMPARE(log.count(Launcher::GAME_CLOSE_REQUEST), 2);
}

namespace {
// Used on both sides: files are encrypted with it here, and a test must set it on the decryptor
// before the launcher loads them.
const QString Phrase = QStringLiteral("LaunchRoadTst");
// The folder passed in is the last one in the path a file is served under: "rec" for
// /games/slots/rec/game.xml and "flex-frontend" for /flex-frontend/main.swf. The same bytes under
// another folder need to be encrypted again.
QByteArray encrypt(const QString &folder, const QByteArray &plain) { return encryptFor(Phrase, folder, plain); }

// The recorder game as content "slots_rec": its description and main movie, encrypted.
void serveRecorderGame(TestHttpServer &http)
{
    // The content name "slots_rec" turns into the path slots/rec. The description found there
    // names the main movie, which is fetched from the front-end folder and not from the game's
    // own.
    http.route(QStringLiteral("/games/slots/rec/game.xml"),
               TestHttpServer::Reply::ok(encrypt(QStringLiteral("rec"), "<game main='main.swf'><modules/></game>"),
                                         "application/octet-stream"));
    http.route(
        QStringLiteral("/flex-frontend/main.swf"),
        TestHttpServer::Reply::ok(encrypt(QStringLiteral("flex-frontend"), movieBundle(QStringLiteral("recorder.swf"))),
                                  "application/octet-stream"));
}
} // namespace

// The game gets its contract in order, answers its two callbacks, hears a
// pushed balance and ends the session with its own code.
void tst_Launcher::handOverInOrder()
{
    // In force for the whole test and undone at its end; without it the two served files could not
    // be read.
    Decryptor::ScopedPhrase phrase(Phrase);
    TestHttpServer http;
    http.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(profileXml({{QStringLiteral("gameDefaultValues"), QStringLiteral("{'speed': 3}")},
                                              {QStringLiteral("barState"), QStringLiteral("off")}}),
                                  "text/xml"));
    serveRecorderGame(http);
    TestGameServer game;
    // The client information call is answered with an empty value, which is enough for the
    // launcher to go on.
    game.onCall(QStringLiteral("CLIENT_INFO"), [&](const TestGameServer::Call &call) { game.reply(call, QVariant()); });

    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()},
                           {QStringLiteral("endpointUri"), game.url(QStringLiteral("/game")).toString()},
                           {QStringLiteral("sessionId"), QStringLiteral("s 1")},
                           {QStringLiteral("sign"), QStringLiteral("x/y")},
                           {QStringLiteral("currency"), QStringLiteral("EUR")},
                           {QStringLiteral("content"), QStringLiteral("slots_rec")}});
    launcher->start(&launch);
    // The wait also stops when the session ends, so a failed load is reported at once by the next
    // check instead of after the full ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(launcher->gameContainer() || log.count(GameUnloadedEvent::UNLOADED), 10000);
    GameContainer *container = launcher->gameContainer();
    QVERIFY(container);
    // Clears itself when the game is destroyed, which the last line of this test relies on.
    QPointer<QObject> root;
    // Run on each poll: it looks for the game inside the container until it is found, then keeps
    // the pointer. An ended session stops the wait as well, and the check after it tells the two
    // apart.
    auto findRoot = [&] {
        if (!root && launcher->gameContainer())
            root = launcher->gameContainer()->findChild<QObject *>(QStringLiteral("recorderGame"),
                                                                   Qt::FindChildrenRecursively);
        return root || log.count(GameUnloadedEvent::UNLOADED) > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findRoot(), 15000);
    QVERIFY2(root, "the game did not load");
    QTRY_VERIFY(root->property("calls").toStringList().contains(QLatin1String("set_load_complete")));
    const QStringList calls = root->property("calls").toStringList();
    // The first five calls are compared as an exact sequence: the game gets its way to end a
    // session before its transport, and load-complete comes after modules and sounds. The keyboard
    // call is looked for anywhere in the list.
    QCOMPARE(calls.mid(0, 5), (QStringList{QStringLiteral("set_unload_handler"), QStringLiteral("set_transport"),
                                           QStringLiteral("set_modules"), QStringLiteral("set_sounds"),
                                           QStringLiteral("set_load_complete")}));
    QVERIFY(calls.contains(QLatin1String("keyboardEnable:true")));
    QCOMPARE(log.count(Launcher::LAUNCHER_READY), 1);

    // The callbacks' answers: the profile's defaults, then the settings with the game's keys.
    auto *settings = qobject_cast<GameConfig *>(root->property("settings").value<QObject *>());
    QVERIFY(settings);
    // The game holds the launcher's own settings object, so what either side sets is seen by both.
    QCOMPARE(settings, launcher->gameConfig());
    QCOMPARE(settings->getProperty(QStringLiteral("myOwnKey")).toInt(), 5);
    QCOMPARE(settings->getProperty(QStringLiteral("replayMode")).toBool(), false);
    // The currency from the launch parameters reaches the game two maps deep: env, then currency,
    // then code.
    QCOMPARE(settings->getProperty(QStringLiteral("env"))
                 .toMap()
                 .value(QStringLiteral("currency"))
                 .toMap()
                 .value(QStringLiteral("code"))
                 .toString(),
             QStringLiteral("EUR"));

    // The server saw the client information on a connection with the encoded session and signature.
    QTRY_COMPARE(game.callsOf(QStringLiteral("CLIENT_INFO")).size(), 1);
    // Compared in fully encoded form, where a space must be %20 and a slash %2F; a decoded query
    // would hide a missing escape.
    QCOMPARE(game.lastRequestUrl().query(QUrl::FullyEncoded), QStringLiteral("session=s%201&sign=x%2Fy"));

    // The server makes the record under its remote class name. The amount keeps its trailing zero
    // on the way to the game, which reports "12.50".
    auto *balance = qobject_cast<sylvara::client::Balance *>(game.record(QStringLiteral("sylvara.client.Balance")));
    balance->setBalance(*DecimalAmount::parse(u"12.50"));
    balance->setCurrency(QStringLiteral("EUR"));
    game.push(QVariant::fromValue<QObject *>(balance));
    QTRY_COMPARE(root->property("balances").toStringList(), QStringList{QStringLiteral("12.50")});

    // Ends the session from within the game with code 1, which must reach the host unchanged.
    QMetaObject::invokeMethod(root, "endSession", Q_ARG(QVariant, QVariant(1)));
    QTRY_COMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    QCOMPARE(log.exitCodes, QList<int>{1});
    // The end also closes the connection, and the server needs a few turns of the event loop to
    // notice.
    QTRY_VERIFY(!game.hasClient());
    // The game goes with its stage, after the dispatch that ended it.
    QTRY_VERIFY(root.isNull());
}

void tst_Launcher::screenshotIsQuarterJpeg()
{
    auto launcher = makeLauncher();
    const QString base64 = launcher->exportScreenshot();
    QVERIFY(!base64.isEmpty());
    QImage image;
    // The format is named, so data in any other image format fails to load here.
    QVERIFY(image.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "JPEG"));
    QCOMPARE(image.size(), QSize(256, 192));
    // A flat picture stays flat under the blur.
    const QColor centre = image.pixelColor(128, 96);
    // JPEG loses a little precision, so the centre may differ by up to 7 levels of green. An edge
    // darkened or lightened by the blur would not be seen at the centre.
    QVERIFY(qAbs(centre.green() - QColor(Qt::darkGreen).green()) < 8);
}

void tst_Launcher::renderFailureWindows()
{
    auto launcher = makeLauncher();
    // The channel is taken away before the start, which then stops at the sound check and shows
    // its label.
    m_sound->setHasChannel(false);
    launcher->start(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QImage soundFailed = m_window->grabWindow();
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    soundFailed.save(dir + QStringLiteral("/launcher-sound-failed.png"));
    QVERIFY(!soundFailed.isNull());

    m_sound->setHasChannel(true);
    // The first launcher is destroyed before the next is made, so that its stopped state is not
    // carried into the second picture.
    launcher.reset();
    auto failed = makeLauncher();
    // Started without parameters, the launcher has no address for a profile and takes the failure
    // road to its window.
    failed->start(nullptr); // no profile to be had: the player is told
    QTRY_VERIFY(viewPart(failed, "closeGameWindow")->isVisible());
    QVERIFY(!viewPart(failed, "preloaderIndicator")->isVisible());
    m_window->grabWindow().save(dir + QStringLiteral("/launcher-profile-failed.png"));
    failed.reset();

    TestHttpServer http;
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall());
    auto second = makeLauncher();
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()}});
    second->start(&launch);
    // The session is still waiting for its stalled profile, so this window is a question put to
    // the player and not a failure message.
    second->unloadHandler(Launcher::EXIT_ERR_NO_CONFIG);
    const QImage window = m_window->grabWindow();
    window.save(dir + QStringLiteral("/launcher-close-window.png"));
    QVERIFY(viewPart(second, "closeGameWindow")->isVisible());
}

namespace {
// A game site on loopback: the profile, a description and the main movie.
struct GameSite
{
    // Sets up a complete site for the content "slots_one". The caller chooses the main movie and
    // may give a profile; the description is the same for all.
    explicit GameSite(const QByteArray &mainMovie, const QByteArray &profile = profileXml({}))
    {
        http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::ok(profile, "text/xml"));
        // The description is encrypted for the folder "one" and the main movie for
        // "flex-frontend", matching the paths they are served under.
        http.route(QStringLiteral("/games/slots/one/game.xml"),
                   TestHttpServer::Reply::ok(encrypt(QStringLiteral("one"), "<game main='main.swf'><modules/></game>"),
                                             "application/octet-stream"));
        http.route(
            QStringLiteral("/flex-frontend/main.swf"),
            TestHttpServer::Reply::ok(encrypt(QStringLiteral("flex-frontend"), mainMovie), "application/octet-stream"));
        // The handler keeps a pointer to this object, so a site has to stay where it was made and
        // must not be copied or moved.
        game.onCall(QStringLiteral("CLIENT_INFO"),
                    [this](const TestGameServer::Call &call) { game.reply(call, QVariant()); });
    }
    // The parameters belong to the site and go with it. Tests make the site before the launcher,
    // so the launcher is destroyed first and its parameters stay valid for its whole life.
    LauncherParams *params()
    {
        return new LauncherParams({{QStringLiteral("serverUrl"), http.baseUrl().toString()},
                                   {QStringLiteral("endpointUri"), game.url(QStringLiteral("/game")).toString()},
                                   {QStringLiteral("currency"), QStringLiteral("EUR")},
                                   {QStringLiteral("content"), QStringLiteral("slots_one")}},
                                  &owner);
    }
    // Keeps the decryption phrase in force for as long as the site exists.
    Decryptor::ScopedPhrase phrase{Phrase};
    TestHttpServer http;
    TestGameServer game;
    QObject owner;
};

// Dismisses whatever window asks the player to end, as a player would.
void dismissEndWindows(Launcher &launcher)
{
    // Called on every poll of a wait, so it has to tolerate repetition: a missing or hidden window
    // is passed over.
    for (const char *name : {"closeGameWindow"}) {
        QQuickItem *window = viewPart(&launcher, name);
        if (window && window->isVisible())
            QMetaObject::invokeMethod(window, "hide");
    }
}
} // namespace

// A main movie whose documents do not compile fails the load in order.
void tst_Launcher::uncompiledMainMovieFails()
{
    GameSite site(movieBundle(QStringLiteral("uncompiled.swf")));
    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    launcher->start(site.params());
    // The failure event is awaited first. The end of the session comes later, when the player has
    // dismissed the window.
    QTRY_VERIFY_WITH_TIMEOUT(log.count(Launcher::LOAD_FAILED) == 1, 20000);
    // The comma expression dismisses a visible window on each poll and then looks at the count, so
    // it does not matter when the window opens.
    QTRY_VERIFY_WITH_TIMEOUT((dismissEndWindows(*launcher), log.count(GameUnloadedEvent::UNLOADED) == 1), 20000);
    QCOMPARE(launcher->gameContainer(), nullptr);
    // Whatever the load left behind goes on the next turns, without harm.
    QTRY_VERIFY(!site.game.hasClient());
    // A plain turn of the event loop does not always carry out deferred deletions; sending them
    // here lets the check below see the state after the clean-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
}

// Every way a game can end its session, from inside every call the
// launcher makes into it: the session ends once, in order, and nothing of
// it runs on.
void tst_Launcher::gameEndsSessionInsideCall_data()
{
    QTest::addColumn<QString>("endIn");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("exitCode"); // -1: the game asked for the no-configuration window
    // The launcher makes these calls by itself while it hands the game over. The three in the next
    // list have to be provoked by the test.
    const QStringList handOver{QStringLiteral("set_unload_handler"), QStringLiteral("set_transport"),
                               QStringLiteral("set_modules"),        QStringLiteral("set_sounds"),
                               QStringLiteral("set_load_complete"),  QStringLiteral("loadComplete"),
                               QStringLiteral("initialized"),        QStringLiteral("keyboardEnable")};
    const QStringList later{QStringLiteral("close"), QStringLiteral("canClose"), QStringLiteral("setBalance")};
    // Eleven calls with three exit codes each make 33 rows, and ten of the calls also get a
    // disconnect, which makes 43.
    for (const QString &call : handOver + later) {
        QTest::addRow("unload(0) in %s", qPrintable(call)) << call << "unload:0" << 0;
        QTest::addRow("unload(1) in %s", qPrintable(call)) << call << "unload:1" << 1;
        // Asked during the player's close, the question is moot: the close goes on.
        QTest::addRow("unload(2) in %s", qPrintable(call))
            << call << "unload:2" << (call == QLatin1String("close") ? 0 : -1);
        if (call != QLatin1String("set_unload_handler")) // the transport comes after it
            QTest::addRow("disconnect in %s", qPrintable(call)) << call << "disconnect" << 0;
    }
}

void tst_Launcher::gameEndsSessionInsideCall()
{
    QFETCH(QString, endIn);
    QFETCH(QString, how);
    QFETCH(int, exitCode);
    // The long time-out gives the session an idle timer that cannot fire during the test, so the
    // later check that it is disarmed has something to prove.
    GameSite site(movieBundle(QStringLiteral("ender.swf")),
                  profileXml({{QStringLiteral("sessionTimeout"), QStringLiteral("600")}}));
    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    // The plan is shared with the movie through the engine's root context: the test writes where
    // and how to end, and reads back the list of calls.
    QQmlPropertyMap plan;
    plan.insert(QStringLiteral("endIn"), endIn);
    plan.insert(QStringLiteral("how"), how);
    plan.insert(QStringLiteral("calls"), QStringList());
    const auto calls = [&plan] { return plan.value(QStringLiteral("calls")).toStringList(); };
    // Set before the start, so the movie finds the plan from its first call on.
    m_engine->rootContext()->setContextProperty(QStringLiteral("enderPlan"), &plan);
    // The plan is a local object while the engine outlives this test. The guard is declared after
    // the plan and so runs before the plan is destroyed, also when a check returns early.
    const auto forgetPlan = qScopeGuard(
        [this] { m_engine->rootContext()->setContextProperty(QStringLiteral("enderPlan"), nullptr); });
    launcher->start(site.params());
    QTRY_VERIFY_WITH_TIMEOUT(calls().contains(QLatin1String("set_unload_handler")), 20000);
    // The game may have ended the session already in its first call. Then there is no container to
    // search, the pointer stays null, and the check on it at the end holds as well.
    QPointer<QObject> root;
    if (launcher->gameContainer())
        root = launcher->gameContainer()->findChild<QObject *>(QStringLiteral("enderGame"),
                                                               Qt::FindChildrenRecursively);

    // The calls that come after the hand-over, made the way the launcher makes them.
    if (endIn == QLatin1String("close") || endIn == QLatin1String("canClose") || endIn == QLatin1String("setBalance"))
        QTRY_VERIFY_WITH_TIMEOUT(calls().contains(QLatin1String("initialized")), 15000);
    // Each of the three calls is triggered through its real road: the player's close, the question
    // whether closing is possible, and a balance pushed by the server.
    if (endIn == QLatin1String("close")) {
        launcher->closeGame();
    } else if (endIn == QLatin1String("canClose")) {
        launcher->canCloseGame();
    } else if (endIn == QLatin1String("setBalance")) {
        QTRY_VERIFY(site.game.hasClient());
        auto *balance = qobject_cast<sylvara::client::Balance *>(
            site.game.record(QStringLiteral("sylvara.client.Balance")));
        balance->setBalance(*DecimalAmount::parse(u"3.00"));
        balance->setCurrency(QStringLiteral("EUR"));
        site.game.push(QVariant::fromValue<QObject *>(balance));
    }
    // Waits for the plan's "after:" entry of the chosen call, so the checks below start when the
    // game has noted it and not while it is still inside.
    QTRY_VERIFY_WITH_TIMEOUT(calls().contains(QLatin1String("after:") + endIn), 15000);

    // In these rows the game merely asked for the window. The dismissal ends the session with 0,
    // so the expected code is changed to that for the shared checks below.
    if (exitCode < 0) {
        // Only a question to the player: the session ends when they answer.
        QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
        QTRY_VERIFY(viewPart(launcher, "closeGameWindow")->isVisible());
        QMetaObject::invokeMethod(viewPart(launcher, "closeGameWindow"), "hide");
        exitCode = 0;
    }
    QTRY_VERIFY_WITH_TIMEOUT((dismissEndWindows(*launcher), log.count(GameUnloadedEvent::UNLOADED) == 1), 15000);
    // Comparing the whole list shows both the right code and that just one end was reported.
    QCOMPARE(log.exitCodes, QList<int>{exitCode});
    QVERIFY(launcher->isGameUnloaded());
    QCOMPARE(launcher->gameContainer(), nullptr);
    QCOMPARE(launcher->service(), nullptr);
    // Nothing of the session is left running: no timer to end it again.
    QVERIFY(!launcher->sessionTimeout()->isArmed());
    QTRY_VERIFY(!site.game.hasClient());
    // The game object itself must be destroyed, not just taken out of the container.
    QTRY_VERIFY(root.isNull());
    // A close after the end is tried once more: the count of unloads must stay at one.
    launcher->closeGame();
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
}

namespace {
// The recorder game's root, once the launcher has handed it over.
QObject *handedOverRecorder(Launcher &launcher, const EventLog &log)
{
    // The search runs over many turns of the event loop, in which a failing load can destroy the
    // game. The guarded pointer then turns null instead of dangling.
    QPointer<QObject> root;
    // True when the game has heard that its loading is complete, or when the session ended without
    // getting that far. The second case saves the callers the full wait.
    const auto found = [&] {
        if (!root && launcher.gameContainer())
            root = launcher.gameContainer()->findChild<QObject *>(QStringLiteral("recorderGame"),
                                                                  Qt::FindChildrenRecursively);
        return (root && root->property("calls").toStringList().contains(QLatin1String("set_load_complete")))
               || log.count(GameUnloadedEvent::UNLOADED) > 0;
    };
    // Gives null after 20 s, and may also give null when the session ended early, so callers must
    // check the result before use.
    if (!QTest::qWaitFor(found, 20000))
        return nullptr;
    return root;
}
} // namespace

// Each failure road tears the session down at once and shows why, in plain
// text, until the player dismisses it; then the host hears of the end,
// marked as a failure.
void tst_Launcher::failureRoadsShowTheirText_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // the start of the shown text
    QTest::addColumn<QString>("detail"); // a part of it that names the cause
    // The rows cover three ways for a load to fail and one loss after the hand-over. The title
    // tells these two groups apart, the text says which step failed.
    QTest::newRow("download truncated") << "truncated" << "Game unavailable" << "The game could not be loaded:" << "";
    QTest::newRow("movie without the contract") << "contract" << "Game unavailable" << "The game could not be started:"
                                                << "missing: canClose";
    QTest::newRow("movie that does not compile") << "uncompiled" << "Game unavailable"
                                                 << "The game could not be loaded:" << "NoSuchTypeAnywhere";
    QTest::newRow("connection lost") << "lost" << "Connection lost"
                                     << "The connection to the game server was lost." << "";
}

void tst_Launcher::failureRoadsShowTheirText()
{
    QFETCH(QString, road);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    // The movie is chosen by the road: one that lacks part of the contract, one that does not
    // compile, and the working recorder for the other two roads.
    GameSite site(movieBundle(road == QLatin1String("contract")     ? QStringLiteral("oneframe.swf")
                              : road == QLatin1String("uncompiled") ? QStringLiteral("uncompiled.swf")
                                                                    : QStringLiteral("recorder.swf")));
    if (road == QLatin1String("truncated"))
        site.http.route(QStringLiteral("/flex-frontend/main.swf"),
                        TestHttpServer::Reply::truncate(
                            encrypt(QStringLiteral("flex-frontend"), movieBundle(QStringLiteral("recorder.swf")))));
    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    launcher->start(site.params());
    // A connection can be lost only when there is one, so the server drops it after the game has
    // been handed over in full.
    if (road == QLatin1String("lost")) {
        QVERIFY(handedOverRecorder(*launcher, log));
        site.game.dropConnection();
    }
    QQuickItem *window = viewPart(launcher, "closeGameWindow");
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
    QCOMPARE(window->property("title").toString(), title);
    QQuickItem *label = viewPart(launcher, "closeGameInfoLabel");
    // The text is read once and then checked for its beginning and for the detail, since the
    // middle can hold wording that is not fixed here.
    const QString shown = label->property("text").toString();
    QVERIFY2(shown.startsWith(text), qPrintable(shown));
    QVERIFY2(shown.contains(detail), qPrintable(shown));
    // Causes can quote names from documents, so the label must not interpret markup.
    QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    // The game and its connection are gone already.
    QCOMPARE(launcher->gameContainer(), nullptr);
    // The teardown does not wait for the player: the window is still open at this point and the
    // session is already gone.
    QCOMPARE(launcher->service(), nullptr);
    QTRY_VERIFY(!site.game.hasClient());

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/launcher-failure-") + road + QStringLiteral(".png")));
    m_window->hide();

    // While the message is up the host has not been told. The next two lines show that the
    // dismissal is what tells it.
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);
    QMetaObject::invokeMethod(window, "hide");
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    // The status carries the failure mark, which is what lets the host tell this end from an
    // ordinary one.
    QCOMPARE(log.exitStatuses, QList<int>{Launcher::EXIT_ERR_COMMON});
}


// A closed game leaves no idle clock behind: far past the profile's
// session time-out nothing asks for the session window or a second close.
void tst_Launcher::sessionTimeoutEndsWithTheGame()
{
    // Comes first, so the idle timer of the launcher made below runs on this clock.
    ScopedVirtualScheduler clock;
    GameSite site(movieBundle(QStringLiteral("recorder.swf")),
                  profileXml({{QStringLiteral("sessionTimeout"), QStringLiteral("5")},
                              {QStringLiteral("sessionCountdownInterval"), QStringLiteral("2")}}));
    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    launcher->start(site.params());
    QObject *root = handedOverRecorder(*launcher, log);
    QVERIFY2(root, "the game did not load");
    // Checked before the close: if the timer had never been armed, the silence afterwards would
    // prove nothing.
    QVERIFY(launcher->sessionTimeout()->isArmed());
    launcher->closeGame();
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    // The counts right after the close are the baseline for the comparison after the clock has run
    // on.
    QCOMPARE(log.count(Launcher::GAME_CLOSE_REQUEST), 1);
    // Moves 20 s ahead in steps of one second. Events are processed after each step, so a timer
    // that fires and queues work would have its effect inside the loop.
    for (int second = 0; second < 20; ++second) {
        clock->advance(1000);
        QCoreApplication::processEvents();
    }
    QCOMPARE(log.count(Launcher::GAME_CLOSE_REQUEST), 1);
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    QVERIFY(!viewPart(launcher, "sessionExpiredWindow")->isVisible());
}

// A call the server leaves unanswered: after 30 s the player is told and
// may end the game; the call itself runs on, and its late answer arrives.
void tst_Launcher::unansweredCallIsShown()
{
    ScopedVirtualScheduler clock;
    GameSite site(movieBundle(QStringLiteral("recorder.swf")));
    // Holds the balance calls without answering them. The first is answered late further down, the
    // second never.
    QList<TestGameServer::Call> held;
    site.game.onCall(QStringLiteral("GET_BALANCE"), [&](const TestGameServer::Call &call) { held << call; });
    // The launcher's own client information needs no answer: it is never the player's concern.
    site.game.onCall(QStringLiteral("CLIENT_INFO"), [](const TestGameServer::Call &) {});
    auto launcher = makeLauncher();
    EventLog log;
    log.watch(*launcher);
    launcher->start(site.params());
    QObject *root = handedOverRecorder(*launcher, log);
    QVERIFY2(root, "the game did not load");
    QQuickItem *window = viewPart(launcher, "serverSlowWindow");
    // The client information call has arrived and stays unanswered too, so it is open while the
    // clock runs and must not open the window.
    QTRY_COMPARE(site.game.callsOf(QStringLiteral("CLIENT_INFO")).size(), 1);
    QMetaObject::invokeMethod(root, "askBalance");
    // Waits until the call has reached the server before the clock is moved.
    QTRY_COMPARE(held.size(), 1);
    // 29999 ms must show nothing and the next millisecond must show the window, which fixes the
    // limit at exactly 30 s.
    clock->advance(30000 - 1);
    QVERIFY(!window->isVisible());
    clock->advance(1);
    QVERIFY(window->isVisible());
    QCOMPARE(window->property("title").toString(), QStringLiteral("Waiting for the server"));
    QVERIFY(!viewPart(launcher, "serverSlowInfoLabel")->property("text").toString().isEmpty());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/launcher-server-not-answering.png")));
    m_window->hide();
    // Long after, the answer comes: the game hears it and the window goes.
    clock->advance(120000);
    // Two and a half minutes after the call the game has heard neither an answer nor an error: the
    // window informs the player and does not cancel the call.
    QVERIFY(root->property("outcomes").toStringList().isEmpty());
    // Answers the first held call with a balance record. The game notes the outcome and the window
    // closes without the player doing anything.
    site.game.reply(held.first(), QVariant::fromValue(site.game.record(
                                      QStringLiteral("sylvara.client.Balance"),
                                      {{QStringLiteral("balance"), QVariant::fromValue(*DecimalAmount::parse(u"1.00"))},
                                       {QStringLiteral("currency"), QStringLiteral("EUR")}})));
    QTRY_COMPARE(root->property("outcomes").toStringList(), QStringList{QStringLiteral("balance")});
    QVERIFY(!window->isVisible());
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 0);

    // Unanswered again, the player ends the game from the window.
    QMetaObject::invokeMethod(root, "askBalance");
    // The new call is the second in the list, as the answered one is still kept in it.
    QTRY_COMPARE(held.size(), 2);
    clock->advance(30000);
    QVERIFY(window->isVisible());
    auto *end = viewPart(launcher, "serverSlowEndButton");
    QVERIFY(end);
    // Sends the button's own signal. The unload is compared right after it, so the session ends at
    // once with no further question.
    QMetaObject::invokeMethod(end, "clicked");
    QCOMPARE(log.count(GameUnloadedEvent::UNLOADED), 1);
    QCOMPARE(log.exitCodes, QList<int>{0});
    QVERIFY(!window->isVisible());
}

// The loader kind the host puts in the launch parameters fetches the
// loading screen's clips.
void tst_Launcher::loaderKindComesFromTheLaunchParameters()
{
    // The loader kind is a setting of the whole process. The destructor puts it back on each way
    // out of the test, also after a failed check.
    struct ResetLoaderClass
    {
        ~ResetLoaderClass() { ActiveContent::setLoaderClass({}); }
    } reset;
    TestHttpServer http;
    http.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(profileXml({{QStringLiteral("barState"), QStringLiteral("off")}}), "text/xml"));
    TestGameServer game;
    int made = 0;
    LauncherParams launch({{QStringLiteral("serverUrl"), http.baseUrl().toString()},
                           {QStringLiteral("endpointUri"), game.url(QStringLiteral("/game")).toString()},
                           {QStringLiteral("sessionId"), QStringLiteral("s")},
                           {QStringLiteral("sign"), QStringLiteral("x")},
                           {QStringLiteral("content"), QStringLiteral("slots_rec")}});
    // Counts how often a loader is asked for and returns a working one, so the download runs as
    // usual while the test sees that it went through this factory.
    launch.setLoaderClass([&made](QObject *parent) -> BinaryLoader * {
        ++made;
        return new UrlBinaryLoader(nullptr, parent);
    });
    auto launcher = makeLauncher();
    launcher->start(&launch);
    // The preloading clip is the container's first download.
    QTRY_VERIFY_WITH_TIMEOUT(made > 0, 10000);
}

// A start compiles the first screen's documents ahead from the launcher's
// list: the list names each document of the launcher's own (under
// "qrc:/Quaylight/") that its first screen asks for on the main thread, up to
// the launcher being ready, and each of them compiles.
void tst_Launcher::firstScreenMakesTheDocumentsItLists()
{
    // An engine of its own starts with no documents loaded by earlier tests, so what the first
    // screen needs is asked for here.
    QQmlEngine engine;
    MovieEngine movies(&engine);
    MainThreadDocuments documents;
    // Installed before the launcher is made, because documents are requested from the moment its
    // view is built.
    engine.addUrlInterceptor(&documents);
    Decryptor::ScopedPhrase phrase(Phrase);
    TestHttpServer http;
    http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::ok(profileXml({}), "text/xml"));
    serveRecorderGame(http);
    // Unlike the hand-over test, the profile here does not switch the bar off, so its movie has to
    // be served as well.
    http.route(QStringLiteral("/menu-bar.swf"),
               TestHttpServer::Reply::ok(movieBundle(QStringLiteral("menu-bar.swf")), "application/octet-stream"));
    TestGameServer game;
    game.onCall(QStringLiteral("CLIENT_INFO"), [&](const TestGameServer::Call &call) { game.reply(call, QVariant()); });
    MvUrlUtils::setAppUrl(http.url(QStringLiteral("/app/launcher.swf")).toString());

    auto launcher = makeLauncher(&engine);
    EventLog log;
    log.watch(*launcher);
    LauncherParams launch(sessionValues(http.baseUrl().toString(), game, QStringLiteral("slots_rec")));
    m_window->show();
    launcher->start(&launch);
    // The launcher being ready marks the end of the first screen; documents asked for up to this
    // point count.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(Launcher::LAUNCHER_READY), 1, 10000);

    QSet<QUrl> own;
    // Documents from Qt's own modules and from movies are left out, as the list is about the
    // launcher's own.
    for (const QUrl &url : documents.asked()) {
        if (url.toString().startsWith(QLatin1String("qrc:/Quaylight/")))
            own.insert(url);
    }
    const QList<QUrl> listed = Launcher::firstScreenDocuments();
    // Compared as sets, so an entry missing from the list and an entry no longer needed both fail,
    // while order and repeats do not matter.
    QCOMPARE(QSet<QUrl>(listed.cbegin(), listed.cend()), own);
    for (const QUrl &url : listed) {
        // Made on the same engine that the launcher used; the error text is printed together with
        // the document's address.
        QQmlComponent component(&engine, url);
        QVERIFY2(component.isReady(), qPrintable(url.toString() + QLatin1Char(' ') + component.errorString()));
    }
    // The launcher was built on the local engine, so it has to go before that engine does.
    launcher.reset();
    m_window->hide();
    // The engine does not own the interceptor, and the interceptor is destroyed first, so it is
    // taken out while both still exist.
    engine.removeUrlInterceptor(&documents);
}

// Creates a GUI application, which the windows and grabbed pictures in these tests need.
QTEST_MAIN(tst_Launcher)
#include "tst_launcher.moc"
