/*
 * Decodes one AMF3 message from a byte view into a QVariant, with typed reads that take a field
 * straight from the bytes where its marker allows. Control starts in decode(), goes to
 * readValue(), which switches on the marker byte, and recurses from there for nested values. The
 * methods share a read position, a sticky failure flag and the string, object and trait tables
 * that later references index. Entries must therefore be added in the order the message defines
 * them, even when a typed read skips the variant. After a failure the returned values mean
 * nothing, and decode() discards them.
 */
#include "Amf3Reader.h"

#include "AmfLogging.h"
#include "AmfValues.h"
#include "Amf3Markers.h"
#include "ClassAliasRegistry.h"
#include "DecimalAmount.h"
#include "FieldCoercion.h"


#include <cstring>

namespace {

// Counts recursion into nested values; the limit is checked on entry.
struct DepthGuard
{
    int &depth;
    // Tied to scope, so every early return in a reader gives its level back.
    explicit DepthGuard(int &d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

// Only a pointer to the bytes is kept, and strings are stored as offsets into them, so the
// caller's buffer must outlive the reader.
Amf3Reader::Amf3Reader(QByteArrayView bytes, QObject *owner, const Amf3Limits &limits)
    : m_data(bytes.data())
    , m_size(bytes.size())
    , m_owner(owner)
    , m_limits(limits)
{
    m_strings.reserve(32);
    m_objects.reserve(32);
    m_traits.reserve(16);
    m_created.reserve(16);
    m_decimals.reserve(8);
}

// A message is exactly one value: an empty input is an error, and so are bytes left after the
// value. On success the created objects are left alive for the caller; on failure they are all
// deleted here.
Amf3Decoded Amf3Reader::decode(QByteArrayView bytes, QObject *owner, const Amf3Limits &limits)
{
    Amf3Reader reader(bytes, owner, limits);
    Amf3Decoded result;
    if (bytes.isEmpty()) {
        reader.fail(QStringLiteral("empty AMF3 message"));
    } else {
        result.value = reader.readValue();
        if (!reader.m_failed && reader.m_pos != reader.m_size)
            reader.fail(QStringLiteral("%1 trailing bytes after the AMF3 value").arg(reader.m_size - reader.m_pos));
    }
    if (reader.m_failed) {
        // Detached first, so no object deletes another that is still listed.
        for (QObject *o : std::as_const(reader.m_created))
            o->setParent(nullptr);
        qDeleteAll(reader.m_created);
        // The partial value may hold pointers to the objects just deleted, so it must be cleared
        // as well.
        result.value = QVariant();
        result.error = {reader.m_error, reader.m_errorOffset};
        result.ok = false;
        return result;
    }
    result.ok = true;
    return result;
}

// Records the current read position as the error offset, so a caller that wants the error to point
// elsewhere moves m_pos first, as readValue() does for a bad marker.
void Amf3Reader::fail(const QString &message)
{
    if (m_failed)
        return; // the first error is the one that counts
    m_failed = true;
    m_error = message;
    m_errorOffset = m_pos;
}

// Returns false in every case, so a bool reader can fail and return in one expression.
bool Amf3Reader::truncated()
{
    if (!m_failed)
        fail(QStringLiteral("truncated AMF3 message"));
    return false;
}

bool Amf3Reader::readUnsignedByte(quint8 &value)
{
    return readU8(value);
}

// Copies all of size bytes or none: on a negative or too large size the position stays where it
// was.
bool Amf3Reader::readBytes(char *data, qsizetype size)
{
    if (m_failed)
        return false;
    if (size < 0 || size > remaining()) {
        fail(QStringLiteral("truncated AMF3 message"));
        return false;
    }
    std::memcpy(data, m_data + m_pos, size_t(size));
    m_pos += size;
    return true;
}

// Reads a variable length integer of one to four bytes. The first three carry seven bits each,
// with the top bit meaning that more follows; the fourth gives all its eight bits, 29 in total.
// The bytes 0x81 0x00 give (1 << 7) | 0 = 128.
bool Amf3Reader::readU29Long(quint32 &v)
{
    v = 0;
    quint8 b = 0;
    for (int i = 0; i < 3; ++i) {
        if (!readU8(b))
            return false;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    if (!readU8(b))
        return false;
    v = (v << 8) | b;
    return true;
}

bool Amf3Reader::readDouble(double &v)
{
    char raw[8];
    if (!readBytes(raw, 8))
        return false;
    // The message has the most significant byte first. Shifting the bytes into an integer gives
    // the same bits on a host of either byte order: 3F F8 and six zero bytes become 1.5.
    quint64 bits = 0;
    for (char c : raw)
        bits = (bits << 8) | quint8(c);
    std::memcpy(&v, &bits, 8);
    return true;
}

// Dividing the remaining bytes avoids the overflow that multiplying the count could cause. With 10
// bytes left and 4 per element the quotient is 2, so a count of 3 is refused. A minBytesEach of
// zero turns the check off.
bool Amf3Reader::checkCount(quint64 count, qsizetype minBytesEach)
{
    // Every element takes at least minBytesEach bytes: a count that the rest
    // of the message cannot hold is refused before anything is allocated.
    if (minBytesEach > 0 && count > quint64(remaining()) / quint64(minBytesEach)) {
        fail(QStringLiteral("AMF3 count %1 exceeds the message").arg(count));
        return false;
    }
    return true;
}

// Gives a view into the message and the string's table index, without converting the text. The low
// bit of the header tells the two forms apart: 0x0B is an inline string of 5 bytes, 0x04 a
// reference to entry 2.
bool Amf3Reader::readStringUtf8(QByteArrayView &out, qsizetype &index)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1)) {
        const quint32 ref = header >> 1;
        if (ref >= quint32(m_strings.size())) {
            fail(QStringLiteral("AMF3 string reference %1 out of range").arg(ref));
            return false;
        }
        const StringEntry &entry = m_strings[ref];
        out = QByteArrayView(m_data + entry.offset, entry.length);
        index = qsizetype(ref);
        return true;
    }
    const quint32 length = header >> 1;
    if (length == 0) {
        out = QByteArrayView(m_data + m_pos, 0); // empty, not null; never entered in the table
        // The index -1 tells readStringBody() that there is no entry to look up. Giving the empty
        // string an entry would shift the number of every later string.
        index = -1;
        return true;
    }
    if (length > quint64(remaining())) {
        fail(QStringLiteral("AMF3 string length %1 exceeds the message").arg(length));
        return false;
    }
    // The limit applies to new entries only; references to strings already listed still resolve
    // when the table is full.
    if (qsizetype(m_strings.size()) >= m_limits.maxTableEntries) {
        fail(QStringLiteral("too many AMF3 strings"));
        return false;
    }
    out = QByteArrayView(m_data + m_pos, qsizetype(length));
    index = qsizetype(m_strings.size());
    m_strings.push_back(StringEntry{m_pos, qsizetype(length), QString(), false});
    m_pos += length;
    return true;
}

bool Amf3Reader::readStringBody(QString &out)
{
    QByteArrayView utf8;
    qsizetype index = -1;
    if (!readStringUtf8(utf8, index))
        return false;
    if (index < 0) {
        out = QStringLiteral(""); // empty, not null
        return true;
    }
    // Most strings are used once: the first use takes the text itself (no
    // shared copy to count), and a string that is referenced is converted
    // once more and then shared, however often it comes back.
    StringEntry &entry = m_strings[size_t(index)];
    // A null text means that no shared copy has been made yet, so the used flag decides between
    // the first use and the second.
    if (!entry.text.isNull()) {
        out = entry.text;
    } else if (!entry.used) {
        entry.used = true;
        out = QString::fromUtf8(utf8);
    } else {
        entry.text = QString::fromUtf8(utf8);
        out = entry.text;
    }
    return true;
}

// The slot is taken before a container's body is read, so an outer object gets a lower number than
// those inside it, as references expect. The result is an index, not a pointer, because nested
// reads can grow the table and move its entries.
qsizetype Amf3Reader::reserveObjectSlot()
{
    if (qsizetype(m_objects.size()) >= m_limits.maxTableEntries) {
        fail(QStringLiteral("too many AMF3 objects"));
        return -1;
    }
    m_objects.emplace_back();
    return qsizetype(m_objects.size()) - 1;
}

// The value goes to m_values and the slot keeps its position there. That position does not depend
// on the object table, so it stays right when readObject() swaps tables.
const QVariant &Amf3Reader::completeSlot(qsizetype slot, QVariant value)
{
    ObjectSlot &entry = m_objects[size_t(slot)];
    entry.value = qsizetype(m_values.size());
    entry.complete = true;
    return m_values.emplace_back(std::move(value));
}

// Resolves a reference to whichever form the slot kept: an object pointer, a stored amount, the
// position of an amount's text, or a variant. The text form can take value() unchecked because
// readDecimal() records it only after the same bytes have parsed.
bool Amf3Reader::readObjectReference(quint32 header, QVariant &out)
{
    const quint32 index = header >> 1;
    if (index >= m_objects.size()) {
        fail(QStringLiteral("AMF3 object reference %1 out of range").arg(index));
        return false;
    }
    if (!m_objects[index].complete) {
        // A value cannot hold itself: cycles are refused, not followed.
        fail(QStringLiteral("AMF3 reference %1 to an object that is still being read").arg(index));
        return false;
    }
    const ObjectSlot &slot = m_objects[index];
    if (slot.object)
        out = QVariant::fromValue(slot.object);
    else if (slot.decimal >= 0)
        out = QVariant::fromValue(m_decimals[size_t(slot.decimal)]);
    else if (slot.decimalText >= 0)
        out = QVariant::fromValue(
            DecimalAmount::parseUtf8(QByteArrayView(m_data + slot.decimalText, slot.decimalLength)).value());
    else if (slot.value >= 0)
        out = m_values[size_t(slot.value)];
    else
        out = QVariant();
    return true;
}

// Reads one body value, with its own reference tables if the limits ask for them. Only the tables
// that references index are swapped; m_values and m_decimals keep growing, since slots hold
// absolute positions in them.
QVariant Amf3Reader::readObject()
{
    if (!m_limits.freshTablesPerBodyValue)
        return readValue();
    // The value's references count from empty tables; the message's come back after it.
    std::pmr::vector<StringEntry> strings{&m_memory};
    std::pmr::vector<ObjectSlot> objects{&m_memory};
    std::pmr::vector<Traits> traits{&m_memory};
    std::swap(strings, m_strings);
    std::swap(objects, m_objects);
    std::swap(traits, m_traits);
    QVariant value = readValue();
    // There is no return between the two sets of swaps, so the message's tables come back even
    // when the value fails.
    std::swap(strings, m_strings);
    std::swap(objects, m_objects);
    std::swap(traits, m_traits);
    return value;
}

// Lets a caller have a string's bytes without building a QString. A non-null utf8 view is the
// answer, even when its length is zero; with a null view the returned variant is the answer.
QVariant Amf3Reader::readObjectOrUtf8(QByteArrayView &utf8)
{
    utf8 = QByteArrayView();
    // Fresh tables per value would need the table swap: that road stays on readObject().
    if (m_failed || m_limits.freshTablesPerBodyValue || m_pos >= m_size || m_depth >= m_limits.maxDepth
        || quint8(m_data[m_pos]) != Amf3Marker::String)
        return readObject();
    // Steps over the String marker, which the condition above only looked at.
    ++m_pos;
    qsizetype index = -1;
    if (!readStringUtf8(utf8, index))
        utf8 = QByteArrayView();
    return {};
}

// Bit 28 is the sign, copied into the three bits above it: 0x1FFFFFFF becomes 0xFFFFFFFF, which is
// -1, while 0x0FFFFFFF stays 268435455.
bool Amf3Reader::readInteger(qint32 &value)
{
    quint32 v = 0;
    if (!readU29(v))
        return false;
    // 29-bit two's complement.
    value = (v & 0x10000000u) ? qint32(v | 0xE0000000u) : qint32(v);
    return true;
}

// The typed reads take the common kinds from the bytes; any other value goes
// through readObject() and the field rule, so both roads give the same.
QString Amf3Reader::readText()
{
    quint8 marker = 0;
    if (peekFieldMarker(marker)) {
        if (marker == Amf3Marker::String) {
            ++m_pos;
            QString text;
            // The result needs no check: a failed read leaves text null, and the failure flag is
            // already set.
            readStringBody(text);
            return text;
        }
        if (marker == Amf3Marker::Null) {
            ++m_pos;
            return {};
        }
    }
    return FieldCoercion::toText(readObject());
}

// Zero stands for null and for a failed read alike, so only the failure flag tells them apart.
qint32 Amf3Reader::readInt32()
{
    quint8 marker = 0;
    if (peekFieldMarker(marker)) {
        if (marker == Amf3Marker::Integer) {
            ++m_pos;
            qint32 value = 0;
            readInteger(value);
            return value;
        }
        if (marker == Amf3Marker::Null) {
            ++m_pos;
            return 0;
        }
    }
    return FieldCoercion::toInt32(readObject());
}

// The fallback covers a null field and a failed read. An integer is accepted as well, and every
// 29-bit value fits a double exactly.
double Amf3Reader::readReal(double fallback)
{
    quint8 marker = 0;
    if (peekFieldMarker(marker)) {
        if (marker == Amf3Marker::Double) {
            ++m_pos;
            double value = 0;
            return readDouble(value) ? value : fallback;
        }
        if (marker == Amf3Marker::Integer) {
            ++m_pos;
            qint32 value = 0;
            return readInteger(value) ? double(value) : fallback;
        }
        if (marker == Amf3Marker::Null) {
            ++m_pos;
            return fallback;
        }
    }
    return FieldCoercion::toReal(readObject(), fallback);
}

// An amount normally arrives as an object with a class of its own. That case is read here without
// building a variant, but it must still use the trait, object and string tables as the general
// road does, or later references would point at the wrong entries.
DecimalAmount Amf3Reader::readDecimal()
{
    quint8 marker = 0;
    if (!peekFieldMarker(marker) || (marker != Amf3Marker::Null && marker != Amf3Marker::Object))
        return FieldCoercion::toDecimal(readObject());
    // The marker is consumed only now; the fallback above needs it still unread, because
    // readObject() starts at the marker.
    ++m_pos;
    if (marker == Amf3Marker::Null)
        return DecimalAmount::null();
    DepthGuard guard(m_depth);
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return FieldCoercion::toDecimal(ref);
    const Traits *found = readTraits(header);
    if (!found)
        return DecimalAmount::null();
    if (!found->externalizable || !ClassAliasRegistry::readsBuiltinDecimal(found->entry))
        return FieldCoercion::toDecimal(readObjectBody(*found)); // another class: as any object
    // The body parsed in place; the table keeps the amount itself, made a
    // variant only if a reference asks for it.
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return DecimalAmount::null();
    quint8 bodyMarker = 0;
    if (peekFieldMarker(bodyMarker) && bodyMarker == Amf3Marker::String) {
        // The usual body: its text, parsed from the message's bytes. A short
        // one stays there for a reference to parse again, which costs no
        // more than a copy of the amount.
        ++m_pos;
        QByteArrayView utf8;
        qsizetype index = -1;
        if (!readStringUtf8(utf8, index))
            return DecimalAmount::null();
        QString error;
        std::optional<DecimalAmount> value = DecimalAmount::parseUtf8(utf8, &error);
        if (!value) {
            fail(error);
            return DecimalAmount::null();
        }
        constexpr qsizetype kReparsedLength = 24;
        // A text of up to 24 bytes, such as "12.50", is remembered by offset and length; a longer
        // one has its parsed amount stored. The slot becomes complete only here, after the parse
        // has succeeded.
        ObjectSlot &entry = m_objects[size_t(slot)];
        entry.complete = true;
        if (utf8.size() <= kReparsedLength) {
            entry.decimalText = utf8.data() - m_data;
            entry.decimalLength = utf8.size();
        } else {
            entry.decimal = qsizetype(m_decimals.size());
            m_decimals.push_back(*value);
        }
        return std::move(*value);
    }
    std::optional<DecimalAmount> value = DecimalAmount::readAmfBody(*this);
    if (!value || m_failed)
        return DecimalAmount::null();
    // Looked up again by index after the body, because reading it may have added slots and moved
    // the table.
    ObjectSlot &entry = m_objects[size_t(slot)];
    entry.decimal = qsizetype(m_decimals.size());
    entry.complete = true;
    m_decimals.push_back(*value);
    return std::move(*value);
}

// Gives nullptr for null, for a failed read and for an object that does not inherit cls. A null
// cls accepts any class.
QObject *Amf3Reader::readObjectOf(const QMetaObject *cls)
{
    quint8 marker = 0;
    if (!peekFieldMarker(marker) || (marker != Amf3Marker::Null && marker != Amf3Marker::Object))
        return FieldCoercion::toObject(readObject(), cls);
    ++m_pos;
    if (marker == Amf3Marker::Null)
        return nullptr;
    DepthGuard guard(m_depth);
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return FieldCoercion::toObject(ref, cls);
    const Traits *found = readTraits(header);
    if (!found)
        return nullptr;
    if (found->alias.isEmpty() || !found->entry || found->entry->readValue)
        return FieldCoercion::toObject(readObjectBody(*found), cls); // not a QObject class: as any value
    // A record or constant straight to the field, with no variant between.
    const Traits traits = *found; // a copy: the body may add traits
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return nullptr;
    QObject *object = readInstance(traits, slot);
    return object && (!cls || object->metaObject()->inherits(cls)) ? object : nullptr;
}

QVariant Amf3Reader::readValue()
{
    if (m_failed)
        return QVariant::fromValue(nullptr);
    // Checked before the guard adds its level: with a limit of 2, depths 0 and 1 are read and a
    // third level is refused.
    if (m_depth >= m_limits.maxDepth) {
        fail(QStringLiteral("AMF3 nesting deeper than %1").arg(m_limits.maxDepth));
        return {};
    }
    DepthGuard guard(m_depth);
    // Kept so that an unsupported or unknown marker is reported at its own offset, not at the byte
    // after it.
    const qsizetype start = m_pos;
    quint8 marker = 0;
    if (!readU8(marker))
        return {};
    switch (marker) {
    case Amf3Marker::Undefined:
        return {};
    case Amf3Marker::Null:
        // Null is a valid variant holding nullptr, while undefined is an invalid one, so callers
        // can tell the two apart.
        return QVariant::fromValue(nullptr);
    case Amf3Marker::False:
        return false;
    case Amf3Marker::True:
        return true;
    case Amf3Marker::Integer: {
        qint32 value = 0;
        if (!readInteger(value))
            return {};
        return value;
    }
    case Amf3Marker::Double: {
        double d = 0;
        if (!readDouble(d))
            return {};
        return d;
    }
    case Amf3Marker::String: {
        QString s;
        if (!readStringBody(s))
            return {};
        return s;
    }
    case Amf3Marker::XmlDocument:
    case Amf3Marker::Xml:
        // Both XML markers share one layout; the flag keeps which of them it was.
        return readXml(marker == Amf3Marker::XmlDocument);
    case Amf3Marker::Date:
        return readDate();
    case Amf3Marker::Array:
        return readArray();
    case Amf3Marker::Object:
        return readObjectValue();
    case Amf3Marker::ByteArray:
        return readByteArray();
    case Amf3Marker::VectorInt:
    case Amf3Marker::VectorUInt:
    case Amf3Marker::VectorDouble:
    case Amf3Marker::VectorObject:
        return readVector(marker);
    case Amf3Marker::Dictionary:
        m_pos = start;
        fail(QStringLiteral("AMF3 dictionary is not supported"));
        return {};
    default:
        m_pos = start;
        fail(QStringLiteral("unknown AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        return {};
    }
}

QVariant Amf3Reader::readXml(bool document)
{
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return ref;
    const quint32 length = header >> 1;
    if (length > quint64(remaining())) {
        fail(QStringLiteral("AMF3 XML length %1 exceeds the message").arg(length));
        return {};
    }
    // Reserved once the length is known to fit, and before the text is converted, so a full table
    // costs no conversion.
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return {};
    AmfXml xml{QString::fromUtf8(m_data + m_pos, qsizetype(length)), document};
    m_pos += length;
    return completeSlot(slot, QVariant::fromValue(xml));
}

QVariant Amf3Reader::readDate()
{
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return ref;
    // An inline date carries its time as a double of milliseconds since the epoch; the header's
    // other bits are not used.
    double ms = 0;
    if (!readDouble(ms))
        return {};
    // Script dates span +-8.64e15 ms; anything else (NaN included) is refused before the cast.
    if (!(ms >= -8.64e15 && ms <= 8.64e15)) {
        fail(QStringLiteral("AMF3 date out of range"));
        return {};
    }
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return {};
    // The cast drops any fraction of a millisecond, so 1500.7 becomes 1500.
    return completeSlot(slot, QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC));
}

QVariant Amf3Reader::readByteArray()
{
    quint32 header = 0;
    QVariant ref;
    if (!readInlineHeader(header, ref))
        return ref;
    const quint32 length = header >> 1;
    if (length > quint64(remaining())) {
        fail(QStringLiteral("AMF3 ByteArray length %1 exceeds the message").arg(length));
        return {};
    }
    const qsizetype slot = reserveObjectSlot();
    if (slot < 0)
        return {};
    // QByteArray copies the bytes here, so the result does not depend on the message buffer. The
    // copy must come before m_pos moves past them.
    const QVariant &value = completeSlot(slot, QByteArray(m_data + m_pos, qsizetype(length)));
    m_pos += length;
    return value;
}
