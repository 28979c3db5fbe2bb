#include "DemoSlot.h"

#include <array>

namespace {
// Each reel's strip: common fruit often, sevens and stars rarely.
const std::array<int, 20> Strip = {0, 1, 2, 0, 3, 1, 4, 0, 2, 6, 1, 3, 5, 0, 2, 4, 1, 3, 0, 6};
} // namespace

const QList<int> &DemoSlot::line(int n)
{
    static const QList<QList<int>> lines = {
        {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
        {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {0, 1, 0, 1, 0},
    };
    return lines.at(qBound(0, n, Lines - 1));
}

int DemoSlot::pays(int symbol, int count)
{
    static const int table[SymbolCount][3] = {
        {5, 10, 20}, {5, 10, 25}, {10, 20, 40}, {10, 25, 50}, {20, 50, 100}, {50, 150, 500}, {0, 0, 0},
    };
    if (symbol < 0 || symbol >= SymbolCount || count < 3 || count > 5)
        return 0;
    return table[symbol][count - 3];
}

DemoSlot::Outcome DemoSlot::spin(int linesPlayed)
{
    Window window;
    for (int reel = 0; reel < Reels; ++reel) {
        const int stop = int(m_random.bounded(quint32(Strip.size())));
        QList<int> column;
        for (int row = 0; row < Rows; ++row)
            column << Strip[(stop + row) % Strip.size()];
        window << column;
    }
    return evaluate(window, linesPlayed);
}

DemoSlot::Outcome DemoSlot::evaluate(const Window &window, int linesPlayed)
{
    Outcome out;
    out.window = window;
    if (window.size() != Reels)
        return out;
    const int lines = qBound(0, linesPlayed, Lines);
    for (int n = 0; n < lines; ++n) {
        const QList<int> &rows = line(n);
        const int first = window[0].value(rows[0], -1);
        if (first == Star)
            continue;
        int count = 1;
        while (count < Reels && window[count].value(rows[count], -1) == first)
            ++count;
        if (const int credits = pays(first, count)) {
            out.winCredits += credits;
            out.winningLines << n;
        }
    }
    int stars = 0;
    for (const QList<int> &column : window)
        stars += int(column.count(Star));
    out.freeGames = stars >= 3;
    return out;
}
