/*
 * Fills and shows the launcher's windows and turns what the player does with them into signals.
 * followSession() feeds it the session's timeout, statistics and overdue-call reports, and
 * setView() supplies the windows; while there is no view, those reports show nothing. Texts come
 * from the client bundle through text(). dropSessionWindows() ends this traffic for good by
 * setting m_sessionOver, which the handlers that open session windows check first.
 */
#include "LauncherWindows.h"

#include "GameServerSession.h"
#include "LauncherLayout.h"
#include "UnansweredCalls.h"

#include "config/CasinoAppConfig.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "platform/PageBridge.h"
#include "platform/Scheduler.h"
#include "rpc/PlayerRemotingService.h"
#include "utils/ResourceManager.h"

LauncherWindows::LauncherWindows(const ResourceManager *resources, QObject *parent)
    : QObject(parent)
    , m_resources(resources)
{
}

QString LauncherWindows::text(const QString &key) const
{
    return utils::getResStr(m_resources, QStringLiteral("client"), key);
}

void LauncherWindows::setView(LauncherLayout *view)
{
    // The first view stays. A second call would connect the signals again and make each click
    // count twice.
    if (m_view || !view)
        return;
    m_view = view;
    connectWindows();
}

void LauncherWindows::connectWindows()
{
    connect(m_view->closeGameWindow(), &LauncherWindow::closed, this, &LauncherWindows::onCloseGameWindowClosed);
    LauncherWindow *session = m_view->sessionExpiredWindow();
    connect(session, &LauncherWindow::closed, this, &LauncherWindows::onSessionWindowClosed);
    // Accepting only hides the window. The closed() that follows reaches onSessionWindowClosed(),
    // which emits sessionWindowClosed(), and that resets the session timeout; the button and the
    // close area thus have the same effect.
    connect(session, &LauncherWindow::accepted, session, &LauncherWindow::hide);
    connect(session, &LauncherWindow::declined, this, &LauncherWindows::endGameChosen);
    LauncherWindow *statistics = m_view->realtyStatWindow();
    connect(statistics, &LauncherWindow::accepted, statistics, &LauncherWindow::hide);
    // Only the decline button is connected here: closing this window means waiting on, so it needs
    // no handler.
    connect(m_view->serverSlowWindow(), &LauncherWindow::declined, this, &LauncherWindows::endGameChosen);
}

void LauncherWindows::showCloseGameWindow(const QString &title, const QString &text, bool bounded)
{
    if (m_view) {
        LauncherWindow *window = m_view->closeGameWindow();
        window->setText(text);
        window->setTitle(title);
        window->show();
    }
    // The time limit of an earlier message is stopped first, or it would close a later one too
    // soon, even one shown without a limit.
    if (m_closeWindowBound)
        m_closeWindowBound->stop();
    if (!bounded)
        return;
    // A failure is not left on the screen for ever: the session ends anyway.
    if (!m_closeWindowBound) {
        // The timer is made and connected once and then restarted for each bounded message, so a
        // timeout runs the handler a single time.
        m_closeWindowBound = Scheduler::current().createTimer(this);
        m_closeWindowBound->setSingleShot(true);
        connect(m_closeWindowBound, &SchedulerTimer::timeout, this, [this] {
            // hide() brings closed(), and with it onCloseGameWindowClosed(), only if the window
            // was on the screen. With no view or no shown window the handler is called directly,
            // so the end of the session does not hang on a window.
            LauncherWindow *shown = m_view ? m_view->closeGameWindow() : nullptr;
            if (shown && shown->isShown())
                shown->hide();
            else
                onCloseGameWindowClosed();
        });
    }
    m_closeWindowBound->start(FailureShowMs);
}

void LauncherWindows::onCloseGameWindowClosed()
{
    // If the player closes the window first, the timer must not fire later and report the same
    // close again.
    if (m_closeWindowBound)
        m_closeWindowBound->stop();
    Q_EMIT closeGameWindowClosed();
}

