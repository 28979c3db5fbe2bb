// The launcher's side of the end of a session: the end itself is the
// SessionUnload's; here are what it tears down and the two page callbacks.
#include "Launcher.h"

#include "GameHandOver.h"
#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherMenuBar.h"
#include "SessionUnload.h"

#include "lobby/GameConfig.h"
#include "platform/gui/Stage.h"

#include <QQuickItem>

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

void Launcher::teardownSession()
{
    // Listeners go at once; objects go after the dispatch (or the call into
    // the game) that got us here.
    m_session->disconnectSession();
    m_handOver->release();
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
