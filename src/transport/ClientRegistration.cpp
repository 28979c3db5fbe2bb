/*
 * Fills the alias table with the classes a client needs, adding only what is absent, so building a
 * second client changes nothing.
 */
#include "transport/ClientRegistration.h"

#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"

void registerMissingAliases(const QList<WireClassRegistration::WireClass> &classes)
{
    // The amount class is in neither list, so it is entered here for both kinds of client.
    if (!ClassAliasRegistry::find(QStringLiteral("java.math.BigDecimal")))
        ClassAliasRegistry::registerClass<DecimalAmount>();
    for (const WireClassRegistration::WireClass &cls : classes) {
        const QString alias = ClassAliasRegistry::declaredAlias(cls.metaObject);
        if (!alias.isEmpty() && !ClassAliasRegistry::find(alias))
            cls.enter();
    }
}

void registerGameServerAliases()
{
    registerMissingAliases(WireClassRegistration::gameServerClasses());
}

void registerLaunchChannelAliases()
{
    registerMissingAliases(WireClassRegistration::launchChannelClasses());
}
