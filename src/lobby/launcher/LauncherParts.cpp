// The launcher's parts and how they are wired together: each part's hooks
// and signals, and the few steps that need more than one part.
#include "Launcher.h"
#include "LauncherLayout.h"

#include "GameHandOver.h"
#include "GameServerSession.h"
#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherMenuBar.h"
#include "LauncherStartup.h"
#include "LauncherWindows.h"
#include "SessionUnload.h"

#include "config/CasinoAppConfig.h"
#include "lobby/GameConfig.h"
#include "lobby/js/JsMessage.h"
#include "lobby/menubar/MenuBarHost.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "platform/Scheduler.h"
#include "resources/GameResourceLoaderEvent.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "utils/LaunchKeys.h"
#include "utils/Platform.h"
#include "utils/ResourceManager.h"

#include <QQmlPropertyMap>
#include <QQuickItem>

#include <algorithm>
#include <functional>

namespace {

// The launcher's own English bundles close every chain, so a locale
// without a text shows English words rather than a key.
QStringList withBuiltInTexts(QStringList chain)
{
    const QString builtIn = QStringLiteral("en_US");
    // A chain of only de_DE becomes de_DE, en_US; a chain that already names en_US comes back
    // unchanged, so its order of preference is kept and the bundle is not searched twice.
    if (!chain.contains(builtIn))
        chain.append(builtIn);
    return chain;
}

} // namespace

void Launcher::setupLocale(bool profileFailed)
{
    try {
        m_resources->setLocaleChain(withBuiltInTexts(GameSettingsBinding::startupLocaleChain(
            m_config, getParam(LaunchKeys::AirAppConfig), Platform::isAir(), profileFailed)));
    } catch (...) {
        // An exception raised while the chain is worked out or set ends here, and the launcher
        // goes on with English texts alone.
        m_resources->setLocaleChain({QStringLiteral("en_US"), QStringLiteral("en_US")});
    }
}

