/*
 * Turns game server records into flat maps of named values for the hosting page. Each convert()
 * fills a local message through checks that can fail and returns either that message or a failure
 * text naming the missing piece. toVariant() later gathers the fields through the kind's
 * addFields() and adds the id. The helpers money() and winOf() reduce absent amounts and record
 * errors to a plain false, so the converters have a single way to fail.
 */
#include "JsMessage.h"

#include "amf/DecimalAmount.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/RecordError.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "player/BalanceWrapper.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"

#include <cmath>

QVariantMap JsMessage::toVariant() const
{
    QVariantMap out;
    addFields(out);
    // Goes in last, so the id would win over a field that used the same key.
    out.insert(QStringLiteral("messageId"), messageId);
    return out;
}

// Wraps as 32-bit integer arithmetic does: 3000000000.0 gives -1294967296, 4294967297.0 gives 1,
// and -1.9 gives -1.
qint32 JsMessage::toInt32(double value)
{
    // Has to come first: fmod() of an infinity is NaN, and converting NaN to an integer is
    // undefined.
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    const double wrapped = std::fmod(cut, 4294967296.0); // in (-2^32, 2^32)
    // The step through qint64 matters for negative values, since converting a negative double
    // straight to an unsigned type is undefined. From qint64 it wraps modulo 2^32: -1 becomes
    // 4294967295, which reads back as -1.
    const auto bits = quint32(qint64(wrapped));
    return qint32(bits);
}

namespace {

// The nearest float of the amount's decimal text; absent amounts fail.
bool money(const DecimalAmount &amount, double *out)
{
    // On failure *out keeps its old value, so callers must go by the returned flag.
    if (amount.isNull())
        return false;
    *out = amount.toDouble();
    return true;
}

const Game_History_Item *historyItem(const BalanceWrapper *result)
{
    // One null covers three cases: no result, data that holds no object, and an object of another
    // type.
    return result ? qobject_cast<const Game_History_Item *>(result->data.value<QObject *>()) : nullptr;
}

// The round's win; RecordError covers no parameters, no denomination, NaN.
bool winOf(const Game_History_Item *item, double *out)
{
    // The item must not be null; callers check that first. A thrown RecordError ends here and
    // looks the same to them as an absent amount.
    try {
        return money(item->winAmount(), out);
    } catch (const RecordError &) {
        return false;
    }
}

} // namespace

Checked<StartGameMessage> StartGameMessage::convert(const BalanceWrapper *result)
{
    using Result = Checked<StartGameMessage>;
    const Game_History_Item *item = historyItem(result);
    if (!item)
        return Result::failure(QStringLiteral("startGame: no round in the result"));
    const auto *slot = qobject_cast<const Slot_Betting_Parameters *>(item->betting_param());
    if (!slot)
        return Result::failure(QStringLiteral("startGame: betting parameters are not slot ones"));
    StartGameMessage m;
    if (!money(slot->denom(), &m.denom))
        return Result::failure(QStringLiteral("startGame: no denomination"));
    // result needs no check of its own, because historyItem() gives an item just when result is
    // not null.
    if (!money(result->balance, &m.balanceAfter))
        return Result::failure(QStringLiteral("startGame: no balance"));
    m.lines = slot->num_of_lines();
    m.betPerLine = slot->bet_per_line();
    m.extraBet = slot->extra_bet();
    // Both factors become doubles before multiplying, so a large product cannot overflow 32 bits.
    // With 20 lines, 2 per line, an extra bet of 10 and a denomination of 0.01 the total is (40 +
    // 10) x 0.01 = 0.5.
    m.totalBet = (double(m.lines) * double(m.betPerLine) + m.extraBet) * m.denom;
    return Result::success(m);
}

void StartGameMessage::addFields(QVariantMap &out) const
{
    // These keys are the names the page reads, so renaming one changes what the page receives.
    out.insert(QStringLiteral("lines"), lines);
    out.insert(QStringLiteral("betPerLine"), betPerLine);
    out.insert(QStringLiteral("extraBet"), extraBet);
    out.insert(QStringLiteral("denom"), denom);
    out.insert(QStringLiteral("totalBet"), totalBet);
    out.insert(QStringLiteral("balanceAfter"), balanceAfter);
}

