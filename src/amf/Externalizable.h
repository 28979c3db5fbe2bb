#pragma once

// The contract of externalizable AMF3 objects: the object writes its own body
// as a sequence of AMF3 values and reads the same sequence back. Input and
// output work one AMF3 value at a time and share the enclosing message's
// reference tables (strings, objects, traits).
//
//   void Jackpot::writeExternal(Amf3Output &out) const { out.writeObject(m_amount); ... }
//   void Jackpot::readExternal(Amf3Input &in) { QVariant amount = in.readObject(); ... }
//
// A body that cannot be read (an unknown enumeration name, a bad decimal)
// calls in.fail(message): the whole message then decodes to a DecodeError
// with that message; further reads return null.

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

class DecimalAmount;

class Amf3Input
{
public:
    // The next AMF3 value of the body (null once the input has failed).
    virtual QVariant readObject() = 0;
    // The same, except that a string may come as its UTF-8 bytes in `utf8`
    // (valid while the message is read; the result is then invalid), so a body
    // that parses text needs no QString. Otherwise `utf8` is null and the
    // value is as readObject() gives it (a string then as a QString).
    virtual QVariant readObjectOrUtf8(QByteArrayView &utf8)
    {
        utf8 = QByteArrayView();
        return readObject();
    }
    // The next value taken as a typed field takes it (FieldCoercion): a
    // reader may parse it straight from its bytes, with no QVariant between.
    virtual QString readText();
    virtual qint32 readInt32();
    virtual double readReal(double fallback);
    virtual DecimalAmount readDecimal();
    // A QObject of that class or a subclass; anything else is nullptr.
    virtual QObject *readObjectOf(const QMetaObject *cls);
    // Raw bytes of the body, for classes with a byte-level body.
    virtual bool readBytes(char *data, qsizetype size) = 0;
    virtual bool readUnsignedByte(quint8 &value) = 0;
    // Ends the decoding of the whole message with this message.
    virtual void fail(const QString &message) = 0;
    virtual bool hasFailed() const = 0;

protected:
    ~Amf3Input() = default;
};

class Amf3Output
{
public:
    // Writes one AMF3 value (see Amf3Writer.h for the accepted types).
    virtual void writeObject(const QVariant &value) = 0;
    // The same from a value of that type in place (a field read without a
    // QVariant); writers may take it directly.
    virtual void writeValue(QMetaType type, const void *data) { writeObject(QVariant(type, data)); }
    // The same for the kinds of typed record fields (a null text is AMF3 null).
    virtual void writeText(const QString &value) { writeValue(QMetaType::fromType<QString>(), &value); }
    virtual void writeInt32(qint32 value) { writeValue(QMetaType::fromType<qint32>(), &value); }
    virtual void writeReal(double value) { writeValue(QMetaType::fromType<double>(), &value); }
    virtual void writeObjectPointer(QObject *value) { writeValue(QMetaType::fromType<QObject *>(), &value); }
    virtual void writeBytes(const char *data, qsizetype size) = 0;
    virtual void writeUnsignedByte(quint8 value) = 0;
    // Ends the encoding of the whole message with this message.
    virtual void fail(const QString &message) = 0;
    virtual bool hasFailed() const = 0;

protected:
    ~Amf3Output() = default;
};

// Implemented by QObject classes whose AMF3 form is externalizable; the
// class also declares its alias with Q_CLASSINFO("amfAlias", "pkg.Class").
class Externalizable
{
public:
    virtual ~Externalizable() = default;
    virtual void writeExternal(Amf3Output &output) const = 0;
    virtual void readExternal(Amf3Input &input) = 0;
};

// Implemented by enumeration values: after a value has read its body the
// reader replaces it with the one shared constant of that name, so that
// every decoded enumeration is identical to its declared constant. The
// returned constant is never owned by the decoding owner.
class SharedConstant
{
public:
    virtual ~SharedConstant() = default;
    virtual QObject *sharedConstant() const = 0;
};
