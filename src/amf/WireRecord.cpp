#include "WireRecord.h"

#include "FieldCoercion.h"

#include <QHash>
#include <algorithm>
#include <cstring>

WireRecord::WireRecord(QObject *parent)
    : EventDispatcher(parent)
{
}

const QList<QMetaProperty> &WireRecord::wireFields(const QMetaObject *metaObject)
{
    static QHash<const QMetaObject *, QList<QMetaProperty>> cache;
    auto it = cache.constFind(metaObject);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 4096)
        cache.clear(); // bounded: script types may bring meta-objects of their own

    // The classes from the first record class down to this one, base first.
    QList<const QMetaObject *> chain;
    for (const QMetaObject *m = metaObject; m && m != &WireRecord::staticMetaObject; m = m->superClass())
        chain.prepend(m);
    QList<QMetaProperty> fields;
    for (const QMetaObject *m : chain) {
        QList<QMetaProperty> own;
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i) {
            const QMetaProperty p = m->property(i);
            if (std::strcmp(p.name(), "amfAlias") == 0)
                continue; // a script type's alias marker, not a field
            own.append(p);
        }
        std::sort(own.begin(), own.end(),
                  [](const QMetaProperty &a, const QMetaProperty &b) { return std::strcmp(a.name(), b.name()) < 0; });
        fields += own;
    }
    return *cache.insert(metaObject, fields);
}

QList<QMetaProperty> WireRecord::wireFields() const
{
    return wireFields(metaObject());
}

void WireRecord::writeExternal(Amf3Output &output) const
{
    for (const QMetaProperty &field : wireFields(metaObject())) {
        output.writeObject(field.read(this));
        if (output.hasFailed())
            return;
    }
}

void WireRecord::readExternal(Amf3Input &input)
{
    // Copied: a field's hook may register types and so touch the cache.
    const QList<QMetaProperty> fields = wireFields(metaObject());
    for (const QMetaProperty &field : fields) {
        const QVariant wire = input.readObject();
        if (input.hasFailed())
            return;
        storeField(field, readField(field, wire));
    }
}

QVariant WireRecord::readField(const QMetaProperty &field, const QVariant &wireValue) const
{
    return FieldCoercion::forType(field.metaType(), wireValue);
}

void WireRecord::storeField(const QMetaProperty &field, const QVariant &value)
{
    const QMetaType type = field.metaType();
    if (value.metaType() != type || !field.isWritable() || type.id() == QMetaType::QVariant) {
        field.write(this, value);
        return;
    }
    // The value already has the field's type: straight to the setter, no conversion.
    int status = -1;
    int flags = 0;
    // Setters take the value by const reference, so the shared data is only read.
    void *argv[] = {const_cast<void *>(value.constData()), const_cast<QVariant *>(&value), &status, &flags};
    QMetaObject::metacall(this, QMetaObject::WriteProperty, field.propertyIndex(), argv);
}
