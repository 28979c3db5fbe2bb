/*
 * Passes a value through unchanged when its type fits and otherwise returns an invalid QVariant; a
 * date written as a string is not converted.
 */
#include "RecordCoercion.h"

#include "amf/AmfValues.h"

#include <QDateTime>

namespace RecordCoercion {

QVariant toArray(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList || value.metaType() == QMetaType::fromType<AmfMixedArray>())
        return value;
    return {};
}

QVariant toDate(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime ? value : QVariant();
}

} // namespace RecordCoercion
