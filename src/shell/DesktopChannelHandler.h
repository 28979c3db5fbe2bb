#pragma once

#include <QObject>
#include <QVariantList>

class DesktopRoad;

// The calls the desktop lobby may make over the channel, and nothing else.
class DesktopChannelHandler : public QObject
{
    Q_OBJECT

public:
    explicit DesktopChannelHandler(DesktopRoad *road);

    Q_INVOKABLE void launchGame(const QVariantList &arguments);
    Q_INVOKABLE void closeGame();
    Q_INVOKABLE void areYouHere();

private:
    DesktopRoad *m_road;
};
