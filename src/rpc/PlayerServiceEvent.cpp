#include "PlayerServiceEvent.h"

#include "sylvara/client/websocket/RpcEvents.h"

#include <QJSEngine>

PlayerServiceEvent::PlayerServiceEvent(const QString &type, Event *event, RpcHandler gameResultHandler,
                                       CallArgument bettingParams, bool bubbles, bool cancelable, QObject *parent)
    : Event(type, cancelable, parent),
      m_event(event),
      m_gameResultHandler(std::move(gameResultHandler)),
      m_bettingParams(std::move(bettingParams)),
      m_bubbles(bubbles)
{
}

void PlayerServiceEvent::setGameResultHandlerScript(const QJSValue &function)
{
    // Written from a script, the event is known to that script's engine.
    m_gameResultHandler = RpcHandler(function, qjsEngine(this));
}

void PlayerServiceEvent::setEvent(QObject *event)
{
    m_event = qobject_cast<Event *>(event);
}

bool PlayerServiceEvent::isResult() const
{
    return qobject_cast<RpcResultEvent *>(m_event.data()) != nullptr;
}

bool PlayerServiceEvent::isFault() const
{
    return qobject_cast<RpcFaultEvent *>(m_event.data()) != nullptr;
}

namespace {
// Handed to a script by a call: the engine would take an outcome without a
// parent for its own and collect it while the call still needs it.
template<class E>
E *keptByUs(E *event)
{
    if (event)
        QJSEngine::setObjectOwnership(event, QJSEngine::CppOwnership);
    return event;
}
} // namespace

RpcResultEvent *PlayerServiceEvent::getResultEvent() const
{
    return keptByUs(qobject_cast<RpcResultEvent *>(m_event.data()));
}

RpcFaultEvent *PlayerServiceEvent::getFaultEvent() const
{
    return keptByUs(qobject_cast<RpcFaultEvent *>(m_event.data()));
}

void PlayerServiceEvent::callGameResultHandler(const QVariant &extra) const
{
    m_gameResultHandler(m_event, extra);
}
