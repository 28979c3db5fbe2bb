#pragma once

#include "LaunchWalker.h"
#include "LobbyWebView.h"
#include "interprocess/BiDirLocalConnection.h"
#include "lobby/launcher/Launcher.h"
#include "config/Config.h"
#include "utils/LauncherParams.h"
#include "utils/ResourceManager.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

class DesktopChannelHandler;
class Event;
class MovieEngine;
class QQmlEngine;
class SchedulerTimer;
class ShellRuntime;
class ShellScreen;
class VerifyCacheEvent;

// The application: its life cycle, the platform's road to launch
// parameters (a link, the lobby page, the desktop lobby's channel), the
// launch, the hosted Launcher, the status screens and the exit.
class Quaylight : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LauncherParams *launcherParams READ launcherParams NOTIFY launcherParamsChanged)
    Q_PROPERTY(Launcher *launcher READ launcher NOTIFY launcherChanged)
    Q_PROPERTY(bool exiting READ isExiting NOTIFY exitingChanged)

public:
    // This program's id (qualifies its channel names) and the desktop lobby's.
    static inline const QString ApplicationId = QStringLiteral("com.kelto.Quaylight");
    static inline const QString LobbyProgramId = QStringLiteral("com.duskelm.Brisklet");
    static inline const QString Bundle = QStringLiteral("Quaylight");
    static inline const QString ErrorGameLaunchKey = QStringLiteral("ERROR_GAME_LAUNCH");

    static inline const QString UnknownPlatformText = QStringLiteral("Unknown platform we are running on!");
    static inline const QString UnableToLaunchText = QStringLiteral("Unable to launch game\n");
    static inline const QString GameLaunchFailedText = QStringLiteral("Game launch failed");
    static inline const QString ConnectionErrorText = QStringLiteral("Connection error");
    static inline const QString InvalidArgumentsText = QStringLiteral("Invalid arguments got!");
    static inline const QString GameOverText = QStringLiteral("The game is over!\nPlease, use home button to close the app.");
    static inline const QString NoLocalChannelText = QStringLiteral(
        "The local inter-process channel this app needs is not supported here; the app cannot continue.");
    static constexpr int KeepAliveIntervalMs = 30000;
    // The exit sequence's one deadline: the lobby's notice and the exit URL
    // get this long in all, then the app ends whatever is still pending.
    static constexpr int ExitDeadlineMs = 5000;
    // Past the deadline, how long the process may still take to end before
    // it is ended without its shutdown (a blocked event loop, a busy worker).
    static constexpr int ExitGraceMs = 3000;
    // How long a failure's message stays up before the exit goes on by itself.
    static constexpr int FailureShowMs = 10000;

    // runtime is not owned and must outlive the application.
    explicit Quaylight(ShellRuntime *runtime, QObject *parent = nullptr);
    ~Quaylight() override;

    LauncherParams *launcherParams() const { return m_params; }
    Launcher *launcher() const { return m_launcher; }
    bool isExiting() const { return m_exiting; }
    bool isFirstInvoke() const { return m_isFirstInvoke; }
    LaunchWalker *launchWalker() const { return m_walker; }
    BiDirLocalConnection *localConnection() const { return m_localConn; }
    LobbyWebView *webView() const { return m_webView; }
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_window.data()); }
    QQmlEngine *engine() const;
    // What the shell's window shows besides the launcher.
    ShellScreen *screen() const { return m_screen; }

    // Every wire class, the decimal amount and the XPath engine entered in
    // the alias table: once, before any client or connection exists.
    static void registerWireClasses();
    // Trace output with date, time, category and level; the remoting and
    // messaging categories at every level.
    static void initLogging();
    // The built-in lobby page of this version; a URL set here (a test's, a
    // demo's) stands in for the build's page, a null one restores it.
    static QString builtInLobbyUrl();
    static void setBuiltInLobbyUrl(const QString &url);
    // True for a text "ws://" or "wss://" URL with a host: the only kind a
    // game server is reached on, and the root of every file the game loads.
    static bool isGameServerEndpoint(const QVariant &endpoint);
    // Empty when the UI framework found at run time can run this build,
    // else the text that ends the app.
    static QString versionCompatibilityError(const QString &runtimeVersion);
    // "https://" for "wss", "http://" for anything else.
    static QString getHttpSchemeFromWs(const QString &scheme);

    // Life cycle.
    void onInvoke(const QStringList &arguments);
    void onAppComplete();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onAppActivate();
    void onAppDeactivate();
    void onSuspend();
    void onExiting();
    // True when the key was the back key (and the exit began).
    bool onBackKey(int key);

    // Status screens.
    void showPreloader();
    void hidePreloader();
    void showInfo(const QString &text);
    void showError(const QString &text);
    void showGameOver();
    void showLaunchFailed(const QString &detail);

    // Roads and hosting.
    void launchGameOnAndroid();
    void launchGameOnDesktop();
    void launchGame(LauncherParams *params);
    void createLauncher(LauncherParams *params);
    void destroyLauncher();
    void startKeepAlive(LauncherParams *params);
    void exitApp();
    // A failure of the shell's roads: its message on the error (or info)
    // screen until the player dismisses it or FailureShowMs pass, then the
    // exit, which ends the process with a non-zero code.
    void failAndExit(const QString &text, bool asInfo = false);
    // The player dismissed the message screen.
    Q_INVOKABLE void dismissMessage();
    // SIGTERM or SIGINT: the orderly exit, or, once it has begun, the end now.
    void terminate();
    // The code the process ends with: 0, or the failure's code.
    int exitStatus() const;

    // From the desktop lobby's channel.
    void onChannelLaunchGame(const QVariantList &arguments);
    void onChannelCloseGame();
    void onChannelAreYouHere();

