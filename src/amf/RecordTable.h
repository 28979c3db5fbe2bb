#pragma once

// One table per record: the fields a record class declares, each a row
//   X(access, Type, name, setName, initial, rule)
//     access   RW: read and write accessor; RO: only the wire sets it
//     Type     QString, qint32, double, DecimalAmount, QVariant, or a pointer
//              to a record, enumeration or list collection class
//     initial  the value of a new record
//     rule     what a wire value of another kind reads as (see WireFieldRule)
// From it QL_RECORD_FIELDS makes the properties, getters, setters that emit
// only on change, the NOTIFY signals (name + "Changed"), the storage and the
// class's field plan: per field a direct read and write of the typed member,
// which the body codec of WireRecord uses instead of the meta-object (a
// compiled record being decoded takes its fields straight into the members,
// without change signals: nothing can watch it before the reader hands it out).
//
//   #define QL_BALANCE_FIELDS(X) (one row a line, each line ending in a backslash)
//       X(RW, DecimalAmount, balance, setBalance, DecimalAmount::null(), Typed)
//       X(RW, QString, currency, setCurrency, {}, Typed)
//   class BalanceBase : public WireRecord {
//       Q_OBJECT
//       QML_ANONYMOUS
//       QL_RECORD_FIELDS(BalanceBase, WireRecord, QL_BALANCE_FIELDS)
//   public:
//       explicit BalanceBase(QObject *parent = nullptr) : WireRecord(parent) {}
//   };
//
// The wire order stays the rule of WireRecord.h (ascending by name), whatever
// the order of the rows; the rows list the fields in that order all the same.

#include "DecimalAmount.h"
#include "FieldCoercion.h"
#include "WireRecord.h"

#include <QVariant>
#include <QtNumeric>

#include <type_traits>

// How a wire value of another kind than the field's reads.
namespace WireFieldRule {
struct Typed // the field type's own rule (FieldCoercion)
{
};
struct RealOrNaN // a real field that reads NaN for anything but a number
{
};
struct Date // an untyped field that takes only an AMF3 date
{
};
struct Array // an untyped field that takes only an AMF3 array
{
};
} // namespace WireFieldRule

namespace WireField {

// Setters take scalars and pointers by value, the rest by reference.
template<class T>
using Param = std::conditional_t<std::is_scalar_v<T>, T, const T &>;

template<class T, class Rule>
T read(Amf3Input &input)
{
    if constexpr (std::is_same_v<Rule, WireFieldRule::RealOrNaN>) {
        static_assert(std::is_same_v<T, double>);
        return input.readReal(qQNaN());
    } else if constexpr (std::is_same_v<Rule, WireFieldRule::Date>) {
        static_assert(std::is_same_v<T, QVariant>);
        return FieldCoercion::toDate(input.readObject());
    } else if constexpr (std::is_same_v<Rule, WireFieldRule::Array>) {
        static_assert(std::is_same_v<T, QVariant>);
        return FieldCoercion::toArray(input.readObject());
    } else if constexpr (std::is_same_v<T, QString>) {
        return input.readText();
    } else if constexpr (std::is_same_v<T, qint32>) {
        return input.readInt32();
    } else if constexpr (std::is_same_v<T, double>) {
        return input.readReal(0.0);
    } else if constexpr (std::is_same_v<T, DecimalAmount>) {
        return input.readDecimal();
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return input.readObject();
    } else {
        static_assert(std::is_pointer_v<T>, "a record field is a text, number, decimal, variant or object");
        using Class = std::remove_pointer_t<T>;
        return static_cast<T>(input.readObjectOf(&Class::staticMetaObject));
    }
}

template<class T>
void write(const T &value, Amf3Output &output)
{
    if constexpr (std::is_same_v<T, QString>) {
        output.writeText(value);
    } else if constexpr (std::is_same_v<T, qint32>) {
        output.writeInt32(value);
    } else if constexpr (std::is_same_v<T, double>) {
        output.writeReal(value);
    } else if constexpr (std::is_same_v<T, QVariant>) {
        output.writeObject(value);
    } else if constexpr (std::is_pointer_v<T>) {
        output.writeObjectPointer(const_cast<QObject *>(static_cast<const QObject *>(value)));
    } else {
        output.writeValue(QMetaType::fromType<T>(), &value);
    }
}

} // namespace WireField

