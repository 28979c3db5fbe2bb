/*
 * Enum values here are objects: each class has a registry of declared constants, and other
 * instances copy a constant's name and id. Only the name travels in messages, so reading looks it
 * up in the registry again and takes the id from there. An unknown name throws RecordError when it
 * comes from C++ calls, but marks the input as failed when it comes from a message.
 */
#include "EnumBase.h"

#include "RecordError.h"
#include "amf/ClassAliasRegistry.h"

namespace {

// A name from a message may be megabytes long: an error shows its head.
QString shownName(const QString &name)
{
    // A name of 1000 characters shows its first 64, then "... (1000 characters)".
    constexpr qsizetype kShown = 64;
    if (name.size() <= kShown)
        return name;
    return name.left(kShown) + QStringLiteral("... (%1 characters)").arg(name.size());
}

} // namespace

EnumBase *EnumBase::Registry::find(QStringView name) const
{
    // Only a null name stops here; an empty one is looked up like any other.
    if (name.isNull())
        return nullptr;
    return m_byName.value(name.toString());
}

qint32 EnumBase::Registry::nextId(qint32 reset)
{
    // A negative reset continues the numbering. A reset of 10 gives 10, and the next constant
    // without one gets 11.
    if (reset >= 0)
        m_counter = reset;
    return m_counter++;
}

EnumBase::EnumBase(QObject *parent)
    : EventDispatcher(parent)
{
}

// Makes a separate copy of a declared constant, not the constant itself. A null or empty name
// makes a blank value instead of an error.
EnumBase::EnumBase(Registry &registry, const QMetaObject *enumClass, const QString &name, QObject *parent)
    : EventDispatcher(parent)
{
    if (name.isEmpty())
        return; // blank
    EnumBase *constant = registry.find(name);
    if (!constant)
        throw RecordError(invalidValueMessage(enumClass, name));
    m_name = constant->m_name;
    m_id = constant->m_id;
}

// Declares a constant: it takes the next id and enters itself in the registry, so the order of
// construction decides the numbering. It has no parent, and the registry keeps a plain pointer to
// it.
EnumBase::EnumBase(Registry &registry, const QString &name, Restrictor, qint32 idReset)
    : EventDispatcher(nullptr)
    , m_name(name)
    , m_id(registry.nextId(idReset))
    , m_declared(true)
{
    registry.m_byName.insert(name, this);
    registry.m_ordered.append(this);
}

EnumBase *EnumBase::normalize(const EnumBase *value)
{
    // Null stays null, but a blank value throws, since its null name matches no constant.
    return value ? value->constantOf(value->m_name) : nullptr;
}

EnumBase *EnumBase::readEnum(Amf3Input &input)
{
    const QVariant value = input.readObject();
    // Null or anything that is not an object reads as no value, without failing the input.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    auto *enumValue = qobject_cast<EnumBase *>(value.value<QObject *>());
    if (!enumValue)
        return nullptr;
    const QString name = enumValue->m_name;
    // A decoded value is its own object; callers get the shared constant of that name from the
    // value's class.
    EnumBase *constant = enumValue->getConstants().find(name);
    if (!constant)
        input.fail(invalidValueMessage(enumValue->metaObject(), name));
    return constant;
}

EnumBase *EnumBase::readConstantOf(const QMetaObject *enumClass, const Registry &registry, Amf3Input &input)
{
    const QVariant body = input.readObject();
    // The earlier error stands; going on would report a missing name on top of it.
    if (input.hasFailed())
        return nullptr;
    // A body that is not text leaves the name null, which find() never matches, so the input fails
    // with "null" as the value.
    const QString name = body.typeId() == QMetaType::QString ? body.toString() : QString();
    EnumBase *constant = registry.find(name);
    if (!constant)
        input.fail(invalidValueMessage(enumClass, name));
    return constant;
}

void EnumBase::readExternal(Amf3Input &input)
{
    const QVariant body = input.readObject();
    if (input.hasFailed())
        return;
    // A body that is not text counts as the name null.
    const QString name = body.typeId() == QMetaType::QString ? body.toString() : QString();
    EnumBase *constant = getConstants().find(name);
    if (!constant) {
        // Fails before either member is touched, so name and id always change together.
        input.fail(invalidValueMessage(metaObject(), name));
        return;
    }
    m_name = constant->m_name;
    m_id = constant->m_id;
}

void EnumBase::writeExternal(Amf3Output &output) const
{
    output.writeObject(m_name); // a blank value's null name is AMF3 null
}

QObject *EnumBase::sharedConstant() const
{
    // Null for a blank value.
    return getConstants().find(m_name);
}

bool EnumBase::equals(const QObject *other) const
{
    if (other == this)
        return true;
    const auto *value = qobject_cast<const EnumBase *>(other);
    // Compares class and name, so a copy equals its constant and two blank values of one class are
    // equal. The id plays no part.
    return value && value->qualifiedClassName() == qualifiedClassName() && value->m_name == m_name;
}

EnumBase *EnumBase::constantOf(const QString &name) const
{
    EnumBase *constant = getConstants().find(name);
    if (!constant)
        throw RecordError(invalidValueMessage(metaObject(), name));
    return constant;
}

QString EnumBase::qualifiedClassName() const
{
    // The nearest class with an alias gives the name, so a subclass without its own counts as the
    // enum it derives from. The C++ class name serves only when no ancestor has one.
    for (const QMetaObject *mo = metaObject(); mo; mo = mo->superClass()) {
        const QString alias = ClassAliasRegistry::declaredAlias(mo);
        if (!alias.isEmpty())
            return ClassAliasRegistry::qualifiedName(alias);
    }
    return QString::fromLatin1(metaObject()->className());
}

QString EnumBase::invalidValueMessage(const QMetaObject *enumClass, const QString &name)
{
    QString cls;
    // The same walk, but from a given class, because a failed look-up may have no instance to ask.
    for (const QMetaObject *mo = enumClass; mo && cls.isEmpty(); mo = mo->superClass()) {
        const QString alias = ClassAliasRegistry::declaredAlias(mo);
        if (!alias.isEmpty())
            cls = ClassAliasRegistry::qualifiedName(alias);
    }
    if (cls.isEmpty())
        cls = QString::fromLatin1(enumClass->className());
    return QStringLiteral("Invalid ") + cls + QStringLiteral(" value: ")
        + (name.isNull() ? QStringLiteral("null") : shownName(name));
}
