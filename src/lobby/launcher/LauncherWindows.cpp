// The windows over a running game: the session countdown of an idle
// player and the periodic play statistics.
#include "Launcher.h"

#include "LauncherLogging.h"

#include "LauncherLayout.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "utils/LaunchKeys.h"
#include "utils/ResourceManager.h"

void Launcher::connectViewParts()
{
    connect(m_view, &LauncherLayout::barHoverChanged, this, &Launcher::onBarHoverChanged);
    connect(m_view, &LauncherLayout::menuRootClicked, this, &Launcher::onMenuRootClicked);
    LauncherWindow *session = m_view->sessionExpiredWindow();
    connect(session, &LauncherWindow::closed, this, &Launcher::onSessionWindowClosed);
    connect(session, &LauncherWindow::accepted, this, &Launcher::onCancelGameClicked);
    connect(session, &LauncherWindow::declined, this, &Launcher::closeGame);
    connect(m_view->realtyStatWindow(), &LauncherWindow::accepted, this, &Launcher::onContinueGameClicked);
    connect(m_view->serverSlowWindow(), &LauncherWindow::declined, this, &Launcher::closeGame);
}

void Launcher::onCallsOverdue()
{
    if (m_tornDown || !m_view)
        return;
    // The player may wait on (the window's close area) or end the game.
    LauncherWindow *window = m_view->serverSlowWindow();
    window->setTitle(resourceText(QStringLiteral("SERVER_NOT_ANSWERING_TITLE")));
    window->setText(resourceText(QStringLiteral("SERVER_NOT_ANSWERING_MESSAGE")));
    window->setDeclineLabel(resourceText(QStringLiteral("END_GAME_BUTTON_LABEL")));
    window->show();
}

void Launcher::onCallsCaughtUp()
{
    if (m_view)
        m_view->serverSlowWindow()->hide();
}

void Launcher::onSessionExpired()
{
    if (m_tornDown || !m_view)
        return;
    LauncherWindow *window = m_view->sessionExpiredWindow();
    window->setTitle(resourceText(QStringLiteral("SESSION_EXPIRED_TITLE")));
    window->setAcceptLabel(resourceText(QStringLiteral("CONTINUE_BUTTON_LABEL")));
    window->setDeclineLabel(resourceText(QStringLiteral("END_GAME_BUTTON_LABEL")));
    window->show();
    updateSessionExpiredBox();
}

void Launcher::updateSessionExpiredBox()
{
    if (!m_view)
        return;
    LauncherWindow *window = m_view->sessionExpiredWindow();
    window->setText(resourceText(QStringLiteral("SESSION_EXPIRED_MESSAGE")));
    window->setHint(resourceText(QStringLiteral("SECONDS_HINT")));
    window->setCounter(QString::number(m_sessionTimeout->countdownTime()));
}

void Launcher::onSessionWindowClosed()
{
    // Closed by its button or its own close area: the player is back.
    if (!m_tornDown)
        m_sessionTimeout->reset();
}

void Launcher::onCancelGameClicked()
{
    m_view->sessionExpiredWindow()->hide();
}

void Launcher::showRealtyStat()
{
    if (m_tornDown || !m_view)
        return;
    LauncherWindow *window = m_view->realtyStatWindow();
    window->setTitle(resourceText(QStringLiteral("REALTY_STATISTICS_TITLE")));
    window->setAcceptLabel(resourceText(QStringLiteral("CONTINUE_BUTTON_LABEL")));
    window->show();
    window->setText(m_statistics->text(m_resources.get(), getParam(LaunchKeys::Currency).toString()));
}

void Launcher::onContinueGameClicked()
{
    m_view->realtyStatWindow()->hide();
}

void Launcher::showNoMoneyWindow(const QString &faultMessage)
{
    // The fault message names the texts, blanks as "_". A message the bundles
    // have no text for (an empty one too) gets the insufficient-funds texts,
    // never its key.
    QString key = QString(faultMessage).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString bundle = QStringLiteral("client");
    const QString title = key + QStringLiteral("_TITLE");
    if (key.isEmpty() || m_resources->getString(bundle, key).isEmpty()
        || m_resources->getString(bundle, title).isEmpty())
        key = QStringLiteral("InsufficientFundsException");
    showCloseGameWindow(resourceText(key + QStringLiteral("_TITLE")), resourceText(key));
}
