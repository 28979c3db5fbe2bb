/*
 * Adds up the wins of a round's feature states and turns the sum into an amount. creditWin() does
 * the summing and winAmount() multiplies by the denomination, while the script-facing members wrap
 * these two in forScript(), which replaces a RecordError with NaN or a null amount.
 */
#include "Game_History_Item.h"

#include "Feature_State.h"

#include <QtNumeric>

double Game_History_Item::Get_Credit_Win() const
{
    return forScript([this] { return creditWin(); }, qQNaN());
}

double Game_History_Item::creditWin() const
{
    double sum = 0;
    if (!features())
        return sum;
    const QVariantList states = features()->source();
    for (qsizetype i = 0; i < states.size(); ++i) {
        const QVariant &item = states.at(i);
        // The flag check limits the conversion to object pointers. A number leaves object null
        // without counting as none, so it reaches the cast and makes the sum NaN.
        QObject *object = (item.metaType().flags() & QMetaType::PointerToQObject) ? item.value<QObject *>() : nullptr;
        const bool none = !item.isValid() || item.isNull() || ((item.metaType().flags() & QMetaType::PointerToQObject) && !object);
        if (none)
            throw RecordError(QStringLiteral("Feature state %1 of the round is null").arg(i));
        // Anything but a feature state has no win: the sum becomes NaN.
        auto *state = qobject_cast<Feature_State *>(object);
        sum += state ? state->current_win() : qQNaN();
    }
    return sum;
}

DecimalAmount Game_History_Item::winAmount() const
{
    if (!betting_param())
        throw RecordError(QStringLiteral("A round without betting parameters has no win amount"));
    const DecimalAmount denom = betting_param()->denom();
    if (denom.isNull())
        throw RecordError(QStringLiteral("A round whose betting parameters have no denomination has no win amount"));
    QString error;
    const std::optional<DecimalAmount> credits = DecimalAmount::fromDouble(creditWin(), &error);
    if (!credits)
        throw RecordError(error);
    // With a denomination of 0.01 and 250 credits this gives 2.5.
    return denom * *credits;
}

DecimalAmount Game_History_Item::scriptWinAmount() const
{
    return forScript([this] { return winAmount(); }, DecimalAmount::null());
}
