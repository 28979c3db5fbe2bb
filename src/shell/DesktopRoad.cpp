/*
 * Connects the app to the desktop lobby over a local channel. Launching builds the channel on
 * first use and announces "ready"; the lobby's calls then come back through the channel handler to
 * the onChannel methods, which pass them to the app's hooks. The hooks are called without a check
 * for being set, so setHooks() has to come before any launch or lobby call. At exit the same
 * channel carries the closing notice.
 */
#include "DesktopRoad.h"

#include "DesktopChannelHandler.h"
#include "ShellLogging.h"

#include "interprocess/BiDirLocalConnection.h"
#include "utils/JsonSafe.h"
#include "utils/LauncherParams.h"

DesktopRoad::DesktopRoad(const QString &ownId, const QString &lobbyId, QObject *parent)
    : QObject(parent)
    , m_ownId(ownId)
    , m_lobbyId(lobbyId)
    , m_channelHandler(new DesktopChannelHandler(this))
{
}

// May be called again: the channel is built and connected once, while the preloader and the
// "ready" message are repeated each time.
void DesktopRoad::launchGameOnDesktop()
{
    if (!BiDirLocalConnection::isSupported()) {
        m_hooks.showInfo(NoLocalChannelText);
        return;
    }
    m_hooks.showPreloader();
    if (!m_localConn) {
        m_localConn = new BiDirLocalConnection(BiDirLocalConnection::ROLE_SLAVE, m_channelHandler, m_lobbyId,
                                               BiDirLocalConnection::DefaultBaseName, this);
        // The domain and the error connections are set before listen(), so an error raised while
        // listening starts already reaches the launch-failed screen.
        m_localConn->setOwnDomain(m_ownId);
        connect(m_localConn, &BiDirLocalConnection::statusError, this, [this](int code) {
            m_hooks.showLaunchFailed(QStringLiteral("Unable to start game [code: %1]").arg(code));
        });
        // Shared by both errors that carry text; a status error carries a number instead, so code
        // 7 reads "Unable to start game [code: 7]".
        auto report = [this](const QString &text) {
            m_hooks.showLaunchFailed(QStringLiteral("Unable to start game [%1]").arg(text));
        };
        connect(m_localConn, &BiDirLocalConnection::securityError, this, report);
        connect(m_localConn, &BiDirLocalConnection::asyncError, this, report);
        m_localConn->listen();
    }
    m_localConn->send(QStringLiteral("ready"));
}

bool DesktopRoad::sendLauncherClosed(LauncherParams *params, std::function<void()> done)
{
    if (!m_localConn || !params)
        return false;
    m_localConn->send(QStringLiteral("launcherClosed"), {utils::jsonSafe(params->toVariantMap())});
    // Asked for after the send, so that the wait covers the notice itself.
    m_localConn->whenFlushed(std::move(done));
    return true;
}

// The arguments are checked before the launch state, so a malformed call shows the error even
// while a game is running. Only the first argument is read.
void DesktopRoad::onChannelLaunchGame(const QVariantList &arguments)
{
    // Anything but an object is as good as no parameters at all.
    if (arguments.isEmpty() || arguments.first().typeId() != QMetaType::QVariantMap) {
        m_hooks.showError(InvalidArgumentsText);
        return;
    }
    // The launch under way keeps its own parameters: a later object would
    // change where the running game exits to.
    if (m_hooks.launchUnderWay()) {
        qCInfo(lcShell) << "a launch is already under way; the lobby's new parameters are ignored";
        return;
    }
    m_hooks.launch(arguments.first().toMap());
}

void DesktopRoad::onChannelCloseGame()
{
    m_hooks.closeGame();
}

// The answer is the same "ready" that announces the app; before a channel exists there is no
// answer.
void DesktopRoad::onChannelAreYouHere()
{
    if (m_localConn)
        m_localConn->send(QStringLiteral("ready"));
}
