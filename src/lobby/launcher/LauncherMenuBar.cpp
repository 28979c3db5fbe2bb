/*
 * Links the menu bar's host to the launcher's settings, layout and jackpots. The host is created
 * first; tryCreateMenuBar then decides whether a movie is loaded, and the host's loaded signal is
 * passed on so that setupMenuBar can follow. At game initialisation readControlFlags stores the
 * flags that setupMenuBarState sends to the bar, and startMenuBar comes after the hand-over. From
 * then on bar commands go to the settings binding, while hover, taps and root clicks drive showing
 * and hiding. Visibility changes end in updateMenuLayout, which writes the inset and the tab into
 * the layout.
 */
#include "LauncherMenuBar.h"

#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherLayout.h"
#include "TapWatcher.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "lobby/GameConfig.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "menu/events/BarEvent.h"
#include "rpc/PlayerServiceEvent.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "utils/BoolReads.h"
#include "utils/Platform.h"

#include <QQmlPropertyMap>
#include <QQuickItem>

LauncherMenuBar::LauncherMenuBar(GameSettingsBinding *settings, JackpotWinHold *jackpots, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_jackpots(jackpots)
{
}

LauncherMenuBar::~LauncherMenuBar() = default;

void LauncherMenuBar::setView(LauncherLayout *view)
{
    // The first view stays; a later call is ignored, which also keeps the signals from being
    // connected twice.
    if (m_view || !view)
        return;
    m_view = view;
    connect(view, &LauncherLayout::barHoverChanged, this, &LauncherMenuBar::onBarHoverChanged);
    connect(view, &LauncherLayout::menuRootClicked, this, &LauncherMenuBar::onMenuRootClicked);
}

void LauncherMenuBar::createHost(MovieEngine *engine, QQuickItem *tapArea)
{
    if (m_host || !engine)
        return;
    m_tapArea = tapArea;
    m_host = new MenuBarHost(engine, this);
    // The bar group is read once, here. setView does not pass it on later, so the view has to be
    // set, with its group, before the host is created.
    m_host->setGroup(m_view ? m_view->barGroup() : nullptr);
    connect(m_host, &MenuBarHost::loaded, this, &LauncherMenuBar::loaded);
    connect(m_host, &MenuBarHost::loadFailed, this, &LauncherMenuBar::onMenuBarFailed);
    connect(m_host, &MenuBarHost::command, this, &LauncherMenuBar::onBarCommand);
    connect(m_host, &MenuBarHost::closeRequested, this, &LauncherMenuBar::closeRequested);
    connect(m_host, &MenuBarHost::shownChanged, this, &LauncherMenuBar::updateMenuLayout);
    connect(m_host, &MenuBarHost::menuBarObjChanged, this, &LauncherMenuBar::menuBarObjChanged);
    if (m_jackpots)
        m_jackpots->setBar(m_host);
}

// Ends in one of three ways: the host takes the bar on, the launcher becomes ready without one,
// or, in development or after a failed profile, neither happens.
void LauncherMenuBar::tryCreateMenuBar(bool development, bool profileFailed)
{
    JackpotFeed *feed = m_jackpots ? m_jackpots->feed() : nullptr;
    if (development) {
        // Never a bar in development, and no ready step either.
        if (feed)
            feed->setBarImpossible(true);
        return;
    }
    const MenuBarHost::Decision decision = m_host ? createMenuBar() : MenuBarHost::Decision::NotWanted;
    if (decision != MenuBarHost::Decision::NotWanted)
        return;
    // The feed is told that no bar can come only when there is no host or the profile switches the
    // bar off. Any other NotWanted leaves the feed as it is.
    if (feed && (!m_host || (m_profile && CasinoAppConfig::isBarOff(m_profile->barState()))))
        feed->setBarImpossible(true);
    // The ready step belongs to the loaded profile's road only.
    if (!profileFailed && m_hooks.ready)
        m_hooks.ready();
}

// Needs a host; tryCreateMenuBar checks for one before it calls this. Pending jackpots are passed
// on as part of the host's decision.
MenuBarHost::Decision LauncherMenuBar::createMenuBar()
{
    m_host->setProfile(m_profile);
    const QString app = m_profile ? m_profile->menuBarApp() : QStringLiteral("menu-bar.swf");
    const bool jackpotPending = m_jackpots && m_jackpots->feed()->hasPending();
    const MenuBarHost::Decision decision = m_host->tryCreate(true, false, jackpotPending,
                                                             QUrl(MvUrlUtils::makeResUrl(app)));
    // Taps are watched from the attempt on, before the movie is in; onLauncherTap ignores them
    // until the bar is loaded.
    if (m_host->triedToCreate())
        watchTaps();
    return decision;
}

void LauncherMenuBar::onMenuBarFailed()
{
    // The session runs without a bar; no update needs keeping for one.
    if (m_jackpots)
        m_jackpots->feed()->setBarImpossible(true);
}

void LauncherMenuBar::setupMenuBar()
{
    if (!m_host)
        return;
    // The host is set up before the jackpots and the layout, which both work on it.
    m_host->setUp();
    if (m_jackpots)
        m_jackpots->setupJackpots();
    updateMenuLayout();
}

void LauncherMenuBar::readControlFlags(const QQmlPropertyMap *bag)
{
    // A key the game declares counts, also when it is false or null.
    auto flag = [bag](const char *key, bool fallback) {
        const QString name = QString::fromLatin1(key);
        // A bag with fullscreenControlEnabled set to false gives false, while a bag without that
        // key gives the fallback, true.
        return bag->contains(name) ? utils::lenientBool(bag->value(name)) : fallback;
    };
    m_flags.creditsDisplayModeControlEnabled = flag("creditsDisplayModeControlEnabled", false);
    m_flags.fullscreenControlEnabled = flag("fullscreenControlEnabled", true);
    m_flags.volumeControlsEnabled = flag("volumeControlsEnabled", true);
    m_flags.stretchControlEnabled = flag("stretchControlEnabled", true);
}

void LauncherMenuBar::setupMenuBarState()
{
    GameConfig *settings = m_settings ? m_settings->settings() : nullptr;
    // If the game initialises before the bar is set up, nothing is sent and nothing is kept for
    // later.
    if (!m_host || !m_host->isSetUp() || !settings)
        return;
    const QVariantMap state{{QStringLiteral("isSoundOn"), settings->isSound()},
                            {QStringLiteral("isKeyboard"), settings->isKeypanel()},
                            {QStringLiteral("isMenu"), settings->isMenu()},
                            {QStringLiteral("isMoney"), settings->creditsDisplayMode()}};
    m_host->setUpState(state, m_flags.creditsDisplayModeControlEnabled, m_flags.fullscreenControlEnabled,
                       m_flags.volumeControlsEnabled, m_flags.stretchControlEnabled);
}

void LauncherMenuBar::startMenuBar()
{
    if (!m_host || !m_host->isSetUp())
        return;
    QPointer<LauncherMenuBar> self(this);
    // The hook is looked up when the bar asks, not now. If the hook is unset or this object is
    // gone, closing is allowed.
    m_host->start([self] { return self && self->m_hooks.canClose ? self->m_hooks.canClose() : true; });
}

void LauncherMenuBar::onBarCommand(const QString &type)
{
    GameConfig *settings = m_settings ? m_settings->settings() : nullptr;
    if (!settings)
        return;
    if (type == BarEvent::FULLSCREEN) {
        m_settings->fullscreenTrigger();
    } else if (type == BarEvent::STRETCH) {
        m_settings->stretchTrigger();
    } else if (type == BarEvent::MUTE) {
        m_settings->soundTrigger();
        // The value is read back after the toggle, so the bar shows the setting as it really is,
        // even if the toggle changed nothing.
        m_host->setBarProperty("isSoundOn", settings->isSound());
    } else if (type == BarEvent::KEYBOARD) {
        m_settings->keypanelTrigger();
        m_host->setBarProperty("isKeyboard", settings->isKeypanel());
    } else if (type == BarEvent::BAR_SHOW_HIDE) {
        m_settings->menuTrigger();
        m_host->setBarProperty("isMenu", settings->isMenu());
    } else if (type == BarEvent::BALANCE) {
        if (m_hooks.requestBalance)
            m_hooks.requestBalance();
    } else if (type == BarEvent::CREDITS_DISPLAY_MODE) {
        // The bar's isMoney follows through the setting's change.
        m_settings->creditsDisplayModeTrigger();
        // Leaves without giving the focus back to the game, unlike the other commands.
        return;
    }
    if (m_hooks.focusGame)
        m_hooks.focusGame();
}

void LauncherMenuBar::showMenuBar(bool shown)
{
    if (!m_host || !m_host->isLoaded())
        return;
    m_host->setShown(shown);
    // The host's shownChanged also leads here; a second pass with the same values is harmless
    // because the layout's setters ignore unchanged ones.
    updateMenuLayout();
}

void LauncherMenuBar::hideMenuWithDelay()
{
    if (!m_host)
        return;
    GameConfig *settings = m_settings ? m_settings->settings() : nullptr;
    // Without a gameRunning hook, or without settings, the corresponding argument is false.
    m_host->hideWithDelay(settings && settings->isMenu(), m_hooks.gameRunning && m_hooks.gameRunning());
}

void LauncherMenuBar::updateMenuLayout()
{
    if (!m_view || !m_host)
        return;
    const bool loaded = m_host->isLoaded();
    const bool shown = loaded && m_host->isShown();
    const bool overlay = m_profile && m_profile->barOverlay();
    QQuickItem *barGroup = m_view->barGroup();
    // A visible bar with an implicit height of 40 moves the game down by 40. A hidden bar, or one
    // the profile lays over the game, gives 0.
    const qreal inset = shown && !overlay && barGroup ? barGroup->implicitHeight() : 0;
    m_view->setGameTopInset(inset);
    // The tab stands in for a bar that is loaded but hidden; before loading there is neither bar
    // nor tab.
    m_view->setBarTabShown(loaded && !shown);
    // A changed inset resizes the game area, and the game and the clip follow it.
}

void LauncherMenuBar::onBarHoverChanged(bool hovered)
{
    // A phone's app has taps instead: a lifted finger is no pointer leaving.
    if (!m_host || (Platform::isAir() && (Platform::isAndroid() || Platform::isIOS())))
        return;
    // The pointer's return cancels a hide that was started when it left.
    if (hovered)
        m_host->cancelHide();
    else
        hideMenuWithDelay();
}

void LauncherMenuBar::onMenuRootClicked()
{
    showMenuBar(true);
    // A touch has no pointer to leave the bar: the bar goes again by itself.
    if (Platform::isMobile())
        hideMenuWithDelay();
}

// Needs the tap area to be in a window already; otherwise no watcher is made, and a later call can
// try again.
void LauncherMenuBar::watchTaps()
{
    // On the app runtime a phone has no pointer to leave the bar: taps
    // anywhere on the launcher drive its hiding.
    if (m_tapWatcher || !Platform::isAir() || !m_tapArea || !m_tapArea->window())
        return;
    m_tapWatcher = new TapWatcher(m_tapArea, this);
    connect(m_tapWatcher, &TapWatcher::tapped, this, &LauncherMenuBar::onLauncherTap);
}

void LauncherMenuBar::onLauncherTap(QPointF scenePos)
{
    if (!m_host || !m_host->isLoaded())
        return;
    // Inside the bar means within its own height from its top, whatever the
    // movie draws below that.
    bool inBar = false;
    if (QQuickItem *bar = m_view ? m_view->barGroup() : nullptr; bar && bar->isVisible()) {
        const QPointF at = bar->mapFromScene(scenePos);
        // The right and bottom edges are outside: with a width of 800 and an implicit height of
        // 40, (10, 39) is in the bar and (10, 40) is not.
        inBar = at.x() >= 0 && at.x() < bar->width() && at.y() >= 0 && at.y() < bar->implicitHeight();
    }
    if (inBar)
        m_host->cancelHide();
    else
        hideMenuWithDelay();
}

void LauncherMenuBar::deliverToBar(const SylvaraEvent &event)
{
    if (!m_host || !m_host->barEvents())
        return;
    // Scripts may look at the copy until the end of this turn of the loop.
    SylvaraEvent *copy = event.clone();
    // As a child of this object the copy is also freed if the deferred deletion never gets its
    // turn.
    copy->setParent(this);
    m_host->deliver(*copy);
    copy->deleteLater();
}

void LauncherMenuBar::onBalanceAnswer(PlayerServiceEvent *event)
{
    if (!m_host || !m_host->isLoaded() || !event)
        return;
    RpcResultEvent *result = event->getResultEvent();
    // An answer without a result event is reported to the bar as a failure, so its request does
    // not stay unanswered.
    if (!result) {
        m_host->answerBalance(false, DecimalAmount(), QString());
        return;
    }
    // The service raises the reply itself: its result is the balance record.
    auto *balance = qobject_cast<sylvara::client::Balance *>(result->result().value<QObject *>());
    // A result that is not a balance record still counts as answered, with a default amount and an
    // empty currency.
    m_host->answerBalance(true, balance ? balance->balance() : DecimalAmount(),
                          balance ? balance->currency() : QString());
}

void LauncherMenuBar::teardown()
{
    if (m_host)
        m_host->teardown();
}
