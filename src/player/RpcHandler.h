#pragma once

#include <QJSValue>
#include <QPointer>
#include <QVariant>

#include <concepts>
#include <functional>

class Event;
class QJSEngine;

// A game's result or fault handler, called with (outcome event, extra): a
// script function or a C++ callable. A default-made handler is null.
class RpcHandler
{
public:
    using Function = std::function<void(Event *event, const QVariant &extra)>;

    RpcHandler() = default;
    template<class F>
        requires std::invocable<F, Event *, const QVariant &>
    RpcHandler(F function) : m_function(std::move(function))
    {
    }
    // A value that is not callable (null, undefined) gives a null handler.
    RpcHandler(const QJSValue &function, QJSEngine *engine);

    bool isNull() const { return !m_function && !m_script.isCallable(); }
    explicit operator bool() const { return !isNull(); }

    void operator()(Event *event, const QVariant &extra = {}) const;

    // The script function, or undefined for a C++ handler.
    QJSValue script() const { return m_script; }

private:
    Function m_function;
    QJSValue m_script;
    QPointer<QJSEngine> m_engine;
};
