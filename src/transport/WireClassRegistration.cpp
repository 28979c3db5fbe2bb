#include "WireClassRegistration.h"

#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "core/client/api/BalanceRequest.h"
#include "core/client/api/BalanceType.h"
#include "core/client/api/CoreBalance.h"
#include "core/client/api/CoreClientInfo.h"
#include "core/client/api/CorePayment.h"
#include "core/client/api/Fault.h"
#include "core/client/api/Launch.h"
#include "core/client/api/PaymentAction.h"
#include "core/client/api/PaymentState.h"
#include "logic/api/Action.h"
#include "logic/api/CommandID.h"
#include "logic/api/FeatureID.h"
#include "logic/api/FeatureStateWrapper.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Feature_Status.h"
#include "logic/api/Feature_Step.h"
#include "logic/api/Game_Command.h"
#include "logic/api/Game_Current_State.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Game_Status.h"
#include "logic/api/Init_Parameters.h"
#include "logic/api/Reaction.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/ClientInfo.h"
#include "sylvara/client/api/GameResponse.h"
#include "sylvara/client/api/InvocationError.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"
#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/api/MethodInvocation.h"
#include "sylvara/client/api/Payment.h"
#include "sylvara/client/api/PaymentType.h"

namespace WireClassRegistration {

namespace {

template<class... T>
QList<WireClass> classes()
{
    return {WireClass{&T::staticMetaObject, [] { return static_cast<QObject *>(new T); },
                      [] { ClassAliasRegistry::registerClass<T>(); }}...};
}

void enter(const QList<WireClass> &list)
{
    ClassAliasRegistry::registerClass<DecimalAmount>();
    for (const WireClass &c : list)
        c.enter();
}

} // namespace

const QList<WireClass> &gameServerClasses()
{
    using namespace sylvara::client;
    static const QList<WireClass> list =
        classes<Balance, GameResponse, Jackpot, JackpotAction, Message, Method, MethodInvocation>();
    return list;
}

const QList<WireClass> &launchChannelClasses()
{
    using namespace core::client::api;
    static const QList<WireClass> list =
        classes<Balance, BalanceRequest, BalanceType, Payment, PaymentState, PaymentAction, ClientInfo, Fault>();
    return list;
}

const QList<WireClass> &allClasses()
{
    static const QList<WireClass> list = [] {
        QList<WireClass> all = gameServerClasses();
        all += classes<sylvara::client::InvocationError, sylvara::client::Payment, sylvara::client::PaymentType,
                       sylvara::client::ClientInfo>();
        all += launchChannelClasses();
        all += classes<core::client::api::Launch>();
        all += classes<Betting_Parameters, Slot_Betting_Parameters, Current_State, Action, Reaction,
                       Init_Parameters, Feature_Step, Feature_State, FeatureStateWrapper, Game_Current_State,
                       Game_History_Item, FeatureID, Feature_Status, Game_Status, Game_Command, CommandID>();
        return all;
    }();
    return list;
}

void registerGameServerList()
{
    enter(gameServerClasses());
}

void registerLaunchChannelList()
{
    enter(launchChannelClasses());
}

void registerAll()
{
    ClassAliasRegistry::registerBuiltins(); // the list collection that carries a round's features
    enter(allClasses());
}

} // namespace WireClassRegistration
