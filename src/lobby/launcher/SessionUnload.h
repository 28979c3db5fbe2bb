#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class EventDispatcher;
class LauncherWindows;
class ResourceManager;

// The end of a session: closeGame, the unload handler the game ends the
// session with, the one teardown, the failure the player reads before the
// host hears of the end, the exit status, and the close-game window's uses
// (no configuration, no money, no default bet). What is torn down comes in
// as hooks.
class SessionUnload : public QObject
{
    Q_OBJECT

public:
    // The session's end: running; torn down with a failure on the screen the
    // player reads before the host hears of it; unloaded ("unloadGame" raised).
    enum class Stage { Running, FailureOnScreen, Unloaded };

    struct Hooks
    {
        std::function<void()> closeGameModule; // the running game's close(), its errors ignored
        std::function<void()> release; // timers stop, the profile goes, every part is torn down
        std::function<void()> ended; // once, at the first teardown: the page and the view hear of it
        std::function<void()> showGameOver; // the game-over text, a while after the end
    };

    SessionUnload(EventDispatcher *events, LauncherWindows *windows, const ResourceManager *resources,
                  QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    Stage stage() const { return m_stage; }
    bool isTornDown() const { return m_stage != Stage::Running; }
    // What the process should end with so far: 0, or the code of the
    // session's failure.
    int exitStatus() const { return m_exitStatus; }

    void closeGame();
    void unloadHandler(int exitCode);
    // A failure that ends the session at once: the teardown runs now, the
    // player reads why, and the host hears of the end after that.
    void failSession(const QString &titleKey, const QString &text);
    // The first failure is the one the player reads.
    void noteFailure(const QString &titleKey, const QString &text);
    void noteExitStatus(int status);

    // A window whose dismissal ends the session with exitCode; exitStatus is
    // the failure it reports (0 for none: no time bound then).
    void showCloseGameWindow(const QString &title, const QString &text, int exitCode, int exitStatus);
    void onStartGameFailedNoMoney(const QString &faultMessage);
    void onStartGameFailedNoDefaultBet();

private:
    void onCloseGameWindowClosed();
    void raiseUnloaded();
    QString resourceText(const QString &key) const;

    EventDispatcher *m_events = nullptr;
    QPointer<LauncherWindows> m_windows;
    const ResourceManager *m_resources = nullptr;
    Hooks m_hooks;
    Stage m_stage = Stage::Running;
    int m_closeWindowExitCode = 0;
    int m_closeWindowStatus = 0;
    int m_exitStatus = 0;
    int m_unloadedCode = 0;
    struct Failure
    {
        QString title;
        QString text; // null: none
    } m_failure;
};
