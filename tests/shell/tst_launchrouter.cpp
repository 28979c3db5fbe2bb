#include "shell/LaunchRouter.h"
#include "shell/LaunchWalker.h"
#include "shell/ShellRuntime.h"

#include "http/LobbyService.h"
#include "utils/LauncherParams.h"

#include "support/FakeRuntimeFacts.h"
#include "support/RefusedPort.h"

#include <QPointer>
#include <QtTest>

namespace {
// Swallows the runtime requests except the keep-awake switch, whose values are kept in order, so
// that one call with true can be told from none or from several.
class QuietRuntime final : public ShellRuntime
{
public:
    QList<bool> keepAwake;
    void openUrl(const QUrl &, const QString &) override { }
    void setKeepAwake(bool on) override { keepAwake << on; }
    void exit(int) override { }
    void armExitWatchdog(int, int) override { }
};

// The app's side of the hooks, recording what the router asked of it.
struct FakeApp
{
    // The test class owns the object. This guarded pointer turns null when that object is
    // destroyed, so the params hook then reports that there are none.
    QPointer<LauncherParams> params;
    bool exiting = false;
    QStringList calls;
    QStringList failures;
    QStringList localeChain;

    // The lambdas capture this object, so it has to outlive the router that holds them. Parameters
    // and the exiting flag are read at each call, which lets a test change them after the hooks
    // were handed over.
    LaunchRouter::Hooks hooks()
    {
        return {
            .params = [this] { return params.data(); },
            .isExiting = [this] { return exiting; },
            .subscribeForBackKey = [this] { calls << QStringLiteral("back key"); },
            .startKeepAlive = [this](LauncherParams *) { calls << QStringLiteral("keep-alive"); },
            .openLobbyPage = [this] { calls << QStringLiteral("lobby page"); },
            .launchGameOnDesktop = [this] { calls << QStringLiteral("desktop lobby"); },
            // No window here: the launcher has no place.
            .createLauncher = [this](LauncherParams *) -> Launcher * {
                calls << QStringLiteral("launcher");
                return nullptr;
            },
            .setLocaleChain = [this](const QStringList &chain) { localeChain = chain; },
            .failAndExit =
                [this](const QString &text, bool asInfo) {
                    // The flag becomes a prefix, so one string comparison checks both severity and
                    // text: an unknown platform is reported as info, a failed launch as error.
                    failures << (asInfo ? QStringLiteral("info: ") : QStringLiteral("error: ")) + text;
                },
        };
    }
};

// Parameters for a launch that must first be negotiated at launchUrl. The two locales differ so
// that the order of the resulting chain is visible: ru_RU, then en_US. With stayActive true,
// roads() expects exactly one keep-awake call.
QVariantMap negotiated(const QString &launchUrl)
{
    return {{QStringLiteral("launchUrl"), launchUrl},
            {QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("locale"), QStringLiteral("ru_RU")},
                                                         {QStringLiteral("defaultLocale"), QStringLiteral("en_US")},
                                                         {QStringLiteral("stayActive"), true}}}};
}

// The refusal arrives asynchronously, which leaves time to observe the Negotiating phase before
// the failure.
QString refusedLaunchUrl()
{
    return QStringLiteral("http://127.0.0.1:%1/launch").arg(refusedPort());
}
} // namespace

class TestLaunchRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roads_data();
    void roads();
    void oneLaunchAtATime();
    void noLaunchOnceExiting();
    void failedStartLeavesTheRoadOpen_data();
    void failedStartLeavesTheRoadOpen();

private:
    LaunchRouter &make(const QString &platform);
    void giveParams(const QVariantMap &values);

    // Declared in order of dependence. Members are destroyed in reverse, so the router would go
    // first even without cleanup().
    std::unique_ptr<FakeRuntimeFacts> m_facts;
    std::unique_ptr<QuietRuntime> m_runtime;
    std::unique_ptr<FakeApp> m_app;
    std::unique_ptr<LauncherParams> m_params;
    std::unique_ptr<LaunchRouter> m_router;
};

// QtTest runs this before each data row as well as each plain test, so nothing recorded in one row
// reaches the next.
void TestLaunchRouter::init()
{
    m_facts = std::make_unique<FakeRuntimeFacts>();
    m_runtime = std::make_unique<QuietRuntime>();
    m_app = std::make_unique<FakeApp>();
}

