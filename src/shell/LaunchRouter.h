#pragma once

#include "LaunchWalker.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Event;
class Launcher;
class LauncherParams;
class ShellRuntime;

// Which road a start takes (phone, a link on a desktop, the desktop lobby,
// or none) and where a launch goes from there: straight to a Launcher, or
// through the launch negotiation first. One launch at a time. What it asks
// of the app comes in as hooks.
class LaunchRouter : public QObject
{
    Q_OBJECT

public:
    enum class Phase {
        Starting, // no road taken yet
        Waiting, // on a road, no launch under way (lobby page, desktop lobby, a failed try)
        Negotiating, // the launch negotiation runs
        Running, // a Launcher is shown
        Ended, // the Launcher unloaded
    };
    Q_ENUM(Phase)

    enum class Road { None, Phone, Link, Desktop };
    Q_ENUM(Road)

    static inline const QString UnknownPlatformText = QStringLiteral("Unknown platform we are running on!");
    static inline const QString UnableToLaunchText = QStringLiteral("Unable to launch game\n");
    static inline const QString GameLaunchFailedText = QStringLiteral("Game launch failed");

    struct Hooks
    {
        std::function<LauncherParams *()> params;
        std::function<bool()> isExiting;
        std::function<void()> subscribeForBackKey;
        std::function<void(LauncherParams *)> startKeepAlive;
        std::function<void()> openLobbyPage; // the phone road without parameters
        std::function<void()> launchGameOnDesktop; // the desktop lobby's road
        std::function<Launcher *(LauncherParams *)> createLauncher;
        std::function<void(const QStringList &)> setLocaleChain;
        std::function<void(const QString &text, bool asInfo)> failAndExit;
    };

    // runtime is not owned and must outlive the router.
    explicit LaunchRouter(ShellRuntime *runtime, QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    Phase phase() const { return m_phase; }
    Road road() const { return m_road; }
    LaunchWalker *launchWalker() const { return m_walker; }
    // A negotiation or a game has begun: no further launch starts.
    bool isLaunchUnderWay() const { return m_phase >= Phase::Negotiating; }

    // The start's platform branch.
    void runPlatformBranch();
    void launchGameOnAndroid();
    void launchGameOnIOS();
    // Routes a launch by provider type; ignored while one is under way.
    void launchGame(LauncherParams *params);
    void setupSleepMode(bool stayActive);
    // The hosted Launcher is gone.
    void onLauncherGone();

    // True for a text "ws://" or "wss://" URL with a host: the only kind a
    // game server is reached on, and the root of every file the game loads.
    static bool isGameServerEndpoint(const QVariant &endpoint);

private:
    void createLaunchWalker(const QString &url);
    void onWalkerLaunch(Event &event);
    void onWalkerError(Event &event);
    void startLauncher(LauncherParams *params);
    void failLaunch();

    ShellRuntime *m_runtime;
    Hooks m_hooks;
    Phase m_phase = Phase::Starting;
    Road m_road = Road::None;
    QPointer<LaunchWalker> m_walker;
};
