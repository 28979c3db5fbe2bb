#pragma once

// Decodes one AMF3 message (one value; reference tables start empty).
//
//   Amf3Decoded r = Amf3Reader::decode(bytes, owner);
//   if (!r) { qCWarning(lc) << r.error.message; return; }
//   auto *inv = qobject_cast<MethodInvocation *>(r.value.value<QObject *>());
//
// Value mapping: undefined -> invalid QVariant; null -> QVariant(nullptr);
// false/true -> bool; integer -> int; double -> double; string -> QString;
// XML / XML document -> AmfXml; date -> QDateTime (UTC); dense array ->
// QVariantList; array with associative part -> AmfMixedArray; anonymous
// object -> QVariantMap; ByteArray -> QByteArray; vectors -> QVariantList;
// typed object -> the QObject* of its registered class (ClassAliasRegistry),
// or the registered value type (DecimalAmount). Unknown aliases, dictionaries
// and malformed bytes give a DecodeError; nothing is thrown.
//
// Ownership: every QObject the message creates is a child of `owner`
// (shared enumeration constants excepted). On failure every object already
// created is deleted. Pass an owner whose life spans the use of the value.

#include "DecimalAmount.h"
#include "Externalizable.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstddef>
#include <memory_resource>
#include <vector>

class AliasEntry;

struct DecodeError
{
    QString message;
    qsizetype offset = 0; // byte offset where decoding stopped
};

// Result of a decode: the value, or the error.
struct Amf3Decoded
{
    QVariant value;
    DecodeError error;
    bool ok = false;
    explicit operator bool() const { return ok; }
};

// The hard limits that bound a decode; all fit ordinary messages easily.
struct Amf3Limits
{
    int maxDepth = 64;                   // nested arrays / objects
    qsizetype maxTableEntries = 1 << 20; // entries per reference table
    // For peers that start fresh reference tables for every value an
    // externalizable body writes (some script libraries); standard peers share
    // the message's tables, which is the default.
    bool freshTablesPerBodyValue = false;
};

// One class on purpose (over two files, with Amf3ReaderObjects.cpp): every
// marker's reader shares the message's three reference tables, the depth
// and the limits, and the hot path goes through them without a hop; split
// into parts, each would need the whole state anyway.
class Amf3Reader final : public Amf3Input
{
public:
    static Amf3Decoded decode(QByteArrayView bytes, QObject *owner, const Amf3Limits &limits = {});

    QVariant readObject() override;
    QVariant readObjectOrUtf8(QByteArrayView &utf8) override;
    QString readText() override;
    qint32 readInt32() override;
    double readReal(double fallback) override;
    DecimalAmount readDecimal() override;
    QObject *readObjectOf(const QMetaObject *cls) override;
    bool readBytes(char *data, qsizetype size) override;
    bool readUnsignedByte(quint8 &value) override;
    void fail(const QString &message) override;
    bool hasFailed() const override { return m_failed; }

private:
    struct Traits
    {
        QByteArrayView alias; // UTF-8, inside the message
        QList<QString> members;
        bool externalizable = false;
        bool dynamic = false;
        const AliasEntry *entry = nullptr; // looked up once per traits
        QString aliasText() const { return QString::fromUtf8(alias); }
    };
    // A string of the table: its bytes in the message; its text is handed
    // over at the first use and kept from the second (a reference) on.
    struct StringEntry
    {
        qsizetype offset = 0;
        qsizetype length = 0;
        QString text;
        bool used = false;
    };
    // Trivially destroyed: the few values that need a variant are kept in m_values.
    struct ObjectSlot
    {
        qsizetype value = -1; // its index in m_values
        QObject *object = nullptr; // an instance of a registered class (no value)
        qsizetype decimal = -1; // a decimal read in place: its index in m_decimals (no value)
        // A short decimal text read in place: its bytes in the message, parsed again for a reference.
        qsizetype decimalText = -1;
        qsizetype decimalLength = 0;
        bool complete = false;  // its body has been read
    };

    Amf3Reader(QByteArrayView bytes, QObject *owner, const Amf3Limits &limits);

    QVariant readValue();
    // The marker of the next value when a typed read may take it from the
    // bytes here (else the value goes the whole way through readObject()).
    bool peekFieldMarker(quint8 &marker) const
    {
        if (m_failed || m_limits.freshTablesPerBodyValue || m_pos >= m_size || m_depth >= m_limits.maxDepth)
            return false;
        marker = quint8(m_data[m_pos]);
        return true;
    }
    bool readInteger(qint32 &value);
    bool readU8(quint8 &v)
    {
        if (m_failed || m_pos >= m_size)
            return truncated();
        v = quint8(m_data[m_pos++]);
        return true;
    }
    bool truncated();
    bool readU29(quint32 &v)
    {
        // One byte covers most headers and small integers.
        if (!m_failed && m_pos < m_size && !(quint8(m_data[m_pos]) & 0x80)) {
            v = quint8(m_data[m_pos++]);
            return true;
        }
        return readU29Long(v);
    }
    bool readU29Long(quint32 &v);
    bool readDouble(double &v);
    bool readStringBody(QString &out);          // string or string reference
    // The same as bytes of the message; `index` is its table entry (-1: empty).
    bool readStringUtf8(QByteArrayView &out, qsizetype &index);
    const Traits *readTraits(quint32 header);
    QVariant readDate();
    QVariant readArray();
    QVariant readObjectValue();
    // An object's body once its header and traits are read.
    QVariant readObjectBody(const Traits &found);
    QVariant readTypedObject(const Traits &traits, qsizetype slot);
    // The same for a QObject class's alias: the record or shared constant, nullptr after a failure.
    QObject *readInstance(const Traits &traits, qsizetype slot);
    QVariant readByteArray();
    QVariant readXml(bool document);
    QVariant readVector(quint8 marker);
    bool readObjectReference(quint32 header, QVariant &out);
    // Reads the U29 header of an object-table value. True when an inline
    // value follows; false when the value is done: a reference (put in out)
    // or a failure (out untouched, so a fresh one stays empty).
    bool readInlineHeader(quint32 &header, QVariant &out)
    {
        if (!readU29(header))
            return false;
        if (header & 1)
            return true;
        readObjectReference(header, out);
        return false;
    }
    // Reads name/value pairs up to the empty name, handing each to sink.
    template<typename Sink>
    bool readDynamicMembers(Sink sink);
    qsizetype reserveObjectSlot();
    const QVariant &completeSlot(qsizetype slot, QVariant value); // returns the value kept
    bool checkCount(quint64 count, qsizetype minBytesEach);
    qsizetype remaining() const { return m_size - m_pos; }

    const char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    QObject *m_owner = nullptr;
    Amf3Limits m_limits;
    int m_depth = 0;
    bool m_failed = false;
    QString m_error;
    qsizetype m_errorOffset = 0;
    // The tables of an ordinary message fit the reader's own arena: no heap.
    alignas(std::max_align_t) std::byte m_arena[6144];
    std::pmr::monotonic_buffer_resource m_memory{m_arena, sizeof m_arena};
    std::pmr::vector<StringEntry> m_strings{&m_memory};
    std::pmr::vector<ObjectSlot> m_objects{&m_memory};
    std::pmr::vector<Traits> m_traits{&m_memory}; // read by value: bodies may add more
    std::pmr::vector<QObject *> m_created{&m_memory};
    std::pmr::vector<DecimalAmount> m_decimals{&m_memory};
    std::pmr::vector<QVariant> m_values = std::pmr::vector<QVariant>(&m_memory); // of object slots; only appended to
};
