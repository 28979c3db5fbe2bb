/*
 * Chooses a road by platform and moves a launch through the phases. launchGame either has a
 * Launcher created at once or starts a LaunchWalker, whose launch event writes the negotiated
 * values into the same parameters and rejoins the direct path at startLauncher. m_phase is what
 * keeps a second launch, a late announcement or a late channel error from disturbing a running
 * game. A launch that fails before play ends in the failAndExit hook. The hooks are called without
 * a test, so they must be set before a launch is begun.
 */
#include "LaunchRouter.h"

#include "LaunchValues.h"
#include "LaunchWalker.h"
#include "ShellLogging.h"
#include "ShellRuntime.h"

#include "events/LaunchEvent.h"
#include "events/WalkerEvent.h"
#include "lobby/launcher/Launcher.h"
#include "utils/BoolReads.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/Platform.h"

#include <QUrl>

#include <exception>

LaunchRouter::LaunchRouter(ShellRuntime *runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
{
}

bool LaunchRouter::isGameServerEndpoint(const QVariant &endpoint)
{
    if (endpoint.typeId() != QMetaType::QString)
        return false;
    const QString text = endpoint.toString();
    // The prefixes are exact: the root URL is derived from them.
    if (!text.startsWith(QLatin1String("ws://")) && !text.startsWith(QLatin1String("wss://")))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

void LaunchRouter::runPlatformBranch()
{
    try {
        if (Platform::isAndroid()) {
            m_road = Road::Phone;
            // Set before the launch call, which may move the phase on to Negotiating or Running;
            // set afterwards, it would undo that.
            m_phase = Phase::Waiting;
            launchGameOnAndroid();
        } else if (Platform::isIOS()) {
            m_road = Road::Phone;
            m_phase = Phase::Waiting;
            launchGameOnIOS();
        } else if (Platform::isWindows() || Platform::isLinux()) {
            m_phase = Phase::Waiting;
            // A link given at start plays on a desktop too: a browser's
            // scheme handler starts the app with one.
            if (m_hooks.params()) {
                m_road = Road::Link;
                launchGameOnAndroid();
            } else {
                m_road = Road::Desktop;
                m_hooks.launchGameOnDesktop();
            }
        } else {
            m_hooks.failAndExit(UnknownPlatformText, true);
        }
    } catch (const std::exception &error) {
        m_hooks.failAndExit(UnableToLaunchText + QString::fromUtf8(error.what()), false);
    }
}

void LaunchRouter::launchGameOnAndroid()
{
    if (m_phase == Phase::Running)
        return;
    m_hooks.subscribeForBackKey();
    if (LauncherParams *params = m_hooks.params()) {
        m_hooks.startKeepAlive(params);
        launchGame(params);
        return;
    }
    m_hooks.openLobbyPage();
}

void LaunchRouter::launchGameOnIOS()
{
    launchGameOnAndroid();
}

void LaunchRouter::setupSleepMode(bool stayActive)
{
    m_runtime->setKeepAwake(stayActive);
}

void LaunchRouter::failLaunch()
{
    qCWarning(lcShell) << "the game launch failed";
    m_hooks.failAndExit(GameLaunchFailedText, false);
}

// Phase::Ended also counts as under way, because isLaunchUnderWay compares by the enum's order;
// after a game has unloaded, this method starts nothing. Reordering Phase would change that.
void LaunchRouter::launchGame(LauncherParams *params)
{
    // One launch at a time, and none once the exit has begun.
    if (isLaunchUnderWay() || m_hooks.isExiting() || !params)
        return;
    const QVariant appConfig = params->value(LaunchKeys::AirAppConfig);
    if (appConfig.typeId() != QMetaType::QVariantMap) {
        failLaunch();
        return;
    }
    const QVariantMap config = appConfig.toMap();
    // The wanted locale comes first and the default second. A value that is missing or has no text
    // form stands in the list as "".
    m_hooks.setLocaleChain({LaunchValues::text(config.value(LaunchKeys::Locale)),
                            LaunchValues::text(config.value(LaunchKeys::DefaultLocale))});
    setupSleepMode(utils::isTruthy(config.value(LaunchKeys::StayActive)));

    const QString type = LaunchValues::text(*params, LaunchKeys::Type);
    // Three ways on: a game server's endpoint is played directly, a casino's endpoint becomes a
    // channel URL carrying session and sign, and for another type the launchUrl itself is handed
    // to the walker, which tells HTTP from channel by its prefix.
    if (type == LaunchKeys::TypeSylvara) {
        if (!isGameServerEndpoint(params->value(LaunchKeys::EndpointUri))) {
            qCWarning(lcShell) << "the game server's endpoint is not a WebSocket address";
            failLaunch();
            return;
        }
        startLauncher(params);
    } else if (type == LaunchKeys::TypeCasino) {
        createLaunchWalker(LaunchWalker::channelUrl(LaunchValues::text(*params, LaunchKeys::EndpointUri),
                                                    LaunchValues::text(*params, LaunchKeys::SessionId),
                                                    LaunchValues::text(*params, LaunchKeys::Sign)));
    } else {
        createLaunchWalker(LaunchValues::text(*params, LaunchKeys::LaunchUrl));
    }
}

void LaunchRouter::startLauncher(LauncherParams *params)
{
    Launcher *launcher = m_hooks.createLauncher(params);
    if (!launcher) {
        failLaunch();
        return;
    }
    // Set before start(), so that an unload or a channel error raised from inside it already finds
    // Running; onLauncherGone ignores other phases.
    m_phase = Phase::Running;
    launcher->start(params);
}

void LaunchRouter::onLauncherGone()
{
    if (m_phase == Phase::Running)
        m_phase = Phase::Ended;
}

void LaunchRouter::createLaunchWalker(const QString &url)
{
    auto *walker = new LaunchWalker(url, this);
    // Both listeners have to be in place before start(), which can report an error before it
    // returns.
    walker->addEventListener(
        WalkerEvent::ERROR, [this](Event &e) { onWalkerError(e); }, 0, this);
    walker->addEventListener(
        WalkerEvent::LAUNCH, [this](Event &e) { onWalkerLaunch(e); }, 0, this);
    m_walker = walker;
    // Negotiating is entered before start() because the walker's events may be handled inside it.
    // Setting it afterwards could overwrite the phase a handler chose.
    const Phase before = m_phase;
    m_phase = Phase::Negotiating;
    const QString error = walker->start();
    if (!error.isEmpty()) {
        qCWarning(lcShell).noquote() << error;
        // An error returned by start() means that nothing was begun, so the walker can be deleted
        // on the spot and the earlier phase restored. m_walker is a QPointer and turns null by
        // itself.
        delete walker;
        m_phase = before;
        failLaunch();
    }
}

void LaunchRouter::onWalkerError(Event &event)
{
    const QString why = static_cast<WalkerEvent &>(event).message();
    if (m_phase == Phase::Running) {
        // The game plays on; the channel's trouble is not the player's.
        qCWarning(lcShell).noquote() << "the launch channel failed during play:" << why;
        return;
    }
    failLaunch();
}

void LaunchRouter::onWalkerLaunch(Event &event)
{
    LauncherParams *params = m_hooks.params();
    // The walker's channel can announce more than once, and an answer may come in after play or
    // during the exit; the parameters of the first launch must stay untouched then.
    if (m_phase == Phase::Running || m_phase == Phase::Ended || m_hooks.isExiting() || !params) {
        qCInfo(lcShell) << "a further launch announcement is ignored";
        return;
    }
    auto &launch = static_cast<LaunchEvent &>(event);
    if (!isGameServerEndpoint(launch.endpoint())) {
        qCWarning(lcShell) << "the negotiated endpoint is not a WebSocket address";
        failLaunch();
        return;
    }
    // Written before startLauncher, since LauncherHost::createLauncher derives the server URL from
    // EndpointUri.
    params->setValue(LaunchKeys::EndpointUri, launch.endpoint());
    params->setValue(LaunchKeys::SessionId, launch.sessionId());
    params->setValue(LaunchKeys::Sign, launch.signature());
    params->setValue(LaunchKeys::Content, launch.gamePath());
    // An announcement without this URL leaves the value the parameters already hold.
    if (!launch.mainSwfUrl().isEmpty())
        params->setValue(LaunchKeys::MainSwfUrl, launch.mainSwfUrl());
    startLauncher(params);
}
