#pragma once

#include "config/Config.h"
#include "lobby/launcher/Launcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class LauncherParams;
class ShellScreen;
class VerifyCacheEvent;

// The hosted Launcher: made in the window's launcher place, its launch
// parameters completed (root URL, loader kind, settings file), its events
// heard (cache versions, menu bar, loading failure, unload) and removed
// again. What it asks of the app comes in as hooks.
class LauncherHost : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<LauncherParams *()> params; // the launch parameters as they stand now
        std::function<void()> showFullScreen;
        std::function<void(const QString &detail)> showLaunchFailed;
        // The launcher's first screen is up (its documents are all made).
        std::function<void()> ready;
        // The launcher unloaded and is gone; exitStatus is the session's.
        std::function<void(int exitStatus)> unloaded;
    };

    // screen is where the launcher goes; not owned.
    explicit LauncherHost(ShellScreen *screen, QObject *parent = nullptr);
    ~LauncherHost() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    Launcher *launcher() const { return m_launcher; }
    Config *gameConfStorage() const { return m_gameConfStorage; }

    // Makes, wires and shows a launcher and completes params; nullptr when
    // the window has no place for one. The caller starts it.
    Launcher *createLauncher(LauncherParams *params);
    // Off the layout and forgotten; deleted on a later turn.
    void destroyLauncher();

    // "https://" for "wss", "http://" for anything else.
    static QString getHttpSchemeFromWs(const QString &scheme);

Q_SIGNALS:
    void launcherChanged();

private:
    void wireLauncher();
    void verifyCache(VerifyCacheEvent &event);

    ShellScreen *m_screen;
    Hooks m_hooks;
    QPointer<Launcher> m_launcher;
    QPointer<Config> m_gameConfStorage;
    QVariant m_errorWhileLoading;
};
