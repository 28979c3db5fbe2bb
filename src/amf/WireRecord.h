#pragma once

// Base of every wire record. The fields are the Q_PROPERTYs declared by the
// classes between WireRecord and the most derived class (C++ or QML); the
// body is those fields, one AMF3 value each: base class first, then each
// subclass, within a class in ascending order of field name.
//
//   class BalanceBase : public WireRecord {
//       Q_OBJECT
//       Q_PROPERTY(DecimalAmount balance READ balance WRITE setBalance NOTIFY balanceChanged)
//       Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
//       ...
//   };
//   class Balance : public BalanceBase {
//       Q_OBJECT
//       QML_ELEMENT
//       Q_CLASSINFO("amfAlias", "sylvara.client.Balance")
//   };
//
// Reading takes each wire value as its field's kind (see FieldCoercion.h):
// QString = text, int = 32-bit integer, double = real, DecimalAmount, a
// pointer to a QObject class (record, enumeration, ArrayCollection),
// QVariantList = plain list (empty when absent; use QVariant for an array that
// may be absent), QVariant = untyped.
//
// The project's records are made from one table each (RecordTable.h), whose
// field plan reads and writes the typed members directly. Fields declared
// otherwise (a game's own C++ or QML subclass) go through the meta-object:
// override readField() for such a field with its own rule, storeField() for
// read-only properties. A class may name properties that are computed, not
// fields, in Q_CLASSINFO("computedMembers", "a,b"): they do not travel.

#include "Externalizable.h"
#include "platform/EventDispatcher.h"

#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cmath>

// Whether a setter's new value is the one a field holds: texts and untyped
// values also by null-ness and kind, which travel ("" is not an absent text,
// 1.0 is not 1), so a setter signals every change the wire would show.
inline bool sameFieldValue(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}
inline bool sameFieldValue(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}
inline bool sameFieldValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (a.typeId() == QMetaType::QString)
        return sameFieldValue(a.toString(), b.toString());
    return a == b;
}
template<class T>
bool sameFieldValue(const T &a, const T &b)
{
    return a == b;
}

class WireRecord;

// One field of a class made from a table: its name and the direct codec of its member.
struct WireFieldSpec
{
    const char *name = nullptr;
    void (*write)(const WireRecord &record, Amf3Output &output) = nullptr;
    void (*read)(WireRecord &record, Amf3Input &input) = nullptr; // through the setter
    void (*load)(WireRecord &record, Amf3Input &input) = nullptr; // into the member, no signal
};

struct WireFieldPlan
{
    const WireFieldSpec *rows = nullptr;
    qsizetype size = 0;
    const WireFieldSpec *find(const char *name) const;
};

class WireRecord : public EventDispatcher, public Externalizable
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WireRecord is the base of the wire records")

public:
    explicit WireRecord(QObject *parent = nullptr);

    void writeExternal(Amf3Output &output) const override;
    void readExternal(Amf3Input &input) override;

    // This record's fields in wire order (kept per compiled class).
    QList<QMetaProperty> wireFields() const;
    static QList<QMetaProperty> wireFields(const QMetaObject *metaObject);
    // Whether a class of the chain names this property a computed member.
    static bool isComputedMember(const QMetaObject *metaObject, const QMetaProperty &property);

    // The plan of the fields that `level`, a class of this record's chain,
    // makes from its table; nullptr for a class declared otherwise.
    virtual const WireFieldPlan *fieldPlan(const QMetaObject *level) const;

protected:
    // The field's value from one decoded wire value (default: FieldCoercion).
    virtual QVariant readField(const QMetaProperty &field, const QVariant &wireValue) const;
    // Stores a read value (default: QMetaProperty::write).
    virtual void storeField(const QMetaProperty &field, const QVariant &value);

private:
    const void *m_reading = nullptr; // the class's resolved fields while readExternal runs
};
