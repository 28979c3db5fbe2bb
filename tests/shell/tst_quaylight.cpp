/*
 * Runs the real application object through launch, play and exit, with fakes for the platform
 * version, the process runtime and the storage, then reads the result back from its router, window
 * and recorded calls. A launch comes in either as a link passed to start() or as a launchGame call
 * over a local channel whose far end the test holds. Timers can be put on a virtual clock, while
 * HTTP and channel traffic runs in real time, so checks that depend on traffic poll with the QTRY
 * macros. init() and cleanup() surround each data row with fresh fakes, storage and runtime
 * directory. The fakes have to be in place before the app is built and have to outlive it.
 */
#include "shell/Quaylight.h"
#include "shell/ShellRuntime.h"
#include "shell/TerminationSignal.h"

#include "config/Config.h"
#include "interprocess/BiDirLocalConnection.h"
#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "lobby/launcher/VerifyCacheEvent.h"
#include "platform/AppStorage.h"
#include "resources/Cache.h"
#include "resources/CachedUrlLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "utils/ErrorEvent.h"
#include "utils/LauncherParams.h"

#include "support/FakeRuntimeFacts.h"
#include "support/RefusedPort.h"
#include "support/RuntimeDir.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <csignal>

namespace {
// What the shell asked of the runtime.
class FakeShellRuntime final : public ShellRuntime
{
public:
    // URL and window name of each openUrl() call, in call order. Nothing is really opened, so a
    // callback address causes no request to the test server.
    QList<QPair<QUrl, QString>> opened;
    // Codes passed to exit(), in call order. The process goes on running, so a test can check both
    // the code and that it came once: QList<int>{0} fails on a second exit as well as on a wrong
    // code.
    QList<int> exits;
    QList<bool> keepAwake;
    // Passes the app's version check as it stands. A test that wants another version has to set it
    // before start(), because the check has already run when start() returns.
    QString version = QStringLiteral("6.4.2");
    QString frameworkVersion() const override { return version; }
    void openUrl(const QUrl &url, const QString &window) override { opened.append({url, window}); }
    void setKeepAwake(bool on) override { keepAwake.append(on); }
    void exit(int code) override { exits.append(code); }
    void armExitWatchdog(int ms, int code) override { watchdogs.append({ms, code}); }
    // Delay and exit code of each watchdog request. Only the request is kept and no timer starts;
    // the real watchdog is tried in a separate process by exitWatchdogEndsABlockedProcess().
    QList<QPair<int, int>> watchdogs;
};

// The desktop lobby's side of the channel, recording what it hears.
class LobbySide : public QObject
{
    Q_OBJECT
public:
    // Names of the calls in order of arrival. Repeats are kept, so a growing size tells a test
    // that a further "ready" has come back.
    QStringList heard;
    // First argument of the last launcherClosed call. It is an empty map when the call had no
    // arguments or when the first one was not a map.
    QVariantMap closedParams;
    Q_INVOKABLE void ready() { heard << QStringLiteral("ready"); }
    Q_INVOKABLE void launcherClosed(const QVariantList &args)
    {
        heard << QStringLiteral("launcherClosed");
        closedParams = args.value(0).toMap();
    }
};

// The desktop lobby's end of the channel, listening for the app.
std::unique_ptr<BiDirLocalConnection> lobbyChannel(LobbySide &lobby)
{
    // Incoming calls are invoked on the lobby object, which the channel doesn't own. Callers
    // therefore declare the LobbySide before the channel, so that the channel is destroyed first.
    auto master = std::make_unique<BiDirLocalConnection>(BiDirLocalConnection::ROLE_MASTER, &lobby, Quaylight::ApplicationId);
    master->setOwnDomain(Quaylight::LobbyProgramId);
    master->listen();
    return master;
}

QString link(const QVariantMap &params)
{
    const QByteArray json = QJsonDocument::fromVariant(params).toJson(QJsonDocument::Compact);
    return QStringLiteral("dsklm2://launch?p=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json)));
}

// The game server of these launches: a loopback port nothing listens on, so
// what the launcher asks of it is refused at once.
QString gameServer()
{
    // Static, so one port is picked for the whole run. Expected values built from gameServer()
    // later, such as the serverUrl in routingByType(), then match the launch parameters made
    // earlier.
    static const QString hostAndPort = QStringLiteral("127.0.0.1:%1").arg(refusedPort());
    return hostAndPort;
}

// The class of loader that the launch parameters' loader kind makes.
QByteArray loaderKind(const LauncherParams *params)
{
    // Parameters without a loader factory give an empty name, which fails a comparison with a real
    // class name rather than crashing the test.
    const BinaryLoaderFactory factory = params->loaderClass();
    if (!factory)
        return {};
    // Owner for the one loader made here. The class name is copied into the returned array before
    // the owner goes out of scope.
    QObject owner;
    const BinaryLoader *loader = factory(&owner);
    return loader ? QByteArray(loader->metaObject()->className()) : QByteArray();
}

// Smallest set of values that the link road accepts as a launch. The session id is taken from the
// token in the query, so it reads "tok" afterwards, and the server address is derived from the
// host. There is no airAppConfig here; tests that send these values over the lobby channel have to
// add it, or the launch fails.
QVariantMap sylvaraParams()
{
    return {{QStringLiteral("launchUrl"), QStringLiteral("wss://%1/ws?token=tok&sign=sig").arg(gameServer())},
            {QStringLiteral("type"), QStringLiteral("SYLVARA")},
            {QStringLiteral("content"), QStringLiteral("games/demo")}};
}
} // namespace

// Fixture for the shell tests. Qt Test calls each private slot as a test, feeds it the rows of the
// slot of the same name ending in _data, and runs init() and cleanup() around each row, so rows
// share no app, storage or recorded calls.
class TestQuaylight : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void unknownPlatformIsRefused();
    void frameworkVersion_data();
    void frameworkVersion();
    void desktopRoadAnnouncesAndWaits();
    void desktopLaunchGameWithoutObject_data();
    void desktopLaunchGameWithoutObject();
    void desktopCloseBeforeLaunchSendsNothing();
    void desktopExitNotifiesLobbyBeforeExitUrl();
    void routingByType_data();
    void routingByType();
    void secondLaunchChangesNothing();
    void exitSequence_data();
    void exitSequence();
    void exitRunsOnce();
    void invokes_data();
    void invokes();
    void laterStartCannotEndTheGame();
    void secondLaunchDuringNegotiationKeepsTheFirst();
    void endpointMustBeWebSocket_data();
    void endpointMustBeWebSocket();
    void cacheVersions_data();
    void cacheVersions();
    void verifyClearsOnlyInsideTheCache_data();
    void verifyClearsOnlyInsideTheCache();
    void versionChangeRemovesSupersededCopies();
    void keepAlivePings();
    void unloadAfterLoadFailureShowsIt();
    void deactivation_data();
    void deactivation();
    void statusScreensRender();
    void exitHasOneDeadline();
    void signalDuringExitEndsIt();
    void exitWatchdogEndsABlockedProcess();
    void failureRoadsEndNonZero_data();
    void failureRoadsEndNonZero();
    void failureMessageEndsOnDismiss();
    void preparedWindowNeverMadeEndsCleanly();

private:
    Quaylight &start(const QString &platform, const QStringList &invoke = {});
    // The desktop lobby asks for a launch with nothing to negotiate with.
    void startDesktopLaunchWithoutUrl();
    // Looks an element up by its objectName below the app's window, so the window must exist,
    // which is the case after start(). The name has to be a real one too, because labelText() and
    // shown() use the result without a null check.
    QObject *element(const QString &name) const { return m_app->window()->findChild<QObject *>(name); }
    QString labelText(const QString &name) const { return element(name)->property("text").toString(); }
    // For a Qt Quick item the visible property is the effective one: it also reads false while a
    // parent is hidden.
    bool shown(const QString &name) const { return element(name)->property("visible").toBool(); }

