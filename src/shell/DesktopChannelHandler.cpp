#include "DesktopChannelHandler.h"

#include "Quaylight.h"

DesktopChannelHandler::DesktopChannelHandler(Quaylight *app)
    : QObject(app)
    , m_app(app)
{
}

void DesktopChannelHandler::launchGame(const QVariantList &arguments)
{
    m_app->onChannelLaunchGame(arguments);
}

void DesktopChannelHandler::closeGame()
{
    m_app->onChannelCloseGame();
}

void DesktopChannelHandler::areYouHere()
{
    m_app->onChannelAreYouHere();
}
