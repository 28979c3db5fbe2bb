/*
 * Reads the AMF3 kinds that hold other values: arrays, objects and vectors. An inline value
 * reserves its slot in the object table before its nested values are read, so that indexes follow
 * the order in which the values begin in the message. Objects go from their traits to an anonymous
 * map, a registered value type or a QObject instance. Nested values come back through readValue(),
 * with the position, tables and failure flag shared between the levels. An empty result can also
 * be a real value, so callers test m_failed after a nested read.
 */
#include "Amf3Reader.h"

#include "AmfValues.h"
#include "Amf3Markers.h"
#include "ClassAliasRegistry.h"

#include <algorithm>

// The structured kinds: arrays, traits, anonymous and typed objects, vectors.

template<typename Sink>
bool Amf3Reader::readDynamicMembers(Sink sink)
{
    // The empty name is the terminator, so no pair can carry one. The sink runs only after a value
    // was read without failure.
    for (;;) {
        QString key;
        if (!readStringBody(key))
            return false;
        if (key.isEmpty())
            return true;
        const QVariant value = readValue();
        if (m_failed)
            return false;
        sink(key, value);
    }
}

QVariant Amf3Reader::readArray()
{
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return ref;
    // The low bit was the inline flag and the rest is the dense count: header 7 announces three
    // elements.
    const quint32 denseCount = header >> 1;
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return {};
    QVariantMap associative;
    // The associative part comes first on the wire. A repeated key replaces the earlier value.
    if (!readDynamicMembers([&](const QString &key, const QVariant &value) { associative.insert(key, value); }))
        return {};
    // Checked here because the dense elements start at this position; an element takes at least
    // its marker byte. The check has to precede reserve(), which would otherwise allocate for
    // whatever count the header claims.
    if (!checkCount(denseCount, 1))
        return {};
    QVariantList dense;
    dense.reserve(qsizetype(denseCount));
    for (quint32 i = 0; i < denseCount; ++i) {
        dense.append(readValue());
        if (m_failed)
            return {};
    }
    // An array without named members, even an empty one, stays a plain list; one named member is
    // enough for AmfMixedArray.
    QVariant value = associative.isEmpty() ? QVariant(std::move(dense))
                                           : QVariant::fromValue(AmfMixedArray{std::move(associative), std::move(dense)});
    completeSlot(slot, value);
    return value;
}

const Amf3Reader::Traits *Amf3Reader::readTraits(quint32 header)
{
    // Bit 1 clear means a traits reference, with the index above the two flag bits: header 5
    // (binary 101) is index 1.
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= m_traits.size()) {
            fail(QStringLiteral("AMF3 traits reference %1 out of range").arg(index));
            return nullptr;
        }
        return &m_traits[index];
    }
    // In inline traits bit 2 marks an externalizable class, bit 3 a dynamic one, and the rest
    // counts sealed names. Header 0x13 (binary 10011) has one sealed member and no dynamic ones.
    Traits out;
    out.externalizable = header & 4;
    out.dynamic = header & 8;
    const quint32 sealedCount = header >> 4;
    qsizetype aliasIndex = -1;
    if (!readStringUtf8(out.alias, aliasIndex))
        return nullptr;
    if (out.externalizable && sealedCount != 0) {
        fail(QStringLiteral("AMF3 externalizable traits with sealed members"));
        return nullptr;
    }
    if (sealedCount) {
        if (!checkCount(sealedCount, 1))
            return nullptr;
        out.members.reserve(qsizetype(sealedCount));
    }
    for (quint32 i = 0; i < sealedCount; ++i) {
        QString name;
        if (!readStringBody(name))
            return nullptr;
        out.members.append(name);
    }
    if (qsizetype(m_traits.size()) >= m_limits.maxTableEntries) {
        fail(QStringLiteral("too many AMF3 traits"));
        return nullptr;
    }
    // An alias without an entry is no failure yet: entry stays null and readTypedObject() reports
    // it.
    if (!out.alias.isEmpty())
        out.entry = ClassAliasRegistry::findUtf8(out.alias);
    m_traits.push_back(std::move(out));
    // The pointer holds until the next push_back(), which may move the table.
    return &m_traits.back();
}

QVariant Amf3Reader::readObjectValue()
{
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return ref;
    const Traits *found = readTraits(header);
    if (!found)
        return {};
    return readObjectBody(*found);
}

QVariant Amf3Reader::readObjectBody(const Traits &found)
{
    const Traits traits = found; // a copy: the body may add traits
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return {};
    if (!traits.alias.isEmpty())
        return readTypedObject(traits, slot);
    if (traits.externalizable) {
        fail(QStringLiteral("AMF3 externalizable object without a class alias"));
        return {};
    }
    // An anonymous object: sealed members, then dynamic ones.
    QVariantMap map;
    // The names came with the traits, so the body holds just the values, in the same order.
    for (const QString &member : std::as_const(traits.members)) {
        const QVariant value = readValue();
        if (m_failed)
            return {};
        map.insert(member, value);
    }
    if (traits.dynamic && !readDynamicMembers([&](const QString &key, const QVariant &value) { map.insert(key, value); }))
        return {};
    return completeSlot(slot, map);
}

QVariant Amf3Reader::readTypedObject(const Traits &traits, qsizetype slot)
{
    const AliasEntry *entry = traits.entry;
    if (!entry) {
        fail(QStringLiteral("unknown AMF3 class alias \"%1\"").arg(traits.aliasText()));
        return {};
    }
    if (entry->readValue) {
        if (!traits.externalizable) {
            fail(QStringLiteral("AMF3 class \"%1\" is externalizable").arg(traits.aliasText()));
            return {};
        }
        QVariant value = entry->readValue(*this);
        if (m_failed)
            return {};
        completeSlot(slot, value);
        return value;
    }
    QObject *object = readInstance(traits, slot);
    // A null pointer does not mean failure, since a constant may be read as null; the flag
    // decides.
    if (m_failed)
        return {};
    return QVariant::fromValue(object);
}

