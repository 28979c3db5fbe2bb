/*
 * Decides by the stored type, not by what QVariant could convert: a byte array or a one-entry
 * string list gives "" here, although toString() would yield text.
 */
#include "LaunchValues.h"

#include "utils/LauncherParams.h"

namespace LaunchValues {

QString text(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString();
    default:
        return QString();
    }
}

QString text(const LauncherParams &params, const QString &key)
{
    return text(params.value(key));
}

} // namespace LaunchValues