Checked<EndGameMessage> EndGameMessage::convert(const BalanceWrapper *result)
{
    using Result = Checked<EndGameMessage>;
    const Game_History_Item *item = historyItem(result);
    if (!item)
        return Result::failure(QStringLiteral("endGame: no round in the result"));
    EndGameMessage m;
    if (!winOf(item, &m.totalWin))
        return Result::failure(QStringLiteral("endGame: the round's win cannot be read"));
    if (!money(result->balance, &m.balanceAfter))
        return Result::failure(QStringLiteral("endGame: no balance"));
    return Result::success(m);
}

void EndGameMessage::addFields(QVariantMap &out) const
{
    out.insert(QStringLiteral("totalWin"), totalWin);
    out.insert(QStringLiteral("balanceAfter"), balanceAfter);
}

bool FeatureStateMessage::take(const Feature_State *state)
{
    if (!state || !state->feature_id())
        return false;
    // Nothing is written until both checks have passed, so a refused state leaves the message at
    // its defaults.
    featureId = state->feature_id()->name();
    // Fractions of a credit are cut, not rounded: 12.9 is reported as 12.
    currentFeatureWinAmountInCredits = toInt32(state->current_win());
    return true;
}

void FeatureStateMessage::addFields(QVariantMap &out) const
{
    out.insert(QStringLiteral("featureId"), featureId);
    out.insert(QStringLiteral("currentFeatureWinAmountInCredits"), currentFeatureWinAmountInCredits);
}

Checked<StartFeatureMessage> StartFeatureMessage::convert(const Feature_State *state)
{
    // Start and step reports share take() and the inherited addFields(); they differ in messageId
    // and failure text.
    StartFeatureMessage m;
    if (!m.take(state))
        return Checked<StartFeatureMessage>::failure(QStringLiteral("startFeature: no feature state"));
    return Checked<StartFeatureMessage>::success(m);
}

Checked<StepFeatureMessage> StepFeatureMessage::convert(const Feature_State *state)
{
    StepFeatureMessage m;
    if (!m.take(state))
        return Checked<StepFeatureMessage>::failure(QStringLiteral("stepFeature: no feature state"));
    return Checked<StepFeatureMessage>::success(m);
}

Checked<EndFeatureMessage> EndFeatureMessage::convert(const Game_History_Item *item)
{
    EndFeatureMessage m;
    // The null test must stay on the left, because winOf() dereferences the item.
    if (!item || !winOf(item, &m.currentGameWinAmount))
        return Checked<EndFeatureMessage>::failure(QStringLiteral("endFeature: the round's win cannot be read"));
    return Checked<EndFeatureMessage>::success(m);
}

void EndFeatureMessage::addFields(QVariantMap &out) const
{
    out.insert(QStringLiteral("currentGameWinAmount"), currentGameWinAmount);
}

void FullScreenModeMessage::addFields(QVariantMap &out) const
{
    // This kind has no convert(): its one flag comes from the constructor and cannot be
    // incomplete.
    out.insert(QStringLiteral("state"), state);
}

Checked<JackpotMessage> JackpotMessage::convert(const sylvara::client::Jackpot *jackpot)
{
    JackpotMessage m;
    // The order guards each dereference, and the action is known to exist by the time its name is
    // read below.
    if (!jackpot || !jackpot->action() || !money(jackpot->amount(), &m.amount))
        return Checked<JackpotMessage>::failure(QStringLiteral("jackpot: incomplete push"));
    m.action = jackpot->action()->name();
    m.currency = jackpot->currency();
    m.id = jackpot->id();
    m.name = jackpot->name();
    return Checked<JackpotMessage>::success(m);
}

void JackpotMessage::addFields(QVariantMap &out) const
{
    out.insert(QStringLiteral("action"), action);
    out.insert(QStringLiteral("amount"), amount);
    out.insert(QStringLiteral("currency"), currency);
    out.insert(QStringLiteral("id"), id);
    out.insert(QStringLiteral("name"), name);
}

Checked<BalanceMessage> BalanceMessage::convert(const sylvara::client::Balance *balance)
{
    BalanceMessage m;
    if (!balance || !money(balance->balance(), &m.amount))
        return Checked<BalanceMessage>::failure(QStringLiteral("balance: incomplete push"));
    m.currency = balance->currency();
    return Checked<BalanceMessage>::success(m);
}

void BalanceMessage::addFields(QVariantMap &out) const
{
    out.insert(QStringLiteral("amount"), amount);
    out.insert(QStringLiteral("currency"), currency);
}
