/*
 * Takes the app from a request to exit, or a failure, to the end of the process. The stage moves
 * only forward, from Open, perhaps through Failing, to Exiting and then Finished, and the guards
 * on it make repeated requests harmless. The exit first returns the player to the lobby, then
 * requests the exit URL, then tells the runtime to end. Each wait ends in a callback, and a
 * deadline timer leads to the same last step if one never comes.
 */
#include "ExitSequence.h"

#include "LaunchValues.h"
#include "LaunchWalker.h"
#include "ShellLogging.h"
#include "ShellRuntime.h"

#include "http/LobbyService.h"
#include "lobby/launcher/Launcher.h"
#include "platform/Scheduler.h"
#include "utils/BoolReads.h"
#include "utils/JsonSafe.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/Platform.h"
#include "utils/UrlValue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

ExitSequence::ExitSequence(ShellRuntime *runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
{
}

void ExitSequence::exitApp()
{
    if (isExiting())
        return;
    // The stage changes before the signal goes out, so a listener that calls exitApp() again
    // returns at the check above.
    m_stage = Stage::Exiting;
    if (m_failureHold)
        m_failureHold->stop();
    Q_EMIT exitingChanged();
    qCInfo(lcShell) << "exiting";
    // Every step below may wait on a peer; none may keep the process alive.
    m_exitDeadline = Scheduler::current().createTimer(this);
    m_exitDeadline->setSingleShot(true);
    connect(m_exitDeadline, &SchedulerTimer::timeout, this, [this] {
        qCWarning(lcShell) << "the exit did not complete in time; the app ends now";
        finishExit();
    });
    // The timer ends the app from the event loop after 5000 ms; the watchdog is armed for 5000 +
    // 3000 = 8000 ms for the case where that loop is blocked. It gets the exit code as known now,
    // while finishExit() reads the code afresh.
    m_exitDeadline->start(ExitDeadlineMs);
    m_runtime->armExitWatchdog(ExitDeadlineMs + ExitGraceMs, exitStatus());

    if (Platform::isMobile() || m_hooks.linkRoad()) {
        if (Platform::isIOS())
            m_hooks.showGameOver();
        openCallback(m_hooks.params());
    } else if (Platform::isWindows() || Platform::isLinux()) {
        // The lobby hears of the close before anything else can end us.
        QPointer<ExitSequence> self(this);
        // When the lobby is told, the exit URL waits for the notice to go out, since ending the
        // process earlier could lose it. When there is nobody to tell, control falls through to
        // the request below.
        const bool told = m_hooks.notifyLobby([self] {
            if (self)
                self->requestExitUrl();
        });
        if (told)
            return;
    }
    requestExitUrl();
}

// Opens the callback target, with the app's settings attached when the launch asks for that.
// Without parameters or a target nothing is opened, and the exit goes on either way.
void ExitSequence::openCallback(LauncherParams *params)
{
    if (!params)
        return;
    QString settings = QStringLiteral("");
    const QVariant appConfig = params->value(LaunchKeys::AirAppConfig);
    // Settings that are not a map leave the text empty, and then no "params" is added to the link.
    if (appConfig.typeId() == QMetaType::QVariantMap) {
        QVariantMap config = appConfig.toMap();
        if (params->contains(LaunchKeys::Cookies)) {
            config.insert(LaunchKeys::Cookies, utils::jsonSafe(params->value(LaunchKeys::Cookies)));
            // The merged cookies are also written back to the launch parameters, even if no link
            // is opened afterwards.
            params->setValue(LaunchKeys::AirAppConfig, config);
        }
        settings = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(utils::jsonSafe(config).toMap())).toJson(QJsonDocument::Compact));
    }

    const QString target = LaunchValues::text(*params, LaunchKeys::CallbackTarget);
    if (target.isEmpty())
        return;
    // A link of our own scheme would start the app again, in a loop.
    if (!LaunchWalker::isHttpUrl(target)) {
        qCWarning(lcShell) << "the callback target is not a web address; it is not opened";
        return;
    }
    QString url = target;
    // A target ending in "/lobby" gets "?params=" and one ending in "/lobby?id=5" gets "&params=",
    // so an existing query is extended and not started twice. The settings are encoded because
    // JSON may itself contain "&" or "#", which would cut the value short.
    if (utils::isTruthy(params->value(LaunchKeys::CallbackPassParams)) && !settings.isEmpty())
        url += (url.contains(QLatin1Char('?')) ? QStringLiteral("&params=") : QStringLiteral("?params="))
               + UrlValue::encode(settings);
    const QString window = params->contains(LaunchKeys::CallbackWindow)
                               ? LaunchValues::text(*params, LaunchKeys::CallbackWindow)
                               : LaunchKeys::UriScheme;
    // The text is read as already encoded, so the escapes made above are not escaped a second
    // time.
    m_runtime->openUrl(QUrl::fromEncoded(url.toUtf8()), window);
}