Q_SIGNALS:
    void launcherParamsChanged();
    void launcherChanged();
    void exitingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createWindow();
    void runPlatformBranch();
    void setParams(LauncherParams *params);
    void failLaunch();
    void createLaunchWalker(const QString &url);
    void onWalkerLaunch(Event &event);
    void onWalkerError(Event &event);
    void wireLauncher();
    void verifyCache(VerifyCacheEvent &event);
    void sendPing();
    void createWebView(const QString &url);
    void destroyWebView();
    void onWebViewLoadFailed(const QString &text);
    void onWebViewLinkCaught(const QString &text);
    bool launchOnGameFromOwnWebView(const QString &text);
    void openCallback();
    void requestExitUrl();
    void finishExit();
    void noteExitStatus(int status);

    ShellRuntime *m_runtime;
    MovieEngine *m_movieEngine = nullptr;
    QQmlEngine *m_pageEngine = nullptr;
    // A plain window pointer: events may reach the filter while the window is half destroyed.
    QPointer<QWindow> m_window;
    ShellScreen *m_screen = nullptr;
    ResourceManager m_resources;

    QPointer<LauncherParams> m_params;
    QPointer<Launcher> m_launcher;
    QPointer<LaunchWalker> m_walker;
    QPointer<BiDirLocalConnection> m_localConn;
    DesktopChannelHandler *m_channelHandler = nullptr;
    QPointer<LobbyWebView> m_webView;
    QPointer<Config> m_gameConfStorage;
    SchedulerTimer *m_keepAlive = nullptr;
    SchedulerTimer *m_exitDeadline = nullptr;
    SchedulerTimer *m_failureHold = nullptr;
    int m_exitStatus = 0;

    QVariant m_errorWhileLoading;
    bool m_isFirstInvoke = true;
    bool m_exiting = false;
    bool m_linkRoad = false;
    bool m_backKeySubscribed = false;
    bool m_wasActive = false;
    bool m_launchedFromWebView = false;
    bool m_finished = false;
};
