/*
 * Encodes a tree of values as one AMF3 message. encode() uses a fresh writer per message;
 * writeValue() picks the wire form by type, and containers and class codecs call back into the
 * writer for what they hold. Strings, traits and objects are numbered as they are first written,
 * and these numbers must match the ones a reader assigns, so the order of table entries and output
 * matters. Bytes gather in a buffer that put() and grow() extend. The first failure is kept, and
 * encode() then returns the error without the bytes.
 */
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
// Bounds the recursion through nested values: a list inside a list takes two levels. A QObject met
// again becomes a reference and does not recurse.
constexpr int kMaxWriteDepth = 256;
}

namespace {
// Below this size the string, traits and object tables are searched in place; from it on a hash
// takes over.
constexpr size_t kLinearTableSize = 64; // half the fingerprint buckets
}

namespace {

// A cheap fingerprint (length, first, middle and last unit) that rules out
// almost every unequal pair before the texts are compared; a seeded hash
// costs more than the whole search over a short table.
size_t fingerprint(const QString &s)
{
    // For "abcd" the units are a, c (index 4 / 2) and d. Unequal texts can share a fingerprint, so
    // a match still needs the text comparison.
    const qsizetype n = s.size();
    if (n == 0)
        return 0;
    const QChar *u = s.constData();
    // Mixed in 64 bits and folded, so that a 32-bit size_t keeps every part.
    const quint64 h = quint64(n) ^ (quint64(u[0].unicode()) << 20) ^ (quint64(u[n / 2].unicode()) << 36)
        ^ (quint64(u[n - 1].unicode()) << 48);
    return size_t(h ^ (h >> 32));
}

} // namespace

