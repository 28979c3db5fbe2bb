#pragma once

#include "amf/DecimalAmount.h"

namespace jackpot {

// The amount in cents for the bar's jackpot display: the exact product by
// 100, truncated toward zero. Past the 32-bit range it saturates (the bar's
// argument is a 32-bit integer), so a big jackpot never shows as a wrapped,
// smaller or negative one.
qint32 amountToCents(const DecimalAmount &amount);

} // namespace jackpot