// Makes the settings and the bar, which refer to each other, and then gives the settings, the
// jackpot hold, the bar and the session their hooks. The hand-over, the jackpot hold and the
// session must exist before this runs, because they are called or bound here directly.
void Launcher::createParts(LauncherParams *params)
{
    // Made first, wired after: a hook that only passes a call on goes
    // straight to the part that answers it.
    m_settings = new GameSettingsBinding(params, m_page, m_sound, this);
    m_settings->setStage(m_stage);
    m_handOver->setSettings(m_settings);
    // The bar takes the settings in its constructor, so the settings come first. Their own menu
    // hook needs the bar in turn, which is why it is set only once both exist.
    m_bar = new LauncherMenuBar(m_settings, m_jackpotHold, this);
    m_bar->setView(m_view);

    GameSettingsBinding::Hooks hooks;
    hooks.stretch = std::bind_front(&GameHandOver::applyStretch, m_handOver);
    hooks.keyboard = std::bind_front(&GameHandOver::keyboardEnable, m_handOver);
    // bind_front copies the pointer as it is at this moment, so m_bar has to be assigned above.
    // The lambdas that capture this read the member when they are called instead.
    hooks.menu = std::bind_front(&LauncherMenuBar::showMenuBar, m_bar);
    hooks.creditsDisplay = [this](bool on) {
        // The host is asked for at each call because createBarParts() makes it separately; while
        // there is none, the change is dropped.
        if (MenuBarHost *host = m_bar->host())
            host->setBarProperty("isMoney", on);
    };
    // A chain that arrives through the settings gets the same English end as the one set by
    // setupLocale().
    hooks.localeChain = [this](const QStringList &chain) { m_resources->setLocaleChain(withBuiltInTexts(chain)); };
    hooks.fullScreenReported = [this](bool state) {
        m_session->postJsMessage(FullScreenModeMessage(state).toVariant());
    };
    m_settings->setHooks(std::move(hooks));

    JackpotWinHold::Hooks jackpotHooks;
    jackpotHooks.showGame = std::bind_front(&GameHandOver::showGame, m_handOver);
    // The request goes through the launcher and not straight to the bar, so that the life check in
    // tryCreateMenuBar() applies to it too.
    jackpotHooks.barWanted = [this] { tryCreateMenuBar(); };
    jackpotHooks.deliverHit = std::bind_front(&LauncherMenuBar::deliverToBar, m_bar);
    m_jackpotHold->setHooks(std::move(jackpotHooks));

    LauncherMenuBar::Hooks barHooks;
    barHooks.canClose = [this] { return canCloseGame(); };
    barHooks.gameRunning = std::bind_front(&GameHandOver::hasGame, m_handOver);
    barHooks.focusGame = std::bind_front(&GameHandOver::focusGame, m_handOver);
    barHooks.requestBalance = [this] {
        // The cast gives null while the session has no service, or one of another type, and the
        // balance request is then skipped.
        if (auto *service = qobject_cast<PlayerRemotingService *>(m_session->service()))
            service->get_balance(RpcHandler(), RpcHandler());
    };
    barHooks.ready = [this] { clientReady(); };
    m_bar->setHooks(std::move(barHooks));
    connect(m_bar, &LauncherMenuBar::loaded, this, &Launcher::onMenuBarLoaded);
    connect(m_bar, &LauncherMenuBar::closeRequested, this, &Launcher::closeGame);
    connect(m_bar, &LauncherMenuBar::menuBarObjChanged, this, &Launcher::menuBarObjChanged);

    // The session reports to the game, the jackpots and the bar.
    GameServerSession::Hooks sessionHooks;
    sessionHooks.gameBalance = std::bind_front(&GameHandOver::setBalance, m_handOver);
    sessionHooks.jackpot = std::bind_front(&JackpotWinHold::onJackpotPush, m_jackpotHold);
    sessionHooks.payment = std::bind_front(&LauncherMenuBar::deliverToBar, m_bar);
    sessionHooks.balanceAnswer = std::bind_front(&LauncherMenuBar::onBalanceAnswer, m_bar);
    sessionHooks.holdStartGame = std::bind_front(&JackpotWinHold::holdStartGame, m_jackpotHold);
    sessionHooks.tickets = std::bind_front(&GameHandOver::setupTickets, m_handOver);
    m_session->setHooks(std::move(sessionHooks));
}

// Joins the windows to the session and gives the unload its hooks. The end of the countdown and
// the player's choice to end the game both lead to closeGame(), the slot that the bar's close
// request uses as well.
void Launcher::wireWindowsAndUnload()
{
    // The currency is passed as a function, so the launch value is read each time the statistics
    // fall due and not once at wiring.
    m_windows->followSession(m_session, [this] { return getParam(LaunchKeys::Currency).toString(); });
    connect(m_session->sessionTimeout(), &SessionTimeout::countdownFinished, this, &Launcher::closeGame);
    connect(m_windows, &LauncherWindows::endGameChosen, this, &Launcher::closeGame);

    SessionUnload::Hooks hooks;
    hooks.closeGameModule = std::bind_front(&GameHandOver::close, m_handOver);
    // The order matters: the game-over message is read from m_config before that pointer is
    // cleared, and the bar and the hand-over are given a null profile before teardownSession()
    // takes the session apart. A second run would find m_config null and leave the label as it is.
    hooks.release = [this] {
        if (m_config)
            setLabel(m_config->gameOverMessage(), false);
        m_session->stopTimers();
        m_config = nullptr;
        if (m_bar)
            m_bar->setProfile(nullptr);
        m_handOver->setProfile(nullptr);
        teardownSession();
    };
    hooks.ended = [this] {
        // Gone is set before the page is called, so whatever that call sets off already finds the
        // launcher ended; tryCreateMenuBar() and onMenuBarLoaded(), for instance, return at once.
        m_life = Life::Gone;
        setPreloader(false);
        if (m_page && m_page->available())
            m_page->call(QStringLiteral("closeGame"), {});
    };
    hooks.showGameOver = [this] {
        if (m_view)
            m_view->setGameOverShown(true);
    };
    m_unload->setHooks(std::move(hooks));
}

// ---- the parts around the game -------------------------------------------