    // Declared in order of dependence. The app holds a raw pointer to the runtime and works on the
    // storage, so it comes last and is destroyed first even if cleanup() has not run.
    std::unique_ptr<FakeRuntimeFacts> m_facts;
    std::unique_ptr<FakeShellRuntime> m_runtime;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedAppStorage> m_storage;
    std::unique_ptr<Quaylight> m_app;
};

void TestQuaylight::init()
{
    // Both the runtime directory and the storage lie below a new temporary directory. Saved
    // versions and cached files of one row therefore can't reach the next, which the "never
    // stored" rows of cacheVersions() depend on.
    m_facts = std::make_unique<FakeRuntimeFacts>();
    m_runtime = std::make_unique<FakeShellRuntime>();
    m_dir = std::make_unique<QTemporaryDir>();
    usePrivateRuntimeDir(m_dir->filePath(QStringLiteral("run")));
    m_storage = std::make_unique<ScopedAppStorage>(m_dir->filePath(QStringLiteral("storage")));
}

void TestQuaylight::cleanup()
{
    // The app goes before the things it uses: it holds the runtime by raw pointer and has its
    // files in the storage. The storage in turn goes before the directory that contains it.
    m_app.reset();
    // What the app let go on a later turn (timers of its exit among them) goes
    // now, as the event loop would have seen to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_storage.reset();
    m_dir.reset();
    m_runtime.reset();
    m_facts.reset();
}

// Takes the app through the program's start order: window preparation, first invoke, then
// completion. A link in the arguments puts it on the link road, and on a desktop platform an empty
// list makes it wait for the lobby. The returned object stays owned by m_app and lives until
// cleanup() or the next start().
Quaylight &TestQuaylight::start(const QString &platform, const QStringList &invoke)
{
    // Set before the app object is built, so the app sees this platform however early it asks.
    m_facts->versionText = platform;
    m_app = std::make_unique<Quaylight>(m_runtime.get());
    m_app->prepareWindow(); // as the program does, before its instance check
    m_app->onInvoke(invoke);
    m_app->onAppComplete();
    return *m_app;
}

// Sends a type that needs negotiation but gives no launchUrl, which ends in the launch failure
// message. The lobby's end of the channel is local and closes on return, so this suits tests that
// look only at the app; failureMessageEndsOnDismiss() keeps its own channel because it also checks
// what the lobby hears.
void TestQuaylight::startDesktopLaunchWithoutUrl()
{
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    master.send(QStringLiteral("launchGame"),
                {QVariantMap{{QStringLiteral("type"), QStringLiteral("OTHER")},
                             {QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("locale"), QStringLiteral("en_US")}}}}});
    // Parameters are set even for a launch that fails, so they mark the moment the call was
    // handled. A timeout here returns from this helper only, and the calling test goes on to its
    // own checks.
    QTRY_VERIFY(m_app->launcherParams());
}

void TestQuaylight::unknownPlatformIsRefused()
{
    // Installed before the app starts, so that the timer behind the message is already on the
    // virtual clock and advance() can fire it.
    ScopedVirtualScheduler clock;
    start(QStringLiteral("MAC 32,0"));
    QVERIFY(shown(QStringLiteral("infoGroup")));
    QCOMPARE(labelText(QStringLiteral("infoLabel")), QStringLiteral("Unknown platform we are running on!"));
    // The player reads it first; then the app ends, as a failure.
    QVERIFY(!m_app->isExiting());
    // No lobby has to be told and no exit URL requested here, so the exit code is recorded within
    // advance() and a plain comparison is enough.
    clock->advance(ExitSequence::FailureShowMs);
    QVERIFY(m_app->isExiting());
    QCOMPARE(m_runtime->exits, QList<int>{1});
}

// The rows describe the accepted range: the same major version with a minor no lower than the one
// built against. With 6.4.2 as the base, 6.9.0 runs, while 6.2.4, 5.15.8 and 7.0.0 are refused, as
// is an empty version.
void TestQuaylight::frameworkVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("runs");
    QTest::newRow("the one built against") << "6.4.2" << true;
    QTest::newRow("a later minor") << "6.9.0" << true;
    QTest::newRow("an earlier minor") << "6.2.4" << false;
    QTest::newRow("an earlier major") << "5.15.8" << false;
    QTest::newRow("a later major") << "7.0.0" << false;
    QTest::newRow("none") << "" << false;
}

void TestQuaylight::frameworkVersion()
{
    QFETCH(QString, version);
    QFETCH(bool, runs);
    m_runtime->version = version;
    start(QStringLiteral("LNX 6,4"));
    // A refused version ends the app within start() itself. Unlike an unknown platform, it doesn't
    // wait out FailureShowMs first.
    QCOMPARE(m_app->isExiting(), !runs);
    QCOMPARE(shown(QStringLiteral("errorGroup")), !runs);
    if (runs) {
        QVERIFY(m_app->localConnection());
    } else {
        // The version is checked before the channel to the lobby is made, so a refused start
        // leaves no connection behind.
        QVERIFY(!m_app->localConnection());
        QVERIFY(labelText(QStringLiteral("errorLabel")).contains(version));
        QCOMPARE(m_runtime->exits.size(), 1);
    }
}

void TestQuaylight::desktopRoadAnnouncesAndWaits()
{
    LobbySide lobby;
    // The lobby's end listens before the app starts, so the app finds it there when it connects.
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;

    start(QStringLiteral("LNX 6,4"));
    QVERIFY(shown(QStringLiteral("preloaderIndicator")));
    // The first "ready" is announced by the app unasked; the second one below is its answer to
    // areYouHere. Waiting for a size of 2 therefore proves that the app both announces itself and
    // still answers.
    QTRY_COMPARE(lobby.heard, QStringList{QStringLiteral("ready")});
    master.send(QStringLiteral("areYouHere"));
    QTRY_COMPARE(lobby.heard.size(), 2);
    QVERIFY(!m_app->isExiting());
}

// First arguments that are not an object. The text row holds well-formed JSON, which shows that a
// string is refused as it is and not parsed into parameters.
void TestQuaylight::desktopLaunchGameWithoutObject_data()
{
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("empty array") << QVariantList();
    QTest::newRow("null first") << QVariantList{QVariant::fromValue(nullptr)};
    QTest::newRow("text first") << QVariantList{QStringLiteral("{\"type\":\"SYLVARA\"}")};
    QTest::newRow("array first") << QVariantList{QVariantList{1}};
}

void TestQuaylight::desktopLaunchGameWithoutObject()
{
    QFETCH(QVariantList, arguments);
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    master.send(QStringLiteral("launchGame"), arguments);
    QTRY_VERIFY(shown(QStringLiteral("errorGroup")));
    QCOMPARE(labelText(QStringLiteral("errorLabel")), QStringLiteral("Invalid arguments got!"));
    // A malformed call leaves no parameters behind and doesn't end the app. This differs from a
    // well-formed launch that fails, which keeps its parameters and exits after its message.
    QVERIFY(!m_app->launcherParams());
    QVERIFY(!m_app->isExiting());
}

void TestQuaylight::desktopCloseBeforeLaunchSendsNothing()
{
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    // Waiting for "ready" makes sure the channel works in both directions before the close is
    // sent.
    QTRY_COMPARE(lobby.heard.size(), 1);
    master.send(QStringLiteral("closeGame"));
    QTRY_COMPARE(m_runtime->exits, QList<int>{0});
    // launcherClosed is sent only for a launch that took place. Here the app exits with 0 and the
    // lobby has heard nothing after the first "ready".
    QCOMPARE(lobby.heard, QStringList{QStringLiteral("ready")});
}

