/*
 * Passes each call from the channel straight on to the road, which is also its parent and deletes
 * it.
 */
#include "DesktopChannelHandler.h"

#include "DesktopRoad.h"

DesktopChannelHandler::DesktopChannelHandler(DesktopRoad *road)
    : QObject(road)
    , m_road(road)
{
}

void DesktopChannelHandler::launchGame(const QVariantList &arguments)
{
    m_road->onChannelLaunchGame(arguments);
}

void DesktopChannelHandler::closeGame()
{
    m_road->onChannelCloseGame();
}

void DesktopChannelHandler::areYouHere()
{
    m_road->onChannelAreYouHere();
}
