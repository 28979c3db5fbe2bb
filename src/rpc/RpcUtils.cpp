#include "RpcUtils.h"

#include "PlayerServiceEvent.h"
#include "amf/ClassAliasRegistry.h"
#include "player/BalanceWrapper.h"
#include "sylvara/client/SylvaraClasses.h"

namespace RpcUtils {

BalanceWrapper *convert(QObject *response, QObject *parent, QString *error)
{
    auto fail = [error](const QString &why) -> BalanceWrapper * {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!isWireClass(response, QStringLiteral("sylvara.client.GameResponse")))
        return fail(QStringLiteral("The result is not a game response"));
    auto *balance = response->property("balance").value<QObject *>();
    if (!isWireClass(balance, QStringLiteral("sylvara.client.Balance")))
        return fail(QStringLiteral("The game response carries no balance"));
    const QVariant amount = balance->property("balance");
    if (amount.metaType() != QMetaType::fromType<DecimalAmount>() || amount.value<DecimalAmount>().isNull())
        return fail(QStringLiteral("The game response carries no balance amount"));

    auto *wrapper = new BalanceWrapper(parent);
    wrapper->balance = amount.value<DecimalAmount>();
    wrapper->data = response->property("data");
    wrapper->jackpotMessage = response->property("jackpot");
    return wrapper;
}

void registerEventClasses()
{
    ClassAliasRegistry::registerFactory(QStringLiteral("com.kelto.marvane.rpc.events.PlayerServiceEvent"),
                                        [] { return static_cast<QObject *>(new PlayerServiceEvent); },
                                        &PlayerServiceEvent::staticMetaObject);
}

} // namespace RpcUtils