void TestQuaylight::desktopExitNotifiesLobbyBeforeExitUrl()
{
    TestHttpServer server;
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    // The exit URL answers only once the lobby has heard of the close.
    QStringList order;
    // The handler runs when the request arrives and notes whether the lobby had heard
    // launcherClosed by then, so the order is measured at the moment that matters. The 500 reply
    // also shows that a failing exit URL doesn't change the exit code of 0.
    server.route(QStringLiteral("/exit"), [&](const TestHttpServer::Request &) {
        order << (lobby.heard.contains(QStringLiteral("launcherClosed")) ? QStringLiteral("after") : QStringLiteral("before"));
        return TestHttpServer::Reply::withStatus(500);
    });
    start(QStringLiteral("LNX 6,4"));
    QVariantMap params = sylvaraParams();
    params.insert(QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("locale"), QStringLiteral("en_US")}});
    params.insert(QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString());
    // The game's server is this one, on loopback: its profile never comes, so the session runs on.
    server.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall());
    // Takes precedence over the launchUrl that sylvaraParams() put in: the serverUrl checked below
    // is derived from this address, with ws turned into http and the path dropped.
    params.insert(QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port()));
    master.send(QStringLiteral("launchGame"), {params});
    QTRY_VERIFY(m_app->launcher());
    master.send(QStringLiteral("closeGame"));
    QTRY_COMPARE(m_runtime->exits, QList<int>{0});
    // Comparing the whole list also proves that the exit URL was requested exactly once.
    QCOMPARE(order, QStringList{QStringLiteral("after")});
    QCOMPARE(lobby.closedParams.value(QStringLiteral("serverUrl")).toString(),
             QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    // This entry is an object that lives in the app's process, so it must not appear among the
    // values sent to the lobby.
    QVERIFY(!lobby.closedParams.contains(QStringLiteral("gameConfStorage")));
}

// Shows which launch goes where. SYLVARA with an endpoint launches directly; CASINO, other types
// and a missing type are negotiated first; a launch without app settings or without a URL to
// negotiate with fails.
void TestQuaylight::routingByType_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("outcome"); // launcher, walker, failed
    QTest::addColumn<QString>("walkerUrl");
    const QVariantMap app{{QStringLiteral("locale"), QStringLiteral("ru_RU")}};

    QVariantMap sylvara = sylvaraParams();
    sylvara.insert(QStringLiteral("endpointUri"), QStringLiteral("wss://%1/ws").arg(gameServer()));
    sylvara.insert(QStringLiteral("airAppConfig"), app);
    QTest::newRow("sylvara") << sylvara << "launcher" << "";

    // The negotiation URL is put together from the endpoint, session and sign. The values contain
    // an & and a space to prove that they are encoded: "s&1" becomes s%261 and "g 2" becomes
    // g%202. Left raw, the & would split the session value in two.
    QVariantMap casino{{QStringLiteral("type"), QStringLiteral("CASINO")},
                       {QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:1/core")},
                       {QStringLiteral("sessionId"), QStringLiteral("s&1")},
                       {QStringLiteral("sign"), QStringLiteral("g 2")},
                       {QStringLiteral("airAppConfig"), app}};
    QTest::newRow("casino") << casino << "walker" << "ws://127.0.0.1:1/core?session=s%261&sign=g%202";

    QVariantMap other{{QStringLiteral("type"), QStringLiteral("OTHER")},
                      {QStringLiteral("launchUrl"), QStringLiteral("http://127.0.0.1:1/launch?token=t")},
                      {QStringLiteral("airAppConfig"), app}};
    QTest::newRow("other type") << other << "walker" << "http://127.0.0.1:1/launch?token=t";
    other.remove(QStringLiteral("type"));
    QTest::newRow("no type") << other << "walker" << "http://127.0.0.1:1/launch?token=t";

    QVariantMap noConfig = sylvara;
    noConfig.remove(QStringLiteral("airAppConfig"));
    QTest::newRow("no airAppConfig") << noConfig << "failed" << "";
    // Copied from a map whose type has already been removed, so this row has neither a type nor a
    // launchUrl.
    QVariantMap emptyUrl = other;
    emptyUrl.remove(QStringLiteral("launchUrl"));
    QTest::newRow("no negotiation url") << emptyUrl << "failed" << "";
}

void TestQuaylight::routingByType()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, outcome);
    QFETCH(QString, walkerUrl);
    ScopedVirtualScheduler clock;
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    master.send(QStringLiteral("launchGame"), {params});
    // Holds for the three outcomes alike, because the parameters are kept even when the launch
    // then fails.
    QTRY_VERIFY(m_app->launcherParams());

    if (outcome == QLatin1String("launcher")) {
        QVERIFY(m_app->launcher());
        LauncherParams *p = m_app->launcherParams();
        QCOMPARE(m_app->launcher()->appParams(), p);
        QCOMPARE(m_app->router()->phase(), LaunchRouter::Phase::Running);
        // The server address comes from the endpoint: wss gives https, and the host and port are
        // carried over without the path.
        QCOMPARE(p->value(QStringLiteral("serverUrl")).toString(), QStringLiteral("https://%1").arg(gameServer()));
        // The lobby's settings name no useCache, so the plain loader serves.
        QCOMPARE(loaderKind(p), QByteArray("UrlBinaryLoader"));
        QVERIFY(p->gameConfStorage());
        // The in-process entries never travel as launch values.
        QVERIFY(!p->contains(QStringLiteral("loaderClass")));
        QVERIFY(!p->contains(QStringLiteral("gameConfStorage")));
        QVERIFY(!shown(QStringLiteral("preloaderIndicator")));
    } else if (outcome == QLatin1String("walker")) {
        QVERIFY(!m_app->launcher());
        QVERIFY(m_app->launchWalker());
        QCOMPARE(m_app->launchWalker()->url(), walkerUrl);
        QCOMPARE(m_app->router()->phase(), LaunchRouter::Phase::Negotiating);
    } else {
        QVERIFY(!m_app->launcher());
        QCOMPARE(labelText(QStringLiteral("errorLabel")), QStringLiteral("Game launch failed"));
        QVERIFY(shown(QStringLiteral("errorGroup")));
        QVERIFY(!m_app->isExiting());
        // Failing is a stage of its own before the exit: the message is up, isExiting() is still
        // false and the router has stayed in Waiting. Only when FailureShowMs has passed does the
        // exit begin, with code 1.
        QCOMPARE(m_app->exitSequence()->stage(), ExitSequence::Stage::Failing);
        QCOMPARE(m_app->router()->phase(), LaunchRouter::Phase::Waiting);
        clock->advance(ExitSequence::FailureShowMs);
        QVERIFY(m_app->isExiting());
        QTRY_COMPARE(m_runtime->exits, QList<int>{1});
    }
}

// A launch asked for while one is running must not replace the launcher, so the pointer is
// compared and not just tested for null. On the link road the launcher already exists when start()
// returns, hence no polling.
void TestQuaylight::secondLaunchChangesNothing()
{
    QVariantMap params = sylvaraParams();
    params.insert(QStringLiteral("cookies"), QStringLiteral("c=1"));
    start(QStringLiteral("AND 32,0"), {link(params)});
    Launcher *first = m_app->launcher();
    QVERIFY(first);
    m_app->launchGame(m_app->launcherParams());
    QCOMPARE(m_app->launcher(), first);
    m_app->exitApp();
    QCOMPARE(m_app->launcher(), first); // the unload, not the exit, removes it
}

