/*
 * Scripts reach the virtual totalBet() through a wrapper, so one override serves both.
 */
#include "Betting_Parameters.h"

DecimalAmount Betting_Parameters::totalBet() const
{
    throw RecordError(RecordError::shouldBeOverridden());
}

DecimalAmount Betting_Parameters::scriptTotalBet() const
{
    return forScript([this] { return totalBet(); }, DecimalAmount::null());
}
