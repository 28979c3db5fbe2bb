#pragma once

#include "interprocess/BiDirLocalConnection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class DesktopChannelHandler;
class LauncherParams;

// The desktop lobby's road: the local channel to the lobby program, the
// "ready" announcement, its "launchGame", "closeGame" and "areYouHere"
// calls, and the "launcherClosed" notice at exit. What it asks of the app
// comes in as hooks.
class DesktopRoad : public QObject
{
    Q_OBJECT

public:
    static inline const QString InvalidArgumentsText = QStringLiteral("Invalid arguments got!");
    static inline const QString NoLocalChannelText = QStringLiteral(
        "The local inter-process channel this app needs is not supported here; the app cannot continue.");

    struct Hooks
    {
        std::function<void(const QString &)> showInfo;
        std::function<void(const QString &)> showError;
        std::function<void(const QString &detail)> showLaunchFailed;
        std::function<void()> showPreloader;
        std::function<bool()> launchUnderWay; // a launch, or the exit, has begun
        std::function<void(const QVariantMap &params)> launch;
        std::function<void()> closeGame;
    };

    // ownId qualifies this app's channel names; lobbyId is the desktop lobby
    // program's id.
    DesktopRoad(const QString &ownId, const QString &lobbyId, QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    BiDirLocalConnection *localConnection() const { return m_localConn; }

    void launchGameOnDesktop();
    // Tells the lobby that the launcher closed, with params; done runs once
    // the notice is out. False (and done never runs) without a channel or
    // parameters.
    bool sendLauncherClosed(LauncherParams *params, std::function<void()> done);

    // The lobby's calls.
    void onChannelLaunchGame(const QVariantList &arguments);
    void onChannelCloseGame();
    void onChannelAreYouHere();

private:
    QString m_ownId;
    QString m_lobbyId;
    Hooks m_hooks;
    DesktopChannelHandler *m_channelHandler;
    QPointer<BiDirLocalConnection> m_localConn;
};
