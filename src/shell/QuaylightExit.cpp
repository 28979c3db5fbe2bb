// The exit sequence: back to the lobby and out.

#include "Quaylight.h"

#include "LaunchValues.h"
#include "LaunchWalker.h"
#include "ShellLogging.h"
#include "ShellRuntime.h"

#include "http/LobbyService.h"
#include "platform/Scheduler.h"
#include "interprocess/BiDirLocalConnection.h"
#include "utils/BoolReads.h"
#include "utils/JsonSafe.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/Platform.h"
#include "utils/UrlValue.h"

#include <QJsonDocument>
#include <QJsonObject>

void Quaylight::exitApp()
{
    // Several causes can ask for the exit; only the first runs the steps. The flag is set before
    // the signal, so a listener that calls back in returns here.
    if (m_exiting)
        return;
    m_exiting = true;
    // The message's hold time is over once the exit begins, which also makes a later
    // dismissMessage do nothing.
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
    m_exitDeadline->start(ExitDeadlineMs);
    // Set later than the deadline by the grace time, so the orderly finishExit gets its chance
    // first. The status handed over is the one known now.
    m_runtime->armExitWatchdog(ExitDeadlineMs + ExitGraceMs, exitStatus());

    if (Platform::isMobile() || m_linkRoad) {
        if (Platform::isIOS())
            showGameOver();
        // The callback is opened without waiting, and the exit URL is still requested below.
        openCallback();
    } else if ((Platform::isWindows() || Platform::isLinux()) && m_localConn && m_params) {
        // The lobby hears of the close before anything else can end us.
        m_localConn->send(QStringLiteral("launcherClosed"),
                          {utils::jsonSafe(m_params->toVariantMap())});
        // The flush may be reported after this object is gone, so the callback holds a guarded
        // pointer.
        QPointer<Quaylight> self(this);
        m_localConn->whenFlushed([self] {
            if (self)
                self->requestExitUrl();
        });
        // The exit URL waits for the flush here. If the flush is never reported, the deadline ends
        // the app.
        return;
    }
    requestExitUrl();
}

void Quaylight::openCallback()
{
    if (!m_params)
        return;
    // Stays empty unless the app config is a map, and then no params are added to the address.
    QString settings = QStringLiteral("");
    const QVariant appConfig = m_params->value(LaunchKeys::AirAppConfig);
    if (appConfig.typeId() == QMetaType::QVariantMap) {
        QVariantMap config = appConfig.toMap();
        if (m_params->contains(LaunchKeys::Cookies)) {
            config.insert(LaunchKeys::Cookies, utils::jsonSafe(m_params->value(LaunchKeys::Cookies)));
            // toMap gave a copy, so the config with the cookies has to be written back to the
            // launch parameters.
            m_params->setValue(LaunchKeys::AirAppConfig, config);
        }
        settings = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(utils::jsonSafe(config).toMap())).toJson(QJsonDocument::Compact));
    }

    const QString target = LaunchValues::text(*m_params, LaunchKeys::CallbackTarget);
    if (target.isEmpty())
        return;
    // A link of our own scheme would start the app again, in a loop.
    if (!LaunchWalker::isHttpUrl(target)) {
        qCWarning(lcShell) << "the callback target is not a web address; it is not opened";
        return;
    }
    QString url = target;
    // A target ending in "back?id=7" gets "&params=", one ending in "back" gets "?params=". The
    // settings are encoded so that their own & and = do not split the query.
    if (utils::isTruthy(m_params->value(LaunchKeys::CallbackPassParams)) && !settings.isEmpty())
        url += (url.contains(QLatin1Char('?')) ? QStringLiteral("&params=") : QStringLiteral("?params="))
               + UrlValue::encode(settings);
    const QString window = m_params->contains(LaunchKeys::CallbackWindow)
                               ? LaunchValues::text(*m_params, LaunchKeys::CallbackWindow)
                               : LaunchKeys::UriScheme;
    // The text already holds percent-encoded settings, so it is parsed as encoded.
    m_runtime->openUrl(QUrl::fromEncoded(url.toUtf8()), window);
}

void Quaylight::requestExitUrl()
{
    // Without parameters the URL is empty, and the exit finishes at once.
    const QString exitUrl = m_params ? LaunchValues::text(m_params->value(LaunchKeys::ExitUrl)) : QString();
    if (exitUrl.isEmpty() || !LaunchWalker::isHttpUrl(exitUrl)) {
        if (!exitUrl.isEmpty())
            qCWarning(lcShell) << "the exit URL is not a web address; it is not requested";
        finishExit();
        return;
    }
    QPointer<Quaylight> self(this);
    // Whatever the answer, and at the latest after the transfer time-out.
    LobbyService::casinoService3().exec(exitUrl, [self](const HttpResponse &) {
        if (self)
            self->finishExit();
    });
}

void Quaylight::finishExit()
{
    // The answer, the deadline and terminate can each arrive here; the first one wins. Set before
    // the cancels below, it also stops a cancelled request's callback from running this twice.
    if (std::exchange(m_finished, true))
        return;
    if (m_exitDeadline)
        m_exitDeadline->stop();
    // A request still running (the exit URL past the deadline, a ping) ends
    // here: nothing is left to hear its answer.
    LobbyService::casinoService3().cancel();
    LobbyService::casinoService2().cancel();
    m_runtime->exit(exitStatus());
}

void Quaylight::noteExitStatus(int status)
{
    // The first failure is kept: noting 0, then 5, then 3 leaves 5.
    if (m_exitStatus == 0)
        m_exitStatus = status;
}

// A noted status comes before the launcher's own, which is asked only while the noted one is 0.
int Quaylight::exitStatus() const
{
    // A session that failed and is still on screen ends the app with its code.
    if (m_exitStatus == 0 && m_launcher)
        return m_launcher->exitStatus();
    return m_exitStatus;
}

void Quaylight::failAndExit(const QString &text, bool asInfo)
{
    noteExitStatus(Launcher::EXIT_ERR_COMMON);
    if (asInfo)
        showInfo(text);
    else
        showError(text);
    // A second failure replaces the text but does not restart the hold, so repeated failures
    // cannot put off the exit.
    if (m_exiting || m_failureHold)
        return;
    m_failureHold = Scheduler::current().createTimer(this);
    m_failureHold->setSingleShot(true);
    connect(m_failureHold, &SchedulerTimer::timeout, this, &Quaylight::exitApp);
    m_failureHold->start(FailureShowMs);
}

void Quaylight::dismissMessage()
{
    // Acts only while the hold is running, so a dismissal cannot end an app that shows no failure.
    if (m_failureHold && m_failureHold->isActive())
        exitApp();
}

void Quaylight::terminate()
{
    // The first request takes the orderly way; a second does not wait for peers or the deadline.
    if (!m_exiting) {
        exitApp();
        return;
    }
    qCInfo(lcShell) << "terminated during the exit; the app ends now";
    finishExit();
}