// Returns the index of a known text, or -1 after adding a new one. On -1 the caller has to write
// the inline form at once, since later indexes count on it.
qint64 Amf3Writer::Table::findOrAdd(const QString &key)
{
    if (items.size() < kLinearTableSize) {
        // At most half the buckets are taken, so a probe always ends at a free one.
        const size_t h = fingerprint(key);
        // The multiplication spreads the bits and the shift keeps the top 7, a start from 0 to
        // 127. A bucket holds the item index plus one, so that 0 means free.
        size_t slot = size_t((quint64(h) * 0x9E3779B97F4A7C15ull) >> 57);
        for (; buckets[slot] != 0; slot = (slot + 1) % buckets.size()) {
            const size_t i = buckets[slot] - 1u;
            // The same shared text (aliases, names, literals) needs no comparison.
            if (hashes[i] == h && (items[i].constData() == key.constData() || items[i] == key))
                return qint64(i);
        }
        buckets[slot] = quint16(items.size() + 1);
        hashes.push_back(h);
    } else {
        // Runs once, when 64 items exist: they enter the hash under their old indexes. Buckets and
        // fingerprints are no longer used after that.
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

// Returns the index of an object already entered, or -1 after entering it under the current
// m_objectCount. The caller must then raise the count before writing another value that takes an
// index.
qint64 Amf3Writer::findOrAddObject(const QObject *object)
{
    // The count covers arrays, dates and other values too, so an index is not a position in
    // m_objectList: an object inside a top-level list gets index 1.
    const quint32 next = m_objectCount;
    if (m_objectList.size() < kLinearTableSize) {
        for (const auto &[o, i] : m_objectList) {
            if (o == object)
                return i;
        }
        m_objectList.emplace_back(object, next);
        return -1;
    }
    // The list stops growing at 64 entries; they are copied into the hash once and searched there
    // from then on.
    if (m_objects.isEmpty()) {
        for (const auto &[o, i] : m_objectList)
            m_objects.insert(o, i);
    }
    auto known = m_objects.constFind(object);
    if (known != m_objects.constEnd())
        return *known;
    m_objects.insert(object, next);
    return -1;
}

// Claims n bytes at the end, enlarging the buffer, and returns their start, or nullptr after a
// failure. The pointer holds only until the next growth.
char *Amf3Writer::grow(qsizetype n)
{
    if (m_failed)
        return nullptr;
    // Written as a subtraction so that a huge n cannot overflow the sum.
    if (n > kMaxMessageBytes - m_size) {
        fail(QStringLiteral("the message would exceed 8 MiB"));
        return nullptr;
    }
    // Doubling keeps repeated growth cheap. With capacity 512, size 500 and n 1000 it goes from
    // 1024 to 2048, the first to hold 1500 bytes.
    qsizetype capacity = qMax<qsizetype>(m_capacity * 2, 512);
    while (capacity < m_size + n)
        capacity *= 2;
    capacity = qMin(capacity, kMaxMessageBytes); // the fast paths never write past the limit
    m_out.resize(capacity);
    // resize() may move the bytes, so the cached pointer has to be taken again.
    m_buf = m_out.data();
    m_capacity = capacity;
    char *at = m_buf + m_size;
    m_size += n;
    return at;
}

void Amf3Writer::put(const char *data, qsizetype n)
{
    if (n <= 0)
        return;
    char *at;
    if (m_size + n <= m_capacity) {
        at = m_buf + m_size;
        m_size += n;
    } else {
        at = grow(n);
        if (!at)
            return;
    }
    std::memcpy(at, data, size_t(n));
}

Amf3Writer::Amf3Writer()
{
    // Claims no bytes but sets up the first 512, so that m_buf and m_capacity are valid from the
    // start.
    grow(0);
    m_strings.items.reserve(kLinearTableSize);
    m_strings.hashes.reserve(kLinearTableSize);
    m_traits.items.reserve(16);
    m_traits.hashes.reserve(16);
    m_objectList.reserve(16);
}

const AliasEntry *Amf3Writer::entryFor(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    // A short cache by meta object spares the registry lookup when many objects of one class are
    // written.
    for (size_t i = 0; i < m_entryCount; ++i) {
        if (m_entries[i].first == meta)
            return m_entries[i].second;
    }
    const AliasEntry *entry = ClassAliasRegistry::findFor(object);
    // An entry found under a different meta object is not cached either. With the cache full,
    // lookups still work through the registry.
    if (entry && entry->metaObject == meta && ClassAliasRegistry::isCompiledClass(meta)
        && m_entryCount < m_entries.size())
        m_entries[m_entryCount++] = {meta, entry}; // script types are looked up each time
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
    // m_out is as long as the capacity, so the unused tail is cut before the bytes are handed
    // over.
    writer.m_out.truncate(writer.m_size);
    result.bytes = std::move(writer.m_out);
    result.ok = true;
    return result;
}

void Amf3Writer::fail(const QString &message)
{
    // The first message names the cause; later ones would be its consequences.
    if (m_failed)
        return;
    m_failed = true;
    m_error = message;
}

void Amf3Writer::writeBytes(const char *data, qsizetype size)
{
    put(data, size);
}

void Amf3Writer::writeUnsignedByte(quint8 value)
{
    put(char(value));
}

void Amf3Writer::writeU29(quint32 v)
{
    // Keeps 29 bits, which turns a negative integer into its 29-bit two's complement: -1 becomes
    // 0x1FFFFFFF and is written as FF FF FF FF.
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
        put(char(v));
    } else if (v < 0x4000) {
        // Seven bits go in a byte, high part first, and the top bit says that more follow: 300
        // becomes 82 2C.
        const char b[2] = {char(0x80 | (v >> 7)), char(v & 0x7F)};
        put(b, 2);
    } else if (v < 0x200000) {
        const char b[3] = {char(0x80 | (v >> 14)), char(0x80 | ((v >> 7) & 0x7F)), char(v & 0x7F)};
        put(b, 3);
    } else {
        // The fourth byte carries eight bits and no continuation flag: 7 + 7 + 7 + 8 = 29.
        const char b[4] = {char(0x80 | (v >> 22)), char(0x80 | ((v >> 15) & 0x7F)), char(0x80 | ((v >> 8) & 0x7F)),
                           char(v & 0xFF)};
        put(b, 4);
    }
}

void Amf3Writer::writeInteger(qint64 value)
{
    if (value >= Amf3Marker::kIntegerMin && value <= Amf3Marker::kIntegerMax) {
        put(char(Amf3Marker::Integer));
        writeU29(quint32(qint32(value)));
    } else {
        // Doubles hold integers exactly up to 2^53; larger ones may be rounded.
        writeDouble(double(value));
    }
}

void Amf3Writer::writeDouble(double value)
{
    put(char(Amf3Marker::Double));
    // Shifting the bits out from the low end gives big-endian bytes on a host of either byte
    // order: 1.0 is 3F F0 followed by six zero bytes.
    quint64 bits = 0;
    std::memcpy(&bits, &value, 8);
    char b[8];
    for (int i = 7; i >= 0; --i) {
        b[i] = char(bits & 0xFF);
        bits >>= 8;
    }
    put(b, 8);
}

void Amf3Writer::writeStringBody(const QString &text)
{
    if (text.isEmpty()) {
        put(char(0x01)); // the empty string is never referenced
        return;
    }
    // "abc" is written as 07 61 62 63 the first time. If it has index 0, the next use is the
    // single byte 00, whose clear low bit marks a reference.
    const qint64 known = m_strings.findOrAdd(text);
    if (known >= 0) {
        writeU29(quint32(known) << 1);
        return;
    }
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    char16_t any = 0; // both loops are plain enough for the compiler to vectorise
    for (qsizetype k = 0; k < n; ++k)
        any |= u[k];
    // The OR of the units stays below 0x80 exactly when no unit is beyond ASCII. The length limit
    // leaves room for the inline flag within 29 bits.
    if (any < 0x80 && n <= 0x0FFFFFFF) {
        // ASCII: the UTF-8 bytes are the characters themselves.
        writeU29((quint32(n) << 1) | 1);
        // Both branches advance m_size by n and yield the old end of the data, so the loop below
        // fills bytes already claimed.
        char *dst = m_size + n <= m_capacity ? (m_size += n, m_buf + m_size - n) : grow(n);
        if (!dst)
            return;
        for (qsizetype k = 0; k < n; ++k)
            dst[k] = char(u[k]);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > 0x0FFFFFFF) {
        fail(QStringLiteral("AMF3 string too long"));
        return;
    }
    // The length counts UTF-8 bytes, not UTF-16 units: "é" is one unit but two bytes, so its
    // header is 5.
    writeU29((quint32(utf8.size()) << 1) | 1);
    put(utf8.constData(), utf8.size());
}

void Amf3Writer::writeString(const QString &text)
{
    put(char(Amf3Marker::String));
    writeStringBody(text);
}

bool Amf3Writer::writeTraitsReference(const QString &key)
{
    // False means that the key is now in the table, so the caller must write the inline traits
    // next. A known key at index 1 gives header 5: inline object, traits by reference.
    const qint64 known = m_traits.findOrAdd(key);
    if (known < 0)
        return false;
    writeU29((quint32(known) << 2) | 1);
    return true;
}

void Amf3Writer::writeList(const QVariantList &list)
{
    put(char(Amf3Marker::Array));
    // A list is not looked up for reuse, but it takes an index in the reader's object table.
    // Counting it before its elements keeps theirs in step.
    ++m_objectCount;
    writeU29((quint32(list.size()) << 1) | 1);
    put(char(0x01)); // no associative part
    for (const QVariant &v : list) {
        writeObject(v);
        if (m_failed)
            return;
    }
}

void Amf3Writer::writeMap(const QVariantMap &map)
{
    put(char(Amf3Marker::Object));
    ++m_objectCount;
    // Anonymous dynamic object; its traits are shared like a class's.
    if (!writeTraitsReference(QStringLiteral("\x01dynamic"))) {
        // 0x0B is binary 1011: inline object, inline traits, dynamic, no sealed members. The empty
        // alias that follows makes it anonymous. The table key itself is not written.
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
    // The empty name closes the member list, also for an empty map.
    put(char(0x01));
}

void Amf3Writer::writeTypedValue(const QVariant &value, const AliasEntry &entry)
{
    put(char(Amf3Marker::Object));
    ++m_objectCount; // a value type has no identity: always written inline
    if (!writeTraitsReference(entry.alias)) {
        // 0x07 is binary 0111: inline object, inline traits, externalizable, no sealed members.
        // The reader accepts externalizable traits only with a sealed count of zero.
        writeU29(0x07);
        writeStringBody(entry.alias);
    }
    entry.writeValue(value, *this);
}

void Amf3Writer::writeQObject(QObject *object)
{
    if (!object) {
        put(char(Amf3Marker::Null));
        return;
    }
    const AliasEntry *entry = nullptr;
    // The object is entered before its body is written, so a field that leads back to it finds the
    // index and ends the cycle with a reference.
    if (const qint64 known = findOrAddObject(object); known >= 0) {
        put(char(Amf3Marker::Object));
        writeU29(quint32(known) << 1);
        return;
    }
    entry = entryFor(object);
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
    put(char(Amf3Marker::Object));
    ++m_objectCount; // entered above with this index
    if (!writeTraitsReference(entry->alias)) {
        writeU29(0x07);
        writeStringBody(entry->alias);
    }
    // No length precedes the body, so the class's reading side has to take the same fields in the
    // same order.
    ext->writeExternal(*this);
}

void Amf3Writer::writeText(const QString &value)
{
    if (m_failed)
        return;
    // Null and empty differ here: a null QString becomes the null marker, an empty one a string of
    // length zero.
    if (value.isNull())
        put(char(Amf3Marker::Null)); // an absent text
    else
        writeString(value);
}

void Amf3Writer::writeInt32(qint32 value)
{
    if (!m_failed)
        writeInteger(value);
}

void Amf3Writer::writeReal(double value)
{
    if (!m_failed)
        writeDouble(value);
}

// True means one level was taken, which the caller must give back; false leaves the depth as it
// was.
bool Amf3Writer::enterValue()
{
    if (m_failed)
        return false;
    if (m_depth >= kMaxWriteDepth) {
        fail(QStringLiteral("value nested deeper than %1").arg(kMaxWriteDepth));
        return false;
    }
    ++m_depth;
    return true;
}

void Amf3Writer::writeObjectPointer(QObject *value)
{
    if (!enterValue())
        return;
    writeQObject(value);
    --m_depth;
}

void Amf3Writer::writeObject(const QVariant &value)
{
    // Passing type and address lets writeValue() serve a variant's content and a typed field in
    // place alike. The address must point to a value of exactly that type.
    writeValue(value.metaType(), value.constData());
}

void Amf3Writer::writeValue(QMetaType type, const void *data)
{
    if (!enterValue())
        return;
    // The cases below leave by many returns; the guard gives the level back on each of them.
    const auto leave = qScopeGuard([this] { --m_depth; });

    switch (type.id()) {
    // An invalid QVariant is written as null, so the difference between undefined and null is not
    // kept.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        put(char(Amf3Marker::Null));
        return;
    case QMetaType::Bool:
        put(char(*static_cast<const bool *>(data) ? Amf3Marker::True : Amf3Marker::False));
        return;
    case QMetaType::Int:
        writeInteger(*static_cast<const int *>(data));
        return;
    case QMetaType::Short:
        writeInteger(*static_cast<const short *>(data));
        return;
    case QMetaType::UShort:
        writeInteger(*static_cast<const ushort *>(data));
        return;
    case QMetaType::Char:
        writeInteger(*static_cast<const char *>(data));
        return;
    case QMetaType::SChar:
        writeInteger(*static_cast<const signed char *>(data));
        return;
    case QMetaType::UChar:
        writeInteger(*static_cast<const uchar *>(data));
        return;
    case QMetaType::Long:
        writeInteger(*static_cast<const long *>(data));
        return;
    case QMetaType::LongLong:
        writeInteger(*static_cast<const qlonglong *>(data));
        return;
    case QMetaType::UInt:
        writeInteger(*static_cast<const uint *>(data));
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = type.id() == QMetaType::ULong ? *static_cast<const ulong *>(data)
                                                           : *static_cast<const qulonglong *>(data);
        // Compared while unsigned: a value above the qint64 range would turn negative if it were
        // cast first.
        if (u <= qulonglong(Amf3Marker::kIntegerMax))
            writeInteger(qint64(u));
        else
            writeDouble(double(u));
        return;
    }
    case QMetaType::Double:
        writeDouble(*static_cast<const double *>(data));
        return;
    case QMetaType::Float:
        writeDouble(*static_cast<const float *>(data));
        return;
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(data);
        if (s.isNull())
            put(char(Amf3Marker::Null)); // an absent text
        else
            writeString(s);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(data);
        put(char(Amf3Marker::ByteArray));
        // Byte arrays take an object index but are written inline each time. A null array comes
        // out as an empty one, with header 01.
        ++m_objectCount;
        writeU29((quint32(bytes.size()) << 1) | 1);
        put(bytes.constData(), bytes.size());
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime &dt = *static_cast<const QDateTime *>(data);
        // Tested before the marker goes out, as an invalid date has no milliseconds to write.
        if (!dt.isValid()) {
            put(char(Amf3Marker::Null));
            return;
        }
        put(char(Amf3Marker::Date));
        ++m_objectCount;
        // Just the inline flag; a date has no count. The milliseconds since the epoch follow as a
        // big-endian double without a marker, and the time zone is not sent.
        writeU29(0x01);
        const double ms = double(dt.toMSecsSinceEpoch());
        quint64 bits = 0;
        std::memcpy(&bits, &ms, 8);
        char b[8];
        for (int i = 7; i >= 0; --i) {
            b[i] = char(bits & 0xFF);
            bits >>= 8;
        }
        put(b, 8);
        return;
    }
    case QMetaType::QVariantList:
        writeList(*static_cast<const QVariantList *>(data));
        return;
    case QMetaType::QStringList: {
        // Each text becomes a variant, so a null string in the list is written as null.
        QVariantList list;
        for (const QString &s : *static_cast<const QStringList *>(data))
            list.append(s);
        writeList(list);
        return;
    }
    case QMetaType::QVariantMap:
        writeMap(*static_cast<const QVariantMap *>(data));
        return;
    case QMetaType::QVariantHash: {
        const QVariantHash &hash = *static_cast<const QVariantHash *>(data);
        // The map sorts the keys, so equal hashes give the same bytes whatever their internal
        // order.
        QVariantMap map;
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
            map.insert(it.key(), it.value());
        writeMap(map);
        return;
    }
    case QMetaType::QVariant:
        // A QVariant-typed field read in place: write what it holds.
        --m_depth;
        // The wrapper gives up its level, so that the held value takes the same one, and takes it
        // again for the scope guard: from depth 5 it goes 4, 5, 4, 5 and ends at 4.
        writeObject(*static_cast<const QVariant *>(data));
        ++m_depth;
        return;
    default:
        break;
    }

    // Pointer types of QObject classes have ids of their own, so the switch cannot name them; the
    // type flag catches them.
    if (type.flags() & QMetaType::PointerToQObject) {
        writeQObject(*static_cast<QObject *const *>(data));
        return;
    }
    if (type == QMetaType::fromType<DecimalAmount>()) {
        writeDecimal(*static_cast<const DecimalAmount *>(data));
        return;
    }
    writeOther(type, data);
}