QObject *Amf3Reader::readInstance(const Traits &traits, qsizetype slot)
{
    const AliasEntry *entry = traits.entry;
    if (entry->readConstant) {
        if (!traits.externalizable) {
            fail(QStringLiteral("AMF3 class \"%1\" is externalizable").arg(traits.aliasText()));
            return nullptr;
        }
        QObject *constant = entry->readConstant(*this);
        if (m_failed)
            return nullptr;
        // A null constant is kept as a variant, because a null object pointer in the slot means
        // that it holds no instance.
        if (!constant) {
            completeSlot(slot, QVariant::fromValue(constant));
            return nullptr;
        }
        // Fetched after the body was read: nested values may have grown the vector and moved its
        // slots.
        ObjectSlot &entrySlot = m_objects[size_t(slot)];
        entrySlot.object = constant;
        entrySlot.complete = true;
        return constant;
    }

    QObject *object = entry->create();
    if (!object) {
        fail(QStringLiteral("AMF3 class \"%1\" could not be created").arg(traits.aliasText()));
        return nullptr;
    }
    // Parent, m_created and slot are set before the body is read, so a failure further down finds
    // the object already recorded.
    object->setParent(m_owner);
    m_created.push_back(object);
    m_objects[size_t(slot)].object = object;

    Externalizable *ext =
        entry->asExternalizable ? entry->asExternalizable(object) : dynamic_cast<Externalizable *>(object);
    if (!traits.externalizable && ext) {
        // A typed record reads its fields by their rules; member by member
        // they would land in its properties unchecked.
        fail(QStringLiteral("AMF3 class \"%1\" is externalizable").arg(traits.aliasText()));
        return nullptr;
    }
    if (traits.externalizable) {
        if (!ext) {
            fail(QStringLiteral("AMF3 class \"%1\" is not externalizable here").arg(traits.aliasText()));
            return nullptr;
        }
        // The body has no length on the wire. The object must consume exactly its own fields, or
        // the next value is read from the wrong place.
        ext->readExternal(*this);
        if (m_failed)
            return nullptr;
    } else {
        // Sealed and dynamic members of a registered class land in its properties.
        for (const QString &member : std::as_const(traits.members)) {
            const QVariant value = readValue();
            if (m_failed)
                return nullptr;
            // A name the class does not declare becomes a dynamic property of the object.
            object->setProperty(member.toUtf8().constData(), value);
        }
        const auto setMember = [object](const QString &key, const QVariant &value) {
            object->setProperty(key.toUtf8().constData(), value);
        };
        if (traits.dynamic && !readDynamicMembers(setMember))
            return nullptr;
    }

    // An entry with asExternalizable but no asSharedConstant counts as no enumeration;
    // dynamic_cast is tried only for entries without asExternalizable.
    SharedConstant *constant = !entry->asExternalizable ? dynamic_cast<SharedConstant *>(object)
        : entry->asSharedConstant                       ? entry->asSharedConstant(object)
                                                        : nullptr;
    if (constant) {
        // Enumerations: the field holds the one declared constant, never a copy.
        QObject *shared = constant->sharedConstant();
        if (!shared) {
            fail(QStringLiteral("AMF3 class \"%1\" has no constant for the value read").arg(traits.aliasText()));
            return nullptr;
        }
        // Taken off the list before the delete, so that the list keeps no pointer to a dead
        // object. The slot then points to the constant, which later references yield.
        m_created.erase(std::find(m_created.begin(), m_created.end(), object));
        delete object;
        m_objects[size_t(slot)].object = shared;
        object = shared;
    }
    m_objects[size_t(slot)].complete = true;
    return object;
}

QVariant Amf3Reader::readVector(quint8 marker)
{
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return ref;
    const quint32 count = header >> 1;
    // The fixed-length flag is read to move past it; the resulting list does not record it.
    quint8 fixed = 0;
    if (!readU8(fixed))
        return {};
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return {};
    QVariantList list;
    if (marker == Amf3Marker::VectorObject) {
        // The type name is read to keep the position and the string table in step, then dropped;
        // elements carry their own markers.
        QString typeName;
        if (!readStringBody(typeName) || !checkCount(count, 1))
            return {};
        list.reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i) {
            list.append(readValue());
            if (m_failed)
                return {};
        }
    } else {
        // Numbers have no marker, so three doubles need exactly 24 bytes. The integer loop below
        // reads m_data without a bounds check and depends on this count check.
        const qsizetype width = marker == Amf3Marker::VectorDouble ? 8 : 4;
        if (!checkCount(count, width))
            return {};
        list.reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i) {
            if (marker == Amf3Marker::VectorDouble) {
                double d = 0;
                readDouble(d);
                list.append(d);
            } else {
                // Big-endian: 00 00 01 02 gives 258. FF FF FF FF is -1 in an int vector and
                // 4294967295 in an unsigned one, stored as double because qint32 cannot hold it.
                quint32 v = 0;
                for (int b = 0; b < 4; ++b)
                    v = (v << 8) | quint8(m_data[m_pos++]);
                if (marker == Amf3Marker::VectorInt)
                    list.append(qint32(v));
                else
                    list.append(double(v));
            }
        }
    }
    return completeSlot(slot, list);
}
