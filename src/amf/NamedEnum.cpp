/*
 * Turns enumeration values into their names on the wire and names back into the shared constants.
 * There are two ways in: readExternal fills an existing object with a checked name, after which
 * sharedConstant finds the constant for it, while readConstantOf goes from the body to the
 * constant without an object in between. Both match names against the enumeration's constant list,
 * so that list has to be filled before anything is read. A name with no match fails the input with
 * the text from invalidValueMessage.
 */
#include "NamedEnum.h"

#include "AmfLogging.h"
#include "ClassAliasRegistry.h"

namespace {

// A name from a message may be megabytes long: an error shows its head.
QString shownName(const QString &name)
{
    constexpr qsizetype kShown = 64;
    if (name.size() <= kShown)
        return name;
    // A name of 65 characters shows its first 64, then "... (65 characters)".
    return name.left(kShown) + QStringLiteral("... (%1 characters)").arg(name.size());
}

} // namespace

namespace {

void warnNoConstants(const QMetaObject *enumClass)
{
    qCCritical(lcAmf) << "enumeration" << enumClass->className()
                      << "has no constants: the file that defines them was not linked";
}

} // namespace

// Copies only the name, so m_declared stays false; with no constants yet the name is null.
NamedEnum::NamedEnum(const QList<NamedEnum *> &constants, QObject *parent)
    : EventDispatcher(parent)
    , m_name(constants.isEmpty() ? QString() : constants.first()->m_name)
{
}

NamedEnum::NamedEnum(const QString &name, Token)
    : EventDispatcher(nullptr)
    , m_name(name)
    , m_declared(true)
{
}

bool NamedEnum::equals(const QObject *other) const
{
    if (other == this)
        return true;
    // The cast gives null for a null or foreign object, which then compares unequal. The
    // meta-objects must be identical, so a subclass with the same name differs too.
    const auto *value = qobject_cast<const NamedEnum *>(other);
    return value && value->metaObject() == metaObject() && value->m_name == m_name;
}

QString NamedEnum::qualifiedClassName() const
{
    const QString alias = ClassAliasRegistry::declaredAlias(metaObject());
    return alias.isEmpty() ? QString::fromLatin1(metaObject()->className())
                           : ClassAliasRegistry::qualifiedName(alias);
}

QString NamedEnum::invalidValueMessage(const QMetaObject *enumClass, const QString &name)
{
    const QString alias = ClassAliasRegistry::declaredAlias(enumClass);
    const QString cls = alias.isEmpty() ? QString::fromLatin1(enumClass->className())
                                        : ClassAliasRegistry::qualifiedName(alias);
    return QStringLiteral("Invalid ") + cls + QStringLiteral(" value: ")
        + (name.isNull() ? QStringLiteral("null") : shownName(name));
}

NamedEnum *NamedEnum::findConstant(QStringView name) const
{
    // A null view compares equal to an empty one, so without this check null could match an empty
    // name.
    if (name.isNull())
        return nullptr;
    for (NamedEnum *c : getConstants()) {
        if (c->m_name == name)
            return c;
    }
    return nullptr;
}

void NamedEnum::writeExternal(Amf3Output &output) const
{
    output.writeObject(m_name);
}

void NamedEnum::readExternal(Amf3Input &input)
{
    const QVariant body = input.readObject();
    if (input.hasFailed())
        return;
    // A body that is not text counts as the name null.
    const QString name = body.typeId() == QMetaType::QString ? body.toString() : QString();
    NamedEnum *constant = findConstant(name);
    if (!constant) {
        if (getConstants().isEmpty())
            warnNoConstants(metaObject());
        input.fail(invalidValueMessage(metaObject(), name));
        return;
    }
    // Reached only after a match: a failed read leaves the earlier name in place.
    m_name = constant->m_name;
}

NamedEnum *NamedEnum::readConstantOf(const QMetaObject *enumClass, const QList<NamedEnum *> &constants,
                                     Amf3Input &input)
{
    QByteArrayView utf8;
    // Text may arrive as raw bytes in utf8 or as a string in body; a null view means body holds
    // the value.
    const QVariant body = input.readObjectOrUtf8(utf8);
    if (input.hasFailed())
        return nullptr;
    if (constants.isEmpty())
        warnNoConstants(enumClass);
    // Compares the bytes in place, so a match such as "HIT" builds no QString.
    if (!utf8.isNull()) {
        // Names are ASCII identifiers: one byte per character.
        const QLatin1StringView bytes(utf8.data(), utf8.size());
        for (NamedEnum *c : constants) {
            if (c->m_name.size() == bytes.size() && c->m_name == bytes)
                return c;
        }
    }
    // The empty text is a name (not null) like any other.
    const QString name = !utf8.isNull() ? (utf8.isEmpty() ? QStringLiteral("") : QString::fromUtf8(utf8))
        : body.typeId() == QMetaType::QString ? body.toString()
                                              : QString();
    // Only text that came through body is compared here. A body of another kind, say a number, has
    // a null name and goes on to fail as "null".
    if (utf8.isNull() && !name.isNull()) {
        for (NamedEnum *c : constants) {
            if (c->m_name == name)
                return c;
        }
    }
    input.fail(invalidValueMessage(enumClass, name));
    return nullptr;
}

QObject *NamedEnum::sharedConstant() const
{
    return findConstant(m_name);
}
