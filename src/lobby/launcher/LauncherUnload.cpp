// The end of a session: closeGame, the unload handler and its teardown, the
// close-game window and the two page callbacks.
#include "Launcher.h"

#include "GameSettingsBinding.h"
#include "GameUnloadedEvent.h"
#include "LauncherLogging.h"

#include "config/CasinoAppConfig.h"
#include "game/game_service/game_module.h"
#include "lobby/container/GameContainer.h"
#include "lobby/GameConfig.h"
#include "lobby/GameResourceLoaderBase.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/menubar/MenuBarHost.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "platform/PageBridge.h"
#include "platform/Scheduler.h"
#include "platform/gui/Stage.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"

#include <QQuickItem>

void Launcher::closeGame()
{
    Event request(GAME_CLOSE_REQUEST);
    m_events->dispatchEvent(request);
    if (m_game) {
        try {
            m_game->close();
        } catch (const std::exception &error) {
            qCInfo(lcLauncher) << "game close failed:" << error.what();
        }
    }
    unloadHandler(EXIT_OK);
}

void Launcher::unloadHandler(int exitCode)
{
    if (exitCode == EXIT_ERR_NO_CONFIG) {
        showCloseGameWindow(resourceText(QStringLiteral("NO_CONFIG_TITLE")),
                            resourceText(QStringLiteral("NO_CONFIG_MESSAGE")));
        return;
    }
    if (m_config)
        setLabel(m_config->gameOverMessage(), false);
    m_sessionTimeout->stop();
    m_statisticsTimer->stop();
    m_config = nullptr;
    teardownSession();
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_gameUnloaded = true;
    setPreloader(false);
    if (SchedulerTimer *timer = Scheduler::current().createTimer(this)) {
        timer->setSingleShot(true);
        connect(timer, &SchedulerTimer::timeout, this, [this, timer] {
            timer->deleteLater();
            if (QQuickItem *label = part("gameOverLabel"))
                label->setVisible(true);
        });
        timer->start(GameOverDelayMs);
    }
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("closeGame"), {});
    GameUnloadedEvent unloaded(exitCode == EXIT_ERR_COMMON ? EXIT_ERR_COMMON : exitCode == EXIT_OK ? EXIT_OK : exitCode);
    m_events->dispatchEvent(unloaded);
}

void Launcher::teardownSession()
{
    // Listeners go at once; objects go after the dispatch that got us here.
    disconnectSession();
    m_game.reset();
    if (m_container) {
        for (quint64 id : std::as_const(m_containerListeners))
            m_container->events()->removeEventListener(id);
        m_containerListeners.clear();
        GameContainer *container = m_container;
        m_container = nullptr;
        container->setParentItem(nullptr);
        container->free();
        container->deleteLater();
    }
    dropLoader();
    if (m_menuBar)
        m_menuBar->teardown();
    m_jackpots->setBarImpossible(true);
    // The held results go unanswered: there is no game left to hear them.
    if (m_winClip)
        m_winClip->release();
    for (const HeldStartGame &held : std::as_const(m_heldStartGames)) {
        if (held.event)
            held.event->deleteLater();
    }
    m_heldStartGames.clear();
    for (const char *window : {"sessionExpiredWindow", "realtyStatWindow"}) {
        if (QQuickItem *item = part(window))
            item->setVisible(false);
    }
}

void Launcher::showCloseGameWindow(const QString &title, const QString &text, int exitCode)
{
    m_closeWindowExitCode = exitCode;
    if (QQuickItem *label = part("closeGameInfoLabel"))
        label->setProperty("text", text);
    if (QQuickItem *window = part("closeGameWindow")) {
        window->setProperty("title", title);
        QMetaObject::invokeMethod(window, "show");
    }
}

void Launcher::onCloseGameWindowClosed()
{
    if (m_closeWindowExitCode == EXIT_OK) {
        closeGame();
        return;
    }
    Event request(GAME_CLOSE_REQUEST);
    m_events->dispatchEvent(request);
    unloadHandler(m_closeWindowExitCode);
}

QString Launcher::exportScreenshot()
{
    if (!m_stage)
        return {};
    return StageScreenshot::encode(m_stage->grab());
}

void Launcher::exitFullScreen()
{
    if (gameConfig() && gameConfig()->isFullscreen())
        m_settings->fullscreenTrigger();
}
