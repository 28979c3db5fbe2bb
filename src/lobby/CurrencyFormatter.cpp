#include "lobby/CurrencyFormatter.h"

#include "amf/DecimalAmount.h"

#include <boost/multiprecision/cpp_int.hpp>

QString CurrencyFormatter::format(const DecimalAmount &amount) const
{
    if (amount.isNull())
        return QString();
    const auto &unscaled = amount.unscaled();
    const bool negative = unscaled < 0;
    const DecimalAmount::BigInt magnitude = negative ? DecimalAmount::BigInt(-unscaled) : unscaled;
    QString digits = QString::fromStdString(magnitude.str());
    const qint64 scale = amount.scale();
    if (scale <= 0)
        return build(negative, digits + QString(int(std::min<qint64>(-scale, 1 << 20)), u'0'), QString());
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
    fracDigits = fracDigits.left(places).leftJustified(places, u'0');

    if (useThousandsSeparator && !thousandsSeparator.isEmpty()) {
        for (qsizetype at = intDigits.size() - 3; at > 0; at -= 3)
            intDigits.insert(at, thousandsSeparator);
    }
    QString text = intDigits;
    if (places > 0)
        text += decimalSeparator + fracDigits;
    // A value cut to zero shows no sign.
    const bool zero = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isDigit() || c == u'0'; });
    if (negative && !zero && leadingMinus)
        text.prepend(u'-');
    return text + currencySymbol;
}
