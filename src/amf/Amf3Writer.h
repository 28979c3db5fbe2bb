#pragma once

// Encodes one value as one AMF3 message (reference tables start empty),
// referencing as the reference runtime does: strings by content (the empty
// string never), traits by alias, objects by identity (QObject pointers).
//
//   Amf3Encoded e = Amf3Writer::encode(QVariant::fromValue<QObject *>(invocation));
//   if (!e) { qCWarning(lc) << e.error.message; return; }
//   socket->sendBinaryMessage(e.bytes);
//
// Accepted values: invalid QVariant and nullptr -> null; a null QString ->
// null; bool; integral numbers -> integer marker within the 29-bit range,
// double otherwise; float/double -> double; QString; QByteArray -> ByteArray;
// QDateTime -> date; AmfXml; QVariantList / QStringList -> dense array;
// AmfMixedArray; QVariantMap / QVariantHash -> anonymous dynamic object;
// QJSValue -> its variant; a QObject* of a class with an alias (registered or
// Q_CLASSINFO "amfAlias") that is Externalizable -> typed externalizable
// object; a registered value type (DecimalAmount). Anything else is an
// EncodeError.

#include "Externalizable.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

struct EncodeError
{
    QString message;
};

struct Amf3Encoded
{
    QByteArray bytes;
    EncodeError error;
    bool ok = false;
    explicit operator bool() const { return ok; }
};

// One class on purpose: every marker's writer shares the message's three
// reference tables (strings by content, traits by alias, objects by
// identity) and its size cap, which a split would have to pass around.
class Amf3Writer final : public Amf3Output
{
public:
    // The most one message may hold: a larger graph fails the encode
    // (references let a small decoded message stand for a huge one).
    static constexpr qsizetype kMaxMessageBytes = 8 * 1024 * 1024;

    static Amf3Encoded encode(const QVariant &value);
    static Amf3Encoded encode(QObject *object) { return encode(QVariant::fromValue(object)); }

    void writeObject(const QVariant &value) override;
    void writeValue(QMetaType type, const void *data) override;
    void writeText(const QString &value) override;
    void writeInt32(qint32 value) override;
    void writeReal(double value) override;
    void writeObjectPointer(QObject *value) override;
    void writeBytes(const char *data, qsizetype size) override;
    void writeUnsignedByte(quint8 value) override;
    void fail(const QString &message) override;
    bool hasFailed() const override { return m_failed; }

private:
    Amf3Writer();

    // The output grows in place; m_size bytes of m_out are the message so far.
    // Null, after failing the encode, when the message would pass its limit.
    char *grow(qsizetype n);
    void put(char c)
    {
        if (m_size < m_capacity)
            m_buf[m_size++] = c;
        else if (char *at = grow(1))
            *at = c;
    }
    void put(const char *data, qsizetype n);
    void writeU29(quint32 value);
    void writeInteger(qint64 value);
    void writeDouble(double value);
    void writeStringBody(const QString &text);
    void writeString(const QString &text);
    void writeList(const QVariantList &list);
    void writeMap(const QVariantMap &map);
    void writeQObject(QObject *object);
    // One level deeper for a value, unless the encode failed or is too deep (then false, failed).
    bool enterValue();
    bool writeTraitsReference(const QString &key);
    void writeTypedValue(const QVariant &value, const class AliasEntry &entry);
    void writeDecimal(const class DecimalAmount &amount);
    void writeOther(QMetaType type, const void *data);

    // Reference tables: a short list is searched in place (hash first), a long one hashed.
    struct Table
    {
        std::vector<QString> items;
        std::vector<size_t> hashes;          // fingerprints, by index
        std::array<quint16, 128> buckets{};    // open addressing over fingerprints: index + 1, 0 = free
        QHash<QString, quint32> index; // filled once the list grows long
        // The entry's index, or -1 after entering it as a new one.
        qint64 findOrAdd(const QString &key);
    };
    const class AliasEntry *entryFor(const QObject *object);
    // The object's index, or -1 after entering it with the next index.
    qint64 findOrAddObject(const QObject *object);

    QByteArray m_out;
    char *m_buf = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    Table m_strings;
    Table m_traits;
    std::array<std::pair<const QMetaObject *, const class AliasEntry *>, 16> m_entries{}; // classes met so far
    size_t m_entryCount = 0;
    std::vector<std::pair<const QObject *, quint32>> m_objectList; // searched while short
    QHash<const QObject *, quint32> m_objects;  // filled once the list grows long
    quint32 m_objectCount = 0;
    int m_depth = 0;
    bool m_failed = false;
    QString m_error;
};