void ExitSequence::requestExitUrl()
{
    LauncherParams *params = m_hooks.params();
    const QString exitUrl = params ? LaunchValues::text(params->value(LaunchKeys::ExitUrl)) : QString();
    // With no usable exit URL there is nothing to wait for, so the app ends at once.
    if (exitUrl.isEmpty() || !LaunchWalker::isHttpUrl(exitUrl)) {
        if (!exitUrl.isEmpty())
            qCWarning(lcShell) << "the exit URL is not a web address; it is not requested";
        finishExit();
        return;
    }
    QPointer<ExitSequence> self(this);
    // Whatever the answer, and at the latest after the transfer time-out.
    LobbyService::casinoService3().exec(exitUrl, [self](const HttpResponse &) {
        if (self)
            self->finishExit();
    });
}

void ExitSequence::finishExit()
{
    // The answer to the exit URL, the deadline and a second termination can all arrive here; the
    // first one ends the app and the others return.
    if (m_stage == Stage::Finished)
        return;
    // Set before the requests are cancelled, so a cancelled request that still runs its callback
    // is stopped by the check above.
    m_stage = Stage::Finished;
    if (m_exitDeadline)
        m_exitDeadline->stop();
    // A request still running (the exit URL past the deadline, a ping) ends
    // here: nothing is left to hear its answer.
    LobbyService::casinoService3().cancel();
    LobbyService::casinoService2().cancel();
    m_runtime->exit(exitStatus());
}

void ExitSequence::noteExitStatus(int status)
{
    // Codes 0, 3 and 5 noted in that order leave 3: a zero does not take the place, and the 5
    // comes too late.
    if (m_exitStatus == 0)
        m_exitStatus = status;
}

int ExitSequence::exitStatus() const
{
    // A session that failed and is still on screen ends the app with its code.
    if (m_exitStatus == 0)
        return m_hooks.launcherExitStatus();
    return m_exitStatus;
}

void ExitSequence::failAndExit(const QString &text, bool asInfo)
{
    // The code is noted and the message shown in every stage, so a failure during the exit can
    // still set the exit code. Only the first failure, from Open, starts the hold; a later one
    // replaces neither the timer nor its remaining time.
    noteExitStatus(Launcher::EXIT_ERR_COMMON);
    m_hooks.showMessage(text, asInfo);
    if (m_stage != Stage::Open)
        return;
    m_stage = Stage::Failing;
    m_failureHold = Scheduler::current().createTimer(this);
    m_failureHold->setSingleShot(true);
    connect(m_failureHold, &SchedulerTimer::timeout, this, &ExitSequence::exitApp);
    m_failureHold->start(FailureShowMs);
}

void ExitSequence::dismissMessage()
{
    // A dismissal after the hold has run out finds the exit already begun and does nothing.
    if (isFailing())
        exitApp();
}

void ExitSequence::terminate()
{
    // The first request also cuts short a failure message still on screen, because exitApp() stops
    // its hold; a second one skips whatever the exit is waiting for.
    if (!isExiting()) {
        exitApp();
        return;
    }
    qCInfo(lcShell) << "terminated during the exit; the app ends now";
    finishExit();
}