void TestLaunchRouter::cleanup()
{
    // The router holds a raw runtime pointer and lambdas into m_app, so it has to go before both.
    m_router.reset();
    // This service comes from a static call and is not among the objects reset here, so it is
    // cancelled explicitly between rows.
    LobbyService::casinoService3().cancel();
    m_params.reset();
    m_app.reset();
    m_runtime.reset();
    m_facts.reset();
}

// The platform text is set before the router is built, and the hooks before it is handed out. The
// reference is good until cleanup() or the next make().
LaunchRouter &TestLaunchRouter::make(const QString &platform)
{
    m_facts->versionText = platform;
    m_router = std::make_unique<LaunchRouter>(m_runtime.get());
    m_router->setHooks(m_app->hooks());
    return *m_router;
}

// Replacing m_params destroys the earlier object, so a raw pointer taken from it before this call
// must not be used afterwards.
void TestLaunchRouter::giveParams(const QVariantMap &values)
{
    m_params = std::make_unique<LauncherParams>(values);
    m_app->params = m_params.get();
}

void TestLaunchRouter::roads_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("link");
    QTest::addColumn<LaunchRouter::Road>("road");
    QTest::addColumn<LaunchRouter::Phase>("phase");
    QTest::addColumn<QStringList>("calls");
    using Road = LaunchRouter::Road;
    using Phase = LaunchRouter::Phase;
    // The lists are compared whole, so order counts: the back key is subscribed before the page
    // opens or the keep-alive starts.
    const QStringList page{QStringLiteral("back key"), QStringLiteral("lobby page")};
    const QStringList launch{QStringLiteral("back key"), QStringLiteral("keep-alive")};
    // On a phone the road is the same with or without a link, and only phase and calls differ. On
    // Linux the link decides the road: LNX 6,4 gives Link with one and Desktop without.
    QTest::newRow("android without a link") << "AND 32,0" << false << Road::Phone << Phase::Waiting << page;
    QTest::newRow("ios without a link") << "IOS 32,0" << false << Road::Phone << Phase::Waiting << page;
    QTest::newRow("android with a link") << "AND 32,0" << true << Road::Phone << Phase::Negotiating << launch;
    QTest::newRow("linux with a link") << "LNX 6,4" << true << Road::Link << Phase::Negotiating << launch;
    QTest::newRow("linux, desktop lobby")
        << "LNX 6,4" << false << Road::Desktop << Phase::Waiting << QStringList{QStringLiteral("desktop lobby")};
    QTest::newRow("windows, desktop lobby")
        << "WIN 6,4" << false << Road::Desktop << Phase::Waiting << QStringList{QStringLiteral("desktop lobby")};
    // Nothing is started for this row and the phase does not move; the only trace is the info
    // message that roads() expects.
    QTest::newRow("unknown platform") << "MAC 6,4" << false << Road::None << Phase::Starting << QStringList{};
}

// Which road a start takes, and what it starts on it.
void TestLaunchRouter::roads()
{
    QFETCH(QString, platform);
    QFETCH(bool, link);
    QFETCH(LaunchRouter::Road, road);
    QFETCH(LaunchRouter::Phase, phase);
    QFETCH(QStringList, calls);
    if (link)
        giveParams(negotiated(refusedLaunchUrl()));
    LaunchRouter &router = make(platform);
    router.runPlatformBranch();
    QCOMPARE(router.road(), road);
    QCOMPARE(router.phase(), phase);
    QCOMPARE(m_app->calls, calls);
    // The event loop has not run since the launch began, so the refused connection is still
    // unreported and the rows with a link expect an empty list too.
    QCOMPARE(m_app->failures, road == LaunchRouter::Road::None
                                  ? QStringList{QStringLiteral("info: Unknown platform we are running on!")}
                                  : QStringList{});
    if (link) {
        QCOMPARE(m_app->localeChain, (QStringList{QStringLiteral("ru_RU"), QStringLiteral("en_US")}));
        QCOMPARE(m_runtime->keepAwake, QList<bool>{true});
    }
}

