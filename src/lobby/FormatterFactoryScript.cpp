/*
 * Converts loosely typed script values into arguments FormatterFactory can take; unusable input
 * gives an empty text or a limit value.
 */
#include "lobby/FormatterFactoryScript.h"

#include "amf/DecimalAmount.h"
#include "amf/DecimalAmountScript.h"
#include "lobby/FormatterFactory.h"

#include <cmath>
#include <limits>

QString FormatterFactoryScript::formatAmount(const QJSValue &amount, const QString &currency) const
{
    QString error;
    const std::optional<DecimalAmount> value = DecimalAmountScript::fromScript(amount, &error);
    // undefined and null are tested as well, so they give the empty text even if the conversion
    // yields an amount.
    if (!value || amount.isUndefined() || amount.isNull())
        return QString();
    return FormatterFactory::formatAmount(FormatterFactory::resources(), *value, currency);
}

QString FormatterFactoryScript::formatCents(double cents, const QString &currency) const
{
    if (!std::isfinite(cents))
        return QString();
    const double whole = std::trunc(cents);
    // Keeps the cast to qint64 in range; 123456.7 is cut to 123456 and, with two decimals, stands
    // for 1234.56.
    if (std::fabs(whole) > 1e18)
        return QString();
    return FormatterFactory::formatAmount(FormatterFactory::resources(),
                                          DecimalAmount(DecimalAmount::BigInt(qint64(whole)), 2), currency);
}

QString FormatterFactoryScript::formatTimeDuration(double ms) const
{
    if (!std::isfinite(ms) || ms < 0)
        return FormatterFactory::formatTimeDuration(0);
    // Capped at 4294967295 ms, about 49.7 days, because a larger double has no defined conversion
    // to quint32.
    return FormatterFactory::formatTimeDuration(quint32(std::min(ms, double(std::numeric_limits<quint32>::max()))));
}

QString FormatterFactoryScript::formatNumber(double n, int width) const
{
    if (!std::isfinite(n) || std::fabs(n) > 9e18)
        return QString();
    return FormatterFactory::formatNumber(qint64(std::trunc(n)), width);
}
