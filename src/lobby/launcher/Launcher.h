#pragma once

#include "GameServerSession.h"
#include "LauncherWindows.h"
#include "amf/DecimalAmount.h"
#include "lobby/container/GameContainer.h"
#include "platform/EventDispatcher.h"
#include "platform/PageBridge.h"
#include "platform/SoundSystem.h"
#include "platform/gui/Stage.h"
#include "player/player_remoting_service.h"
#include "resources/GameResourceLoaderBase.h"
#include "sylvara/client/websocket/SylvaraClient.h"
#include "utils/LauncherParams.h"

#include <QQmlEngine>

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CasinoAppConfig;
class GameConfig;
class GameContainer;
class GameHandOver;
class GameSettingsBinding;
class IDisconntablePlayerRemotingService;
class LauncherParams;
class JackpotFeed;
class JackpotWinHold;
class LauncherLayout;
class LauncherMenuBar;
class LauncherStartup;
class MenuBarHost;
class MovieEngine;
class PageBridge;
class ResourceManager;
class PlayStatistics;
class SessionTimeout;
class SessionUnload;
class StatisticsTimer;
class UnansweredCalls;
class WinClip;
class SoundSystem;
class Stage;
class SylvaraClient;

// Runs one game session, as the facade over the parts that do each job: the
// profile's start-up steps (LauncherStartup), the game settings
// (GameSettingsBinding), the game-server session and its clocks
// (GameServerSession), the jackpots and the win clip (JackpotWinHold), the
// menu bar (LauncherMenuBar), the windows (LauncherWindows), the game's
// launch and hand-over (GameHandOver) and the end of the session
// (SessionUnload). It owns them, wires them together, keeps the session's
// Life and runs the start-up chain itself. Its view (labels, groups,
// windows) is QML over a LauncherLayout, which the launcher sets state on
// and hears from; every event it raises goes out on events().
//
// Its files together are about 1,030 lines (Launcher.h 260, Launcher.cpp
// 420, LauncherParts.cpp 290, LauncherUnload.cpp 55): the public face a host
// and the modules bind to, the wiring of eight parts (their hooks, in
// LauncherParts.cpp), and the start-up chain with the launcher's Life, which
// the steps of several parts read.
class Launcher : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EventDispatcher *events READ events CONSTANT)
    Q_PROPERTY(LauncherParams *appParams READ appParams WRITE setAppParams NOTIFY appParamsChanged)
    Q_PROPERTY(QString multitouchInputMode READ multitouchInputMode NOTIFY multitouchInputModeChanged)
    Q_PROPERTY(QString sessionId READ sessionId NOTIFY appParamsChanged)
    Q_PROPERTY(bool isDevelop READ isDevelop NOTIFY appParamsChanged)
    Q_PROPERTY(bool isStretch READ isStretch WRITE setIsStretch)
    Q_PROPERTY(QObject *menuBarObj READ menuBarObj NOTIFY menuBarObjChanged)
    Q_PROPERTY(QObject *service READ serviceObject NOTIFY sessionChanged)
    Q_PROPERTY(GameConfig *gameConfig READ gameConfig NOTIFY sessionChanged)
    Q_PROPERTY(QQuickItem *view READ view CONSTANT)
    QML_ELEMENT

