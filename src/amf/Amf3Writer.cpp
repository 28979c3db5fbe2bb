#include "Amf3Writer.h"

#include "AmfValues.h"
#include "Amf3Markers.h"
#include "ClassAliasRegistry.h"
#include "DecimalAmount.h"

#include <QDateTime>
#include <QJSValue>
#include <QStringList>

#include <cstring>

namespace {
constexpr int kMaxWriteDepth = 256;
}

namespace {
constexpr size_t kLinearTableSize = 32;
}

qint64 Amf3Writer::Table::findOrAdd(const QString &key)
{
    if (items.size() < kLinearTableSize) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].size() == key.size() && items[i] == key)
                return qint64(i);
        }
    } else {
        if (index.isEmpty()) {
            for (size_t i = 0; i < items.size(); ++i)
                index.insert(items[i], quint32(i));
        }
        auto it = index.constFind(key);
        if (it != index.constEnd())
            return *it;
        index.insert(key, quint32(items.size()));
    }
    items.push_back(key);
    return -1;
}

Amf3Writer::Amf3Writer()
{
    m_out.reserve(512);
    m_strings.items.reserve(kLinearTableSize);
    m_traits.items.reserve(16);
    m_objects.reserve(16);
}

const AliasEntry *Amf3Writer::entryFor(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    for (const auto &[m, entry] : m_entries) {
        if (m == meta)
            return entry;
    }
    const AliasEntry *entry = ClassAliasRegistry::findFor(object);
    if (entry && entry->metaObject == meta)
        m_entries.emplace_back(meta, entry); // script types are looked up each time
    return entry;
}

Amf3Encoded Amf3Writer::encode(const QVariant &value)
{
    Amf3Writer writer;
    writer.writeObject(value);
    Amf3Encoded result;
    if (writer.m_failed) {
        result.error.message = writer.m_error;
        return result;
    }
    result.bytes = std::move(writer.m_out);
    result.ok = true;
    return result;
}

void Amf3Writer::fail(const QString &message)
{
    if (m_failed)
        return;
    m_failed = true;
    m_error = message;
}

void Amf3Writer::writeBytes(const char *data, qsizetype size)
{
    m_out.append(data, size);
}

void Amf3Writer::writeUnsignedByte(quint8 value)
{
    m_out.append(char(value));
}

void Amf3Writer::writeU29(quint32 v)
{
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
        m_out.append(char(v));
    } else if (v < 0x4000) {
        const char b[2] = {char(0x80 | (v >> 7)), char(v & 0x7F)};
        m_out.append(b, 2);
    } else if (v < 0x200000) {
        const char b[3] = {char(0x80 | (v >> 14)), char(0x80 | ((v >> 7) & 0x7F)), char(v & 0x7F)};
        m_out.append(b, 3);
    } else {
        const char b[4] = {char(0x80 | (v >> 22)), char(0x80 | ((v >> 15) & 0x7F)), char(0x80 | ((v >> 8) & 0x7F)),
                           char(v & 0xFF)};
        m_out.append(b, 4);
    }
}

void Amf3Writer::writeInteger(qint64 value)
{
    if (value >= Amf3Marker::kIntegerMin && value <= Amf3Marker::kIntegerMax) {
        m_out.append(char(Amf3Marker::Integer));
        writeU29(quint32(qint32(value)));
    } else {
        writeDouble(double(value));
    }
}

void Amf3Writer::writeDouble(double value)
{
    m_out.append(char(Amf3Marker::Double));
    quint64 bits = 0;
    std::memcpy(&bits, &value, 8);
    char b[8];
    for (int i = 7; i >= 0; --i) {
        b[i] = char(bits & 0xFF);
        bits >>= 8;
    }
    m_out.append(b, 8);
}

