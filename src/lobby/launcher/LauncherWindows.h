#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class GameServerSession;
class LauncherLayout;
class PlayStatistics;
class ResourceManager;
class SchedulerTimer;

// The windows over the game: the close-game window through which a session
// ends (a failure's one closes by itself after a while), the window of a
// server that does not answer, the idle session's countdown and the play
// statistics. It fills and shows them from the "client" texts and reports
// what the player answered; what follows is the launcher's to decide.
class LauncherWindows : public QObject
{
    Q_OBJECT

public:
    // How long a window that ends the session on a failure waits for the
    // player before the session ends by itself.
    static constexpr int FailureShowMs = 10000;

    explicit LauncherWindows(const ResourceManager *resources, QObject *parent = nullptr);

    // The view's windows; the windows are shown only once there is a view.
    void setView(LauncherLayout *view);
    // The session's clocks and unanswered calls show their windows, and the
    // player's return from the session window resets its time-out; the
    // statistics are shown in the currency of the moment.
    void followSession(GameServerSession *session, std::function<QString()> currency);

    // A bounded window is dismissed by itself after FailureShowMs.
    void showCloseGameWindow(const QString &title, const QString &text, bool bounded);

    // A game-server call has waited long for its answer, or all are in again.
    void onCallsOverdue();
    void onCallsCaughtUp();

    void onSessionExpired(int secondsLeft);
    void updateSessionExpiredBox(int secondsLeft);
    void showRealtyStat(const PlayStatistics &statistics, const QString &currency);
    void updateRealtyStatBox(const PlayStatistics &statistics, const QString &currency);

    // The teardown: the session's windows go, and none of them shows again.
    void dropSessionWindows();

Q_SIGNALS:
    // The close-game window was dismissed, or its time ran out.
    void closeGameWindowClosed();
    // The player chose to end the game (the session window or the waiting one).
    void endGameChosen();
    // The session window was closed by its button or its own close area: the player is back.
    void sessionWindowClosed();

private:
    void connectWindows();
    void onCloseGameWindowClosed();
    void onSessionWindowClosed();
    QString text(const QString &key) const;

    const ResourceManager *m_resources = nullptr;
    QPointer<LauncherLayout> m_view;
    SchedulerTimer *m_closeWindowBound = nullptr;
    bool m_sessionOver = false;
};
