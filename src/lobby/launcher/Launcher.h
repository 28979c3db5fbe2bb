#pragma once

#include "lobby/container/GameContainer.h"
#include "platform/EventDispatcher.h"
#include "platform/PageBridge.h"
#include "platform/SoundSystem.h"
#include "platform/gui/Stage.h"
#include "player/player_remoting_service.h"
#include "resources/GameResourceLoaderBase.h"
#include "sylvara/client/websocket/SylvaraClient.h"
#include "utils/LauncherParams.h"
#include "amf/DecimalAmount.h"

#include <QQmlEngine>

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CasinoAppConfig;
class ErrorEvent;
class GameConfig;
class GameContainer;
class GameMovieHost;
class GameResourceLoaderBase;
class GameSettingsBinding;
class HttpClient;
class IDisconntablePlayerRemotingService;
class LauncherParams;
class JackpotFeed;
class LauncherLayout;
class MenuBarHost;
class MovieEngine;
class PageBridge;
class PlayerServiceEvent;
class SylvaraEvent;
class ResourceManager;
class SchedulerTimer;
class PlayStatistics;
class SessionTimeout;
class StatisticsTimer;
class TapWatcher;
class UnansweredCalls;
class WinClip;
class SoundSystem;
class Stage;
class SylvaraClient;
class game_module;
namespace sylvara::client {
class Balance;
class Jackpot;
}

// Runs one game session: start-up, the game-server session, the game's
// launch and hand-over, settings, page messages and the unload. Its view
// (labels, groups, windows) is QML over a LauncherLayout, which the launcher
// sets state on and hears from; every event it raises goes out on events().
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
    static constexpr int FailureShowMs = 10000;
    // How long a game-server call may go unanswered before the player is told.
    static constexpr int UnansweredCallMs = 30000;

    static inline const QString SoundInitFailedText = QStringLiteral("Sound init failed, please check hardware");
    static inline const QString ServiceCheckFailedText = QStringLiteral("Service check failed");

    explicit Launcher(QQuickItem *parent = nullptr);
    ~Launcher() override;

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
    SylvaraClient *client() const { return m_client; }
    QQuickItem *view() const;
    // The view's typed side (nullptr before the view exists).
    LauncherLayout *layout() const { return m_view; }
    GameContainer *gameContainer() const { return m_container; }
    bool isGameUnloaded() const { return m_gameUnloaded; }
    bool isClientReady() const { return m_isClientReady; }
    // What the process should end with so far: 0, or the code of the
    // session's failure (EXIT_ERR_COMMON, EXIT_ERR_NO_CONFIG).
    int exitStatus() const { return m_exitStatus; }

    Q_INVOKABLE static bool isJackpotHit(QObject *action);
    Q_INVOKABLE static bool isJackpotUpdate(QObject *action);

    // The page callbacks.
    Q_INVOKABLE void exitFullScreen();
    Q_INVOKABLE QString exportScreenshot();

    // The game's two start-up callbacks.
    QVariant onGameLoadComplete();
    QVariant onGameInitialized(const QVariant &settings);

    // The profile URL and the game URL of a path, as the launch reads them.
    QString configUrl() const;
    QString makeGameUrl(const QString &path) const;
    QString endpoint() const;

    GameSettingsBinding *settingsBinding() const { return m_settings; }
    // The parts around the game (nullptr before start()).
    MenuBarHost *menuBar() const { return m_menuBar; }
    JackpotFeed *jackpots() const { return m_jackpots; }
    WinClip *winClip() const { return m_winClip; }
    SessionTimeout *sessionTimeout() const { return m_sessionTimeout; }
    StatisticsTimer *statisticsTimer() const { return m_statisticsTimer; }
    PlayStatistics *statistics() const { return m_statistics; }
    UnansweredCalls *unansweredCalls() const { return m_unanswered; }
    // What the bar's close predicate answers: the game allows it and no
    // jackpot win clip is showing.
    bool canCloseGame() const;

signals:
    void appParamsChanged();
    void sessionChanged();
    void menuBarObjChanged();
    void multitouchInputModeChanged();