// Each row adds launch values and states what the exit then does: open a callback, request the
// exit URL, both or neither. Where no callbackWindow is given, the window name falls back to
// "dsklm2".
void TestQuaylight::exitSequence_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QVariantMap>("extra");
    QTest::addColumn<QString>("expectedUrl"); // "" when nothing opens; SERVER stands for the test server's root
    QTest::addColumn<QString>("expectedWindow");
    QTest::addColumn<bool>("requestsExitUrl");

    QTest::newRow("no callback, no exit url") << "AND 32,0" << QVariantMap() << "" << "" << false;
    QTest::newRow("callback without params") << "AND 32,0"
        << QVariantMap{{QStringLiteral("callbackTarget"), QStringLiteral("SERVER/back?x=1")}}
        << "SERVER/back?x=1" << "dsklm2" << false;
    QTest::newRow("callback with params and cookies") << "AND 32,0"
        << QVariantMap{{QStringLiteral("callbackTarget"), QStringLiteral("SERVER/back")},
                       {QStringLiteral("callbackPassParams"), true},
                       {QStringLiteral("callbackWindow"), QStringLiteral("_self")},
                       {QStringLiteral("cookies"), QStringLiteral("sid=1")}}
        << "SERVER/back?params=" << "_self" << false;
    // A callback with the app's own scheme would lead back to this app, so it is dropped and the
    // exit goes on as if there were none.
    QTest::newRow("callback of our own scheme is not opened") << "AND 32,0"
        << QVariantMap{{QStringLiteral("callbackTarget"), QStringLiteral("dsklm2://again")}} << "" << "" << false;
    QTest::newRow("callback not a text") << "AND 32,0"
        << QVariantMap{{QStringLiteral("callbackTarget"), QVariantMap{{QStringLiteral("a"), 1}}}} << "" << "" << false;
    QTest::newRow("exit url") << "AND 32,0"
        << QVariantMap{{QStringLiteral("exitUrl"), QStringLiteral("SERVER/exit")}} << "" << "" << true;
    // The number matters: QVariant would turn 5 into the text "5" if asked for a string, so this
    // row shows that the type is checked and the value is not converted. The null and map rows
    // cover the other non-text cases.
    QTest::newRow("exit url not a text") << "AND 32,0" << QVariantMap{{QStringLiteral("exitUrl"), 5}} << "" << "" << false;
    QTest::newRow("exit url null") << "AND 32,0"
        << QVariantMap{{QStringLiteral("exitUrl"), QVariant::fromValue(nullptr)}} << "" << "" << false;
    // With a link, a desktop platform behaves like a phone: it opens the callback and requests the
    // exit URL as well.
    QTest::newRow("link road on linux opens the callback") << "LNX 6,4"
        << QVariantMap{{QStringLiteral("callbackTarget"), QStringLiteral("SERVER/back")},
                       {QStringLiteral("exitUrl"), QStringLiteral("SERVER/exit")}}
        << "SERVER/back" << "dsklm2" << true;
}

void TestQuaylight::exitSequence()
{
    QFETCH(QString, platform);
    QFETCH(QVariantMap, extra);
    QFETCH(QString, expectedUrl);
    QFETCH(QString, expectedWindow);
    QFETCH(bool, requestsExitUrl);

    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::withStatus(404));
    // The test server's port is known only now, so the rows carry the word SERVER, which is
    // replaced both in the parameters and in the expected URL.
    const QString root = server.url(QStringLiteral("")).toString();
    QVariantMap params = sylvaraParams();
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        QVariant v = it.value();
        // Only text is rewritten. Maps, numbers, booleans and nulls have to reach the link with
        // their own type, or the "not a text" rows would test nothing.
        if (v.typeId() == QMetaType::QString)
            v = v.toString().replace(QStringLiteral("SERVER"), root);
        params.insert(it.key(), v);
    }
    start(platform, {link(params)});
    QVERIFY(m_app->launcher());
    m_app->exitApp();

    if (requestsExitUrl) {
        // The reply comes over a real socket, so the exit is polled for. Without an exit URL there
        // is nothing to wait for, and the code is already recorded when exitApp() returns.
        QTRY_COMPARE(m_runtime->exits.size(), 1);
        QCOMPARE(server.hits(QStringLiteral("/exit")), 1);
    } else {
        QCOMPARE(m_runtime->exits, QList<int>{0});
        // The callback counts as no hit although it points at this server, because the fake
        // runtime merely records it.
        QCOMPARE(server.totalHits(), 0);
    }
    expectedUrl.replace(QStringLiteral("SERVER"), root);
    if (expectedUrl.isEmpty()) {
        QVERIFY(m_runtime->opened.isEmpty());
        return;
    }
    QCOMPARE(m_runtime->opened.size(), 1);
    const QUrl opened = m_runtime->opened.first().first;
    QCOMPARE(m_runtime->opened.first().second, expectedWindow);
    // Compared by prefix, since in the row that passes parameters a long JSON value follows
    // "params=".
    QVERIFY2(opened.toString(QUrl::FullyEncoded).startsWith(expectedUrl), qPrintable(opened.toString()));
    if (extra.value(QStringLiteral("callbackPassParams")).toBool()) {
        const QString json = QUrlQuery(opened).queryItemValue(QStringLiteral("params"), QUrl::FullyDecoded);
        const QVariantMap settings = QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
        QCOMPARE(settings.value(QStringLiteral("cookies")).toString(), QStringLiteral("sid=1"));
        // The link gave no locale, so this value comes from the app's defaults. It shows that the
        // callback receives the completed settings and not just the values of the link.
        QCOMPARE(settings.value(QStringLiteral("locale")).toString(), QStringLiteral("en_US"));
    } else {
        QVERIFY(!opened.hasQuery() || !QUrlQuery(opened).hasQueryItem(QStringLiteral("params")));
    }
}

// Three triggers in a row: back key, deactivation and a direct call. The first one starts the exit
// and the others must find it under way, so the callback opens once, the URL is requested once and
// one code is recorded.
void TestQuaylight::exitRunsOnce()
{
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::ok("bye"));
    QVariantMap params = sylvaraParams();
    params.insert(QStringLiteral("callbackTarget"), server.url(QStringLiteral("/back")).toString());
    params.insert(QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString());
    start(QStringLiteral("AND 32,0"), {link(params)});
    m_app->onBackKey(Qt::Key_Back);
    m_app->onAppDeactivate();
    m_app->exitApp();
    QTRY_COMPARE(m_runtime->exits.size(), 1);
    QCOMPARE(m_runtime->opened.size(), 1);
    QCOMPARE(server.hits(QStringLiteral("/exit")), 1);
}

// Pairs of invokes and the state after both. An unusable link ends the app when it comes first but
// is ignored while a launch is held. A second usable link does end the app, and the parameters of
// the first remain readable.
void TestQuaylight::invokes_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("hasParams");
    QTest::addColumn<bool>("exits");
    const QString valid = link(sylvaraParams());
    QTest::newRow("no arguments") << QStringList() << QStringList() << false << false;
    QTest::newRow("text without json") << QStringList{QStringLiteral("dsklm2://x")} << QStringList() << false << false;
    QTest::newRow("valid, then nothing") << QStringList{valid} << QStringList() << true << false;
    QTest::newRow("valid, then valid again") << QStringList{valid} << QStringList{valid} << true << true;
    // %ZZ is not a valid escape, so the link can't be decoded. It still counts as an attempt to
    // launch, unlike the row without JSON, which is treated as a plain start.
    QTest::newRow("broken link") << QStringList{QStringLiteral("dsklm2:%7B%22a%22:1%ZZ%7D")} << QStringList() << false << true;
    // Readable JSON that fails later, at validation, because it names a type but has no launchUrl.
    QTest::newRow("link fails validation") << QStringList{link({{QStringLiteral("type"), QStringLiteral("SYLVARA")}})}
                                           << QStringList() << false << true;
    // A later start's link that cannot be used leaves the running launch alone.
    QTest::newRow("valid, then broken escape") << QStringList{valid} << QStringList{QStringLiteral("dsklm2:%")} << true << false;
    // Decodes without trouble to {"a"}, which is not valid JSON. This row fails one step later
    // than the one with the broken escape.
    QTest::newRow("valid, then broken json") << QStringList{valid} << QStringList{QStringLiteral("dsklm2:%7B%22a%22%7D")}
                                             << true << false;
    QTest::newRow("valid, then fails validation")
        << QStringList{valid} << QStringList{link({{QStringLiteral("type"), QStringLiteral("SYLVARA")}})} << true << false;
}