void Amf3Writer::writeDecimal(const DecimalAmount &amount)
{
    if (amount.isNull()) {
        put(char(Amf3Marker::Null)); // an absent amount
        return;
    }
    // The static is looked up once, on the first call that gets here, while entry is looked up on
    // each call. A difference shows that the registration has changed since.
    static const AliasEntry *const builtin = ClassAliasRegistry::findFor(QMetaType::fromType<DecimalAmount>());
    const AliasEntry *entry = ClassAliasRegistry::findFor(QMetaType::fromType<DecimalAmount>());
    if (entry != builtin || !entry) {
        // The alias was entered again with a codec of its own: that one writes.
        writeOther(QMetaType::fromType<DecimalAmount>(), &amount);
        return;
    }
    put(char(Amf3Marker::Object));
    ++m_objectCount; // a value type has no identity: always written inline
    if (!writeTraitsReference(entry->alias)) {
        writeU29(0x07);
        writeStringBody(entry->alias);
    }
    // The body is one string value with its marker. Its text enters the string table, so a
    // repeated amount costs a short reference.
    writeString(amount.toString());
}

void Amf3Writer::writeOther(QMetaType type, const void *data)
{
    // Registered value types come first, so an entry with writeValue takes precedence over the
    // built-in forms below.
    if (const AliasEntry *entry = ClassAliasRegistry::findFor(type); entry && entry->writeValue) {
        writeTypedValue(QVariant(type, data), *entry);
        return;
    }
    if (type == QMetaType::fromType<AmfXml>()) {
        const AmfXml &xml = *static_cast<const AmfXml *>(data);
        put(char(xml.document ? Amf3Marker::XmlDocument : Amf3Marker::Xml));
        ++m_objectCount;
        // XML text is written inline with its byte length and does not enter the string table; it
        // takes an object index instead.
        const QByteArray utf8 = xml.text.toUtf8();
        writeU29((quint32(utf8.size()) << 1) | 1);
        put(utf8.constData(), utf8.size());
        return;
    }
    if (type == QMetaType::fromType<AmfMixedArray>()) {
        const AmfMixedArray &array = *static_cast<const AmfMixedArray *>(data);
        put(char(Amf3Marker::Array));
        ++m_objectCount;
        writeU29((quint32(array.dense.size()) << 1) | 1);
        // The header has already announced the dense count, yet the named members come first, up
        // to the empty name. An empty key would end them early, hence the failure.
        for (auto it = array.associative.constBegin(); it != array.associative.constEnd(); ++it) {
            if (it.key().isEmpty()) {
                fail(QStringLiteral("an array key that is empty has no AMF3 form"));
                return;
            }
            writeStringBody(it.key());
            writeObject(it.value());
        }
        put(char(0x01));
        for (const QVariant &v : array.dense)
            writeObject(v);
        return;
    }
    if (type == QMetaType::fromType<QJSValue>()) {
        // A script value is converted and written as what it holds, one level deeper than the
        // wrapper.
        writeObject(static_cast<const QJSValue *>(data)->toVariant());
        return;
    }
    fail(QStringLiteral("no AMF3 form for a value of type %1").arg(QString::fromLatin1(type.name())));
}
