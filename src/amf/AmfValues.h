#pragma once

// Small value types for the AMF3 kinds that have no plain Qt equivalent, so
// that a decoded value writes back in the same form.

#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// XML carried as text: the legacy XML document marker or the E4X XML marker.
struct AmfXml
{
    QString text;
    bool document = false; // true: legacy XMLDocument marker
    bool operator==(const AmfXml &) const = default;
};

// An AMF3 array with an associative part beside its dense part.
struct AmfMixedArray
{
    QVariantMap associative;
    QVariantList dense;
    bool operator==(const AmfMixedArray &) const = default;
};

Q_DECLARE_METATYPE(AmfXml)
Q_DECLARE_METATYPE(AmfMixedArray)