void TestQuaylight::invokes()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, hasParams);
    QFETCH(bool, exits);
    m_facts->versionText = QStringLiteral("AND 32,0");
    // Built without a window and without onAppComplete(), so that what is seen comes from
    // onInvoke() alone.
    Quaylight app(m_runtime.get());
    app.onInvoke(first);
    // An empty first call counts as the first invoke too.
    QVERIFY(!app.isFirstInvoke());
    app.onInvoke(second);
    QCOMPARE(app.launcherParams() != nullptr, hasParams);
    QCOMPARE(app.isExiting(), exits);
    // "tok" is the token from the launchUrl's query, stored under sessionId.
    if (hasParams)
        QCOMPARE(app.launcherParams()->value(QStringLiteral("sessionId")).toString(), QStringLiteral("tok"));
}

// The rule from invokes(), now with a window and a live launcher. Besides the launcher being kept,
// it checks that no step of the exit has happened: no callback opened and no exit code recorded.
void TestQuaylight::laterStartCannotEndTheGame()
{
    TestHttpServer server;
    QVariantMap params = sylvaraParams();
    params.insert(QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=tok&sign=sig"));
    params.insert(QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString());
    start(QStringLiteral("AND 32,0"), {link(params)});
    QVERIFY(m_app->launcher());
    m_app->onInvoke({QStringLiteral("dsklm2:%")});
    QVERIFY(m_app->launcher());
    QVERIFY(!m_app->isExiting());
    QVERIFY(m_runtime->opened.isEmpty());
    QVERIFY(m_runtime->exits.isEmpty());
}

void TestQuaylight::secondLaunchDuringNegotiationKeepsTheFirst()
{
    TestHttpServer server;
    // The request is never answered, which holds the app in negotiation for the rest of the test.
    server.route(QStringLiteral("/launch"), TestHttpServer::Reply::stall());
    QSignalSpy requests(&server, &TestHttpServer::requestReceived);
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    const QVariantMap app{{QStringLiteral("locale"), QStringLiteral("en_US")}};
    const QVariantMap first{{QStringLiteral("launchUrl"), server.url(QStringLiteral("/launch")).toString()},
                            {QStringLiteral("exitUrl"), QStringLiteral("http://127.0.0.1:1/first-exit")},
                            {QStringLiteral("airAppConfig"), app}};
    master.send(QStringLiteral("launchGame"), {first});
    // One request received means the first negotiation is under way, so the second launch really
    // does arrive in the middle of it.
    QTRY_COMPARE(requests.count(), 1);
    LauncherParams *firstParams = m_app->launcherParams();
    QVERIFY(firstParams);

    // Chosen so that it would start a launcher at once if it were accepted, as it needs no
    // negotiation. The missing launcher at the end therefore proves that it was dropped and not
    // just delayed.
    const QVariantMap second{{QStringLiteral("type"), QStringLiteral("SYLVARA")},
                             {QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:1/ws")},
                             {QStringLiteral("exitUrl"), QStringLiteral("http://127.0.0.1:1/second-exit")},
                             {QStringLiteral("airAppConfig"), app}};
    master.send(QStringLiteral("launchGame"), {second});
    // The channel answers in order: once "ready" is back, the second launch was heard.
    QTRY_COMPARE(lobby.heard.size(), 1);
    master.send(QStringLiteral("areYouHere"));
    QTRY_COMPARE(lobby.heard.size(), 2);
    // The same object with its own exit URL: the second call has neither replaced the parameters
    // nor written into them.
    QCOMPARE(m_app->launcherParams(), firstParams);
    QCOMPARE(firstParams->value(QStringLiteral("exitUrl")).toString(), QStringLiteral("http://127.0.0.1:1/first-exit"));
    QVERIFY(!m_app->launcher());
    QCOMPARE(requests.count(), 1);
}

void TestQuaylight::endpointMustBeWebSocket_data()
{
    QTest::addColumn<bool>("negotiated");
    QTest::addColumn<QVariant>("endpoint");
    QTest::addColumn<bool>("launches");
    const QList<QPair<const char *, QVariant>> refused{
        {"file", QStringLiteral("file:///etc/passwd")},
        {"javascript", QStringLiteral("javascript:alert(1)")},
        {"data", QStringLiteral("data:text/plain,x")},
        {"http", QStringLiteral("http://127.0.0.1:1/ws")},
        {"https", QStringLiteral("https://127.0.0.1:1/ws")},
        {"websocket without host", QStringLiteral("ws:///ws")},
        {"scheme in capitals", QStringLiteral("WSS://127.0.0.1:1/ws")},
        {"empty", QStringLiteral("")},
        {"object", QVariantMap{{QStringLiteral("host"), QStringLiteral("127.0.0.1")}}},
    };
    for (const bool negotiated : {false, true}) {
        const QByteArray road = negotiated ? "negotiated " : "lobby ";
        for (const auto &[name, endpoint] : refused)
            QTest::newRow(road + name) << negotiated << endpoint << false;
        QTest::newRow(road + "ws") << negotiated << QVariant(QStringLiteral("ws://127.0.0.1:1/ws")) << true;
        QTest::newRow(road + "wss") << negotiated << QVariant(QStringLiteral("wss://127.0.0.1:1/ws")) << true;
    }
}

void TestQuaylight::endpointMustBeWebSocket()
{
    QFETCH(bool, negotiated);
    QFETCH(QVariant, endpoint);
    QFETCH(bool, launches);
    TestHttpServer server;
    const QVariantMap app{{QStringLiteral("locale"), QStringLiteral("en_US")}};
    QVariantMap params{{QStringLiteral("airAppConfig"), app}};
    // The two roads name things differently: the negotiation's answer carries "endpoint" and
    // "game", while the lobby sends "endpointUri". Without a type in the parameters the app
    // negotiates at launchUrl and takes the type from the answer.
    if (negotiated) {
        const QVariantMap answer{{QStringLiteral("type"), QStringLiteral("SYLVARA")},
                                 {QStringLiteral("endpoint"), endpoint},
                                 {QStringLiteral("sessionId"), QStringLiteral("s")},
                                 {QStringLiteral("sign"), QStringLiteral("g")},
                                 {QStringLiteral("game"), QStringLiteral("games/demo")}};
        server.route(QStringLiteral("/launch"),
                     TestHttpServer::Reply::ok(QJsonDocument::fromVariant(answer).toJson(), "application/json"));
        params.insert(QStringLiteral("launchUrl"), server.url(QStringLiteral("/launch")).toString());
    } else {
        params.insert(QStringLiteral("type"), QStringLiteral("SYLVARA"));
        params.insert(QStringLiteral("endpointUri"), endpoint);
    }
    ScopedVirtualScheduler clock;
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    master.send(QStringLiteral("launchGame"), {params});
    // Waits for either outcome, so a wrong one fails at the checks below with a clear message
    // instead of running into a timeout here.
    QTRY_VERIFY(m_app->launcher() || shown(QStringLiteral("errorGroup")));
    if (launches) {
        QVERIFY(!m_app->isExiting());
        QCOMPARE(m_app->launcherParams()->value(QStringLiteral("serverUrl")).toString(),
                 endpoint.toString().startsWith(QLatin1String("wss")) ? QStringLiteral("https://127.0.0.1:1")
                                                                       : QStringLiteral("http://127.0.0.1:1"));
    } else {
        QVERIFY(!m_app->launcher());
        QCOMPARE(labelText(QStringLiteral("errorLabel")), QStringLiteral("Game launch failed"));
        // The refusal is read, then the app ends as a failure.
        clock->advance(ExitSequence::FailureShowMs);
        QTRY_COMPARE(m_runtime->exits, QList<int>{1});
    }
}

// Stored versions against those of the game's profile. Any difference clears the folder concerned,
// in either direction and for each folder on its own. Nothing stored against "1" counts as a
// difference, whereas nothing stored against an empty version does not.
void TestQuaylight::cacheVersions_data()
{
    QTest::addColumn<QString>("storedFlex");
    QTest::addColumn<QString>("storedGames");
    QTest::addColumn<QString>("profileFlex");
    QTest::addColumn<QString>("profileGames");
    QTest::addColumn<bool>("flexCleared");
    QTest::addColumn<bool>("gamesCleared");
    QTest::newRow("equal") << "3" << "7" << "3" << "7" << false << false;
    QTest::newRow("flex-frontend differs") << "3" << "7" << "4" << "7" << true << false;
    QTest::newRow("games differ") << "3" << "7" << "3" << "8" << false << true;
    QTest::newRow("both differ") << "3" << "7" << "4" << "8" << true << true;
    QTest::newRow("never stored, no version") << "" << "" << "" << "" << false << false;
    QTest::newRow("never stored, first version") << "" << "" << "1" << "1" << true << true;
}

void TestQuaylight::cacheVersions()
{
    QFETCH(QString, storedFlex);
    QFETCH(QString, storedGames);
    QFETCH(QString, profileFlex);
    QFETCH(QString, profileGames);
    QFETCH(bool, flexCleared);
    QFETCH(bool, gamesCleared);

    const QString cache = AppStorage::cacheDirectory();
    const QString flex = cache + QStringLiteral("/flex-frontend");
    const QString games = cache + QStringLiteral("/games");
    // Puts one marker file into each folder. Its disappearance is the sign that the folder was
    // cleared.
    for (const QString &folder : {flex, games}) {
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/kept.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Saved before the app starts, so the app finds these versions. In the "never stored" rows
    // nothing is written, and the app starts without a saved configuration.
    if (!storedFlex.isEmpty() || !storedGames.isEmpty()) {
        Config stored;
        stored.setFlexFrontendCacheVer(storedFlex);
        stored.setGameCacheVer(storedGames);
        QCOMPARE(stored.saveMe(), QString());
    }

    start(QStringLiteral("AND 32,0"), {link(sylvaraParams())});
    QVERIFY(m_app->launcher());
    // Validated phone parameters default useCache to true: the caching loader.
    QCOMPARE(loaderKind(m_app->launcherParams()), QByteArray("CachedUrlLoader"));
    // Sent straight to the launcher's dispatcher in place of a real game load. Dispatch is
    // synchronous, so the files can be checked right after it.
    VerifyCacheEvent flexEvent(flex, profileFlex);
    m_app->launcher()->events()->dispatchEvent(flexEvent);
    VerifyCacheEvent gamesEvent(games, profileGames);
    m_app->launcher()->events()->dispatchEvent(gamesEvent);

    QCOMPARE(!QFile::exists(flex + QStringLiteral("/kept.bin")), flexCleared);
    QCOMPARE(!QFile::exists(games + QStringLiteral("/kept.bin")), gamesCleared);
    // A fresh object, so the values come from disk and not from the app's memory. After flex goes
    // from 3 to 4 it must read 4 and still 7 for games: saving one version must not lose the
    // other.
    Config reread;
    reread.loadMeLocal();
    if (flexCleared || gamesCleared) {
        QCOMPARE(reread.flexFrontendCacheVer(), profileFlex);
        QCOMPARE(reread.gameCacheVer(), profileGames);
    }
}

// Clearing deletes files, so the folder named in the event has to lie inside the cache. "cache-x"
// begins with the same letters as "cache" but is a sibling, so comparing text prefixes is not
// enough, and ".." has to be resolved before the comparison.
void TestQuaylight::verifyClearsOnlyInsideTheCache_data()
{
    QTest::addColumn<QString>("folder");    // below the storage directory
    QTest::addColumn<bool>("storageForm");  // named as the launcher names it
    QTest::addColumn<bool>("cleared");
    QTest::newRow("games, storage form") << "cache/games" << true << true;
    QTest::newRow("flex-frontend, storage form") << "cache/flex-frontend" << true << true;
    QTest::newRow("games, local path") << "cache/games" << false << true;
    QTest::newRow("sibling of the cache, storage form") << "cache-x/games" << true << false;
    QTest::newRow("sibling of the cache, local path") << "cache-x/games" << false << false;
    QTest::newRow("beside the cache") << "games" << true << false;
    QTest::newRow("climbing out of the cache") << "cache/../other/games" << true << false;
}

void TestQuaylight::verifyClearsOnlyInsideTheCache()
{
    QFETCH(QString, folder);
    QFETCH(bool, storageForm);
    QFETCH(bool, cleared);
    // The marker goes to the resolved place, while the event below gets the folder as written. For
    // "cache/../other/games" the marker lies in other/games and the event still contains the "..".
    const QString local = QDir::cleanPath(AppStorage::filePath(folder));
    QVERIFY(QDir().mkpath(local));
    const QString kept = local + QStringLiteral("/kept.bin");
    {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    start(QStringLiteral("AND 32,0"), {link(sylvaraParams())});
    QVERIFY(m_app->launcher());
    // Never stored before: the first version counts as a change.
    VerifyCacheEvent event(storageForm ? QStringLiteral("app-storage:/") + folder : local, QStringLiteral("5"));
    // Set up before the dispatch, as the warning comes during it. Qt Test also fails the test if
    // the announced message never appears, so this doubles as a check that the refusal is logged.
    if (!cleared)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside the app's cache")));
    m_app->launcher()->events()->dispatchEvent(event);
    QCOMPARE(!QFile::exists(kept), cleared);
}

// Copies stored by URL lie outside the plain games folder, so clearing that folder doesn't reach
// them. When games move from 6 to 7, the game copy with v=6 has to go, while the frontend copy
// with v=3 stays because 3 is still the stored frontend version.
void TestQuaylight::versionChangeRemovesSupersededCopies()
{
    Config stored;
    stored.setFlexFrontendCacheVer(QStringLiteral("3"));
    stored.setGameCacheVer(QStringLiteral("6"));
    QCOMPARE(stored.saveMe(), QString());
    // Copies as the caching loader stores them: by host, the version last.
    Cache urls(AppStorage::cacheDirectory());
    const QString oldGame = QStringLiteral("http://127.0.0.1/games/slots/fruit/a.swf?v=6");
    const QString frontend = QStringLiteral("http://127.0.0.1/flex-frontend/main.swf?v=3");
    QVERIFY(urls.saveToCache("old", oldGame).ok());
    QVERIFY(urls.saveToCache("main", frontend).ok());
    start(QStringLiteral("AND 32,0"), {link(sylvaraParams())});
    QVERIFY(m_app->launcher());
    VerifyCacheEvent games(QStringLiteral("app-storage:/cache/games"), QStringLiteral("7"));
    m_app->launcher()->events()->dispatchEvent(games);
    // Polled, because the copies may be removed after dispatchEvent() has returned.
    QTRY_VERIFY(!QFile::exists(urls.getCachedPathFromUrl(oldGame)));
    QVERIFY(urls.isCachedResource(frontend)); // still the launcher's current release
}

void TestQuaylight::keepAlivePings()
{
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    server.route(QStringLiteral("/lobby/ping"), TestHttpServer::Reply::withStatus(500));
    QVariantMap params = sylvaraParams();
    // An explicit serverUrl wins over the one derived from launchUrl, which sends the pings to
    // this test server.
    params.insert(QStringLiteral("serverUrl"), server.url(QStringLiteral("")).toString());
    params.insert(QStringLiteral("cookies"), QStringLiteral("sid=42"));
    start(QStringLiteral("AND 32,0"), {link(params)});

    // Pins the first interval at exactly 30000 ms: nothing after 29999, then a ping on the next
    // millisecond.
    clock->advance(29999);
    QCOMPARE(server.hits(QStringLiteral("/lobby/ping")), 0);
    clock->advance(1);
    // The clock is virtual but the request travels over a real socket, so its arrival is polled
    // for.
    QTRY_COMPARE(server.hits(QStringLiteral("/lobby/ping")), 1);
    QCOMPARE(server.lastRequest(QStringLiteral("/lobby/ping")).header("cookie"), QByteArray("sid=42"));
    // A failed ping is followed by the next one all the same, 30 s after
    // its answer (which arrives in real time, hence the steps).
    QTRY_VERIFY((clock->advance(1000), server.hits(QStringLiteral("/lobby/ping")) == 2));
}

// A load failure alone doesn't end the session: the router stays in Running and the failure is
// remembered. The unload that follows removes the launcher, ends the session and shows the
// failure, even though the unload itself reports code 0.
void TestQuaylight::unloadAfterLoadFailureShowsIt()
{
    start(QStringLiteral("AND 32,0"), {link(sylvaraParams())});
    QVERIFY(m_app->launcher());
    EventDispatcher *events = m_app->launcher()->events();
    // The event below carries only a pointer to this object, so it has to stay alive through the
    // dispatch.
    ErrorEvent firstFailure(QStringLiteral("ioError"), QStringLiteral("game.xml was not found"), 2032);
    GameResourceLoaderEvent failed(GameResourceLoaderEvent::LOAD_FAILED, QVariant::fromValue<QObject *>(&firstFailure));
    events->dispatchEvent(failed);
    // The first failure is the cause and later ones tend to follow from it, so the text of this
    // one must not replace it.
    GameResourceLoaderEvent later(GameResourceLoaderEvent::LOAD_FAILED, QStringLiteral("second"));
    events->dispatchEvent(later);
    QCOMPARE(m_app->router()->phase(), LaunchRouter::Phase::Running);
    GameUnloadedEvent unloaded(0);
    events->dispatchEvent(unloaded);

    QVERIFY(!m_app->launcher());
    QCOMPARE(m_app->router()->phase(), LaunchRouter::Phase::Ended);
    QVERIFY(m_app->isExiting());
    QVERIFY(shown(QStringLiteral("errorGroup")));
    QVERIFY2(labelText(QStringLiteral("errorLabel")).contains(QLatin1String("game.xml was not found")),
             qPrintable(labelText(QStringLiteral("errorLabel"))));
    QVERIFY(!labelText(QStringLiteral("errorLabel")).contains(QLatin1String("second")));
}

// Losing the foreground ends the app only if it has been active before, so the inactive state
// reported while starting is harmless. On iOS plain inactivity is not enough and suspension is
// needed; on Linux and Android inactivity suffices.
void TestQuaylight::deactivation_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("exits");
    const int active = Qt::ApplicationActive, inactive = Qt::ApplicationInactive, suspended = Qt::ApplicationSuspended;
    QTest::newRow("inactive at start") << "LNX 6,4" << QList<int>{inactive} << false;
    QTest::newRow("active then inactive") << "LNX 6,4" << QList<int>{active, inactive} << true;
    QTest::newRow("android loses focus") << "AND 32,0" << QList<int>{active, inactive} << true;
    QTest::newRow("ios loses focus") << "IOS 16,0" << QList<int>{active, inactive} << false;
    QTest::newRow("ios suspends") << "IOS 16,0" << QList<int>{active, suspended} << true;
}

void TestQuaylight::deactivation()
{
    QFETCH(QString, platform);
    QFETCH(QList<int>, states);
    QFETCH(bool, exits);
    m_facts->versionText = platform;
    // No window and no launch: the decision depends on the platform and the sequence of states
    // alone.
    Quaylight app(m_runtime.get());
    for (int state : states)
        app.onApplicationStateChanged(Qt::ApplicationState(state));
    QCOMPARE(app.isExiting(), exits);
}

void TestQuaylight::statusScreensRender()
{
    start(QStringLiteral("LNX 6,4"));
    // An exposed window is needed first, since grabWindow() below has to render real content.
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    m_app->showLaunchFailed(QStringLiteral("Unable to start game [code: 3]"));
    QVERIFY(labelText(QStringLiteral("errorLabel")).contains(QLatin1String("Unable to start game [code: 3]")));
    QVERIFY(!shown(QStringLiteral("preloaderIndicator")));
    const QImage shot = m_app->window()->grabWindow();
    QVERIFY(!shot.isNull());
    // The pictures go to the directory named by the environment, or to the temporary one if it
    // isn't set. They are kept for looking at; the test itself checks only that they can be taken
    // and saved.
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(shot.save(dir + QStringLiteral("/shell-error.png")));
    // The game-over picture is read when its screen shows, not at start.
    QObject *logo = element(QStringLiteral("gameOverImage"));
    QCOMPARE(logo->property("status").toInt(), 0); // Image.Null
    m_app->showGameOver();
    QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
    QVERIFY(m_app->window()->grabWindow().save(dir + QStringLiteral("/shell-gameover.png")));
    QCOMPARE(labelText(QStringLiteral("gameOverLabel")), QStringLiteral("The game is over!\nPlease, use home button to close the app."));
}

namespace {
// A phone's link road to a game server on loopback whose profile never
// comes (the session runs on), with its exit URL.
QVariantMap phoneParams(TestHttpServer &server)
{
    // The server address derived from this launchUrl is the test server itself, so the profile
    // request ends up here. Holding it open keeps the session from failing before the exit is
    // tested.
    server.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall());
    return {{QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:%1/ws?token=tok&sign=sig").arg(server.port())},
            {QStringLiteral("type"), QStringLiteral("SYLVARA")},
            {QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString()}};
}
} // namespace

// An exit URL that answers a byte at a time keeps its transfer alive; the
// exit ends at its one deadline all the same.
void TestQuaylight::exitHasOneDeadline()
{
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::trickle(QByteArray(4096, 'x'), 20));
    start(QStringLiteral("AND 32,0"), {link(phoneParams(server))});
    m_app->exitApp();
    // The exit request has to be under way before the clock moves, or the deadline would pass with
    // no transfer to cut short.
    QTRY_COMPARE(server.hits(QStringLiteral("/exit")), 1);
    clock->advance(ExitSequence::ExitDeadlineMs - 1);
    // Gives queued work a chance to run, so an exit that was already posted would show up in the
    // next check.
    QCoreApplication::processEvents();
    QVERIFY(m_runtime->exits.isEmpty());
    clock->advance(1);
    QCOMPARE(m_runtime->exits, QList<int>{0});
    // One watchdog, armed with the exit's own code and later than the deadline by the grace time.
    // The orderly exit thus comes first, and the watchdog matters only if the event loop no longer
    // runs.
    QCOMPARE(m_runtime->watchdogs,
             (QList<QPair<int, int>>{{ExitSequence::ExitDeadlineMs + ExitSequence::ExitGraceMs, 0}}));
}

// SIGTERM through the production handler: once the exit has begun, the
// next one ends the app without waiting for anything.
void TestQuaylight::signalDuringExitEndsIt()
{
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::trickle(QByteArray(4096, 'x'), 20));
    start(QStringLiteral("AND 32,0"), {link(phoneParams(server))});
    // Has to exist before the first raise(), because the default action of SIGTERM would end the
    // test process.
    TerminationSignal termination;
    connect(&termination, &TerminationSignal::terminated, m_app.get(), &Quaylight::terminate);
    ::raise(SIGTERM);
    QTRY_VERIFY(m_app->isExiting());
    // Makes sure the first exit is really held up by the slow reply, so that the second signal is
    // what ends it.
    QTRY_COMPARE(server.hits(QStringLiteral("/exit")), 1);
    QVERIFY(m_runtime->exits.isEmpty());
    ::raise(SIGTERM);
    QTRY_COMPARE(m_runtime->exits, QList<int>{0});
    // The deadline of the first exit passes now. It must not record a second code after the signal
    // has already ended the app.
    clock->advance(ExitSequence::ExitDeadlineMs);
    QCOMPARE(m_runtime->exits, QList<int>{0});
}

// The production runtime's last resort: a process whose loop never runs
// again still ends, with the code it was given.
void TestQuaylight::exitWatchdogEndsABlockedProcess()
{
    QProcess probe;
    // The path of the helper program is a macro from the build and has to expand to a string
    // literal for QStringLiteral. A separate process is needed because the real watchdog ends the
    // one it runs in.
    probe.start(QStringLiteral(EXIT_WATCHDOG_PROBE));
    QVERIFY(probe.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(probe.state() == QProcess::NotRunning, 60000);
    // The process has to leave with its own exit code and not by a crash, for which exitCode()
    // would mean nothing.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 3);
}

// Every failure road ends the process with a non-zero code after its
// message has been up for the bounded time; a session the player or the
// lobby ended ends it with 0.
void TestQuaylight::failureRoadsEndNonZero_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("held"); // the message stays up until the bound
    QTest::newRow("unknown platform") << "platform" << 1 << true;
    QTest::newRow("launch without app settings") << "launch" << 1 << true;
    QTest::newRow("unusable link") << "link" << 1 << false;
    QTest::newRow("session failed") << "failed" << 1 << false;
    QTest::newRow("game found no configuration") << "noconfig" << 2 << false;
    QTest::newRow("game ended with an error") << "error" << 1 << false;
    QTest::newRow("player closed the game") << "closed" << 0 << false;
    QTest::newRow("lobby closed the game") << "lobby" << 0 << false;
}

void TestQuaylight::failureRoadsEndNonZero()
{
    QFETCH(QString, road);
    QFETCH(int, status);
    QFETCH(bool, held);
    ScopedVirtualScheduler clock;
    QVariantMap params = sylvaraParams();
    // A loopback address replaces the shared game server on these roads, and airAppConfig is added
    // so that the same map is complete.
    params.insert(QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=tok&sign=sig"));
    params.insert(QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("locale"), QStringLiteral("en_US")}});
    if (road == QLatin1String("platform")) {
        start(QStringLiteral("MAC 10,0"));
        QCOMPARE(labelText(QStringLiteral("infoLabel")), LaunchRouter::UnknownPlatformText);
    } else if (road == QLatin1String("launch")) {
        startDesktopLaunchWithoutUrl();
        QVERIFY(shown(QStringLiteral("errorGroup")));
        QCOMPARE(labelText(QStringLiteral("errorLabel")), LaunchRouter::GameLaunchFailedText);
    } else if (road == QLatin1String("link")) {
        // A number where an object is expected makes the link unusable, and an unusable first link
        // ends the app at once with 1.
        params.insert(QStringLiteral("airAppConfig"), 5);
        start(QStringLiteral("LNX 6,4"), {link(params)});
    } else {
        start(QStringLiteral("AND 32,0"), {link(params)});
        QVERIFY(m_app->launcher());
        if (road == QLatin1String("lobby")) {
            // Calls the close handler directly, so no lobby or channel is needed and the app can
            // be running on the link road.
            m_app->desktopRoad()->onChannelCloseGame();
        } else {
            // The event carries two numbers, and the process code follows the second. For
            // "noconfig" the first is 0 and the second 2, and the app ends with 2; for "failed"
            // they are 0 and 1 with the message "lost".
            const int code = road == QLatin1String("error") ? 1 : 0;
            const int exitStatus = road == QLatin1String("failed")     ? 1
                                   : road == QLatin1String("noconfig") ? 2
                                   : road == QLatin1String("error")    ? 1
                                                                       : 0;
            GameUnloadedEvent unloaded(code, exitStatus,
                                       road == QLatin1String("failed") ? QStringLiteral("lost") : QString());
            m_app->launcher()->events()->dispatchEvent(unloaded);
        }
    }
    // On the held roads the exit may not even have begun one millisecond before the bound; the
    // next millisecond starts it. On the other roads the clock isn't moved, so an exit that waited
    // for the message time would run into the timeout below.
    if (held) {
        clock->advance(ExitSequence::FailureShowMs - 1);
        QVERIFY(m_runtime->exits.isEmpty());
        QVERIFY(!m_app->isExiting());
        clock->advance(1);
    }
    QTRY_COMPARE(m_runtime->exits, QList<int>{status});
}

