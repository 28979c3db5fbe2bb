#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class CasinoAppConfig;
class QQuickItem;

// The menu bar's place in the launcher until the bar host is wired in: the creation rule, its start after
// the hand-over, its state flags, visibility and teardown. The bar movie
// itself is not hosted yet: a wanted bar counts as loaded at once, so the
// launcher still becomes ready.
class MenuBarSlot : public QObject
{
    Q_OBJECT

public:
    struct Flags
    {
        bool creditsDisplayModeControlEnabled = false;
        bool fullscreenControlEnabled = true;
        bool volumeControlsEnabled = true;
        bool stretchControlEnabled = true;
    };

    explicit MenuBarSlot(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The creation rule: nothing in development mode or before the profile
    // settled; a bar not wanted makes the launcher ready; a wanted one is
    // made at most once and reports itself loaded.
    void tryCreate(CasinoAppConfig *profile, bool profileSettled, bool development, int pendingJackpots,
                   const std::function<void()> &ready, const std::function<void()> &loaded);
    bool exists() const { return false; }
    void start() {}
    void setState(const Flags &flags) { m_flags = flags; }
    Flags flags() const { return m_flags; }
    void setMenuVisible(bool visible) { m_visible = visible; }
    bool isMenuVisible() const { return m_visible; }
    void setIsMoney(bool on) { m_isMoney = on; }
    void unload() {}

private:
    bool m_triedToCreate = false;
    Flags m_flags;
    bool m_visible = true;
    bool m_isMoney = false;
};

// The session time-out, its countdown and the play statistics. Counting
// only, until the timers and the statistics window are hosted.
class SessionTimers : public QObject
{
    Q_OBJECT

public:
    explicit SessionTimers(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    void reset() {}
    void gameLoaded() {}
    void startStatistics() {}
    void arm() {}
    void stop() {}
    void countGame() { ++m_games; }
    void addBet(double bet) { m_bet += bet; }
    void addWin(double win) { m_win += win; }

    int games() const { return m_games; }
    double totalBet() const { return m_bet; }
    double totalWin() const { return m_win; }

private:
    int m_games = 0;
    double m_bet = 0;
    double m_win = 0;
};
