#include "PlayerRemotingService.h"

#include "PlayerServiceEvent.h"
#include "RpcUtils.h"
#include "transport/TransportError.h"
#include "transport/TransportLogging.h"
#include "player/BalanceWrapper.h"
#include "sylvara/client/websocket/RpcEvents.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/websocket/SylvaraClient.h"


using sylvara::client::Method;

namespace {

const QString InsufficientFunds = QStringLiteral("InsufficientFundsException");
const QString NoDefaultBet = QStringLiteral("GLE_No_Default_Bet");
const QString InvalidBettingParameters = QStringLiteral("GLE_Invalid_Betting_Parameters");
// A reply of the wrong shape becomes a fault of its call with this code.
const QString InvalidResult = QStringLiteral("Client.Result.Invalid");

bool anyTextIs(const RpcFault &fault, const QString &text)
{
    return fault.code == text || fault.message == text || fault.detail == text;
}

RpcFault faultOf(Event *event)
{
    auto *faultEvent = qobject_cast<RpcFaultEvent *>(event);
    return faultEvent ? faultEvent->fault() : RpcFault();
}

} // namespace

PlayerRemotingService::PlayerRemotingService(SylvaraClient *client, bool asyncMode, QObject *parent)
    : IDisconntablePlayerRemotingService(parent), m_client(client), m_asyncMode(asyncMode)
{
}

RpcHandler PlayerRemotingService::callIfConnected(RpcHandler handler) const
{
    if (handler.isNull())
        return {};
    QPointer<const PlayerRemotingService> self(this);
    return RpcHandler([self, handler = std::move(handler)](Event *event, const QVariant &extra) {
        if (self && self->m_client && self->m_client->connected())
            handler(event, extra);
    });
}

void PlayerRemotingService::send(Method *method, const QVariant &payload, RpcHandler onSuccess,
                                 RpcHandler onFault)
{
    if (!m_client) {
        qCWarning(lcRemoting) << "no game-server client for" << method->name();
        return;
    }
    try {
        m_client->invoke(method, payload, [onSuccess = std::move(onSuccess)](RpcResultEvent *e) { onSuccess(e); },
                         [onFault = std::move(onFault)](RpcFaultEvent *e) { onFault(e); });
    } catch (const TransportError &error) {
        // Nothing went out, and no outcome would reach the game while the
        // client is not connected.
        qCWarning(lcRemoting) << method->name() << "not sent:" << error.message();
    }
}

void PlayerRemotingService::call(Operation op, Method *method, const CallArgument &payload,
                                 bool repeatOnFault, std::function<void()> repeat, Steps success, Steps fault)
{
    if (repeatOnFault)
        m_repeats.insert(op, std::move(repeat));
    QPointer<PlayerRemotingService> self(this);
    // Each callback moves along its road once: the call path runs once per game call.
    RpcHandler onSuccess([self, op, success = std::move(success), payload](Event *event, const QVariant &extra) {
        if (!self)
            return;
        self->m_repeats.remove(op);
        success(event, extra);
    });
    RpcHandler onFault([self, op, fault = std::move(fault), payload](Event *event, const QVariant &extra) {
        if (!self || self->repeatAfter(op, event))
            return;
        fault(event, extra);
    });
    send(method, QVariant::fromValue(payload.get()), callIfConnected(std::move(onSuccess)),
         callIfConnected(std::move(onFault)));
}

bool PlayerRemotingService::repeatAfter(Operation op, Event *faultEvent)
{
    if (!faultOf(faultEvent).isChannelFault())
        return false;
    const auto slot = m_repeats.constFind(op);
    if (slot == m_repeats.constEnd())
        return false;
    const std::function<void()> repeat = slot.value();
    repeat();
    m_repeats.remove(op);
    return true;
}

