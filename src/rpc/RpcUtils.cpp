/*
 * Turns a game response into the wrapper the game reads, and links a class alias to
 * PlayerServiceEvent. The conversion runs its checks first and allocates last, so a refused
 * response leaves no half-filled wrapper behind.
 */
#include "RpcUtils.h"

#include "PlayerServiceEvent.h"
#include "amf/ClassAliasRegistry.h"
#include "player/BalanceWrapper.h"
#include "sylvara/client/api/GameResponse.h"

using sylvara::client::GameResponse;

namespace RpcUtils {

BalanceWrapper *convert(QObject *response, QObject *parent, QString *error)
{
    // Every refusal goes through here; the reason is dropped when the caller passed no error
    // pointer, and a successful conversion leaves *error untouched.
    auto fail = [error](const QString &why) -> BalanceWrapper * {
        if (error)
            *error = why;
        return nullptr;
    };
    // The cast also gives null for a null response, so both cases end with the same reason.
    auto *gameResponse = qobject_cast<GameResponse *>(response);
    if (!gameResponse)
        return fail(QStringLiteral("The result is not a game response"));
    if (!gameResponse->balance())
        return fail(QStringLiteral("The game response carries no balance"));
    const DecimalAmount amount = gameResponse->balance()->balance();
    if (amount.isNull())
        return fail(QStringLiteral("The game response carries no balance amount"));

    auto *wrapper = new BalanceWrapper(parent);
    wrapper->balance = amount;
    // Neither value is checked: only the balance decides whether the conversion succeeds.
    wrapper->data = QVariant::fromValue(gameResponse->data());
    wrapper->jackpotMessage = QVariant::fromValue(gameResponse->jackpot());
    return wrapper;
}

void registerEventClasses()
{
    ClassAliasRegistry::registerFactory(QStringLiteral("com.kelto.marvane.rpc.events.PlayerServiceEvent"),
                                        [] { return static_cast<QObject *>(new PlayerServiceEvent); },
                                        &PlayerServiceEvent::staticMetaObject);
}

} // namespace RpcUtils
