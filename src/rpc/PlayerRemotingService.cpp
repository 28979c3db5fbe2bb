/*
 * Sends the game's calls to the server client and routes each outcome to the game, the launcher or
 * a repeat. call() stores a repeat in m_repeats, invokes the client, and on a channel fault lets
 * repeatAfter() send the call again. Other outcomes run the steps the operation supplied, which
 * convert game responses with wrapGameResponse() and tell the launcher through raise(). Every
 * callback first checks that the service exists and its client is connected, so late outcomes are
 * dropped without a handler being called.
 */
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

// The whole text must match, case included, but it may stand in any of the three fields: a fault
// with another code still counts if its detail is exactly the text.
bool anyTextIs(const RpcFault &fault, const QString &text)
{
    return fault.code == text || fault.message == text || fault.detail == text;
}

// A null event or one of another type gives a default fault, so callers can inspect the result
// without a test.
RpcFault faultOf(Event *event)
{
    auto *faultEvent = qobject_cast<RpcFaultEvent *>(event);
    return faultEvent ? faultEvent->fault() : RpcFault();
}

} // namespace

// The client is watched through a QPointer and not owned; after it is destroyed, the operations
// log a warning and send nothing.
PlayerRemotingService::PlayerRemotingService(SylvaraClient *client, bool asyncMode, QObject *parent)
    : IDisconntablePlayerRemotingService(parent), m_client(client), m_asyncMode(asyncMode)
{
}

RpcHandler PlayerRemotingService::callIfConnected(RpcHandler handler) const
{
    // A null handler stays null instead of becoming a wrapper, so the receiver can still tell that
    // there is none.
    if (handler.isNull())
        return {};
    QPointer<const PlayerRemotingService> self(this);
    return RpcHandler([self, handler = std::move(handler)](Event *event, const QVariant &extra) {
        // Tested when the outcome arrives, not when the handler is wrapped, because the connection
        // may close in between.
        if (self && self->m_client && self->m_client->connected())
            handler(event, extra);
    });
}

// Sends once, with no repeat slot. When there is no client or the transport throws, the failure is
// only logged and neither handler runs, so a caller cannot count on an answer.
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
    // Stored before the invoke below, so the fault callback finds it however soon it comes. There
    // is one slot per operation, and a newer call replaces what it holds.
    if (repeatOnFault)
        m_repeats.insert(op, std::move(repeat));
    if (!m_client) {
        qCWarning(lcRemoting) << "no game-server client for" << method->name();
        return;
    }
    // The callbacks belong to the client and may outlive this service; the QPointer lets them
    // notice.
    QPointer<PlayerRemotingService> self(this);
    // One callback per outcome, straight from the client to the operation's
    // own steps; the argument is held until the call is answered.
    auto connected = [](const QPointer<PlayerRemotingService> &service) {
        return service && service->m_client && service->m_client->connected();
    };
    try {
        m_client->invoke(
            method, QVariant::fromValue(payload.get()),
            [self, op, connected, success = std::move(success), payload](RpcResultEvent *event) {
                if (!connected(self))
                    return;
                // Removed before the success steps: the game's handler may start the same
                // operation again, and a later removal would throw away the repeat stored by that
                // new call.
                self->m_repeats.remove(op);
                success(event, QVariant());
            },
            [self, op, connected, fault = std::move(fault), payload](RpcFaultEvent *event) {
                // The connection is tested first, so no repeat is tried on a closed one. When
                // repeatAfter() returns true the fault ends here, and the game hears only the
                // outcome of the repeated call.
                if (!connected(self) || self->repeatAfter(op, event))
                    return;
                fault(event, QVariant());
            });
    } catch (const TransportError &error) {
        // Nothing went out, and no outcome would reach the game while the
        // client is not connected.
        qCWarning(lcRemoting) << method->name() << "not sent:" << error.message();
    }
}

// Returns true only if the call went out again. That takes both a channel fault and a stored
// repeat, so a call made with repeatOnFault false and no slot pending passes its fault on.
bool PlayerRemotingService::repeatAfter(Operation op, Event *faultEvent)
{
    if (!faultOf(faultEvent).isChannelFault())
        return false;
    const auto slot = m_repeats.constFind(op);
    if (slot == m_repeats.constEnd())
        return false;
    // Copied out of the hash because the repeated operation may change m_repeats while it runs,
    // which would invalidate the iterator.
    const std::function<void()> repeat = slot.value();
    repeat();
    m_repeats.remove(op);
    return true;
}

// Wraps an outcome in a service event and dispatches it to the launcher's listeners. When asked,
// it reports through *cancelled whether one of them stopped the default handling.
void PlayerRemotingService::raise(const QString &type, Event *wrapped, const RpcHandler &handler,
                                  const CallArgument &params, bool cancelable, bool *cancelled)
{
    // Set before the early return, so with no listener the caller sees the event as not cancelled
    // and carries on.
    if (cancelled)
        *cancelled = false;
    // Nobody to hear it: no event is made.
    if (!hasEventListener(type))
        return;
    // Noted before the dispatch: if the outcome has a different parent afterwards, a listener took
    // it over separately and it must not be moved under the service event.
    QObject *wrappedOwner = wrapped ? wrapped->parent() : nullptr;
    RaisedEvent<PlayerServiceEvent> event(
        besideOf(new PlayerServiceEvent(type, wrapped, handler, params, false, cancelable), wrapped));
    const bool proceed = dispatchEvent(*event);
    if (cancelled)
        *cancelled = !proceed;
    // A listener that keeps the service event keeps the outcome it wraps,
    // unless that outcome was taken over on its own.
    Event *outcome = event ? event->event() : nullptr;
    if (outcome && event->parent() && outcome->parent() == wrappedOwner)
        outcome->setParent(event.get());
}

