#pragma once

// Field readings that the generic field coercion does not cover: kinds that
// are held in an untyped QVariant so that "none" stays apart from an empty or
// default value.

#include <QVariant>

namespace RecordCoercion {

// An AMF3 array (dense, or with an associative part) as decoded; else none.
QVariant toArray(const QVariant &value);
// An AMF3 date; else none.
QVariant toDate(const QVariant &value);

} // namespace RecordCoercion
