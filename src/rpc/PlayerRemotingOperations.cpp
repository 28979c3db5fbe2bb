// The operations whose outcome goes to the game as the client delivered it.
#include "PlayerRemotingService.h"

#include "PlayerServiceEvent.h"
#include "sylvara/client/websocket/RpcEvents.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/websocket/SylvaraClient.h"


using sylvara::client::Method;

namespace {

// Result handler first, then (for the feature steps) the launcher's event.
auto plainSuccess(const RpcHandler &result_handler)
{
    // The handler is captured by value because the outcome arrives after the operation method has
    // returned. A null handler makes this a step that does nothing, so callers can pass the result
    // on without testing it.
    return [result_handler](Event *event, const QVariant &extra) {
        if (result_handler)
            result_handler(event, extra);
    };
}

auto plainFault(const RpcHandler &fault_handler)
{
    return [fault_handler](Event *event, const QVariant &extra) {
        if (fault_handler)
            fault_handler(event, extra);
    };
}

} // namespace

// Only success raises an event for the launcher; a fault that is not repeated goes to the game's
// fault handler alone.
void PlayerRemotingService::start_feature(CallArgument feature_id, RpcHandler result_handler,
                                          RpcHandler fault_handler, bool repeatOnFault)
{
    // The argument is kept so that a repeat sends the same feature id as the first attempt.
    const CallArgument kept = feature_id;
    auto repeat = [this, kept, result_handler, fault_handler] {
        // Passing false keeps the repeated call from filling the slot again, which limits a call
        // to one repeat.
        start_feature(kept, result_handler, fault_handler, false);
    };
    // The plain this pointer relies on call(), which tests its own QPointer and the connection
    // before it runs a success step or a repeat.
    auto success = [this, result_handler](Event *event, const QVariant &extra) {
        plainSuccess(result_handler)(event, extra);
        raise(PlayerServiceEvent::START_FEATURE_EVENT, event);
    };
    call(Operation::StartFeature, Method::START_FEATURE, feature_id, repeatOnFault, std::move(repeat), std::move(success),
         plainFault(fault_handler));
}

// Follows the same course as start_feature(), with the action as the kept argument and its own
// repeat slot, so a pending repeat of one feature step does not displace that of another
// operation.
void PlayerRemotingService::step_feature(CallArgument action, RpcHandler result_handler, RpcHandler fault_handler,
                                         bool repeatOnFault)
{
    const CallArgument kept = action;
    auto repeat = [this, kept, result_handler, fault_handler] {
        step_feature(kept, result_handler, fault_handler, false);
    };
    auto success = [this, result_handler](Event *event, const QVariant &extra) {
        plainSuccess(result_handler)(event, extra);
        raise(PlayerServiceEvent::STEP_FEATURE_EVENT, event);
    };
    call(Operation::StepFeature, Method::STEP_FEATURE, action, repeatOnFault, std::move(repeat), std::move(success),
         plainFault(fault_handler));
}

void PlayerRemotingService::end_feature(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault)
{
    auto repeat = [this, result_handler, fault_handler] { end_feature(result_handler, fault_handler, false); };
    auto success = [this, result_handler](Event *event, const QVariant &extra) {
        plainSuccess(result_handler)(event, extra);
        raise(PlayerServiceEvent::END_FEATURE_EVENT, event);
    };
    // The null argument stands for no payload, which is also why the repeat has nothing to keep
    // besides the two handlers.
    call(Operation::EndFeature, Method::END_FEATURE, nullptr, repeatOnFault, std::move(repeat), std::move(success), plainFault(fault_handler));
}

// Neither outcome raises an event here: the game's handlers get the client's event as it came,
// after call() has dealt with the repeat slot.
void PlayerRemotingService::get_paytable_info(RpcHandler result_handler, RpcHandler fault_handler,
                                              bool repeatOnFault)
{
    auto repeat = [this, result_handler, fault_handler] {
        get_paytable_info(result_handler, fault_handler, false);
    };
    call(Operation::GetPaytableInfo, Method::GET_PAYTABLE_INFO, nullptr, repeatOnFault, std::move(repeat),
         plainSuccess(result_handler), plainFault(fault_handler));
}

// The help parameters are kept for the repeat; as with the paytable, the outcome goes to the game
// only.
void PlayerRemotingService::get_dynamic_help_info(CallArgument params, RpcHandler result_handler,
                                                  RpcHandler fault_handler, bool repeatOnFault)
{
    const CallArgument kept = params;
    auto repeat = [this, kept, result_handler, fault_handler] {
        get_dynamic_help_info(kept, result_handler, fault_handler, false);
    };
    call(Operation::GetDynamicHelpInfo, Method::GET_DYNAMIC_HELP_INFO, params, repeatOnFault, std::move(repeat),
         plainSuccess(result_handler), plainFault(fault_handler));
}

void PlayerRemotingService::get_last_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault)
{
    auto repeat = [this, result_handler, fault_handler] { get_last_game(result_handler, fault_handler, false); };
    call(Operation::GetLastGame, Method::GET_LAST_GAME, nullptr, repeatOnFault, repeat, plainSuccess(result_handler),
         plainFault(fault_handler));
}

