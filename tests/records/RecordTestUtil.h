#pragma once

// Helpers of the record tests: an AMF3 writer local to the tests (so the
// records are not checked only against our own writer), and decoding with
// every wire class registered.

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "transport/WireClassRegistration.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <memory>

// Bytes from hex digits with any spaces and line breaks: hx("0a 07 35").
inline QByteArray hx(const char *hex)
{
    QByteArray digits(hex);
    digits.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(digits);
}

// Builds AMF3 values by hand: every string and trait inline, no references.
class Wire
{
public:
    Wire &null() { return marker(0x01); }
    Wire &boolean(bool v) { return marker(v ? 0x03 : 0x02); }
    Wire &integer(qint32 v)
    {
        marker(0x04);
        u29(quint32(v) & 0x1FFFFFFF);
        return *this;
    }
    Wire &real(double v)
    {
        marker(0x05);
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char be[8];
        qToBigEndian(bits, be);
        m_bytes.append(be, 8);
        return *this;
    }
    Wire &text(const QString &v)
    {
        marker(0x06);
        return utf8(v);
    }
    Wire &date(double msSinceEpoch)
    {
        marker(0x08);
        u29(1);
        quint64 bits;
        std::memcpy(&bits, &msSinceEpoch, sizeof bits);
        char be[8];
        qToBigEndian(bits, be);
        m_bytes.append(be, 8);
        return *this;
    }
    // An externalizable typed object: its body follows as further values.
    Wire &typed(const QString &alias)
    {
        marker(0x0A);
        u29(0x07);
        return utf8(alias);
    }
    Wire &decimal(const QString &canonical) { return typed(QStringLiteral("java.math.BigDecimal")).text(canonical); }
    Wire &enumeration(const QString &alias, const QString &name) { return typed(alias).text(name); }
    // A dense array of n values, which follow.
    Wire &array(int n)
    {
        marker(0x09);
        u29(quint32(n) << 1 | 1);
        return marker(0x01);
    }
    Wire &list(int n) { return typed(QStringLiteral("flex.messaging.io.ArrayCollection")).array(n); }
    Wire &nulls(int n)
    {
        for (int i = 0; i < n; ++i)
            null();
        return *this;
    }
    Wire &raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    Wire &append(const Wire &other)
    {
        m_bytes += other.m_bytes;
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    Wire &marker(quint8 m)
    {
        m_bytes.append(char(m));
        return *this;
    }
    Wire &utf8(const QString &v)
    {
        const QByteArray b = v.toUtf8();
        u29(quint32(b.size()) << 1 | 1);
        m_bytes += b;
        return *this;
    }
    void u29(quint32 v)
    {
        if (v < 0x80) {
            m_bytes.append(char(v));
        } else if (v < 0x4000) {
            m_bytes.append(char(v >> 7 | 0x80)).append(char(v & 0x7F));
        } else if (v < 0x200000) {
            m_bytes.append(char(v >> 14 | 0x80)).append(char((v >> 7 & 0x7F) | 0x80)).append(char(v & 0x7F));
        } else {
            m_bytes.append(char(v >> 22 | 0x80)).append(char((v >> 15 & 0x7F) | 0x80))
                .append(char((v >> 8 & 0x7F) | 0x80)).append(char(v & 0xFF));
        }
    }
    QByteArray m_bytes;
};

// One decoded message and the objects it made.
struct Decoded
{
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    Amf3Decoded result;
    QObject *object() const { return result.value.value<QObject *>(); }
    template<class T>
    T *as() const { return qobject_cast<T *>(object()); }
};

// Call WireClassRegistration::registerAll() once first (initTestCase).
inline Decoded decodeMessage(const QByteArray &bytes)
{
    Decoded d;
    d.result = Amf3Reader::decode(bytes, d.owner.get());
    return d;
}

inline QByteArray encodeMessage(const QVariant &value)
{
    const Amf3Encoded e = Amf3Writer::encode(value);
    if (!e)
        qWarning("encode failed: %s", qPrintable(e.error.message));
    return e.bytes;
}

inline QByteArray encodeMessage(QObject *object)
{
    return encodeMessage(QVariant::fromValue(object));
}