void LauncherWindows::onCallsOverdue()
{
    if (m_sessionOver || !m_view)
        return;
    // The player may wait on (the window's close area) or end the game.
    LauncherWindow *window = m_view->serverSlowWindow();
    window->setTitle(text(QStringLiteral("SERVER_NOT_ANSWERING_TITLE")));
    window->setText(text(QStringLiteral("SERVER_NOT_ANSWERING_MESSAGE")));
    window->setDeclineLabel(text(QStringLiteral("END_GAME_BUTTON_LABEL")));
    window->show();
}

void LauncherWindows::onCallsCaughtUp()
{
    if (m_view)
        m_view->serverSlowWindow()->hide();
}

void LauncherWindows::onSessionExpired(int secondsLeft)
{
    if (m_sessionOver || !m_view)
        return;
    LauncherWindow *window = m_view->sessionExpiredWindow();
    window->setTitle(text(QStringLiteral("SESSION_EXPIRED_TITLE")));
    window->setAcceptLabel(text(QStringLiteral("CONTINUE_BUTTON_LABEL")));
    window->setDeclineLabel(text(QStringLiteral("END_GAME_BUTTON_LABEL")));
    window->show();
    // The message, hint and counter are set by the method that also follows each change of the
    // countdown, so the window opens with the current seconds.
    updateSessionExpiredBox(secondsLeft);
}

void LauncherWindows::updateSessionExpiredBox(int secondsLeft)
{
    if (!m_view)
        return;
    LauncherWindow *window = m_view->sessionExpiredWindow();
    window->setText(text(QStringLiteral("SESSION_EXPIRED_MESSAGE")));
    window->setHint(text(QStringLiteral("SECONDS_HINT")));
    window->setCounter(QString::number(secondsLeft));
}

void LauncherWindows::onSessionWindowClosed()
{
    // A close after the end of the session must not reset its timeout.
    if (!m_sessionOver)
        Q_EMIT sessionWindowClosed();
}

void LauncherWindows::showRealtyStat(const PlayStatistics &statistics, const QString &currency)
{
    if (m_sessionOver || !m_view)
        return;
    LauncherWindow *window = m_view->realtyStatWindow();
    window->setTitle(text(QStringLiteral("REALTY_STATISTICS_TITLE")));
    window->setAcceptLabel(text(QStringLiteral("CONTINUE_BUTTON_LABEL")));
    window->show();
    updateRealtyStatBox(statistics, currency);
}

void LauncherWindows::updateRealtyStatBox(const PlayStatistics &statistics, const QString &currency)
{
    if (m_view)
        m_view->realtyStatWindow()->setText(statistics.text(m_resources, currency));
}

void LauncherWindows::dropSessionWindows()
{
    // Set before the view is checked, so it holds without a view too. It is not set back here, so
    // a late report cannot reopen a window.
    m_sessionOver = true;
    if (!m_view)
        return;
    // drop() is used because hide() would raise closed() as if the player had chosen to go on. The
    // close-game window is left out, so a final message stays on the screen.
    for (LauncherWindow *window :
         {m_view->sessionExpiredWindow(), m_view->realtyStatWindow(), m_view->serverSlowWindow()})
        window->drop();
}

void LauncherWindows::followSession(GameServerSession *session, std::function<QString()> currency)
{
    SessionTimeout *timeout = session->sessionTimeout();
    // expired() brings no seconds along, so they are read from the timeout when it fires.
    connect(timeout, &SessionTimeout::expired, this, [this, timeout] { onSessionExpired(timeout->countdownTime()); });
    connect(timeout, &SessionTimeout::countdownTimeChanged, this, &LauncherWindows::updateSessionExpiredBox);
    // Statistics and currency are both read when the timer falls due, so the window shows current
    // figures. An empty currency function gives an empty string.
    connect(session->statisticsTimer(), &StatisticsTimer::due, this, [this, session, currency = std::move(currency)] {
        showRealtyStat(*session->statistics(), currency ? currency() : QString());
    });
    connect(session->unansweredCalls(), &UnansweredCalls::overdue, this, &LauncherWindows::onCallsOverdue);
    connect(session->unansweredCalls(), &UnansweredCalls::caughtUp, this, &LauncherWindows::onCallsCaughtUp);
    connect(this, &LauncherWindows::sessionWindowClosed, session, &GameServerSession::resetSessionTimeout);
}
