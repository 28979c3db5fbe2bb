#pragma once

#include <QList>
#include <QRandomGenerator>

// The demo game's slot logic: five reels of three rows, ten fixed lines,
// seven symbols. A line pays three, four or five of a kind from the left;
// three stars anywhere start free games.
class DemoSlot
{
public:
    enum Symbol { Cherry, Lemon, Orange, Plum, Bar, Seven, Star, SymbolCount };
    static constexpr int Reels = 5;
    static constexpr int Rows = 3;
    static constexpr int Lines = 10;
    static constexpr int FreeGamesAwarded = 3;

    // reels[column][row]
    using Window = QList<QList<int>>;

    struct Outcome
    {
        Window window;
        double winCredits = 0;   // for a bet of one credit per line
        QList<int> winningLines; // 0-based
        bool freeGames = false;
    };

    explicit DemoSlot(quint32 seed) : m_random(seed) {}

    Outcome spin(int linesPlayed);
    // The credits a window pays on the first linesPlayed lines.
    static Outcome evaluate(const Window &window, int linesPlayed);
    // Row of each reel for line n (0..Lines-1).
    static const QList<int> &line(int n);
    // Credits for count (3..5) of a kind.
    static int pays(int symbol, int count);

private:
    QRandomGenerator m_random;
};
