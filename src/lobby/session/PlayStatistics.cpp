/*
 * Keeps running totals that game results feed, and turns them into the statistics text on request.
 * A feature win is only held back when it arrives and joins the total at the end of the game. The
 * time played is not stored but worked out from the load mark at each call.
 */
#include "PlayStatistics.h"

#include "lobby/FormatterFactory.h"
#include "platform/Scheduler.h"
#include "utils/ResourceManager.h"

#include <limits>

namespace {

// Rejects both an absent amount and one that is present but null, so neither enters a sum.
bool usable(const std::optional<DecimalAmount> &amount)
{
    return amount && !amount->isNull();
}

} // namespace

PlayStatistics::PlayStatistics(QObject *parent)
    : QObject(parent)
{
}

void PlayStatistics::markGameLoaded()
{
    m_loadedAtMs = Scheduler::current().elapsedMs();
}

qint64 PlayStatistics::playedMs() const
{
    if (!m_loadedAtMs)
        return 0;
    const qint64 ms = Scheduler::current().elapsedMs() - *m_loadedAtMs;
    return ms < 0 ? 0 : ms;
}

void PlayStatistics::countGame(const std::optional<DecimalAmount> &totalBet)
{
    ++m_gamesPlayed;
    if (usable(totalBet))
        m_totalBet = m_totalBet + *totalBet;
    Q_EMIT changed();
}

void PlayStatistics::rememberFeatureWin(const std::optional<DecimalAmount> &win)
{
    // An unreadable win clears the earlier one, which would otherwise be added for the wrong
    // result.
    m_featureWin = usable(win) ? *win : DecimalAmount();
}

void PlayStatistics::countEndOfGame()
{
    // The remembered win belongs to the round that ended; a later round
    // without a feature of its own adds nothing.
    m_totalWin = m_totalWin + m_featureWin;
    m_featureWin = DecimalAmount();
    Q_EMIT changed();
}

QString PlayStatistics::text(const ResourceManager *resources, const QString &currency) const
{
    const qint64 played = playedMs();
    // Clamped before the narrowing cast: 32 bits of milliseconds hold about 49.7 days, and a
    // longer time would wrap to a short one.
    const quint32 shown = played > std::numeric_limits<quint32>::max() ? std::numeric_limits<quint32>::max()
                                                                         : quint32(played);
    QString text = utils::getResStr(resources, QStringLiteral("client"), QStringLiteral("REALTY_STATISTICS_CONTENT"));
    const QString values[] = {
        FormatterFactory::formatTimeDuration(shown),
        QString::number(m_gamesPlayed),
        FormatterFactory::formatAmount(resources, m_totalBet, currency),
        FormatterFactory::formatAmount(resources, m_totalWin, currency),
        FormatterFactory::formatAmount(resources, m_totalWin - m_totalBet, currency),
    };
    // One pass, so a value that itself holds "{1}" is never filled again.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only "{0}" to "{4}" match, the indexes values has; "{5}" or "{10}" is copied as it
        // stands. The length test comes before the look ahead, so a "{" near the end reads nothing
        // past the text.
        if (text[i] == u'{' && i + 2 < text.size() && text[i + 2] == u'}' && text[i + 1] >= u'0'
            && text[i + 1] <= u'4') {
            out += values[text[i + 1].unicode() - u'0'];
            // Skips the digit and the brace; the loop's own step skips the opening one.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