void PlayerRemotingService::raise(const QString &type, Event *wrapped, const RpcHandler &handler,
                                  const CallArgument &params, bool cancelable, bool *cancelled)
{
    auto *event = new PlayerServiceEvent(type, wrapped, handler, params, false, cancelable);
    // The service event takes the outcome's place: whoever keeps it keeps the outcome.
    RpcOwnership::wrap(event, wrapped);
    const bool proceed = dispatchEvent(*event);
    if (cancelled)
        *cancelled = !proceed;
}

Event *PlayerRemotingService::wrapGameResponse(Event *resultEvent, bool *ok)
{
    auto *result = qobject_cast<RpcResultEvent *>(resultEvent);
    QString error;
    BalanceWrapper *wrapper = result ? RpcUtils::convert(result->result().value<QObject *>(), nullptr, &error)
                                     : nullptr;
    if (!wrapper) {
        qCWarning(lcRemoting) << "game response refused:" << error;
        auto *fault = new RpcFaultEvent(RpcFault{InvalidResult, error, QString()});
        RpcOwnership::wrap(fault, resultEvent);
        *ok = false;
        return fault;
    }
    auto *converted = new RpcResultEvent(QVariant::fromValue(static_cast<QObject *>(wrapper)));
    wrapper->setParent(converted);
    RpcOwnership::wrap(converted, resultEvent);
    *ok = true;
    return converted;
}

void PlayerRemotingService::routeStartGameFault(Event *faultEvent, const RpcHandler &result,
                                                const RpcHandler &fault, const CallArgument &params,
                                                const QVariant &extra)
{
    if (!m_asyncMode) {
        const RpcFault f = faultOf(faultEvent);
        if (anyTextIs(f, InsufficientFunds)) {
            raise(PlayerServiceEvent::START_GAME_FAILED_NO_MONEY, faultEvent, result, params, true);
            return;
        }
        if (f.code == NoDefaultBet || anyTextIs(f, InvalidBettingParameters)) {
            raise(PlayerServiceEvent::START_GAME_FAILED_NO_DEFAULT_BET, faultEvent, result, params, true);
            return;
        }
    }
    if (fault)
        fault(faultEvent, extra);
}

void PlayerRemotingService::start_game(CallArgument params, RpcHandler result_handler, RpcHandler fault_handler,
                                       bool repeatOnFault)
{
    const CallArgument kept = params;
    auto repeat = [this, kept, result_handler, fault_handler] {
        start_game(kept, result_handler, fault_handler, false);
    };
    auto success = [this, kept, result_handler, fault_handler](Event *event, const QVariant &extra) {
        bool ok = false;
        Event *converted = wrapGameResponse(event, &ok);
        if (!ok) {
            routeStartGameFault(converted, result_handler, fault_handler, kept, extra);
            return;
        }
        bool cancelled = false;
        raise(PlayerServiceEvent::START_GAME_EVENT, converted, result_handler, kept, true, &cancelled);
        if (result_handler && !cancelled)
            result_handler(converted, extra);
    };
    auto fault = [this, kept, result_handler, fault_handler](Event *event, const QVariant &extra) {
        routeStartGameFault(event, result_handler, fault_handler, kept, extra);
    };
    call(Operation::StartGame, Method::START_GAME, params, repeatOnFault, std::move(repeat), std::move(success), std::move(fault));
}

void PlayerRemotingService::end_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault)
{
    auto repeat = [this, result_handler, fault_handler] { end_game(result_handler, fault_handler, false); };
    auto success = [this, result_handler, fault_handler](Event *event, const QVariant &extra) {
        bool ok = false;
        Event *converted = wrapGameResponse(event, &ok);
        if (!ok) {
            if (fault_handler)
                fault_handler(converted, extra);
            return;
        }
        raise(PlayerServiceEvent::END_GAME_EVENT, converted);
        if (result_handler)
            result_handler(converted, extra);
    };
    auto fault = [fault_handler](Event *event, const QVariant &extra) {
        if (fault_handler)
            fault_handler(event, extra);
    };
    call(Operation::EndGame, Method::END_GAME, nullptr, repeatOnFault, std::move(repeat), std::move(success), std::move(fault));
}
