/*
 * Fills in a slot bet and works out its price: totalBet() counts the credits first, then
 * multiplies them by the denomination.
 */
#include "Slot_Betting_Parameters.h"

Slot_Betting_Parameters::Slot_Betting_Parameters(qint32 bet_per_line, qint32 num_of_lines, const DecimalAmount &denom,
                                                 qint32 extra_bet, QObject *parent)
    : Slot_Betting_ParametersBase(parent)
{
    // The fields belong to the base classes, so they are set here and not in the initialiser list.
    setDenom(denom);
    setBet_per_line(bet_per_line);
    setNum_of_lines(num_of_lines);
    setExtra_bet(extra_bet);
}

DecimalAmount Slot_Betting_Parameters::totalBet() const
{
    if (denom().isNull())
        throw RecordError(QStringLiteral("Betting parameters without a denomination have no total bet"));
    // In doubles, as the game counts credits: 70000 x 70000 must not wrap.
    const double credits = double(bet_per_line()) * double(num_of_lines()) + extra_bet();
    QString error;
    const std::optional<DecimalAmount> multiplier = DecimalAmount::fromDouble(credits, &error);
    if (!multiplier)
        throw RecordError(error);
    // For example, 10 credits on 20 lines plus 5 extra make 205 credits, which at 0.01 cost 2.05.
    return denom() * *multiplier;
}
