#pragma once

#include <QString>

class DecimalAmount;

// Writes a decimal amount with a fixed number of fraction digits, digits
// beyond it dropped (never rounded), from the amount's own digits: going
// through a double would turn 0.29 into 0.28.
class CurrencyFormatter
{
public:
    QString decimalSeparator = QStringLiteral(".");
    QString thousandsSeparator;
    bool useThousandsSeparator = false;
    int precision = 2;
    QString currencySymbol; // placed after the number
    bool leadingMinus = true;

    QString format(const DecimalAmount &amount) const;
    // Plain decimal text ("-1234.5"); scientific forms are accepted too.
    QString formatText(const QString &decimalText) const;

private:
    QString build(bool negative, QString intDigits, QString fracDigits) const;
};