void Launcher::createBarParts()
{
    // Once the bar has a host, further calls do nothing, which keeps the win clip and the size
    // connections below from being made twice.
    if (!m_movieEngine || (m_bar && m_bar->host()))
        return;
    m_bar->createHost(m_movieEngine, this);
    // Without a view the group is null: the win clip is still made, with no group to go by, and no
    // size changes are followed.
    QQuickItem *gameGroup = m_view ? m_view->gameGroup() : nullptr;
    m_jackpotHold->createWinClip(m_movieEngine, gameGroup, m_resources.get());
    // The group follows the view's layout; the game and the clip follow the group.
    if (QQuickItem *group = gameGroup) {
        connect(group, &QQuickItem::widthChanged, m_handOver, &GameHandOver::applyContainerSize);
        connect(group, &QQuickItem::heightChanged, m_handOver, &GameHandOver::applyContainerSize);
    }
}

MenuBarHost *Launcher::menuBar() const
{
    return m_bar ? m_bar->host() : nullptr;
}

QObject *Launcher::menuBarObj() const
{
    return m_bar ? m_bar->menuBarObj() : nullptr;
}

// The bar asks this through its canClose hook. A win on show blocks the close first; after that
// the hand-over decides.
bool Launcher::canCloseGame() const
{
    return !m_jackpotHold->isWinShowing() && m_handOver->canClose();
}

void Launcher::tryCreateMenuBar()
{
    // Only once the profile has loaded or failed.
    if (m_life < Life::ProfileFailed || m_life == Life::Gone || !m_bar)
        return;
    // The second argument is true in the state ProfileFailed alone; the later states, reached with
    // a loaded profile, pass false. The test above relies on the order in which the values of Life
    // are declared.
    m_bar->tryCreateMenuBar(isDevelop(), m_life == Life::ProfileFailed);
}

// How much is done depends on how far the launcher has come when the bar arrives. Before the
// hand-over the bar is only set up; from HandedOver on it is also started; in Playing it first
// gets the game's state and the menu settings as well.
void Launcher::onMenuBarLoaded()
{
    if (m_life == Life::Gone)
        return;
    // The host hears of the bar before it is set up.
    Event loaded(MENU_BAR_LOADED);
    m_events->dispatchEvent(loaded);
    // The listeners run inside dispatchEvent() and may end the launcher, so the life is checked
    // again before the bar is touched.
    if (m_life == Life::Gone)
        return;
    m_bar->setupMenuBar();
    // A bar that comes late still gets what it missed.
    if (m_life == Life::Playing) {
        // The joined hook made this call when the game joined, and applyMenu skipped setMenu()
        // while there was no bar object, so both are made up for here.
        m_bar->setupMenuBarState();
        if (m_settings)
            m_settings->setMenu();
    }
    // A bar that loads earlier than this is started by the handedOver hook, one frame after the
    // hand-over.
    if (m_life >= Life::HandedOver)
        m_bar->startMenuBar();
}

// ---- the game-server session ---------------------------------------------

void Launcher::createSylvaraImpl()
{
    // The page holds the connection only where there is a page to hold it;
    // the installed app and phones connect themselves.
    const bool pageGateway = !Platform::isMobile() && m_page && m_page->available();
    m_session->createSylvaraImpl(GameServerSession::endpoint(getParam(LaunchKeys::EndpointUri).toString(), sessionId(),
                                                             getParam(LaunchKeys::Sign).toString()),
                                 pageGateway);
}