public:
    static inline const QString MENU_BAR_LOADED = QStringLiteral("menuBarLoaded");
    static inline const QString GAME_CLOSE_REQUEST = QStringLiteral("gameCloseRequest");
    static inline const QString LAUNCHER_READY = QStringLiteral("launcherReady");
    static inline const QString LOAD_FAILED = QStringLiteral("loadFailed");
    static inline const QString DEFAULT_WEB_PROFILE = QStringLiteral("conf.xml");
    static inline const QString DEFAULT_AIR_PROFILE = QStringLiteral("conf.xml");

    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_ERR_COMMON = 1;
    static constexpr int EXIT_ERR_NO_CONFIG = 2;
    static constexpr int GameOverDelayMs = 3000;
    // How long a window that ends the session on a failure waits for the
    // player before the session ends by itself.
    static constexpr int FailureShowMs = LauncherWindows::FailureShowMs;
    // How long a game-server call may go unanswered before the player is told.
    static constexpr int UnansweredCallMs = GameServerSession::UnansweredCallMs;

    static inline const QString SoundInitFailedText = QStringLiteral("Sound init failed, please check hardware");
    static inline const QString ServiceCheckFailedText = QStringLiteral("Service check failed");

    // The launcher's life, in order: made (also after a refused sound
    // check); started and loading its profile; idle on the profile-error
    // road; the profile in and connecting to the game server (service check
    // included); the game launched and loading; the game handed its contract;
    // the game initialised and playing; gone (torn down once, never restarted).
    enum class Life { Created, LoadingProfile, ProfileFailed, Connecting, Launching, HandedOver, Playing, Gone };
    Q_ENUM(Life)

    explicit Launcher(QQuickItem *parent = nullptr);
    ~Launcher() override;

    // The QML documents the launcher's first screen makes itself, in the
    // order it makes them: the view, its panels' parts and their skins. A
    // start has them compiled ahead (DocumentPreload).
    static QList<QUrl> firstScreenDocuments();

    Life life() const { return m_life; }

    EventDispatcher *events() const { return m_events; }
    LauncherParams *appParams() const { return m_appParams; }
    // Setting the launch parameters also sets the root URL again.
    void setAppParams(LauncherParams *params);
    // "touchPoint" once a phone's start-up asked for touch points, else "none".
    QString multitouchInputMode() const { return m_multitouchInputMode; }
    static inline const QString TOUCH_POINT = QStringLiteral("touchPoint");

    // Seams a host (or a test) may set before start(); by default the
    // process's page bridge, silent sound, the window's stage and the
    // engine this item was created in.
    void setPageBridge(PageBridge *page) { m_page = page; }
    void setSoundSystem(SoundSystem *sound) { m_sound = sound; }
    void setStage(Stage *stage);
    void setEngine(QQmlEngine *engine) { m_engine = engine; }
    // The start-up parameters of the hosting application (the page's
    // variables), read after the launch parameters.
    void setHostParameters(const QVariantMap &values) { m_hostParameters = values; }

    // Begins the session; called once.
    Q_INVOKABLE void start(LauncherParams *params = nullptr);
    // Ends the session with exit code 0.
    Q_INVOKABLE void closeGame();
    // The handler the game ends the session with.
    Q_INVOKABLE void unloadHandler(int exitCode);

    // Launch-parameter access: the object's own key (null too), then the
    // host's start-up parameters, then fallback.
    Q_INVOKABLE QVariant getParam(const QString &name, const QVariant &fallback = QVariant()) const;
    QString sessionId() const;
    bool isDevelop() const;
    bool isStretch() const;
    void setIsStretch(bool on);
    QObject *menuBarObj() const;
    QObject *serviceObject() const;
    IDisconntablePlayerRemotingService *service() const;
    GameConfig *gameConfig() const;
    CasinoAppConfig *config() const { return m_config; }
    SylvaraClient *client() const { return m_session->client(); }
    QQuickItem *view() const;
    // The view's typed side (nullptr before the view exists).
    LauncherLayout *layout() const { return m_view; }
    GameContainer *gameContainer() const;
    bool isGameUnloaded() const { return m_life == Life::Gone; }
    bool isClientReady() const { return m_isClientReady; }
    // What the process should end with so far: 0, or the code of the
    // session's failure (EXIT_ERR_COMMON, EXIT_ERR_NO_CONFIG).
    int exitStatus() const;

    Q_INVOKABLE static bool isJackpotHit(QObject *action);
    Q_INVOKABLE static bool isJackpotUpdate(QObject *action);

    // The page callbacks.
    Q_INVOKABLE void exitFullScreen();
    Q_INVOKABLE QString exportScreenshot();

    // The profile URL, as the start-up reads it.
    QString configUrl() const;

    GameSettingsBinding *settingsBinding() const { return m_settings; }
    // The parts around the game (nullptr before start()).
    MenuBarHost *menuBar() const;
    LauncherMenuBar *bar() const { return m_bar; }
    JackpotWinHold *jackpotHold() const { return m_jackpotHold; }
    JackpotFeed *jackpots() const;
    WinClip *winClip() const;
    GameServerSession *session() const { return m_session; }
    SessionTimeout *sessionTimeout() const { return m_session->sessionTimeout(); }
    StatisticsTimer *statisticsTimer() const { return m_session->statisticsTimer(); }
    PlayStatistics *statistics() const { return m_session->statistics(); }
    UnansweredCalls *unansweredCalls() const { return m_session->unansweredCalls(); }
    LauncherWindows *windows() const { return m_windows; }
    SessionUnload *unload() const { return m_unload; }
    GameHandOver *handOver() const { return m_handOver; }
    // What the bar's close predicate answers: the game allows it and no
    // jackpot win clip is showing.
    bool canCloseGame() const;

Q_SIGNALS:
    void appParamsChanged();
    void sessionChanged();
    void menuBarObjChanged();
    void multitouchInputModeChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Start-up.
    void ensureView();
    bool checkSoundSystem();
    void setupRootUrl();
    QString getProfileFromUrl() const;
    void onConfigLoadComplete();
    void onConfigLoadError();
    void runStartupChain();
    void createGameConfig();
    void setupLocale(bool profileFailed);
    void clientReady();
    void setupSandbox();

    // The game-server session.
    void createSylvaraImpl();
    void wireSession();

    // The launch and hand-over.
    void wireHandOver();

    // The parts around the game.
    void createParts(LauncherParams *params);
    void createBarParts();
    void tryCreateMenuBar();
    void onMenuBarLoaded();

    // Unload.
    void wireWindowsAndUnload();
    void teardownSession();
    void setLabel(const QString &text, bool visible);
    void setPreloader(bool visible);
    QString resourceText(const QString &key) const;

    EventDispatcher *m_events = nullptr;
    QPointer<LauncherParams> m_appParams;
    QVariantMap m_hostParameters;
    QPointer<PageBridge> m_page;
    QPointer<SoundSystem> m_sound;
    QPointer<Stage> m_stage;
    Stage *m_ownStage = nullptr;
    QPointer<QQmlEngine> m_engine;
    MovieEngine *m_movieEngine = nullptr;
    LauncherLayout *m_view = nullptr;

    QPointer<CasinoAppConfig> m_config;
    LauncherStartup *m_startup = nullptr;
    GameSettingsBinding *m_settings = nullptr;
    std::unique_ptr<ResourceManager> m_resources;
    LauncherMenuBar *m_bar = nullptr;
    JackpotWinHold *m_jackpotHold = nullptr;
    GameServerSession *m_session = nullptr;
    LauncherWindows *m_windows = nullptr;
    SessionUnload *m_unload = nullptr;
    GameHandOver *m_handOver = nullptr;

    QString m_multitouchInputMode = QStringLiteral("none");
    Life m_life = Life::Created;
    bool m_isClientReady = false;
};
