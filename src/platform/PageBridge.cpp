/*
 * Carries calls both ways between the program and a page: outgoing ones reach invokePage() after
 * the available() check, incoming ones are looked up by name in runCallback(). Script functions
 * are wrapped as ordinary callbacks, so both kinds share one table. current() falls back to a
 * bridge without a page, so callers need no null check.
 */
#include "PageBridge.h"

#include <QJSEngine>

namespace {
PageBridge *&installedBridge()
{
    static PageBridge *bridge = nullptr;
    return bridge;
}
} // namespace

PageBridge::~PageBridge()
{
    if (installedBridge() == this)
        installedBridge() = nullptr;
}

QVariant PageBridge::call(const QString &function, const QVariantList &arguments)
{
    if (!available())
        return {};
    // The braces build a list whose single element is the whole array: arguments 1 and 2 reach the
    // page as one value, [1, 2].
    return invokePage(function, {QVariant(arguments)});
}

QVariant PageBridge::callWithoutArgument(const QString &function)
{
    if (!available())
        return {};
    return invokePage(function, {});
}

void PageBridge::addCallback(const QString &name, Callback callback)
{
    m_callbacks.insert(name, std::move(callback));
    // Announced after the insert, so an override that looks the name up already finds it.
    callbackAdded(name);
}

void PageBridge::addCallback(const QString &name, const QJSValue &function)
{
    if (!function.isCallable())
        return;
    QJSEngine *engine = qjsEngine(this);
    addCallback(name, [function, engine](const QVariantList &arguments) -> QVariant {
        QJSValueList values;
        for (const QVariant &argument : arguments)
            values.append(engine ? engine->toScriptValue(argument) : QJSValue(argument.toString()));
        const QJSValue result = QJSValue(function).call(values);
        // A script function that returns nothing gives an invalid QVariant, the same result as an
        // unknown name.
        return result.isUndefined() ? QVariant() : result.toVariant();
    });
}

QVariant PageBridge::runCallback(const QString &name, const QVariantList &arguments)
{
    const auto it = m_callbacks.constFind(name);
    if (it == m_callbacks.constEnd())
        return {};
    // A copy: the callback may replace itself while it runs.
    const Callback callback = *it;
    return callback(arguments);
}

PageBridge &PageBridge::current()
{
    if (PageBridge *bridge = installedBridge())
        return *bridge;
    static NullPageBridge none;
    return none;
}

void PageBridge::setCurrent(PageBridge *bridge)
{
    installedBridge() = bridge;
}