void Launcher::wireSession()
{
    connect(m_session, &GameServerSession::changed, this, &Launcher::sessionChanged);
    connect(m_session, &GameServerSession::opened, this, [this] {
        if (m_life >= Life::Launching)
            return; // at most once, and never after the end
        // The state moves on before launchGame() runs, so a second opened() raised during the
        // launch stops at the test above.
        m_life = Life::Launching;
        m_handOver->launchGame(getParam(LaunchKeys::Content).toString());
    });
    // The end of the connection while the launcher still listens is never
    // the player's doing: the session fails and says so.
    connect(m_session, &GameServerSession::connectionLost, this, [this](bool wasOpen) {
        // A connection that never opened was not lost: the title says which.
        m_unload->failSession(wasOpen ? QStringLiteral("CONNECTION_LOST_TITLE")
                                      : QStringLiteral("CONNECTION_FAILED_TITLE"),
                              resourceText(wasOpen ? QStringLiteral("CONNECTION_LOST_MESSAGE")
                                                   : QStringLiteral("CONNECTION_FAILED_MESSAGE")));
    });
    connect(m_session, &GameServerSession::startGameFailedNoMoney, m_unload, &SessionUnload::onStartGameFailedNoMoney);
    connect(m_session, &GameServerSession::startGameFailedNoDefaultBet, m_unload,
            &SessionUnload::onStartGameFailedNoDefaultBet);
}

QObject *Launcher::serviceObject() const
{
    // The service is asked of the session at each call and not kept here, so callers get the one
    // the session holds now.
    return m_session->service();
}

IDisconntablePlayerRemotingService *Launcher::service() const
{
    return m_session->service();
}

// ---- the game's launch and hand-over ---------------------------------------

void Launcher::wireHandOver()
{
    // The hooks that capture this look up their values when called, so a service or launch value
    // that is set later is still found. Those bound to m_unload and m_jackpotHold need these parts
    // to exist already.
    GameHandOver::Hooks hooks;
    hooks.param = [this](const QString &name) { return getParam(name); };
    hooks.version = [this] { return m_hostParameters.value(QStringLiteral("version")).toString(); };
    // Without app parameters the hand-over gets an empty factory, and it has to cope with that.
    hooks.loaderClass = [this] { return m_appParams ? m_appParams->loaderClass() : BinaryLoaderFactory(); };
    hooks.transport = [this]() -> QObject * { return m_session->service(); };
    hooks.busy = [this](bool visible) { setPreloader(visible); };
    hooks.loadFailed = [this](const QVariant &payload) {
        // The event lives on the stack, so a listener that wants the payload later has to copy it.
        GameResourceLoaderEvent failed(LOAD_FAILED, payload);
        m_events->dispatchEvent(failed);
    };
    hooks.failSession = std::bind_front(&SessionUnload::failSession, m_unload);
    hooks.noteFailure = std::bind_front(&SessionUnload::noteFailure, m_unload);
    hooks.unload = std::bind_front(&SessionUnload::unloadHandler, m_unload);
    hooks.resourcesIn = [this] {
        m_startup->playSound(QStringLiteral("gameLoadedSound"));
        m_session->sendClientInfo();
    };
    hooks.handedOver = [this] {
        // The higher of the two states is taken so that the life never steps back: a launcher that
        // is already further on stays where it is.
        m_life = std::max(m_life, Life::HandedOver);
        m_session->statistics()->markGameLoaded();
        m_session->startRealtyTrack();
        m_session->startSessionTrack();
        m_startup->playSound(QStringLiteral("gameLaunchedSound"));
        // The bar starts a frame later, and by then the launcher may be deleted or ended. The
        // guarded pointer covers the first case, the life check the second.
        QPointer<Launcher> self(this);
        Scheduler::callNextFrame(this, [self] {
            if (self && self->m_life != Life::Gone)
                self->m_bar->startMenuBar();
        });
    };
    hooks.joined = [this](QQmlPropertyMap *bag) {
        // The game's control flags are read before the bar's state is set up, so that the setup
        // can use them. Playing is set in between, so a bar that loads from now on gets its state
        // from onMenuBarLoaded().
        m_bar->readControlFlags(bag);
        m_life = Life::Playing;
        m_bar->setupMenuBarState();
    };
    hooks.applyMenu = [this] {
        // With no bar object yet the menu settings are left out here; onMenuBarLoaded() applies
        // them when the bar loads during play.
        if (menuBarObj())
            m_settings->setMenu();
    };
    hooks.groupResized = std::bind_front(&JackpotWinHold::scaleWinClip, m_jackpotHold);
    m_handOver->setHooks(std::move(hooks));
}
