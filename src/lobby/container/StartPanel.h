#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CasinoAppConfig;
class ControlPanel;
class GameConfig;
class GameResourceLoaderBase;
class QQmlContext;
class QQuickItem;
class ResourceManager;

// The start panel over the loading screen: made in the container's QML
// engine, fed the loading progress, told when loading ends, shows its start
// buttons when the game may start, and turns the player's choice of button
// into the game settings' full-screen value.
class StartPanel : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Idle, // no panel yet
        Loading, // panel up, progress fed
        LoadingFinished, // progress display hidden
        ButtonsShown, // the player may start the game
    };

    struct Hooks
    {
        // The panel's "startGame" and "startGameFullScreen".
        std::function<void()> startGame;
        std::function<void()> startGameFullScreen;
        std::function<void()> stateChanged;
    };

    StartPanel(QQuickItem *area, GameConfig *settings, QObject *parent = nullptr);
    ~StartPanel() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The profile hands out the same skin objects on every read: their image
    // paths are made absolute once, in place, for the panel to read later.
    static void makeSkinsAbsolute(CasinoAppConfig *profile);

    // Makes the panel over the whole area; without a QML engine there is
    // none, and the game starts where its buttons would show.
    void makeControlPanel(QQmlContext *context, CasinoAppConfig *profile, GameResourceLoaderBase *loader,
                          const ResourceManager *resources, int progress);
    void setProgress(int percent);
    void finishLoading();
    // True when the game is to start at once: no panel takes the choice and
    // the container starts without one.
    bool showStartButtons();
    // The full-screen setting for a normal or a full-screen start.
    void chooseNormalStart();
    void chooseFullScreenStart();
    void dropControlPanel();

    State state() const { return m_state; }
    bool startButtonsShown() const { return m_state == State::ButtonsShown; }
    bool startsWithoutButtons() const { return m_startsWithoutButtons; }
    void setStartsWithoutButtons(bool on);
    ControlPanel *controlPanel() const;

private:
    void changed();

    QQuickItem *m_area = nullptr;
    QPointer<GameConfig> m_settings;
    Hooks m_hooks;
    State m_state = State::Idle;
    QPointer<QQuickItem> m_panel;
    QList<quint64> m_listeners;
    bool m_startsWithoutButtons = true;
};
