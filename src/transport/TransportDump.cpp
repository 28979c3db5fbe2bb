/*
 * Renders a decoded value as bounded text for the log. One Writer walks the value recursively,
 * value() choosing the form and list() and record() calling it again for what they hold. Two
 * limits stop the walk: the character budget shared by the whole dump and the nesting depth, which
 * also ends a cycle of records that refer to each other.
 */
#include "transport/TransportDump.h"

#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"

#include <QMetaProperty>

namespace TransportDump {

namespace {

constexpr int MaxDepth = 4;
const QString Ellipsis = QStringLiteral("...");

// Appends up to the budget; every step checks it first, so the work done
// stays proportional to the text kept, whatever the graph behind it.
class Writer
{
public:
    bool full() const { return m_out.size() >= MaxChars; }
    void add(QStringView text)
    {
        if (full())
            return;
        // With 2040 characters held, a text of 20 keeps its first 8 and gets the ellipsis, 2051 in
        // all. The writer is full from then on, so nothing can follow the ellipsis.
        const qsizetype room = MaxChars - m_out.size();
        if (text.size() <= room) {
            m_out += text;
        } else {
            m_out += text.left(room);
            m_out += Ellipsis;
        }
    }
    QString take() { return std::move(m_out); }

    void value(const QVariant &value, int depth)
    {
        if (full())
            return;
        if (!value.isValid())
            return add(u"undefined");
        if (value.metaType() == QMetaType::fromType<DecimalAmount>())
            return add(value.value<DecimalAmount>().toString());
        if (value.typeId() == QMetaType::QString) {
            add(u"\"");
            add(value.toString());
            return add(u"\"");
        }
        // Null pointers end here, so record() is only given a real object.
        if (value.isNull())
            return add(u"null");
        if (value.typeId() == QMetaType::QVariantList)
            return list(value.toList(), depth);
        if (auto *object = value.value<QObject *>())
            return record(object, depth);
        if (value.canConvert<QString>())
            return add(value.toString());
        add(QString::fromLatin1(value.typeName()));
    }

private:
    void list(const QVariantList &items, int depth)
    {
        // The outermost value has depth 0, so lists nested at depths 0 to 3 show their items and
        // one at depth 4 is shortened.
        if (depth >= MaxDepth)
            return add(u"[...]");
        add(u"[");
        for (qsizetype i = 0; i < items.size() && !full(); ++i) {
            if (i)
                add(u", ");
            value(items.at(i), depth + 1);
        }
        add(u"]");
    }

    void record(QObject *object, int depth)
    {
        if (auto *constant = qobject_cast<NamedEnum *>(object))
            return add(constant->name());
        const QMetaObject *mo = object->metaObject();
        QString alias;
        // Climbs from the object's own class to the nearest one that declares an alias; the C++
        // class name stands in when none does.
        for (const QMetaObject *m = mo; m && alias.isEmpty(); m = m->superClass())
            alias = ClassAliasRegistry::declaredAlias(m);
        add(alias.isEmpty() ? QString::fromLatin1(mo->className()) : alias);
        if (depth >= MaxDepth)
            return add(u"{...}");
        add(u"{");
        bool first = true;
        // Starts past the properties of QObject itself, so objectName is not printed with each
        // record.
        for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount() && !full(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (!p.isStored())
                continue;
            if (!first)
                add(u", ");
            first = false;
            add(QString::fromLatin1(p.name()));
            add(u"=");
            value(p.read(object), depth + 1);
        }
        add(u"}");
    }

    QString m_out;
};

} // namespace

QString describe(const QVariant &value)
{
    Writer writer;
    writer.value(value, 0);
    return writer.take();
}

} // namespace TransportDump
