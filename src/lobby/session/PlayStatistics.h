#pragma once

#include "amf/DecimalAmount.h"

#include <QObject>
#include <QString>

#include <optional>

class ResourceManager;

// What the player has done since the game was put on stage: games, total
// bet and total win, and the time played, shown in the statistics window.
class PlayStatistics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int gamesPlayed READ gamesPlayed NOTIFY changed)
    Q_PROPERTY(DecimalAmount totalBet READ totalBet NOTIFY changed)
    Q_PROPERTY(DecimalAmount totalWin READ totalWin NOTIFY changed)

public:
    explicit PlayStatistics(QObject *parent = nullptr);

    int gamesPlayed() const { return m_gamesPlayed; }
    DecimalAmount totalBet() const { return m_totalBet; }
    DecimalAmount totalWin() const { return m_totalWin; }

    // The hand-over: time played counts from here, on a monotonic clock.
    void markGameLoaded();
    // Milliseconds since markGameLoaded, never negative; 0 before it.
    qint64 playedMs() const;

    // One start-game result. A round whose bet cannot be read still counts
    // as a game; its bet is simply not added.
    void countGame(const std::optional<DecimalAmount> &totalBet);
    // Each end-feature result replaces the win the next end of game adds.
    void rememberFeatureWin(const std::optional<DecimalAmount> &win);
    // An end of game: adds the round's remembered win, once.
    void countEndOfGame();

    // The window text: "REALTY_STATISTICS_CONTENT" of the "client" bundle
    // with {0} time played, {1} games, {2} bet, {3} win, {4} win minus bet.
    QString text(const ResourceManager *resources, const QString &currency) const;

Q_SIGNALS:
    void changed();

private:
    int m_gamesPlayed = 0;
    DecimalAmount m_totalBet;
    DecimalAmount m_totalWin;
    DecimalAmount m_featureWin;
    std::optional<qint64> m_loadedAtMs;
};
