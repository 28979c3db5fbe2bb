#pragma once

#include <QObject>
#include <QString>

#include <functional>

class LauncherParams;
class SchedulerTimer;
class ShellRuntime;

// The way out of the app: back to the lobby (the callback URL on a phone,
// the "launcherClosed" notice on a desktop), the exit URL, and the end of
// the process with its code, all under one deadline and a watchdog past it.
// A failure's message stays up first, until dismissed or timed out. What it
// reads and shows comes in as hooks. It runs once.
class ExitSequence : public QObject
{
    Q_OBJECT

public:
    enum class Stage {
        Open, // nothing has ended the app yet
        Failing, // a failure's message is up; the exit follows it
        Exiting, // the exit sequence runs
        Finished, // the runtime was told to end the process
    };
    Q_ENUM(Stage)

    // The exit sequence's one deadline: the lobby's notice and the exit URL
    // get this long in all, then the app ends whatever is still pending.
    static constexpr int ExitDeadlineMs = 5000;
    // Past the deadline, how long the process may still take to end before
    // it is ended without its shutdown (a blocked event loop, a busy worker).
    static constexpr int ExitGraceMs = 3000;
    // How long a failure's message stays up before the exit goes on by itself.
    static constexpr int FailureShowMs = 10000;

    struct Hooks
    {
        std::function<LauncherParams *()> params;
        std::function<bool()> linkRoad; // a start by a link returns through the callback, as a phone does
        std::function<void()> showGameOver;
        std::function<void(const QString &, bool asInfo)> showMessage;
        // The desktop lobby hears of the close; false when there is nobody
        // to tell. done runs once the notice is out.
        std::function<bool(std::function<void()> done)> notifyLobby;
        std::function<int()> launcherExitStatus; // 0 without a launcher
    };

    // runtime is not owned and must outlive the sequence.
    explicit ExitSequence(ShellRuntime *runtime, QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    Stage stage() const { return m_stage; }
    bool isExiting() const { return m_stage == Stage::Exiting || m_stage == Stage::Finished; }
    // A failure's message is up and the player may dismiss it.
    bool isFailing() const { return m_stage == Stage::Failing; }

    void exitApp();
    // A failure of the shell's roads: its message on the error (or info)
    // screen until the player dismisses it or FailureShowMs pass, then the
    // exit, which ends the process with a non-zero code.
    void failAndExit(const QString &text, bool asInfo = false);
    void dismissMessage();
    // SIGTERM or SIGINT: the orderly exit, or, once it has begun, the end now.
    void terminate();

    // The first non-zero code wins.
    void noteExitStatus(int status);
    // The code the process ends with: 0, or the failure's code.
    int exitStatus() const;

Q_SIGNALS:
    void exitingChanged();

private:
    void openCallback(LauncherParams *params);
    void requestExitUrl();
    void finishExit();

    ShellRuntime *m_runtime;
    Hooks m_hooks;
    Stage m_stage = Stage::Open;
    SchedulerTimer *m_exitDeadline = nullptr;
    SchedulerTimer *m_failureHold = nullptr;
    int m_exitStatus = 0;
};
