#pragma once

#include <QString>
#include <QVariant>

// Reading loosely typed settings values: texts from the settings file and the
// page cookies, booleans and numbers from the accessors, objects from a game.
namespace LooseValues {

// A stored value as a boolean is utils::lenientBool (utils/BoolReads.h).

// The whole text (white space around ignored) as a number: a decimal number or
// "0x" with hexadecimal digits; "" reads 0; anything else not-a-number.
double textToNumber(const QString &text);

// The leading decimal number of a text ("0.35kg" gives 0.35), not-a-number
// when the text does not begin with one.
double leadingNumber(const QString &text);

// True when the text, after leading white space and a sign, starts with a digit.
bool startsWithInteger(const QString &text);

bool isAbsent(const QVariant &value);
bool isNumber(const QVariant &value);
bool isText(const QVariant &value);
bool isBool(const QVariant &value);

// The comparison that decides whether a settings write is a change.
bool looseEquals(const QVariant &a, const QVariant &b);

} // namespace LooseValues