private:
    // What the view's parts report.
    void onBarHoverChanged(bool hovered);
    void onMenuRootClicked();
    void onLauncherTap(QPointF scenePos);
    void onSessionWindowClosed();
    void onCancelGameClicked();
    void onContinueGameClicked();
    void onCloseGameWindowClosed();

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
    void checkService(const std::function<void()> &onSuccess, const std::function<void()> &onFailure);
    void runStartupChain();
    void verifyCache();
    void createGameConfig();
    void setupLocale(bool profileFailed);
    void adjustConfigPathes();
    void loadExtraFonts();
    void loadLauncherSounds();
    void playSound(const QString &name);
    void clientReady();
    void setupSandbox();

    // The game-server session.
    void createSylvaraImpl();
    void onClientOpen();
    void createPlayerRemotingService();
    void onStartGame(PlayerServiceEvent *event);
    void onServiceEvent(const QString &type, PlayerServiceEvent *event);
    void onBalanceMessage(sylvara::client::Balance *balance);
    void onJackpotMessage(SylvaraEvent &event, sylvara::client::Jackpot *jackpot);
    void onPaymentMessage(SylvaraEvent &event);
    void onBalanceAnswer(PlayerServiceEvent *event);
    void sendClientInfo();
    void disconnectSession();
    void postJsMessage(const QVariantMap &message);

    // The launch and hand-over.
    void launchGame(const QString &path);
    void onResourcesLoadComplete();
    void onResourcesLoadFailed(const QVariant &extra);
    void onGameLoaded();
    void dropLoader();
    void applyContainerSize();
    void logFirstGameFrame();

    // The menu bar.
    void connectViewParts();
    void createBarParts();
    void tryCreateMenuBar();
    void onMenuBarLoaded();
    void onMenuBarFailed();
    void setupMenuBarState();
    void startMenuBar();
    void onBarCommand(const QString &type);
    void focusGame();
    void watchTaps();
    void setupMenuVisibility(bool shown);
    void updateMenuLayout();
    void deliverToBar(const SylvaraEvent &event);

    // Jackpot hits held back behind the win clip.
    void holdStartGame(PlayerServiceEvent *event, sylvara::client::Jackpot *hit);
    void showNextJackpotWin();
    void onWinClipFinished();

    // The session window and the statistics window.
    void onSessionExpired();
    void updateSessionExpiredBox();
    void showRealtyStat();
    // A game-server call has waited long for its answer, or all are in again.
    void onCallsOverdue();
    void onCallsCaughtUp();

    // Unload.
    // A window whose dismissal ends the session with exitCode; exitStatus is
    // the failure it reports (0 for none: no time bound then).
    void showCloseGameWindow(const QString &title, const QString &text, int exitCode = EXIT_OK, int exitStatus = 0);
    // A failure that ends the session at once: the teardown runs now, the
    // player reads why, and the host hears of the end after that.
    void failSession(const QString &titleKey, const QString &text);
    void noteFailure(const QString &titleKey, const QString &text);
    void noteExitStatus(int status);
    void raiseUnloaded();
    // The game wrapper goes on a later turn: a call into it may be on the stack.
    void releaseGame();
    void showResourceWindow(const QString &key);
    void showNoMoneyWindow(const QString &faultMessage);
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
    CasinoAppConfig *m_profileObject = nullptr; // kept for its lifetime: modules may hold it
    GameSettingsBinding *m_settings = nullptr;
    std::unique_ptr<ResourceManager> m_resources;
    HttpClient *m_http = nullptr;
    QPointer<SylvaraClient> m_client;
    QList<quint64> m_clientListeners;
    QPointer<IDisconntablePlayerRemotingService> m_service;
    QList<quint64> m_serviceListeners;
    std::unique_ptr<game_module> m_game;
    QPointer<GameContainer> m_container;
    QList<quint64> m_containerListeners;
    QPointer<GameResourceLoaderBase> m_loader;
    std::unique_ptr<GameMovieHost> m_movieHost;
    bool m_resourcesCompleted = false;
    QList<quint64> m_loaderListeners;
    MenuBarHost *m_menuBar = nullptr;
    TapWatcher *m_tapWatcher = nullptr;
    JackpotFeed *m_jackpots = nullptr;
    WinClip *m_winClip = nullptr;
    SessionTimeout *m_sessionTimeout = nullptr;
    StatisticsTimer *m_statisticsTimer = nullptr;
    PlayStatistics *m_statistics = nullptr;
    UnansweredCalls *m_unanswered = nullptr;
    struct HeldStartGame
    {
        QPointer<PlayerServiceEvent> event;
        QString name;
        DecimalAmount amount;
        QString currency;
    };
    QList<HeldStartGame> m_heldStartGames; // in arrival order; the first one's clip shows
    bool m_profileSettled = false;
    bool m_profileFailed = false;
    bool m_gameInitialized = false;
    bool m_handedOver = false;
    struct BarFlags
    {
        bool creditsDisplayModeControlEnabled = false;
        bool fullscreenControlEnabled = true;
        bool volumeControlsEnabled = true;
        bool stretchControlEnabled = true;
    } m_barFlags;

    QString m_multitouchInputMode = QStringLiteral("none");
    bool m_started = false;
    bool m_gameUnloaded = false;
    bool m_gameLaunched = false;
    bool m_isClientReady = false;
    bool m_resourcesLoadedDone = false;
    bool m_clientInfoSent = false;
    bool m_tornDown = false;
    bool m_clientOpened = false;
    int m_closeWindowExitCode = EXIT_OK;
    int m_closeWindowStatus = 0;
    SchedulerTimer *m_closeWindowBound = nullptr;
    int m_exitStatus = 0;
    struct Failure
    {
        QString title;
        QString text; // null: none
    } m_failure;
    bool m_failureShown = false; // the torn-down session waits for the player
    int m_unloadedCode = EXIT_OK;
};
