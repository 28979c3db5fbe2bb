/*
 * Plays the hosting page from a table of answers keyed by function name. A call arrives in
 * invokePage(), which records it, signals it and then looks up its answer. Both forms of answer()
 * fill the same table, so the latest script for a name wins.
 */
#include "ScriptedPageBridge.h"

ScriptedPageBridge::ScriptedPageBridge(QObject *parent)
    : PageBridge(parent)
{
}

ScriptedPageBridge::~ScriptedPageBridge()
{
    // Only the current bridge is withdrawn; another one installed since then stays in place.
    if (&PageBridge::current() == this)
        PageBridge::setCurrent(nullptr);
}

void ScriptedPageBridge::answer(const QString &function, const QVariant &value)
{
    m_answers.insert(function, [value](const QVariantList &) { return value; });
}

void ScriptedPageBridge::answer(const QString &function, Answer answer)
{
    m_answers.insert(function, std::move(answer));
}

QList<ScriptedPageBridge::Call> ScriptedPageBridge::callsTo(const QString &function) const
{
    QList<Call> out;
    for (const Call &call : m_calls) {
        if (call.function == function)
            out.append(call);
    }
    return out;
}

QStringList ScriptedPageBridge::callNames() const
{
    QStringList names;
    for (const Call &call : m_calls)
        names.append(call.function);
    return names;
}

QVariant ScriptedPageBridge::invokeCallback(const QString &name, const QVariantList &arguments)
{
    return runCallback(name, arguments);
}

QVariant ScriptedPageBridge::invokePage(const QString &function, const QVariantList &arguments)
{
    Call call;
    call.function = function;
    // The page gets its arguments as one list inside the list: [["volume"]] is recorded as
    // ["volume"].
    call.packed = !arguments.isEmpty();
    call.arguments = call.packed ? arguments.first().toList() : QVariantList();
    m_calls.append(call);
    // The answer is looked up after the signal, so a slot can still script this very call.
    Q_EMIT called(function, call.arguments);
    const auto it = m_answers.constFind(function);
    return it == m_answers.constEnd() ? QVariant() : (*it)(call.arguments);
}

void ScriptedPageBridge::callbackAdded(const QString &name)
{
    if (!m_callbackNames.contains(name))
        m_callbackNames.append(name);
}
