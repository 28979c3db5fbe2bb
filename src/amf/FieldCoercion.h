#pragma once

// How a decoded AMF3 value is taken by a typed record field. A value of the
// wrong kind never fails: it reads as absent (null text, null decimal, null
// pointer) or 0, and reading goes on with the next field.
//
//   m_betPerLine = FieldCoercion::toInt32(input.readObject());
//   m_id = FieldCoercion::toReal(input.readObject(), qQNaN()); // NaN when not a number

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

class DecimalAmount;

namespace FieldCoercion {

bool isNumber(const QVariant &value);
// Text as it is; anything else is a null QString.
QString toText(const QVariant &value);
// A whole number of either kind within the signed 32-bit range; else 0.
qint32 toInt32(const QVariant &value);
// Any number (NaN and infinities too); else the fallback.
double toReal(const QVariant &value, double fallback = 0.0);
// A decimal amount; anything else is the null amount.
DecimalAmount toDecimal(const QVariant &value);
// A QObject of that class or a subclass; anything else is nullptr.
QObject *toObject(const QVariant &value, const QMetaObject *cls);
// A boolean as it is; any other kind, the text "true" and the number 1 too,
// reads false. (Looser reads of settings and launch values: utils/BoolReads.h.)
bool toBool(const QVariant &value);
// An AMF3 array (dense, or with an associative part) as decoded; else none.
QVariant toArray(const QVariant &value);
// An AMF3 date; else none.
QVariant toDate(const QVariant &value);
// The generic rule for a field of this meta type.
QVariant forType(QMetaType type, const QVariant &value);

} // namespace FieldCoercion
