// Around the running game: the menu bar (its creation, set-up, commands,
// balance answers, start and visibility), the jackpot pushes and the win
// clip that holds a jackpot-winning round back from the game.
#include "Launcher.h"
#include "LauncherLayout.h"

#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherLogging.h"
#include "TapWatcher.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "game/game_service/game_module.h"
#include "lobby/GameConfig.h"
#include "lobby/container/GameContainer.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/menubar/MenuBarHost.h"
#include "menu/events/BarEvent.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "utils/Helpers.h"
#include "utils/Platform.h"

#include <QQuickItem>

void Launcher::createBarParts()
{
    if (m_menuBar || !m_movieEngine)
        return;
    m_menuBar = new MenuBarHost(m_movieEngine, this);
    m_menuBar->setGroup(m_view ? m_view->barGroup() : nullptr);
    connect(m_menuBar, &MenuBarHost::loaded, this, &Launcher::onMenuBarLoaded);
    connect(m_menuBar, &MenuBarHost::loadFailed, this, &Launcher::onMenuBarFailed);
    connect(m_menuBar, &MenuBarHost::command, this, &Launcher::onBarCommand);
    connect(m_menuBar, &MenuBarHost::closeRequested, this, &Launcher::closeGame);
    connect(m_menuBar, &MenuBarHost::shownChanged, this, &Launcher::updateMenuLayout);
    connect(m_menuBar, &MenuBarHost::menuBarObjChanged, this, &Launcher::menuBarObjChanged);
    m_jackpotHold->setBar(m_menuBar);
    QQuickItem *gameGroup = m_view ? m_view->gameGroup() : nullptr;
    m_jackpotHold->createWinClip(m_movieEngine, gameGroup, m_resources.get());

    // The group follows the view's layout; the game and the clip follow the group.
    if (QQuickItem *group = gameGroup) {
        connect(group, &QQuickItem::widthChanged, this, &Launcher::applyContainerSize);
        connect(group, &QQuickItem::heightChanged, this, &Launcher::applyContainerSize);
    }
}

QObject *Launcher::menuBarObj() const
{
    return m_menuBar ? m_menuBar->menuBarObj() : nullptr;
}

bool Launcher::canCloseGame() const
{
    if (m_jackpotHold->isWinShowing())
        return false;
    if (!m_game)
        return true;
    try {
        return m_game->canClose();
    } catch (const GameModuleError &error) {
        qCWarning(lcLauncher) << error.what();
        return true;
    }
}

void Launcher::tryCreateMenuBar()
{
    if (m_tornDown || !m_profileSettled)
        return;
    if (isDevelop()) {
        // Never a bar in development, and no ready step either.
        m_jackpotHold->feed()->setBarImpossible(true);
        return;
    }
    MenuBarHost::Decision decision = MenuBarHost::Decision::NotWanted;
    if (m_menuBar) {
        m_menuBar->setProfile(m_config);
        const QString app = m_config ? m_config->menuBarApp() : QStringLiteral("menu-bar.swf");
        decision = m_menuBar->tryCreate(m_profileSettled, false, m_jackpotHold->feed()->hasPending(),
                                        QUrl(MvUrlUtils::makeResUrl(app)));
        if (m_menuBar->triedToCreate())
            watchTaps();
    }
    if (decision != MenuBarHost::Decision::NotWanted)
        return;
    if (!m_menuBar || (m_config && CasinoAppConfig::isBarOff(m_config->barState())))
        m_jackpotHold->feed()->setBarImpossible(true);
    // The ready step belongs to the loaded profile's road only.
    if (!m_profileFailed)
        clientReady();
}

void Launcher::onMenuBarLoaded()
{
    if (m_tornDown)
        return;
    // The host hears of the bar before it is set up.
    Event loaded(MENU_BAR_LOADED);
    m_events->dispatchEvent(loaded);
    if (m_tornDown || !m_menuBar)
        return;
    m_menuBar->setUp();
    m_jackpotHold->setupJackpots();
    updateMenuLayout();
    // A bar that comes late still gets what it missed.
    if (m_gameInitialized) {
        setupMenuBarState();
        if (m_settings)
            m_settings->setMenu();
    }
    if (m_handedOver)
        startMenuBar();
}

void Launcher::onMenuBarFailed()
{
    // The session runs without a bar; no update needs keeping for one.
    m_jackpotHold->feed()->setBarImpossible(true);
}

void Launcher::setupMenuBarState()
{
    GameConfig *settings = gameConfig();
    if (!m_menuBar || !m_menuBar->isSetUp() || !settings)
        return;
    const QVariantMap state{{QStringLiteral("isSoundOn"), settings->isSound()},
                            {QStringLiteral("isKeyboard"), settings->isKeypanel()},
                            {QStringLiteral("isMenu"), settings->isMenu()},
                            {QStringLiteral("isMoney"), settings->creditsDisplayMode()}};
    m_menuBar->setUpState(state, m_barFlags.creditsDisplayModeControlEnabled, m_barFlags.fullscreenControlEnabled,
                          m_barFlags.volumeControlsEnabled, m_barFlags.stretchControlEnabled);
}

void Launcher::startMenuBar()
{
    if (!m_menuBar || !m_menuBar->isSetUp())
        return;
    QPointer<Launcher> self(this);
    m_menuBar->start([self] { return self ? self->canCloseGame() : true; });
}

