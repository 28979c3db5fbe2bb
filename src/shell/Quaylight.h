#pragma once

#include "DesktopRoad.h"
#include "ExitSequence.h"
#include "KeepAlive.h"
#include "LaunchRouter.h"
#include "LaunchWalker.h"
#include "LauncherHost.h"
#include "LobbyWebView.h"
#include "WebViewRoad.h"
#include "interprocess/BiDirLocalConnection.h"
#include "lobby/launcher/Launcher.h"
#include "utils/LauncherParams.h"
#include "utils/ResourceManager.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>

class DocumentPreload;
class MovieEngine;
class QQmlEngine;
class ShellRuntime;
class ShellScreen;

// The application: its life cycle, its window and status screens, and the
// launch parameters. It owns the collaborators that do the rest: the launch
// router (which road, one launch), the two waiting roads (the lobby page,
// the desktop lobby's channel), the launcher host, the keep-alive and the
// exit sequence.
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
    static inline const QString GameOverText = QStringLiteral(
        "The game is over!\nPlease, use home button to close the app.");

    // runtime is not owned and must outlive the application.
    explicit Quaylight(ShellRuntime *runtime, QObject *parent = nullptr);
    ~Quaylight() override;

    LauncherParams *launcherParams() const { return m_params; }
    Launcher *launcher() const { return m_host ? m_host->launcher() : nullptr; }
    bool isExiting() const { return m_exit->isExiting(); }
    bool isFirstInvoke() const { return m_isFirstInvoke; }
    LaunchWalker *launchWalker() const { return m_router->launchWalker(); }
    BiDirLocalConnection *localConnection() const { return m_desktop->localConnection(); }
    LobbyWebView *webView() const { return m_webRoad->webView(); }
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_window.data()); }
    QQmlEngine *engine() const;
    // What the shell's window shows besides the launcher.
    ShellScreen *screen() const { return m_screen; }

    // The collaborators.
    LaunchRouter *router() const { return m_router; }
    LauncherHost *launcherHost() const { return m_host; }
    ExitSequence *exitSequence() const { return m_exit; }
    DesktopRoad *desktopRoad() const { return m_desktop; }
    WebViewRoad *webViewRoad() const { return m_webRoad; }

    // Every wire class, the decimal amount and the XPath engine entered in
    // the alias table: once, before any client or connection exists.
    static void registerWireClasses();
    // Trace output with date, time, category and level; the remoting and
    // messaging categories at every level.
    static void initLogging();
    // Empty when the UI framework found at run time can run this build,
    // else the text that ends the app.
    static QString versionCompatibilityError(const QString &runtimeVersion);

    // The QML engine made and the window's document set compiling on its
    // loader thread, so the rest of the start (the single-instance check,
    // reading the link) runs beside it. Once; the window's creation does it
    // if the start did not, and sets the launcher's first documents
    // compiling while the window is made.
    void prepareWindow();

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
    // From now on the back key ends the app.
    void subscribeForBackKey();

    // Status screens.
    void showPreloader();
    void hidePreloader();
    void showInfo(const QString &text);
    void showError(const QString &text);
    void showGameOver();
    void showLaunchFailed(const QString &detail);

    // The router's and the exit sequence's entry points.
    void launchGame(LauncherParams *params) { m_router->launchGame(params); }
    void exitApp() { m_exit->exitApp(); }
    // The player dismissed the message screen.
    Q_INVOKABLE void dismissMessage() { m_exit->dismissMessage(); }
    // SIGTERM or SIGINT: the orderly exit, or, once it has begun, the end now.
    void terminate() { m_exit->terminate(); }
    // The code the process ends with: 0, or the failure's code.
    int exitStatus() const { return m_exit->exitStatus(); }

Q_SIGNALS:
    void launcherParamsChanged();
    void launcherChanged();
    void exitingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAppPreinitializeHandler();
    void wireCollaborators();
    void createWindow();
    void setParams(LauncherParams *params);

    ShellRuntime *m_runtime;
    MovieEngine *m_movieEngine = nullptr;
    // The window's document until the window is made, the launcher's until it is ready.
    DocumentPreload *m_windowDocument = nullptr;
    DocumentPreload *m_launcherDocuments = nullptr;
    // A plain window pointer: events may reach the filter while the window is half destroyed.
    QPointer<QWindow> m_window;
    ShellScreen *m_screen = nullptr;
    ResourceManager m_resources;
    QPointer<LauncherParams> m_params;

    ExitSequence *m_exit = nullptr;
    LauncherHost *m_host = nullptr;
    KeepAlive *m_keepAlive = nullptr;
    LaunchRouter *m_router = nullptr;
    DesktopRoad *m_desktop = nullptr;
    WebViewRoad *m_webRoad = nullptr;

    bool m_isFirstInvoke = true;
    bool m_backKeySubscribed = false;
    bool m_wasActive = false;
};
