#include "BoolReads.h"

#include "utils/Helpers.h"

#include <QJSValue>
#include <QObject>
#include <QtMath>

namespace utils {

bool lenientBool(const QVariant &stored)
{
    // Values a game script wrote arrive wrapped.
    const QVariant value = stored.metaType() == QMetaType::fromType<QJSValue>()
        ? stored.value<QJSValue>().toVariant()
        : stored;
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return parseBool(value.toString());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: {
        const double d = value.toDouble();
        return d != 0.0 && !qIsNaN(d);
    }
    default:
        return true;
    }
}

bool isTruthy(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0 && !qIsNaN(value.toDouble());
    case QMetaType::QString:
        return !value.toString().isEmpty();
    default:
        if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
            return value.value<QObject *>() != nullptr;
        return !value.isNull();
    }
}

} // namespace utils
