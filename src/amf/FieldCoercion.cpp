/*
 * Fits a decoded value to the type of the field that receives it. A value of the wrong kind is not
 * an error: it becomes the field's empty form, such as a null text, 0, a fallback or nullptr.
 * forType() picks the rule from a field's meta-type, while the Amf3Input reads at the end apply
 * the same rules to the next value of a body.
 */
#include "FieldCoercion.h"

#include "AmfValues.h"
#include "DecimalAmount.h"
#include "Externalizable.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace FieldCoercion {

bool isNumber(const QVariant &value)
{
    // Bool is left out, so toReal() answers true with the fallback, not with 1.
    const int id = value.typeId();
    return id == QMetaType::Int || id == QMetaType::Double || id == QMetaType::LongLong
        || id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::Float;
}

QString toText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

qint32 toInt32(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Checked before any cast: NaN, fractions and out-of-range give 0.
        if (!std::isfinite(d) || d != std::trunc(d) || d < double(std::numeric_limits<qint32>::min())
            || d > double(std::numeric_limits<qint32>::max()))
            return 0;
        // Whole values alone get here: 3.0 gives 3, while 2.5 has already given 0 and is not cut
        // to 2.
        return qint32(d);
    }
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        // Widened to 64 bits before the range test, so a UInt of 3000000000 gives 0 and does not
        // turn negative.
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return 0;
        return qint32(v);
    }
    default:
        return 0;
    }
}

double toReal(const QVariant &value, double fallback)
{
    return isNumber(value) ? value.toDouble() : fallback;
}

DecimalAmount toDecimal(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<DecimalAmount>())
        return value.value<DecimalAmount>();
    // Texts and numbers end here too; they are not parsed into amounts.
    return DecimalAmount::null();
}

QObject *toObject(const QVariant &value, const QMetaObject *cls)
{
    // The flag must be tested first: the cast below reads the variant's storage as a QObject
    // pointer, which holds for no other kind of content.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    QObject *object = *static_cast<QObject *const *>(value.constData());
    // A null cls accepts an object of any class.
    if (!object || (cls && !object->metaObject()->inherits(cls)))
        return nullptr;
    return object;
}

bool toBool(const QVariant &value)
{
    // The type test matters because QVariant::toBool() alone would also turn a nonzero number into
    // true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QVariant toArray(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList || value.metaType() == QMetaType::fromType<AmfMixedArray>())
        return value;
    return {};
}

QVariant toDate(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime ? value : QVariant();
}

QVariant forType(QMetaType type, const QVariant &value)
{
    // A value of the field's own type already is what each rule below gives.
    if (value.metaType() == type)
        return value;
    switch (type.id()) {
    case QMetaType::QString:
        return toText(value);
    case QMetaType::Int:
        return toInt32(value);
    case QMetaType::Double:
        return toReal(value);
    case QMetaType::Float:
        return float(toReal(value));
    case QMetaType::Bool:
        return toBool(value);
    case QMetaType::QVariant:
        return value;
    case QMetaType::QVariantList:
        // Stricter than toArray(): an AmfMixedArray becomes an empty list here, because the field
        // can hold nothing but a QVariantList.
        return value.typeId() == QMetaType::QVariantList ? value : QVariant(QVariantList());
    default:
        break;
    }
    if (type == QMetaType::fromType<DecimalAmount>())
        return QVariant::fromValue(toDecimal(value));
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *object = toObject(value, type.metaObject());
        // Built with the field's own pointer type, also when the object is null, so the result
        // still matches the field.
        return QVariant(type, &object);
    }
    if (value.metaType() == type)
        return value;
    return QVariant(type); // a default value of the field's own type
}

} // namespace FieldCoercion

// The typed reads of any input: the next value through the rules above.
QString Amf3Input::readText()
{
    // One value is consumed whatever its kind, so a mismatch leaves the next read at the right
    // place. After a failure readObject() gives null, which the rules turn into the empty form.
    return FieldCoercion::toText(readObject());
}

qint32 Amf3Input::readInt32()
{
    return FieldCoercion::toInt32(readObject());
}

double Amf3Input::readReal(double fallback)
{
    return FieldCoercion::toReal(readObject(), fallback);
}

DecimalAmount Amf3Input::readDecimal()
{
    return FieldCoercion::toDecimal(readObject());
}

QObject *Amf3Input::readObjectOf(const QMetaObject *cls)
{
    return FieldCoercion::toObject(readObject(), cls);
}
