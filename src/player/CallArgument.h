#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>

// The object argument of a game call (betting parameters, a feature id, an
// action), held for as long as the call or its repeat waits for an answer.
// A script's argument is held as the script value itself, so the engine
// keeps alive what it owns and never takes over what it does not; a C++
// caller keeps ownership of its object and only a guard is held.
class CallArgument
{
public:
    CallArgument() = default;
    CallArgument(QObject *object) : m_object(object) {}
    // A value that is not an object gives an empty argument.
    explicit CallArgument(const QJSValue &value)
        : m_object(value.toQObject()), m_script(value.isQObject() ? value : QJSValue())
    {
    }

    QObject *get() const { return m_object; }
    operator QObject *() const { return m_object; }

private:
    QPointer<QObject> m_object;
    QJSValue m_script; // keeps a script-owned object from the collector
};