void Launcher::onBarCommand(const QString &type)
{
    GameConfig *settings = gameConfig();
    if (!m_settings || !settings)
        return;
    if (type == BarEvent::FULLSCREEN) {
        m_settings->fullscreenTrigger();
    } else if (type == BarEvent::STRETCH) {
        m_settings->stretchTrigger();
    } else if (type == BarEvent::MUTE) {
        m_settings->soundTrigger();
        m_menuBar->setBarProperty("isSoundOn", settings->isSound());
    } else if (type == BarEvent::KEYBOARD) {
        m_settings->keypanelTrigger();
        m_menuBar->setBarProperty("isKeyboard", settings->isKeypanel());
    } else if (type == BarEvent::BAR_SHOW_HIDE) {
        m_settings->menuTrigger();
        m_menuBar->setBarProperty("isMenu", settings->isMenu());
    } else if (type == BarEvent::BALANCE) {
        if (auto *service = qobject_cast<PlayerRemotingService *>(m_service.data()))
            service->get_balance(RpcHandler(), RpcHandler());
    } else if (type == BarEvent::CREDITS_DISPLAY_MODE) {
        // The bar's isMoney follows through the setting's change.
        m_settings->creditsDisplayModeTrigger();
        return;
    }
    focusGame();
}

void Launcher::focusGame()
{
    if (m_container)
        m_container->forceActiveFocus();
}

void Launcher::setupMenuVisibility(bool shown)
{
    if (!m_menuBar || !m_menuBar->isLoaded())
        return;
    m_menuBar->setShown(shown);
    updateMenuLayout();
}

void Launcher::updateMenuLayout()
{
    if (!m_view || !m_menuBar)
        return;
    const bool loaded = m_menuBar->isLoaded();
    const bool shown = loaded && m_menuBar->isShown();
    const bool overlay = m_config && m_config->barOverlay();
    QQuickItem *barGroup = m_view->barGroup();
    const qreal inset = shown && !overlay && barGroup ? barGroup->implicitHeight() : 0;
    m_view->setGameTopInset(inset);
    m_view->setBarTabShown(loaded && !shown);
    // A changed inset resizes the game area, and the game and the clip follow it.
}

void Launcher::onBarHoverChanged(bool hovered)
{
    // A phone's app has taps instead: a lifted finger is no pointer leaving.
    if (!m_menuBar || (Platform::isAir() && (Platform::isAndroid() || Platform::isIOS())))
        return;
    if (hovered)
        m_menuBar->cancelHide();
    else
        m_menuBar->hideWithDelay(gameConfig() && gameConfig()->isMenu(), m_game != nullptr);
}

void Launcher::onMenuRootClicked()
{
    setupMenuVisibility(true);
    // A touch has no pointer to leave the bar: the bar goes again by itself.
    if (Platform::isMobile() && m_menuBar)
        m_menuBar->hideWithDelay(gameConfig() && gameConfig()->isMenu(), m_game != nullptr);
}

void Launcher::watchTaps()
{
    // On the app runtime a phone has no pointer to leave the bar: taps
    // anywhere on the launcher drive its hiding.
    if (m_tapWatcher || !Platform::isAir() || !window())
        return;
    m_tapWatcher = new TapWatcher(this, this);
    connect(m_tapWatcher, &TapWatcher::tapped, this, &Launcher::onLauncherTap);
}

void Launcher::onLauncherTap(QPointF scenePos)
{
    if (!m_menuBar || !m_menuBar->isLoaded() || m_tornDown)
        return;
    // Inside the bar means within its own height from its top, whatever the
    // movie draws below that.
    bool inBar = false;
    if (QQuickItem *bar = m_view ? m_view->barGroup() : nullptr; bar && bar->isVisible()) {
        const QPointF at = bar->mapFromScene(scenePos);
        inBar = at.x() >= 0 && at.x() < bar->width() && at.y() >= 0 && at.y() < bar->implicitHeight();
    }
    if (inBar)
        m_menuBar->cancelHide();
    else
        m_menuBar->hideWithDelay(gameConfig() && gameConfig()->isMenu(), m_game != nullptr);
}

void Launcher::deliverToBar(const SylvaraEvent &event)
{
    if (!m_menuBar || !m_menuBar->barEvents())
        return;
    // The bar gets its own copy, record included; scripts may look at it
    // until the end of this turn of the loop.
    SylvaraEvent *copy = event.clone();
    copy->setParent(this);
    m_menuBar->deliver(*copy);
    copy->deleteLater();
}

void Launcher::onBalanceAnswer(PlayerServiceEvent *event)
{
    if (!m_menuBar || !m_menuBar->isLoaded() || !event)
        return;
    RpcResultEvent *result = event->getResultEvent();
    if (!result) {
        m_menuBar->answerBalance(false, DecimalAmount(), QString());
        return;
    }
    // The service raises the reply itself: its result is the balance record.
    auto *balance = qobject_cast<sylvara::client::Balance *>(result->result().value<QObject *>());
    m_menuBar->answerBalance(true, balance ? balance->balance() : DecimalAmount(),
                             balance ? balance->currency() : QString());
}

void Launcher::connectViewParts()
{
    connect(m_view, &LauncherLayout::barHoverChanged, this, &Launcher::onBarHoverChanged);
    connect(m_view, &LauncherLayout::menuRootClicked, this, &Launcher::onMenuRootClicked);
}