// Returns an event in either case, and *ok tells which kind: the converted result when true, a
// fault with the InvalidResult code when false.
Event *PlayerRemotingService::wrapGameResponse(Event *resultEvent, bool *ok)
{
    auto *result = qobject_cast<RpcResultEvent *>(resultEvent);
    // Fetched first because the conversion needs the records; they then move into whichever event
    // is returned.
    RpcMessage records = messageOf(resultEvent);
    QString error;
    // The wrapper joins the reply's records, which it refers to.
    BalanceWrapper *wrapper = result ? RpcUtils::convert(result->result().value<QObject *>(), records.get(), &error)
                                     : nullptr;
    if (!wrapper) {
        qCWarning(lcRemoting) << "game response refused:" << error;
        *ok = false;
        return besideOf(new RpcFaultEvent(RpcFault{InvalidResult, error, QString()}, std::move(records)),
                        resultEvent);
    }
    auto *converted = besideOf(
        new RpcResultEvent(QVariant::fromValue(static_cast<QObject *>(wrapper)), std::move(records)), resultEvent);
    if (!wrapper->parent()) {
        // A result made without records of its own: the event keeps what
        // the wrapper refers to.
        wrapper->setParent(converted);
        resultEvent->setParent(converted);
    }
    *ok = true;
    return converted;
}

// In async mode every fault goes to the game's handler. Otherwise a fault with the text
// InsufficientFundsException, for example, becomes the no-money event, and the game's fault
// handler is not called.
void PlayerRemotingService::routeStartGameFault(Event *faultEvent, const RpcHandler &result,
                                                const RpcHandler &fault, const CallArgument &params,
                                                const QVariant &extra)
{
    if (!m_asyncMode) {
        const RpcFault f = faultOf(faultEvent);
        if (anyTextIs(f, InsufficientFunds)) {
            // The event carries the game's result handler and the start parameters, which gives a
            // listener what it needs to start the game again on the game's behalf.
            raise(PlayerServiceEvent::START_GAME_FAILED_NO_MONEY, faultEvent, result, params, true);
            return;
        }
        // NoDefaultBet is recognised in the code field only, InvalidBettingParameters in the code,
        // message or detail.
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
    // One copy serves three uses: the repeat, the launcher's start event and the events for failed
    // starts.
    const CallArgument kept = params;
    auto repeat = [this, kept, result_handler, fault_handler] {
        start_game(kept, result_handler, fault_handler, false);
    };
    auto success = [this, kept, result_handler, fault_handler](Event *event, const QVariant &extra) {
        bool ok = false;
        RaisedEvent<Event> converted(wrapGameResponse(event, &ok));
        // A reply that is not a game response takes the same route as a fault from the server. It
        // is not repeated, because call() has already cleared the slot.
        if (!ok) {
            routeStartGameFault(converted.get(), result_handler, fault_handler, kept, extra);
            return;
        }
        bool cancelled = false;
        raise(PlayerServiceEvent::START_GAME_EVENT, converted.get(), result_handler, kept, true, &cancelled);
        // The launcher hears of the start first and may cancel it, in which case the game's
        // handler does not run. The event is tested again because listeners have had it in the
        // meantime.
        if (result_handler && !cancelled && converted)
            result_handler(converted.get(), extra);
    };
    auto fault = [this, kept, result_handler, fault_handler](Event *event, const QVariant &extra) {
        routeStartGameFault(event, result_handler, fault_handler, kept, extra);
    };
    call(Operation::StartGame, Method::START_GAME, params, repeatOnFault, std::move(repeat), std::move(success), std::move(fault));
}

// Unlike a start, the end cannot be cancelled: the launcher's event comes first, but the game's
// handler follows whatever the listeners decide.
void PlayerRemotingService::end_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault)
{
    auto repeat = [this, result_handler, fault_handler] { end_game(result_handler, fault_handler, false); };
    auto success = [this, result_handler, fault_handler](Event *event, const QVariant &extra) {
        bool ok = false;
        RaisedEvent<Event> converted(wrapGameResponse(event, &ok));
        // A malformed reply goes straight to the game's fault handler and raises no end-game
        // event.
        if (!ok) {
            if (fault_handler)
                fault_handler(converted.get(), extra);
            return;
        }
        raise(PlayerServiceEvent::END_GAME_EVENT, converted.get());
        if (result_handler && converted)
            result_handler(converted.get(), extra);
    };
    auto fault = [fault_handler](Event *event, const QVariant &extra) {
        if (fault_handler)
            fault_handler(event, extra);
    };
    call(Operation::EndGame, Method::END_GAME, nullptr, repeatOnFault, std::move(repeat), std::move(success), std::move(fault));
}
