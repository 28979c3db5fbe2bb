/*
 * Calls a handler with an event and an extra value: the C++ function if there is one, otherwise
 * the script function. A null handler does nothing.
 */
#include "RpcHandler.h"

#include "transport/TransportLogging.h"
#include "platform/Event.h"

#include <QJSEngine>

RpcHandler::RpcHandler(const QJSValue &function, QJSEngine *engine)
{
    if (function.isCallable()) {
        m_script = function;
        m_engine = engine;
    }
}

void RpcHandler::operator()(Event *event, const QVariant &extra) const
{
    if (m_function) {
        m_function(event, extra);
        return;
    }
    if (!m_script.isCallable())
        return;
    QJSValueList arguments;
    if (m_engine) {
        // The event belongs to the transport: a script keeps it only by reference.
        if (event)
            QJSEngine::setObjectOwnership(event, QJSEngine::CppOwnership);
        // A missing event or an invalid extra is passed as null, so the script still gets two
        // arguments.
        arguments << (event ? m_engine->newQObject(event) : QJSValue(QJSValue::NullValue))
                  << (extra.isValid() ? m_engine->toScriptValue(extra) : QJSValue(QJSValue::NullValue));
    }
    const QJSValue result = QJSValue(m_script).call(arguments);
    // A script exception comes back as an error value and ends here in the log.
    if (result.isError())
        qCWarning(lcRemoting) << "game handler failed:" << result.toString();
}
