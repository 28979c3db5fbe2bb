// The windows over a running game: the session countdown of an idle
// player and the periodic play statistics.
#include "Launcher.h"

#include "LauncherLogging.h"

#include "controls/ImageButton.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "utils/LaunchKeys.h"
#include "utils/ResourceManager.h"

#include <QQuickItem>

namespace {

void setText(QQuickItem *item, const QString &text)
{
    if (item)
        item->setProperty(item->metaObject()->indexOfProperty("label") >= 0 ? "label" : "text", text);
}

} // namespace

void Launcher::connectViewParts()
{
    connect(m_view, SIGNAL(barHoverChanged(bool)), this, SLOT(onBarHoverChanged(bool)));
    connect(m_view, SIGNAL(menuRootClicked()), this, SLOT(onMenuRootClicked()));
    if (QQuickItem *window = part("sessionExpiredWindow"))
        connect(window, SIGNAL(close()), this, SLOT(onSessionWindowClosed()));
    if (QQuickItem *button = part("cancelGameButton"))
        connect(button, SIGNAL(clicked()), this, SLOT(onCancelGameClicked()));
    if (QQuickItem *button = part("endGameButton"))
        connect(button, SIGNAL(clicked()), this, SLOT(closeGame()));
    if (QQuickItem *button = part("continueGameButton"))
        connect(button, SIGNAL(clicked()), this, SLOT(onContinueGameClicked()));
    if (auto *button = qobject_cast<ImageButton *>(part("serverSlowEndButton")))
        connect(button, &ImageButton::clicked, this, &Launcher::closeGame);
}

void Launcher::onCallsOverdue()
{
    if (m_tornDown)
        return;
    QQuickItem *window = part("serverSlowWindow");
    if (!window)
        return;
    // The player may wait on (the window's close area) or end the game.
    window->setProperty("title", resourceText(QStringLiteral("SERVER_NOT_ANSWERING_TITLE")));
    setText(part("serverSlowInfoLabel"), resourceText(QStringLiteral("SERVER_NOT_ANSWERING_MESSAGE")));
    setText(part("serverSlowEndButton"), resourceText(QStringLiteral("END_GAME_BUTTON_LABEL")));
    QMetaObject::invokeMethod(window, "show");
}

void Launcher::onCallsCaughtUp()
{
    if (QQuickItem *window = part("serverSlowWindow"))
        QMetaObject::invokeMethod(window, "hide");
}

void Launcher::onSessionExpired()
{
    if (m_tornDown)
        return;
    QQuickItem *window = part("sessionExpiredWindow");
    if (!window)
        return;
    window->setProperty("title", resourceText(QStringLiteral("SESSION_EXPIRED_TITLE")));
    setText(part("cancelGameButton"), resourceText(QStringLiteral("CONTINUE_BUTTON_LABEL")));
    setText(part("endGameButton"), resourceText(QStringLiteral("END_GAME_BUTTON_LABEL")));
    QMetaObject::invokeMethod(window, "show");
    updateSessionExpiredBox();
}

void Launcher::updateSessionExpiredBox()
{
    setText(part("sessionCountdownHintLabel1"), resourceText(QStringLiteral("SESSION_EXPIRED_MESSAGE")));
    setText(part("sessionCountdownHintLabel2"), resourceText(QStringLiteral("SECONDS_HINT")));
    setText(part("sessionCountdownTimerLabel"), QString::number(m_sessionTimeout->countdownTime()));
}

void Launcher::onSessionWindowClosed()
{
    // Closed by its button or its own close area: the player is back.
    if (!m_tornDown)
        m_sessionTimeout->reset();
}

void Launcher::onCancelGameClicked()
{
    if (QQuickItem *window = part("sessionExpiredWindow"))
        QMetaObject::invokeMethod(window, "hide");
}

void Launcher::showRealtyStat()
{
    if (m_tornDown)
        return;
    QQuickItem *window = part("realtyStatWindow");
    if (!window)
        return;
    window->setProperty("title", resourceText(QStringLiteral("REALTY_STATISTICS_TITLE")));
    setText(part("continueGameButton"), resourceText(QStringLiteral("CONTINUE_BUTTON_LABEL")));
    QMetaObject::invokeMethod(window, "show");
    setText(part("realtyInfoLabel"),
            m_statistics->text(m_resources.get(), getParam(LaunchKeys::Currency).toString()));
}

void Launcher::onContinueGameClicked()
{
    if (QQuickItem *window = part("realtyStatWindow"))
        QMetaObject::invokeMethod(window, "hide");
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