// A negotiation under way keeps its launch; one that failed keeps the road
// closed as well, so the failure's exit is what follows.
void TestLaunchRouter::oneLaunchAtATime()
{
    giveParams(negotiated(refusedLaunchUrl()));
    LaunchRouter &router = make(QStringLiteral("LNX 6,4"));
    router.launchGame(m_params.get());
    QCOMPARE(router.phase(), LaunchRouter::Phase::Negotiating);
    // The walker's address identifies the launch: were a second call to replace it, the pointer
    // comparisons below would fail.
    LaunchWalker *walker = router.launchWalker();
    QVERIFY(walker);
    LauncherParams second(negotiated(QStringLiteral("http://127.0.0.1:1/other")));
    router.launchGame(&second);
    QCOMPARE(router.launchWalker(), walker);
    // Runs the event loop until the refusal surfaces. A single entry also shows that the second
    // call reported no failure of its own.
    QTRY_COMPARE(m_app->failures, QStringList{QStringLiteral("error: Game launch failed")});
    // No negotiation is running any more, yet the same walker must remain and still carry the
    // first launchUrl, not the one ending in /other.
    router.launchGame(&second);
    QCOMPARE(router.launchWalker(), walker);
    QCOMPARE(walker->url(), m_params->value(QStringLiteral("launchUrl")).toString());
}

// The exiting flag stops the launch before any side effect. The platform branch is not run here,
// so the untouched phase is Starting rather than Waiting.
void TestLaunchRouter::noLaunchOnceExiting()
{
    giveParams(negotiated(refusedLaunchUrl()));
    m_app->exiting = true;
    LaunchRouter &router = make(QStringLiteral("AND 32,0"));
    router.launchGame(m_params.get());
    QCOMPARE(router.phase(), LaunchRouter::Phase::Starting);
    QVERIFY(!router.launchWalker());
    QVERIFY(m_runtime->keepAwake.isEmpty());
}

void TestLaunchRouter::failedStartLeavesTheRoadOpen_data()
{
    QTest::addColumn<QVariantMap>("params");
    QVariantMap noConfig = negotiated(refusedLaunchUrl());
    noConfig.remove(QStringLiteral("airAppConfig"));
    QTest::newRow("no airAppConfig") << noConfig;
    QTest::newRow("no negotiation url") << negotiated(QString());
    QVariantMap notWebSocket = negotiated(QString());
    notWebSocket.insert(QStringLiteral("type"), QStringLiteral("SYLVARA"));
    notWebSocket.insert(QStringLiteral("endpointUri"), QStringLiteral("http://127.0.0.1:1/ws"));
    QTest::newRow("endpoint not a WebSocket") << notWebSocket;
    QVariantMap noPlace = notWebSocket;
    // insert() overwrites the copied key, so only the scheme differs from the row above. The
    // failure now comes from the createLauncher hook returning null.
    noPlace.insert(QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:1/ws"));
    QTest::newRow("no place for a launcher") << noPlace;
}

// A launch that cannot start fails at once and leaves the road open: the
// desktop lobby may still send parameters that work while the message is up.
void TestLaunchRouter::failedStartLeavesTheRoadOpen()
{
    QFETCH(QVariantMap, params);
    LaunchRouter &router = make(QStringLiteral("LNX 6,4"));
    // Run without parameters, this puts the router on the Desktop road in the Waiting phase, which
    // is where a failed start has to leave it.
    router.runPlatformBranch();
    QCOMPARE(router.road(), LaunchRouter::Road::Desktop);
    giveParams(params);
    router.launchGame(m_params.get());
    // Compared without waiting, because these failures are reported inside launchGame() itself,
    // unlike the refused connection in oneLaunchAtATime().
    QCOMPARE(m_app->failures, QStringList{QStringLiteral("error: Game launch failed")});
    QCOMPARE(router.phase(), LaunchRouter::Phase::Waiting);
    QVERIFY(!router.launchWalker());
    LauncherParams good(negotiated(refusedLaunchUrl()));
    router.launchGame(&good);
    QCOMPARE(router.phase(), LaunchRouter::Phase::Negotiating);
    QVERIFY(router.launchWalker());
}

// No window is needed; a QCoreApplication supplies the event loop that QTRY_COMPARE runs.
QTEST_GUILESS_MAIN(TestLaunchRouter)
#include "tst_launchrouter.moc"