// Does not go through call(), because the launcher must hear of a channel fault even when the
// request is repeated, and call() would swallow that fault. The slot handling is therefore written
// out here and must stay in step with call().
void PlayerRemotingService::get_balance(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault)
{
    auto repeat = [this, result_handler, fault_handler] { get_balance(result_handler, fault_handler, false); };
    auto success = [this, result_handler, fault_handler](Event *event, const QVariant &extra) {
        // The reply is unpacked only when the game wants it. Without a result handler the
        // launcher's event is raised with the reply unchecked.
        if (result_handler) {
            auto *reply = qobject_cast<RpcResultEvent *>(event);
            auto *balance = reply ? qobject_cast<sylvara::client::Balance *>(reply->result().value<QObject *>())
                                  : nullptr;
            // A result of the wrong type and a balance without an amount both end as a null
            // amount; the fault's message tells the two apart.
            const DecimalAmount amount = balance ? balance->balance() : DecimalAmount::null();
            if (amount.isNull()) {
                // The handler expects an amount: the call failed as far as it is concerned.
                RaisedEvent<RpcFaultEvent> fault(besideOf(
                    new RpcFaultEvent(RpcFault{QStringLiteral("Client.Result.Invalid"),
                                               balance ? QStringLiteral("The balance carries no amount")
                                                       : QStringLiteral("The result is not a balance"),
                                               QString()},
                                      messageOf(event)),
                    event));
                if (fault_handler)
                    fault_handler(fault.get(), extra);
                // The fault is tested again because the game's handler has just run with it. The
                // launcher gets this fault in place of the reply, so it does not take a bad reply
                // for a new balance.
                if (fault)
                    raise(PlayerServiceEvent::BALANCE_UPDATE, fault.get());
                return;
            }
            // The game receives a new result event holding just the amount, while the launcher's
            // event below wraps the client's original one.
            RaisedEvent<RpcResultEvent> converted(
                besideOf(new RpcResultEvent(QVariant::fromValue(amount), messageOf(event)), event));
            result_handler(converted.get(), extra);
        }
        raise(PlayerServiceEvent::BALANCE_UPDATE, event);
    };
    // The launcher follows the balance through every outcome, repeated or not.
    auto fault = [this, fault_handler](Event *event, const QVariant &extra) {
        if (fault_handler)
            fault_handler(event, extra);
        raise(PlayerServiceEvent::BALANCE_UPDATE, event);
    };
    // Filled before sending, so the repeat is in place when a fault arrives.
    if (repeatOnFault)
        m_repeats.insert(Operation::GetBalance, repeat);
    // The client holds the callbacks and may call them after this service is gone, hence the
    // QPointer instead of this.
    QPointer<PlayerRemotingService> self(this);
    RpcHandler onSuccess([self, success](Event *event, const QVariant &extra) {
        if (!self)
            return;
        // Cleared before the success steps run; otherwise a new balance request made by the game's
        // handler would lose the repeat it had just stored.
        self->m_repeats.remove(Operation::GetBalance);
        success(event, extra);
    });
    RpcHandler onFault([self, fault](Event *event, const QVariant &extra) {
        if (!self)
            return;
        // On a channel fault the repeat goes out first, then the launcher is told. The game's
        // fault handler is not called, as its answer will come from the repeated request.
        if (self->repeatAfter(Operation::GetBalance, event)) {
            self->raise(PlayerServiceEvent::BALANCE_UPDATE, event);
            return;
        }
        fault(event, extra);
    });
    // callIfConnected() goes around the slot handling, so an outcome that arrives while the client
    // is not connected neither clears the slot nor starts a repeat.
    send(Method::GET_BALANCE, QVariant::fromValue<QObject *>(nullptr), callIfConnected(onSuccess),
         callIfConnected(onFault));
}

// Goes straight to send() without a repeat slot, so even a channel fault is handed to the fault
// handler at once.
void PlayerRemotingService::postClientInfo(QObject *clientInfo, RpcHandler resultHandler, RpcHandler faultHandler)
{
    send(Method::CLIENT_INFO, QVariant::fromValue(clientInfo), callIfConnected(plainSuccess(resultHandler)),
         callIfConnected(plainFault(faultHandler)));
}

// Script callbacks are turned into RpcHandlers first, so both overloads share one path and the
// same connection test.
void PlayerRemotingService::postClientInfo(QObject *clientInfo, const QJSValue &resultHandler,
                                           const QJSValue &faultHandler)
{
    postClientInfo(clientInfo, scriptHandler(resultHandler), scriptHandler(faultHandler));
}

// Each call sends one request; asking again after an answer is up to the caller.
void PlayerRemotingService::getNextCommand(RpcHandler resultHandler, RpcHandler faultHandler)
{
    send(Method::GET_NEXT_COMMAND, QVariant::fromValue<QObject *>(nullptr), callIfConnected(plainSuccess(resultHandler)),
         callIfConnected(plainFault(faultHandler)));
}

void PlayerRemotingService::getNextCommand(const QJSValue &resultHandler, const QJSValue &faultHandler)
{
    getNextCommand(scriptHandler(resultHandler), scriptHandler(faultHandler));
}

// Once the client reports that it is not connected, outcomes still pending reach neither the game
// nor the launcher, since every callback tests connected() first.
void PlayerRemotingService::disconnect()
{
    if (m_client)
        m_client->close();
}
