#pragma once

#include "amf/DecimalAmount.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <functional>

class CasinoAppConfig;
class JackpotFeed;
class MenuBarHost;
class MovieEngine;
class PlayerServiceEvent;
class QQuickItem;
class ResourceManager;
class SylvaraEvent;
class WinClip;
namespace sylvara::client {
class Jackpot;
}

// The jackpots around the game: the updates on their way to the menu bar's
// display, the hits passed on to the bar, and a round whose start-game
// result carries a hit, held back from the game while the win clip plays and
// released to it when the player closes the clip. One clip at a time; a
// second win waits for the first to be closed.
class JackpotWinHold : public QObject
{
    Q_OBJECT

public:
    // What the hold is doing: nothing held, a win on the screen (the game
    // hidden, its result held), or released at the teardown (no clip shows again).
    enum class Phase { Idle, ShowingWin, Released };

    struct Hooks
    {
        std::function<void(bool)> showGame; // the game container behind the clip
        std::function<void()> barWanted; // an update was kept: the bar's creation rule runs
        std::function<void(const SylvaraEvent &)> deliverHit; // a hit push for the bar
    };

    explicit JackpotWinHold(QObject *parent = nullptr);
    ~JackpotWinHold() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setProfile(CasinoAppConfig *profile) { m_profile = profile; }
    void setBar(MenuBarHost *bar);
    // The clip is made once there is an engine to load it into; without one
    // a held result goes to the game at once.
    void createWinClip(MovieEngine *engine, QQuickItem *group, const ResourceManager *resources);

    static bool isJackpotHit(const QObject *action);
    static bool isJackpotUpdate(const QObject *action);

    Phase phase() const { return m_phase; }
    JackpotFeed *feed() const { return m_feed; }
    WinClip *winClip() const { return m_winClip; }
    // True while the clip shows: the bar's close is masked then.
    bool isWinShowing() const;

    // A jackpot push of the game server (its page message is already out).
    void onJackpotPush(SylvaraEvent &event, sylvara::client::Jackpot *jackpot);
    // At the bar's set-up: the updates that came before it, in arrival order.
    void setupJackpots();
    // A start-game result that won a jackpot: kept until its clip is closed.
    void holdStartGame(PlayerServiceEvent *event, sylvara::client::Jackpot *hit);
    void showJackpotWin(const QString &name, const DecimalAmount &amount, const QString &currency);
    void scaleWinClip(const QSizeF &host);
    // The teardown: the held results go unanswered, there is no game left to hear them.
    void release();

private:
    struct HeldStartGame
    {
        QPointer<PlayerServiceEvent> event;
        QString name;
        DecimalAmount amount;
        QString currency;
    };

    void showNextJackpotWin();
    void onWinClipFinished();

    Hooks m_hooks;
    JackpotFeed *m_feed = nullptr;
    WinClip *m_winClip = nullptr;
    QPointer<CasinoAppConfig> m_profile;
    QList<HeldStartGame> m_heldStartGames; // in arrival order; the first one's clip shows
    Phase m_phase = Phase::Idle;
};
