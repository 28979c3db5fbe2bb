/*
 * Ties C++ classes to the aliases they bear on the wire. It tests objects by alias, fills the gaps
 * in the alias table, and gets Method constants by decoding a small AMF3 value through that same
 * table, so the aliases must be entered before a constant is asked for.
 */
#include "SylvaraClasses.h"

#include "amf/Amf3Reader.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/NamedEnum.h"
#include "sylvara/client/api/WireClassRegistration.h"

#include <QHash>

bool isWireClass(const QObject *object, const QString &alias)
{
    if (!object)
        return false;
    // A MethodInvocation, for example, matches "sylvara.client.Message" at the third step, after
    // its own class and MethodInvocationBase.
    for (const QMetaObject *mo = object->metaObject(); mo; mo = mo->superClass()) {
        if (ClassAliasRegistry::declaredAlias(mo) == alias)
            return true;
    }
    return false;
}

void registerMissingAliases(const QList<WireClassRegistration::WireClass> &classes)
{
    // One built-in alias stands for the whole set: if it is absent, the built-ins are entered
    // first.
    if (!ClassAliasRegistry::find(QStringLiteral("java.math.BigDecimal")))
        ClassAliasRegistry::registerBuiltins();
    for (const WireClassRegistration::WireClass &cls : classes) {
        const QString alias = ClassAliasRegistry::declaredAlias(cls.metaObject);
        if (!alias.isEmpty() && !ClassAliasRegistry::find(alias))
            ClassAliasRegistry::registerObjectClass(cls.metaObject, cls.create);
    }
}

void registerGameServerAliases()
{
    registerMissingAliases(WireClassRegistration::gameServerClasses());
}

NamedEnum *gameServerMethod(const QString &name)
{
    static QHash<QString, NamedEnum *> cache;
    if (NamedEnum *known = cache.value(name))
        return known;
    // One externalizable "sylvara.client.Method" whose body is the name.
    const QByteArray alias = QByteArrayLiteral("sylvara.client.Method");
    const QByteArray text = name.toUtf8();
    // Length and inline flag share one byte, so 63 is the limit: 63 << 1 | 1 is 0x7F, the largest
    // one-byte AMF3 integer. GET_BALANCE, 11 bytes, gives 0x17.
    if (text.size() > 0x3F)
        return nullptr;
    QByteArray bytes;
    bytes.append(char(0x0A)).append(char(0x07)).append(char(alias.size() << 1 | 1)).append(alias);
    bytes.append(char(0x06)).append(char(text.size() << 1 | 1)).append(text);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
    auto *constant = qobject_cast<NamedEnum *>(decoded.value.value<QObject *>());
    // An object parented to the local owner dies on return, so only a constant that lives
    // elsewhere is cached and handed out.
    if (!decoded || !constant || constant->parent() == &owner)
        return nullptr;
    cache.insert(name, constant);
    return constant;
}
