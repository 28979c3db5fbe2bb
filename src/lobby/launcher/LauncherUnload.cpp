// The end of a session: closeGame, the unload handler and its teardown, the
// close-game window and the two page callbacks.
#include "Launcher.h"
#include "LauncherLayout.h"

#include "GameSettingsBinding.h"
#include "GameUnloadedEvent.h"
#include "LauncherLogging.h"

#include "config/CasinoAppConfig.h"
#include "game/game_service/game_module.h"
#include "lobby/container/GameContainer.h"
#include "lobby/GameConfig.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/menubar/MenuBarHost.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "platform/PageBridge.h"
#include "platform/Scheduler.h"
#include "platform/gui/Stage.h"
#include "resources/GameResourceLoaderBase.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"

#include <QQuickItem>

#include <memory>
#include <utility>

void Launcher::closeGame()
{
    Event request(GAME_CLOSE_REQUEST);
    m_events->dispatchEvent(request);
    if (m_game) {
        // Valid for the whole call: a game that ends the session from inside
        // close() sees its wrapper go only on a later turn.
        game_module *game = m_game.get();
        try {
            game->close();
        } catch (const std::exception &error) {
            qCInfo(lcLauncher) << "game close failed:" << error.what();
        }
    }
    unloadHandler(EXIT_OK);
}

void Launcher::unloadHandler(int exitCode)
{
    if (exitCode == EXIT_ERR_NO_CONFIG) {
        if (m_tornDown)
            return; // nothing left to ask about
        showCloseGameWindow(resourceText(QStringLiteral("NO_CONFIG_TITLE")),
                            resourceText(QStringLiteral("NO_CONFIG_MESSAGE")), EXIT_OK, EXIT_ERR_NO_CONFIG);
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
    m_unloadedCode = exitCode;
    if (exitCode == EXIT_ERR_COMMON)
        noteExitStatus(EXIT_ERR_COMMON);
    setPreloader(false);
    if (SchedulerTimer *timer = Scheduler::current().createTimer(this)) {
        timer->setSingleShot(true);
        connect(timer, &SchedulerTimer::timeout, this, [this, timer] {
            timer->deleteLater();
            if (m_view)
                m_view->setGameOverShown(true);
        });
        timer->start(GameOverDelayMs);
    }
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("closeGame"), {});
    if (!m_failure.text.isNull()) {
        // The host ends the app on the event: the player reads why first.
        m_failureShown = true;
        showCloseGameWindow(m_failure.title, m_failure.text, EXIT_OK, m_exitStatus ? m_exitStatus : EXIT_ERR_COMMON);
        return;
    }
    raiseUnloaded();
}

void Launcher::raiseUnloaded()
{
    GameUnloadedEvent unloaded(m_unloadedCode, m_exitStatus, m_failure.text);
    m_events->dispatchEvent(unloaded);
}

void Launcher::noteExitStatus(int status)
{
    if (m_exitStatus == 0)
        m_exitStatus = status;
}

void Launcher::noteFailure(const QString &titleKey, const QString &text)
{
    if (m_tornDown || !m_failure.text.isNull())
        return; // the first failure is the one the player reads
    qCWarning(lcLauncher).noquote() << "the session fails:" << text;
    m_failure = {resourceText(titleKey), text};
    noteExitStatus(EXIT_ERR_COMMON);
}

void Launcher::failSession(const QString &titleKey, const QString &text)
{
    if (m_tornDown)
        return;
    noteFailure(titleKey, text);
    closeGame();
}

void Launcher::releaseGame()
{
    if (!m_game)
        return;
    std::shared_ptr<game_module> game(std::move(m_game));
    QMetaObject::invokeMethod(this, [game] {}, Qt::QueuedConnection);
}

void Launcher::teardownSession()
{
    // Listeners go at once; objects go after the dispatch (or the call into
    // the game) that got us here.
    disconnectSession();
    releaseGame();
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
    if (m_view) {
        for (LauncherWindow *window : {m_view->sessionExpiredWindow(), m_view->realtyStatWindow(), m_view->serverSlowWindow()})
            window->drop();
    }
}

void Launcher::showCloseGameWindow(const QString &title, const QString &text, int exitCode, int exitStatus)
{
    m_closeWindowExitCode = exitCode;
    m_closeWindowStatus = exitStatus;
    if (m_view) {
        LauncherWindow *window = m_view->closeGameWindow();
        window->setText(text);
        window->setTitle(title);
        window->show();
    }
    if (m_closeWindowBound)
        m_closeWindowBound->stop();
    if (exitStatus == 0)
        return;
    noteExitStatus(exitStatus); // also when the app ends before the player answers
    // A failure is not left on the screen for ever: the session ends anyway.
    if (!m_closeWindowBound) {
        m_closeWindowBound = Scheduler::current().createTimer(this);
        m_closeWindowBound->setSingleShot(true);
        connect(m_closeWindowBound, &SchedulerTimer::timeout, this, [this] {
            LauncherWindow *shown = m_view ? m_view->closeGameWindow() : nullptr;
            if (shown && shown->isShown())
                shown->hide();
            else
                onCloseGameWindowClosed();
        });
    }
    m_closeWindowBound->start(FailureShowMs);
}

void Launcher::onCloseGameWindowClosed()
{
    if (m_closeWindowBound)
        m_closeWindowBound->stop();
    if (std::exchange(m_failureShown, false)) {
        raiseUnloaded();
        return;
    }
    if (m_tornDown)
        return;
    noteExitStatus(m_closeWindowStatus);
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
