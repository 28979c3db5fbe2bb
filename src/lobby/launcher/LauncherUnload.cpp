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
#include "resources/GameResourceLoaderBase.h"
#include "utils/LaunchKeys.h"
#include "platform/PageBridge.h"
#include "platform/gui/Stage.h"

#include <QQuickItem>

#include <memory>
#include <utility>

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