void Amf3Writer::writeStringBody(const QString &text)
{
    if (text.isEmpty()) {
        m_out.append(char(0x01)); // the empty string is never referenced
        return;
    }
    const qint64 known = m_strings.findOrAdd(text);
    if (known >= 0) {
        writeU29(quint32(known) << 1);
        return;
    }
    const qsizetype n = text.size();
    const QChar *u = text.constData();
    qsizetype i = 0;
    while (i < n && u[i].unicode() < 0x80)
        ++i;
    if (i == n && n <= 0x0FFFFFFF) {
        // ASCII: the UTF-8 bytes are the characters themselves.
        writeU29((quint32(n) << 1) | 1);
        const qsizetype at = m_out.size();
        m_out.resize(at + n);
        char *dst = m_out.data() + at;
        for (qsizetype k = 0; k < n; ++k)
            dst[k] = char(u[k].unicode());
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > 0x0FFFFFFF) {
        fail(QStringLiteral("AMF3 string too long"));
        return;
    }
    writeU29((quint32(utf8.size()) << 1) | 1);
    m_out.append(utf8);
}

void Amf3Writer::writeString(const QString &text)
{
    m_out.append(char(Amf3Marker::String));
    writeStringBody(text);
}

bool Amf3Writer::writeTraitsReference(const QString &key)
{
    const qint64 known = m_traits.findOrAdd(key);
    if (known < 0)
        return false;
    writeU29((quint32(known) << 2) | 1);
    return true;
}

void Amf3Writer::writeList(const QVariantList &list)
{
    m_out.append(char(Amf3Marker::Array));
    ++m_objectCount;
    writeU29((quint32(list.size()) << 1) | 1);
    m_out.append(char(0x01)); // no associative part
    for (const QVariant &v : list) {
        writeObject(v);
        if (m_failed)
            return;
    }
}

void Amf3Writer::writeMap(const QVariantMap &map)
{
    m_out.append(char(Amf3Marker::Object));
    ++m_objectCount;
    // Anonymous dynamic object; its traits are shared like a class's.
    if (!writeTraitsReference(QStringLiteral("\x01dynamic"))) {
        writeU29(0x0B);
        writeStringBody(QString());
    }
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().isEmpty()) {
            // The empty name ends the member list: it cannot be a member.
            fail(QStringLiteral("an object member with an empty name has no AMF3 form"));
            return;
        }
        writeStringBody(it.key());
        writeObject(it.value());
        if (m_failed)
            return;
    }
    m_out.append(char(0x01));
}

void Amf3Writer::writeTypedValue(const QVariant &value, const AliasEntry &entry)
{
    m_out.append(char(Amf3Marker::Object));
    ++m_objectCount; // a value type has no identity: always written inline
    if (!writeTraitsReference(entry.alias)) {
        writeU29(0x07);
        writeStringBody(entry.alias);
    }
    entry.writeValue(value, *this);
}

void Amf3Writer::writeQObject(QObject *object)
{
    if (!object) {
        m_out.append(char(Amf3Marker::Null));
        return;
    }
    auto known = m_objects.constFind(object);
    if (known != m_objects.constEnd()) {
        m_out.append(char(Amf3Marker::Object));
        writeU29(*known << 1);
        return;
    }
    const AliasEntry *entry = entryFor(object);
    if (!entry) {
        fail(QStringLiteral("class %1 has no registered AMF3 alias").arg(QString::fromLatin1(object->metaObject()->className())));
        return;
    }
    Externalizable *ext =
        entry->asExternalizable ? entry->asExternalizable(object) : dynamic_cast<Externalizable *>(object);
    if (!ext) {
        fail(QStringLiteral("class %1 is not externalizable").arg(QString::fromLatin1(object->metaObject()->className())));
        return;
    }
    m_out.append(char(Amf3Marker::Object));
    m_objects.insert(object, m_objectCount++);
    if (!writeTraitsReference(entry->alias)) {
        writeU29(0x07);
        writeStringBody(entry->alias);
    }
    ext->writeExternal(*this);
}