// The message normally stays up for FailureShowMs, but a key press ends it early. The clock isn't
// moved until the end, so the exit in between can only come from the key.
void TestQuaylight::failureMessageEndsOnDismiss()
{
    ScopedVirtualScheduler clock;
    LobbySide lobby;
    const auto channel = lobbyChannel(lobby);
    BiDirLocalConnection &master = *channel;
    start(QStringLiteral("LNX 6,4"));
    master.send(QStringLiteral("launchGame"),
                {QVariantMap{{QStringLiteral("type"), QStringLiteral("OTHER")},
                             {QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("locale"), QStringLiteral("en_US")}}}}});
    QTRY_VERIFY(shown(QStringLiteral("errorGroup")));
    QCOMPARE(labelText(QStringLiteral("errorLabel")), LaunchRouter::GameLaunchFailedText);
    QVERIFY(m_runtime->exits.isEmpty());
    // The lobby is told when the exit begins, not when the failure appears.
    QVERIFY(!lobby.heard.contains(QStringLiteral("launcherClosed")));
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(m_app->window()->grabWindow().save(dir + QStringLiteral("/shell-launch-failed.png")));
    // The player has read it: the exit follows, and the lobby hears of it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered synchronously, so the exit has already begun when the next line checks it.
    QCoreApplication::sendEvent(m_app->window(), &key);
    QVERIFY(m_app->isExiting());
    QTRY_COMPARE(m_runtime->exits, QList<int>{1});
    QTRY_VERIFY(lobby.heard.contains(QStringLiteral("launcherClosed")));
    // The time at which the message would have ended by itself passes now; it must not lead to a
    // second exit.
    clock->advance(ExitSequence::FailureShowMs);
    QCOMPARE(m_runtime->exits, QList<int>{1});
}

