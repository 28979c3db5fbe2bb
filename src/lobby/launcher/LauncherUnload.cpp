// The launcher's side of the end of a session: the end itself is the
// SessionUnload's; here are what it tears down and the two page callbacks.
#include "Launcher.h"
#include "LauncherLayout.h"

#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherMenuBar.h"
#include "SessionUnload.h"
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
#include "UnansweredCalls.h"
#include "utils/LaunchKeys.h"
#include "platform/PageBridge.h"
#include "platform/Scheduler.h"
#include "platform/gui/Stage.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"

#include <QQuickItem>

#include <memory>
#include <utility>

void Launcher::wireWindowsAndUnload()
{
    SessionTimeout *timeout = m_session->sessionTimeout();
    connect(timeout, &SessionTimeout::expired, this, [this, timeout] { m_windows->onSessionExpired(timeout->countdownTime()); });
    connect(timeout, &SessionTimeout::countdownTimeChanged, m_windows, &LauncherWindows::updateSessionExpiredBox);
    connect(timeout, &SessionTimeout::countdownFinished, this, &Launcher::closeGame);
    connect(m_session->statisticsTimer(), &StatisticsTimer::due, this, [this] {
        m_windows->showRealtyStat(*m_session->statistics(), getParam(LaunchKeys::Currency).toString());
    });
    connect(m_session->unansweredCalls(), &UnansweredCalls::overdue, m_windows, &LauncherWindows::onCallsOverdue);
    connect(m_session->unansweredCalls(), &UnansweredCalls::caughtUp, m_windows, &LauncherWindows::onCallsCaughtUp);
    connect(m_windows, &LauncherWindows::endGameChosen, this, &Launcher::closeGame);
    connect(m_windows, &LauncherWindows::sessionWindowClosed, m_session, &GameServerSession::resetSessionTimeout);

    SessionUnload::Hooks hooks;
    hooks.closeGameModule = [this] {
        if (!m_game)
            return;
        // Valid for the whole call: a game that ends the session from inside
        // close() sees its wrapper go only on a later turn.
        game_module *game = m_game.get();
        try {
            game->close();
        } catch (const std::exception &error) {
            qCInfo(lcLauncher) << "game close failed:" << error.what();
        }
    };
    hooks.release = [this] {
        if (m_config)
            setLabel(m_config->gameOverMessage(), false);
        m_session->stopTimers();
        m_config = nullptr;
        if (m_bar)
            m_bar->setProfile(nullptr);
        teardownSession();
    };
    hooks.ended = [this] {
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

void Launcher::closeGame()
{
    m_unload->closeGame();
}

void Launcher::unloadHandler(int exitCode)
{
    m_unload->unloadHandler(exitCode);
}

int Launcher::exitStatus() const
{
    return m_unload->exitStatus();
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
    m_session->disconnectSession();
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
    if (m_bar)
        m_bar->teardown();
    m_jackpotHold->release();
    m_windows->dropSessionWindows();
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
