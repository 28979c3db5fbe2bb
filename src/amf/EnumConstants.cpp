/*
 * Publishes a set of shared constant objects as members of a property map, keyed by each object's
 * "name" property. fill() stores the list and builds the map once; the look-ups by name then walk
 * the list, not the map.
 */
#include "EnumConstants.h"

#include "NamedEnum.h"

#include <QJSEngine>
#include <QQmlEngine>

void EnumConstants::fill(const QList<QObject *> &constants, const QMetaObject *enumClass)
{
    m_constants = constants;
    m_enumClass = enumClass;
    for (QObject *constant : constants) {
        // Shared for the process: no engine may ever collect one.
        QQmlEngine::setObjectOwnership(constant, QQmlEngine::CppOwnership);
        insert(constant->property("name").toString(), QVariant::fromValue(constant));
    }
    // Must follow the inserts: a frozen map takes no new keys.
    freeze();
}

QVariantList EnumConstants::constants() const
{
    QVariantList all;
    all.reserve(m_constants.size());
    for (QObject *constant : m_constants)
        all.append(QVariant::fromValue(constant));
    return all;
}

QObject *EnumConstants::getValue(const QString &name) const
{
    for (QObject *constant : m_constants) {
        if (constant->property("name").toString() == name)
            return constant;
    }
    return nullptr;
}

QObject *EnumConstants::valueOf(const QString &name) const
{
    if (QObject *constant = getValue(name))
        return constant;
    if (QJSEngine *engine = qjsEngine(this))
        engine->throwError(NamedEnum::invalidValueMessage(m_enumClass, name));
    // Still reached after the throw, since throwError() only marks the exception in the engine.
    return nullptr;
}

QVariant EnumConstants::updateValue(const QString &key, const QVariant &input)
{
    Q_UNUSED(input);
    // What is returned here becomes the stored value, so handing back the current one undoes the
    // script's assignment.
    return value(key);
}
