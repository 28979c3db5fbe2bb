/*
 * Turns a decimal amount into whole 32-bit cents by shifting its unscaled big integer by powers of
 * ten, with the sign set aside until the end.
 */
#include "JackpotCents.h"

#include <limits>

namespace jackpot {

namespace {

constexpr qint32 kMax = std::numeric_limits<qint32>::max();

DecimalAmount::BigInt powerOfTen(qint64 exponent)
{
    DecimalAmount::BigInt result = 1;
    for (qint64 i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

qint32 amountToCents(const DecimalAmount &amount)
{
    using BigInt = DecimalAmount::BigInt;
    if (amount.isNull() || amount.unscaled().is_zero())
        return 0;
    const bool negative = amount.unscaled().sign() < 0;
    BigInt magnitude = boost::multiprecision::abs(amount.unscaled());
    // cents = unscaled * 10^(2 - scale), truncated toward zero.
    const qint64 shift = 2 - qint64(amount.scale());
    // Unscaled 12345 at scale 3 is 12.345: shift is -1, and 12345 / 10 gives 1234 cents.
    if (shift > 0) {
        if (shift > 10)
            return negative ? -kMax : kMax; // a non-zero value times 10^11 never fits
        magnitude *= powerOfTen(shift);
    } else if (shift < 0) {
        // A divisor with more digits than the value leaves nothing.
        const qint64 digits = qint64(boost::multiprecision::msb(magnitude)) * 31 / 100 + 2;
        // The digit count errs high, so 0 is exact here and a huge scale builds no huge power.
        if (-shift > digits)
            return 0;
        magnitude /= powerOfTen(-shift);
    }
    if (magnitude.is_zero())
        return 0;
    // A top bit of 31 or more means at least 2147483648, one past kMax.
    if (boost::multiprecision::msb(magnitude) >= 31)
        return negative ? -kMax : kMax;
    const qint32 cents = magnitude.convert_to<qint32>();
    return negative ? -cents : cents;
}

} // namespace jackpot
