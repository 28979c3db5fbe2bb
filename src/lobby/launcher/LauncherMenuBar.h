#pragma once

#include "lobby/menubar/MenuBarHost.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class CasinoAppConfig;
class GameSettingsBinding;
class JackpotWinHold;
class LauncherLayout;
class MovieEngine;
class PlayerServiceEvent;
class QQmlPropertyMap;
class QQuickItem;
class SylvaraEvent;
class TapWatcher;

// The menu bar beside the game, as the launcher hosts it: whether it is
// wanted and when it is created, its set-up and state, the player's commands
// turned into settings toggles, the balance answers and the pushes it is
// handed, its start after the hand-over, its visibility and auto-hide (the
// pointer, the root button and, on a phone's app runtime, taps), and the
// game area's inset below it. The movie itself is the MenuBarHost's.
class LauncherMenuBar : public QObject
{
    Q_OBJECT

public:
    // The buttons the game allows on the bar (its settings object may declare them).
    struct ControlFlags
    {
        bool creditsDisplayModeControlEnabled = false;
        bool fullscreenControlEnabled = true;
        bool volumeControlsEnabled = true;
        bool stretchControlEnabled = true;
    };

    struct Hooks
    {
        std::function<bool()> canClose; // the bar's close predicate
        std::function<bool()> gameRunning; // a game module runs: the bar may hide by itself
        std::function<void()> focusGame; // keyboard focus back to the game after a command
        std::function<void()> requestBalance; // the bar asks the game server for the balance
        std::function<void()> ready; // no bar is wanted: the launcher is ready without one
    };

    LauncherMenuBar(GameSettingsBinding *settings, JackpotWinHold *jackpots, QObject *parent = nullptr);
    ~LauncherMenuBar() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setView(LauncherLayout *view);
    void setProfile(CasinoAppConfig *profile) { m_profile = profile; }
    // The bar's host, once there is an engine to load the movie into; taps on
    // tapArea drive the auto-hide on a phone's app runtime.
    void createHost(MovieEngine *engine, QQuickItem *tapArea);

    MenuBarHost *host() const { return m_host; }
    QObject *menuBarObj() const { return m_host ? m_host->menuBarObj() : nullptr; }
    ControlFlags controlFlags() const { return m_flags; }

    // The creation rule, once the profile has loaded or failed.
    void tryCreateMenuBar(bool development, bool profileFailed);
    // Loads the bar when the rule wants it (at most once).
    MenuBarHost::Decision createMenuBar();
    // After "menuBarLoaded": parameters, commands, the kept jackpots, the layout.
    void setupMenuBar();
    // At game initialisation: the game's four control flags from its settings bag.
    void readControlFlags(const QQmlPropertyMap *bag);
    void setupMenuBarState();
    void startMenuBar();
    void showMenuBar(bool shown);
    void hideMenuWithDelay();

    // A push for the bar: it gets its own copy, record included.
    void deliverToBar(const SylvaraEvent &event);
    // The remoting service's balance answer.
    void onBalanceAnswer(PlayerServiceEvent *event);
    void teardown();

Q_SIGNALS:
    // The bar's movie is in: the launcher tells its host, then sets it up.
    void loaded();
    void closeRequested();
    void menuBarObjChanged();

private:
    void onMenuBarFailed();
    void onBarCommand(const QString &type);
    void onBarHoverChanged(bool hovered);
    void onMenuRootClicked();
    void watchTaps();
    void onLauncherTap(QPointF scenePos);
    void updateMenuLayout();

    QPointer<GameSettingsBinding> m_settings;
    QPointer<JackpotWinHold> m_jackpots;
    QPointer<LauncherLayout> m_view;
    QPointer<CasinoAppConfig> m_profile;
    QPointer<QQuickItem> m_tapArea;
    MenuBarHost *m_host = nullptr;
    TapWatcher *m_tapWatcher = nullptr;
    ControlFlags m_flags;
    Hooks m_hooks;
};