void Amf3Writer::writeObject(const QVariant &value)
{
    if (m_failed)
        return;
    if (m_depth >= kMaxWriteDepth) {
        fail(QStringLiteral("value nested deeper than %1").arg(kMaxWriteDepth));
        return;
    }
    ++m_depth;
    const auto leave = qScopeGuard([this] { --m_depth; });

    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        m_out.append(char(Amf3Marker::Null));
        return;
    case QMetaType::Bool:
        m_out.append(char(value.toBool() ? Amf3Marker::True : Amf3Marker::False));
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        writeInteger(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u <= qulonglong(Amf3Marker::kIntegerMax))
            writeInteger(qint64(u));
        else
            writeDouble(double(u));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        writeDouble(value.toDouble());
        return;
    case QMetaType::QString: {
        const QString s = value.toString();
        if (s.isNull())
            m_out.append(char(Amf3Marker::Null)); // an absent text
        else
            writeString(s);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        m_out.append(char(Amf3Marker::ByteArray));
        ++m_objectCount;
        writeU29((quint32(bytes.size()) << 1) | 1);
        m_out.append(bytes);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            m_out.append(char(Amf3Marker::Null));
            return;
        }
        m_out.append(char(Amf3Marker::Date));
        ++m_objectCount;
        writeU29(0x01);
        const double ms = double(dt.toMSecsSinceEpoch());
        quint64 bits = 0;
        std::memcpy(&bits, &ms, 8);
        char b[8];
        for (int i = 7; i >= 0; --i) {
            b[i] = char(bits & 0xFF);
            bits >>= 8;
        }
        m_out.append(b, 8);
        return;
    }
    case QMetaType::QVariantList:
        writeList(value.toList());
        return;
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        writeList(list);
        return;
    }
    case QMetaType::QVariantMap:
        writeMap(value.toMap());
        return;
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
            map.insert(it.key(), it.value());
        writeMap(map);
        return;
    }
    default:
        break;
    }

    if (type.flags() & QMetaType::PointerToQObject) {
        writeQObject(*static_cast<QObject *const *>(value.constData()));
        return;
    }
    if (type == QMetaType::fromType<DecimalAmount>()) {
        const auto &amount = *static_cast<const DecimalAmount *>(value.constData());
        if (amount.isNull()) {
            m_out.append(char(Amf3Marker::Null)); // an absent amount
            return;
        }
    }
    if (const AliasEntry *entry = ClassAliasRegistry::findFor(type); entry && entry->writeValue) {
        writeTypedValue(value, *entry);
        return;
    }
    if (type == QMetaType::fromType<AmfXml>()) {
        const AmfXml xml = value.value<AmfXml>();
        m_out.append(char(xml.document ? Amf3Marker::XmlDocument : Amf3Marker::Xml));
        ++m_objectCount;
        const QByteArray utf8 = xml.text.toUtf8();
        writeU29((quint32(utf8.size()) << 1) | 1);
        m_out.append(utf8);
        return;
    }
    if (type == QMetaType::fromType<AmfMixedArray>()) {
        const AmfMixedArray array = value.value<AmfMixedArray>();
        m_out.append(char(Amf3Marker::Array));
        ++m_objectCount;
        writeU29((quint32(array.dense.size()) << 1) | 1);
        for (auto it = array.associative.constBegin(); it != array.associative.constEnd(); ++it) {
            if (it.key().isEmpty()) {
                fail(QStringLiteral("an array key that is empty has no AMF3 form"));
                return;
            }
            writeStringBody(it.key());
            writeObject(it.value());
        }
        m_out.append(char(0x01));
        for (const QVariant &v : array.dense)
            writeObject(v);
        return;
    }
    if (type == QMetaType::fromType<QJSValue>()) {
        writeObject(value.value<QJSValue>().toVariant());
        return;
    }
    fail(QStringLiteral("no AMF3 form for a value of type %1").arg(QString::fromLatin1(type.name())));
}