#define QL_RECORD_PROPERTY_RW(Type, name, setName) Q_PROPERTY(Type name READ name WRITE setName NOTIFY name##Changed)
#define QL_RECORD_PROPERTY_RO(Type, name, setName) Q_PROPERTY(Type name READ name NOTIFY name##Changed)
#define QL_RECORD_PROPERTY(access, Type, name, setName, initial, rule) QL_RECORD_PROPERTY_##access(Type, name, setName)

#define QL_RECORD_SETTER(Type, name, setName)                                                                          \
    void setName(WireField::Param<Type> value)                                                                         \
    {                                                                                                                  \
        if (sameFieldValue(m_##name, value))                                                                           \
            return;                                                                                                    \
        m_##name = value;                                                                                              \
        Q_EMIT name##Changed();                                                                                        \
    }
#define QL_RECORD_PUBLIC_SETTER_RW(Type, name, setName) QL_RECORD_SETTER(Type, name, setName)
#define QL_RECORD_PUBLIC_SETTER_RO(Type, name, setName)
#define QL_RECORD_PRIVATE_SETTER_RW(Type, name, setName)
#define QL_RECORD_PRIVATE_SETTER_RO(Type, name, setName) QL_RECORD_SETTER(Type, name, setName)

#define QL_RECORD_ACCESSORS(access, Type, name, setName, initial, rule)                                              \
    Type name() const { return m_##name; }                                                                          \
    QL_RECORD_PUBLIC_SETTER_##access(Type, name, setName)
#define QL_RECORD_SIGNAL(access, Type, name, setName, initial, rule) void name##Changed();
#define QL_RECORD_MEMBER(access, Type, name, setName, initial, rule)                                                 \
    Type m_##name = initial;                                                                                         \
    QL_RECORD_PRIVATE_SETTER_##access(Type, name, setName)
#define QL_RECORD_PLAN_ROW(access, Type, name, setName, initial, rule)                                                 \
    WireFieldSpec{                                                                                                     \
        #name, [](const WireRecord &r, Amf3Output &o) { WireField::write(static_cast<const Self &>(r).m_##name, o); }, \
        [](WireRecord &r, Amf3Input &i) {                                                                              \
            static_cast<Self &>(r).setName(WireField::read<Type, WireFieldRule::rule>(i));                             \
        },                                                                                                             \
        [](WireRecord &r, Amf3Input &i) {                                                                              \
            static_cast<Self &>(r).m_##name = WireField::read<Type, WireFieldRule::rule>(i);                           \
        }},

// The members a table makes; leaves the class in its public part.
#define QL_RECORD_FIELDS(SelfClass, BaseClass, TABLE)                                                                \
    TABLE(QL_RECORD_PROPERTY)                                                                                        \
public:                                                                                                              \
    TABLE(QL_RECORD_ACCESSORS)                                                                                       \
                                                                                                                     \
Q_SIGNALS:                                                                                                           \
    TABLE(QL_RECORD_SIGNAL)                                                                                          \
                                                                                                                     \
protected:                                                                                                           \
    const WireFieldPlan *fieldPlan(const QMetaObject *level) const override                                         \
    {                                                                                                                \
        if (level != &SelfClass::staticMetaObject)                                                                   \
            return BaseClass::fieldPlan(level);                                                                      \
        using Self [[maybe_unused]] = SelfClass;                                                                                      \
        static const WireFieldSpec rows[] = {TABLE(QL_RECORD_PLAN_ROW) WireFieldSpec{}};                             \
        static const WireFieldPlan plan{rows, qsizetype(std::size(rows)) - 1};                                       \
        return &plan;                                                                                                \
    }                                                                                                                \
                                                                                                                     \
private:                                                                                                             \
    TABLE(QL_RECORD_MEMBER)                                                                                          \
                                                                                                                     \
public:
