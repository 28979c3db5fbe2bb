/*
 * Turns the unscaled integer and the scale of a decimal amount into display text using digit
 * strings alone. format() splits the digits at the decimal point and build() trims, groups and
 * signs them. Null amounts and text that does not parse give an empty string.
 */
#include "lobby/CurrencyFormatter.h"

#include "amf/DecimalAmount.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace {
// GCC 12 at -O3 reports a false -Wrestrict inside boost's cpp_int::str()
// once it is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
QString decimalDigits(const DecimalAmount::BigInt &magnitude)
{
    return QString::fromStdString(magnitude.str());
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
} // namespace

QString CurrencyFormatter::format(const DecimalAmount &amount) const
{
    if (amount.isNull())
        return QString();
    const auto &unscaled = amount.unscaled();
    const bool negative = unscaled < 0;
    const DecimalAmount::BigInt magnitude = negative ? DecimalAmount::BigInt(-unscaled) : unscaled;
    QString digits = decimalDigits(magnitude);
    const qint64 scale = amount.scale();
    // A negative scale stands for trailing zeros: 5 with scale -3 gives "5000". Their number is
    // capped before it is narrowed to int.
    if (scale <= 0)
        return build(negative, digits + QString(int(std::min<qint64>(-scale, 1 << 20)), u'0'), QString());
    // Pads until one digit is left before the point: 29 with scale 2 becomes "029" and splits into
    // "0" and "29".
    if (digits.size() <= scale)
        digits = QString(int(scale - digits.size() + 1), u'0') + digits;
    const qsizetype split = digits.size() - scale;
    return build(negative, digits.left(split), digits.mid(split));
}

QString CurrencyFormatter::formatText(const QString &decimalText) const
{
    const std::optional<DecimalAmount> amount = DecimalAmount::parse(decimalText);
    return amount ? format(*amount) : QString();
}

QString CurrencyFormatter::build(bool negative, QString intDigits, QString fracDigits) const
{
    while (intDigits.size() > 1 && intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
    const int places = std::max(0, precision);
    // Cuts or fills to the exact width: with two places "789" becomes "78" and "5" becomes "50".
    fracDigits = fracDigits.left(places).leftJustified(places, u'0');

    if (useThousandsSeparator && !thousandsSeparator.isEmpty()) {
        // Works from the right, so positions further left stay valid: 1234567 gets separators at 4
        // and then at 1, giving 1,234,567.
        for (qsizetype at = intDigits.size() - 3; at > 0; at -= 3)
            intDigits.insert(at, thousandsSeparator);
    }
    QString text = intDigits;
    if (places > 0)
        text += decimalSeparator + fracDigits;
    // A value cut to zero shows no sign.
    const bool zero = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isDigit() || c == u'0'; });
    // The test sees the text after the cut, so -0.004 with two places shows "0.00". The currency
    // symbol is added later and can't affect it.
    if (negative && !zero && leadingMinus)
        text.prepend(u'-');
    return text + currencySymbol;
}
