/*
 * Copies a QVariant tree, keeping the values whose kind isJsonKind accepts. jsonSafe recurses
 * through maps and lists and checks each entry before descending, so the null fallback is reached
 * only for the outermost value. The input is left unchanged.
 */
#include "JsonSafe.h"

#include <QVariantList>
#include <QVariantMap>

namespace utils {

namespace {
// Judges a container by its own kind, not its contents; those are filtered when jsonSafe recurses.
bool isJsonKind(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}
} // namespace

QVariant jsonSafe(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap out;
        const QVariantMap in = value.toMap();
        for (auto it = in.cbegin(); it != in.cend(); ++it) {
            if (isJsonKind(it.value()))
                out.insert(it.key(), jsonSafe(it.value()));
        }
        return out;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        const QVariantList in = value.toList();
        // A dropped item leaves no gap: 1, object, 2 becomes 1, 2, so positions can shift.
        for (const QVariant &item : in) {
            if (isJsonKind(item))
                out.append(jsonSafe(item));
        }
        return out;
    }
    return isJsonKind(value) ? value : QVariant::fromValue(nullptr);
}

} // namespace utils
