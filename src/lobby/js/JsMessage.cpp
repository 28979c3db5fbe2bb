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
    QVariantMap out = fields;
    out.insert(QStringLiteral("messageId"), messageId);
    return out;
}

qint32 JsMessage::toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    const double wrapped = std::fmod(cut, 4294967296.0); // in (-2^32, 2^32)
    const auto bits = quint32(qint64(wrapped));
    return qint32(bits);
}

namespace JsMessages {
namespace {

using Result = Checked<JsMessage>;

// The nearest float of the amount's decimal text; absent amounts fail.
bool money(const DecimalAmount &amount, double *out)
{
    if (amount.isNull())
        return false;
    *out = amount.toDouble();
    return true;
}

const Game_History_Item *historyItem(const BalanceWrapper *result)
{
    return result ? qobject_cast<const Game_History_Item *>(result->data.value<QObject *>()) : nullptr;
}

// The round's win; RecordError covers no parameters, no denomination, NaN.
bool winOf(const Game_History_Item *item, double *out)
{
    try {
        return money(item->winAmount(), out);
    } catch (const RecordError &) {
        return false;
    }
}

Result featureMessage(const QString &id, const Feature_State *state)
{
    if (!state || !state->feature_id())
        return Result::failure(QStringLiteral("%1: no feature state").arg(id));
    JsMessage m{id, {}};
    m.fields.insert(QStringLiteral("featureId"), state->feature_id()->name());
    m.fields.insert(QStringLiteral("currentFeatureWinAmountInCredits"), JsMessage::toInt32(state->current_win()));
    return Result::success(m);
}

} // namespace

Result startGame(const BalanceWrapper *result)
{
    const Game_History_Item *item = historyItem(result);
    if (!item)
        return Result::failure(QStringLiteral("startGame: no round in the result"));
    const auto *slot = qobject_cast<const Slot_Betting_Parameters *>(item->betting_param());
    if (!slot)
        return Result::failure(QStringLiteral("startGame: betting parameters are not slot ones"));
    double denom = 0;
    double balance = 0;
    if (!money(slot->denom(), &denom))
        return Result::failure(QStringLiteral("startGame: no denomination"));
    if (!money(result->balance, &balance))
        return Result::failure(QStringLiteral("startGame: no balance"));
    const qint32 lines = slot->num_of_lines();
    const qint32 betPerLine = slot->bet_per_line();
    const double extraBet = slot->extra_bet();
    JsMessage m{StartGame, {}};
    m.fields.insert(QStringLiteral("lines"), lines);
    m.fields.insert(QStringLiteral("betPerLine"), betPerLine);
    m.fields.insert(QStringLiteral("extraBet"), extraBet);
    m.fields.insert(QStringLiteral("denom"), denom);
    m.fields.insert(QStringLiteral("totalBet"), (double(lines) * double(betPerLine) + extraBet) * denom);
    m.fields.insert(QStringLiteral("balanceAfter"), balance);
    return Result::success(m);
}

Result endGame(const BalanceWrapper *result)
{
    const Game_History_Item *item = historyItem(result);
    if (!item)
        return Result::failure(QStringLiteral("endGame: no round in the result"));
    double win = 0;
    double balance = 0;
    if (!winOf(item, &win))
        return Result::failure(QStringLiteral("endGame: the round's win cannot be read"));
    if (!money(result->balance, &balance))
        return Result::failure(QStringLiteral("endGame: no balance"));
    JsMessage m{EndGame, {}};
    m.fields.insert(QStringLiteral("totalWin"), win);
    m.fields.insert(QStringLiteral("balanceAfter"), balance);
    return Result::success(m);
}

Result startFeature(const Feature_State *state)
{
    return featureMessage(StartFeature, state);
}

Result stepFeature(const Feature_State *state)
{
    return featureMessage(StepFeature, state);
}

Result endFeature(const Game_History_Item *item)
{
    double win = 0;
    if (!item || !winOf(item, &win))
        return Result::failure(QStringLiteral("endFeature: the round's win cannot be read"));
    JsMessage m{EndFeature, {}};
    m.fields.insert(QStringLiteral("currentGameWinAmount"), win);
    return Result::success(m);
}

JsMessage fullScreen(bool state)
{
    JsMessage m{FullScreen, {}};
    m.fields.insert(QStringLiteral("state"), state);
    return m;
}

Result jackpot(const sylvara::client::Jackpot *jackpot)
{
    double amount = 0;
    if (!jackpot || !jackpot->action() || !money(jackpot->amount(), &amount))
        return Result::failure(QStringLiteral("jackpot: incomplete push"));
    JsMessage m{Jackpot, {}};
    m.fields.insert(QStringLiteral("action"), jackpot->action()->name());
    m.fields.insert(QStringLiteral("amount"), amount);
    m.fields.insert(QStringLiteral("currency"), jackpot->currency());
    m.fields.insert(QStringLiteral("id"), jackpot->id());
    m.fields.insert(QStringLiteral("name"), jackpot->name());
    return Result::success(m);
}

Result balance(const sylvara::client::Balance *balance)
{
    double amount = 0;
    if (!balance || !money(balance->balance(), &amount))
        return Result::failure(QStringLiteral("balance: incomplete push"));
    JsMessage m{Balance, {}};
    m.fields.insert(QStringLiteral("amount"), amount);
    m.fields.insert(QStringLiteral("currency"), balance->currency());
    return Result::success(m);
}

} // namespace JsMessages
