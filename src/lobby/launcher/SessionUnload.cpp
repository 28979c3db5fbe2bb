/*
 * Ends a session once and decides when the host hears of it. closeGame announces the request, lets
 * the game module close and enters unloadHandler, which tears down through the hooks and raises
 * the unloaded event. If a failure was noted before, the stage stops at FailureOnScreen and the
 * event waits until the window is dismissed. Windows shown while the session still runs lead back
 * into the same path through onCloseGameWindowClosed. The stage keeps a second ending from being
 * reported.
 */
#include "SessionUnload.h"

#include "GameUnloadedEvent.h"
#include "Launcher.h"
#include "LauncherLogging.h"
#include "LauncherWindows.h"

#include "platform/EventDispatcher.h"
#include "platform/Scheduler.h"
#include "utils/ResourceManager.h"

SessionUnload::SessionUnload(EventDispatcher *events, LauncherWindows *windows, const ResourceManager *resources,
                             QObject *parent)
    : QObject(parent)
    , m_events(events)
    , m_windows(windows)
    , m_resources(resources)
{
    connect(windows, &LauncherWindows::closeGameWindowClosed, this, &SessionUnload::onCloseGameWindowClosed);
}

QString SessionUnload::resourceText(const QString &key) const
{
    return utils::getResStr(m_resources, QStringLiteral("client"), key);
}

void SessionUnload::closeGame()
{
    Event request(Launcher::GAME_CLOSE_REQUEST);
    m_events->dispatchEvent(request);
    if (m_hooks.closeGameModule)
        m_hooks.closeGameModule();
    unloadHandler(Launcher::EXIT_OK);
}

void SessionUnload::unloadHandler(int exitCode)
{
    // A missing configuration tears nothing down yet. The window stores EXIT_OK as its exit code
    // and EXIT_ERR_NO_CONFIG as its status; its dismissal runs closeGame, which comes back here
    // with EXIT_OK and does the teardown, while the exit status keeps the error.
    if (exitCode == Launcher::EXIT_ERR_NO_CONFIG) {
        if (isTornDown())
            return; // nothing left to ask about
        showCloseGameWindow(resourceText(QStringLiteral("NO_CONFIG_TITLE")),
                            resourceText(QStringLiteral("NO_CONFIG_MESSAGE")), Launcher::EXIT_OK,
                            Launcher::EXIT_ERR_NO_CONFIG);
        return;
    }
    // Whatever is left goes also on a later call: only the first one reports.
    if (m_hooks.release)
        m_hooks.release();
    if (isTornDown())
        return;
    // Set before the ended hook and the events below, so a call that comes back from them stops at
    // isTornDown().
    m_stage = Stage::Unloaded;
    m_unloadedCode = exitCode;
    if (exitCode == Launcher::EXIT_ERR_COMMON)
        noteExitStatus(Launcher::EXIT_ERR_COMMON);
    if (m_hooks.ended)
        m_hooks.ended();
    if (SchedulerTimer *timer = Scheduler::current().createTimer(this)) {
        timer->setSingleShot(true);
        connect(timer, &SchedulerTimer::timeout, this, [this, timer] {
            // Deferred, because the timer is still emitting its signal here.
            timer->deleteLater();
            if (m_hooks.showGameOver)
                m_hooks.showGameOver();
        });
        timer->start(Launcher::GameOverDelayMs);
    }
    // Null means no failure was noted; an empty text that is not null still counts as one.
    if (!m_failure.text.isNull()) {
        // The host ends the app on the event: the player reads why first.
        m_stage = Stage::FailureOnScreen;
        // The non-zero status gives the window its time bound, so the host hears of the end even
        // if the player never answers.
        showCloseGameWindow(m_failure.title, m_failure.text, Launcher::EXIT_OK,
                            m_exitStatus ? m_exitStatus : Launcher::EXIT_ERR_COMMON);
        return;
    }
    raiseUnloaded();
}

void SessionUnload::raiseUnloaded()
{
    GameUnloadedEvent unloaded(m_unloadedCode, m_exitStatus, m_failure.text);
    m_events->dispatchEvent(unloaded);
}

void SessionUnload::noteExitStatus(int status)
{
    // The first non-zero status stays: after 0, 3 and 5 the result is 3.
    if (m_exitStatus == 0)
        m_exitStatus = status;
}

void SessionUnload::noteFailure(const QString &titleKey, const QString &text)
{
    if (isTornDown() || !m_failure.text.isNull())
        return;
    qCWarning(lcLauncher).noquote() << "the session fails:" << text;
    m_failure = {resourceText(titleKey), text};
    noteExitStatus(Launcher::EXIT_ERR_COMMON);
}

void SessionUnload::failSession(const QString &titleKey, const QString &text)
{
    if (isTornDown())
        return;
    // Must come before closeGame: unloadHandler looks at the noted failure to choose between the
    // window and the immediate event.
    noteFailure(titleKey, text);
    closeGame();
}

void SessionUnload::showCloseGameWindow(const QString &title, const QString &text, int exitCode, int exitStatus)
{
    // Stored before the window shows, as its dismissal reads them. A later window replaces the
    // codes of an earlier one.
    m_closeWindowExitCode = exitCode;
    m_closeWindowStatus = exitStatus;
    if (m_windows)
        m_windows->showCloseGameWindow(title, text, exitStatus != 0);
    if (exitStatus != 0)
        noteExitStatus(exitStatus); // also when the app ends before the player answers
}

void SessionUnload::onCloseGameWindowClosed()
{
    // The teardown has already run, so only the held-back event is left. The stage moves first, so
    // another dismissal ends at isTornDown() below.
    if (m_stage == Stage::FailureOnScreen) {
        m_stage = Stage::Unloaded;
        raiseUnloaded();
        return;
    }
    if (isTornDown())
        return;
    noteExitStatus(m_closeWindowStatus);
    // EXIT_OK takes the full close, with the module's hook; another code skips that hook and is
    // passed on to the unload handler.
    if (m_closeWindowExitCode == Launcher::EXIT_OK) {
        closeGame();
        return;
    }
    Event request(Launcher::GAME_CLOSE_REQUEST);
    m_events->dispatchEvent(request);
    unloadHandler(m_closeWindowExitCode);
}

void SessionUnload::onStartGameFailedNoMoney(const QString &faultMessage)
{
    // The fault message names the texts, blanks as "_". A message the bundles
    // have no text for (an empty one too) gets the insufficient-funds texts,
    // never its key.
    QString key = QString(faultMessage).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString bundle = QStringLiteral("client");
    const QString title = key + QStringLiteral("_TITLE");
    // Both texts must exist: "NO MONEY" needs "NO_MONEY" and "NO_MONEY_TITLE", and if either is
    // missing the fallback replaces the pair, so title and message match.
    if (key.isEmpty() || !m_resources || m_resources->getString(bundle, key).isEmpty()
        || m_resources->getString(bundle, title).isEmpty())
        key = QStringLiteral("InsufficientFundsException");
    // Status 0 lets the window wait without a time bound and leaves the exit status as it is.
    showCloseGameWindow(resourceText(key + QStringLiteral("_TITLE")), resourceText(key), Launcher::EXIT_OK, 0);
}

void SessionUnload::onStartGameFailedNoDefaultBet()
{
    showCloseGameWindow(resourceText(QStringLiteral("NO_DEFAULT_BET_TITLE")),
                        resourceText(QStringLiteral("NO_DEFAULT_BET_MESSAGE")), Launcher::EXIT_OK, 0);
}
