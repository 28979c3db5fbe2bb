/*
 * Writes a value as one line of text, testing special kinds before general ones and calling itself
 * for list items and record fields, with depth counting the nesting.
 */
#include "TransportDump.h"

#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"

#include <QMetaProperty>
#include <QStringList>

namespace TransportDump {

QString describe(const QVariant &value, int depth)
{
    if (!value.isValid())
        return QStringLiteral("undefined");
    // A null string passes on to the string case and shows as a pair of quotes; other null values
    // read "null".
    if (value.isNull() && value.typeId() != QMetaType::QString)
        return QStringLiteral("null");
    if (value.metaType() == QMetaType::fromType<DecimalAmount>())
        return value.value<DecimalAmount>().toString();
    if (value.typeId() == QMetaType::QString)
        return u'"' + value.toString() + u'"';
    if (value.typeId() == QMetaType::QVariantList) {
        // Lists open at depths 0 to 4 and are cut at 5. The same limit on records ends the
        // recursion when objects refer back to each other.
        if (depth > 4)
            return QStringLiteral("[...]");
        QStringList items;
        for (const QVariant &item : value.toList())
            items << describe(item, depth + 1);
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    if (auto *object = value.value<QObject *>()) {
        if (auto *constant = qobject_cast<NamedEnum *>(object))
            return constant->name();
        const QMetaObject *mo = object->metaObject();
        QString alias;
        // The nearest alias up the class chain wins, so a subclass without its own shows its
        // parent's; the C++ class name serves when there is none.
        for (const QMetaObject *m = mo; m && alias.isEmpty(); m = m->superClass())
            alias = ClassAliasRegistry::declaredAlias(m);
        QString name = alias.isEmpty() ? QString::fromLatin1(mo->className()) : alias;
        if (depth > 4)
            return name + QStringLiteral("{...}");
        QStringList fields;
        // Starts after QObject's own properties, which leaves objectName out.
        for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (!p.isStored())
                continue;
            fields << QString::fromLatin1(p.name()) + u'=' + describe(p.read(object), depth + 1);
        }
        return name + u'{' + fields.join(QStringLiteral(", ")) + u'}';
    }
    // The type name appears only for a value that cannot become text; one that converts to an
    // empty string stays empty.
    return value.toString().isEmpty() && !value.canConvert<QString>()
               ? QString::fromLatin1(value.typeName())
               : value.toString();
}

} // namespace TransportDump