// A second start hands its link over and ends before its window exists,
// with the window's and the launcher's documents still compiling; a start
// that goes on makes its window from the same engine.
void TestQuaylight::preparedWindowNeverMadeEndsCleanly()
{
    // Each pass destroys the app at the closing brace, right after the preparation and with no
    // event loop turn in between, so the documents have had no chance to finish through the loop.
    for (int i = 0; i < 3; ++i) {
        Quaylight handingOver(m_runtime.get());
        handingOver.prepareWindow();
        QVERIFY(handingOver.engine());
        QVERIFY(!handingOver.window());
    }
    m_facts->versionText = QStringLiteral("LNX 6,4");
    m_app = std::make_unique<Quaylight>(m_runtime.get());
    m_app->prepareWindow();
    // The steps of start() are written out here because the engine has to be compared between
    // them.
    QQmlEngine *prepared = m_app->engine();
    // A repeated call must keep the engine it has. A new one would throw away the compiling
    // already begun.
    m_app->prepareWindow();
    QCOMPARE(m_app->engine(), prepared);
    m_app->onInvoke({});
    m_app->onAppComplete();
    QVERIFY(m_app->window());
    // Ties the window to the prepared engine, so the early preparation is really used and no
    // second engine was made for it.
    QCOMPARE(qmlEngine(m_app->window()), prepared);
}

QTEST_MAIN(TestQuaylight)
#include "tst_quaylight.moc"
