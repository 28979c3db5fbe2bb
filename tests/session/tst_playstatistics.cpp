// The counters and the text of the play-statistics window.

#include "lobby/FormatterFactory.h"
#include "lobby/session/PlayStatistics.h"
#include "support/VirtualScheduler.h"
#include "utils/ResourceManager.h"

#include <QTest>

namespace {

// The result of parse() is dereferenced unchecked, so the literal handed in must be a well-formed
// decimal.
DecimalAmount dec(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

// The content text puts a letter before each placeholder, so a wrong value in the result shows
// which slot it came from. The separators are set here because the expected amounts are written
// with them, as in 1,002.00.
ResourceManager texts()
{
    ResourceManager rm;
    rm.addTexts(QStringLiteral("en_US"), FormatterFactory::Bundle,
                {{QStringLiteral("DECIMAL_SEPARATOR"), QStringLiteral(".")},
                 {QStringLiteral("THOUSANDS_SEPARATOR"), QStringLiteral(",")}});
    rm.addTexts(QStringLiteral("en_US"), QStringLiteral("client"),
                {{QStringLiteral("REALTY_STATISTICS_CONTENT"), QStringLiteral("t={0} g={1} b={2} w={3} r={4}")}});
    return rm;
}

} // namespace

class TstPlayStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textFillsTheFivePlaceholders()
    {
        ScopedVirtualScheduler clock;
        PlayStatistics stats;
        stats.markGameLoaded();
        stats.countGame(dec("1.50"));
        stats.rememberFeatureWin(dec("0.25"));
        stats.countEndOfGame();
        stats.countGame(dec("1000.5"));
        // 65,000 ms is 1 min 5 s. The bets add up to 1.50 + 1000.5 = 1,002.00, the one win is
        // 0.25, and the result is win minus bet, -1,001.75.
        clock->advance(65'000);
        const ResourceManager rm = texts();
        QCOMPARE(stats.text(&rm, QStringLiteral("EUR")),
                 QStringLiteral("t=00:01:05 g=2 b=1,002.00 EUR w=0.25 EUR r=-1,001.75 EUR"));
    }

    void missingTextShowsItsKey()
    {
        PlayStatistics stats;
        const ResourceManager rm({QStringLiteral("xx_TEST")}); // a locale without the shipped English texts
        // A text that cannot be found shows up as its own key, so the window is not left blank.
        QCOMPARE(stats.text(&rm, QStringLiteral("EUR")), QStringLiteral("REALTY_STATISTICS_CONTENT"));
    }

    void valueHoldingAPlaceholderIsNotFilledAgain()
    {
        PlayStatistics stats;
        ResourceManager rm = texts();
        stats.countGame(dec("1"));
        // A currency text that looks like a placeholder stays as it is.
        QCOMPARE(stats.text(&rm, QStringLiteral("{1}")).section(QLatin1Char(' '), 2, 3), QStringLiteral("b=1.00 {1}"));
    }

    void rememberedWinCountsForItsRoundOnly()
    {
        PlayStatistics stats;
        stats.countEndOfGame(); // before any feature: nothing
        QCOMPARE(stats.totalWin().toString(), QStringLiteral("0"));
        stats.rememberFeatureWin(dec("2.5"));
        // The second win replaces the first instead of adding to it: the round brings 4, not 6.5.
        stats.rememberFeatureWin(dec("4"));
        stats.countEndOfGame();
        QCOMPARE(stats.totalWin().compareTo(dec("4")), 0);
        stats.countEndOfGame(); // a later round without a feature of its own
        // countEndOfGame() uses the remembered win up. If it stayed, this round would add it again
        // and the total would be 8.
        QCOMPARE(stats.totalWin().compareTo(dec("4")), 0);
    }

    void uncomputableValuesAreSkipped()
    {
        PlayStatistics stats;
        stats.countGame(std::nullopt);
        stats.countGame(DecimalAmount::null());
        stats.countGame(dec("0.10"));
        // A game without a usable bet still counts as played; only its amount is left out of the
        // total.
        QCOMPARE(stats.gamesPlayed(), 3);
        QCOMPARE(stats.totalBet().compareTo(dec("0.1")), 0);
        stats.rememberFeatureWin(std::nullopt);
        stats.countEndOfGame();
        QCOMPARE(stats.totalWin().compareTo(dec("0")), 0);
    }

    void timePlayedIsMonotonicAndNeverNegative()
    {
        ScopedVirtualScheduler clock;
        PlayStatistics stats;
        QCOMPARE(stats.playedMs(), 0);
        clock->advance(5'000);
        stats.markGameLoaded();
        // Time runs from the mark, so the five seconds before it are not counted.
        QCOMPARE(stats.playedMs(), 0);
        clock->advance(86'400'000);
        QCOMPARE(stats.playedMs(), 86'400'000);
        const ResourceManager rm = texts();
        // 86,400,000 ms is exactly 24 hours: the day count goes in front and the hours start again
        // at 00.
        QVERIFY(stats.text(&rm, QStringLiteral("")).startsWith(QStringLiteral("t=01 days 00:00:00 ")));
    }
};

QTEST_GUILESS_MAIN(TstPlayStatistics)
#include "tst_playstatistics.moc"
