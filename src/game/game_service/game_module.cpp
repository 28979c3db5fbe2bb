/*
 * Calls a game's root object by operation name through Qt's meta-object, so QML functions and C++
 * methods are reached the same way. The constructor checks that every name in operations() exists.
 * The typed methods then pack their arguments into a list for call(), which finds the method,
 * converts the arguments, invokes it and turns failures into GameModuleError. Launcher functions
 * go through wrap() first, to become something the game can call. The root is held by a QPointer,
 * so its destruction is noticed at the next call.
 */
#include "game_module.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QQmlEngine>

namespace {

// Searches from the last index down, because a meta-object lists inherited methods first: a method
// of the most derived type wins over an inherited one of the same name. Only the name is compared,
// so overloads are not told apart, and signals are skipped. No match gives an invalid QMetaMethod.
QMetaMethod findOperation(const QObject *root, const char *name)
{
    const QMetaObject *meta = root->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if ((method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot)
            && method.name() == name)
            return method;
    }
    return {};
}

} // namespace

const QStringList &game_module::operations()
{
    static const QStringList names{
        QStringLiteral("canClose"),       QStringLiteral("keyboardEnable"),   QStringLiteral("setBalance"),
        QStringLiteral("set_modules"),    QStringLiteral("set_sounds"),       QStringLiteral("setReplayCommand"),
        QStringLiteral("close"),          QStringLiteral("set_transport"),    QStringLiteral("set_unload_handler"),
        QStringLiteral("set_load_complete"),
    };
    return names;
}

bool game_module::implementedBy(const QObject *root, QStringList *missing)
{
    // A null root counts as lacking every operation, which lets the constructor report it like any
    // other mismatch.
    if (!root) {
        if (missing)
            *missing = operations();
        return false;
    }
    QStringList absent;
    for (const QString &name : operations()) {
        if (!findOperation(root, name.toLatin1().constData()).isValid())
            absent.append(name);
    }
    if (missing)
        *missing = absent;
    return absent.isEmpty();
}

game_module::game_module(QObject *root)
    : m_root(root)
{
    QStringList missing;
    if (!implementedBy(root, &missing))
        throw GameModuleError(QStringLiteral("The game does not implement its contract (missing: %1)")
                                  .arg(missing.join(QStringLiteral(", "))));
}

QVariant game_module::call(const char *operation, const QVariantList &arguments)
{
    if (!m_root)
        throw GameModuleError(QStringLiteral("The game is gone"));
    const QMetaMethod method = findOperation(m_root, operation);
    // QMetaMethod::invoke() takes at most ten arguments, the size of both arrays below.
    if (!method.isValid() || method.parameterCount() > 10)
        throw GameModuleError(QStringLiteral("The game has no operation %1").arg(QLatin1String(operation)));

    // Every argument in the parameter's own type (QVariant for untyped
    // script parameters); missing ones are left default.
    QVariant values[10];
    // Each QGenericArgument holds just a type name and a raw pointer into values, so that array
    // must stay in place until invoke() returns.
    QGenericArgument args[10];
    for (int i = 0; i < method.parameterCount(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        QVariant value = arguments.value(i);
        // An untyped script parameter expects the QVariant itself, so the pointer goes to the
        // variant and not to the data inside it.
        if (type.id() == QMetaType::QVariant) {
            values[i] = value;
            args[i] = QGenericArgument("QVariant", &values[i]);
            continue;
        }
        // A true passed to an int parameter becomes 1; a value that cannot be converted gives way
        // to the parameter type's default, so the callee never reads memory of another type.
        if (value.metaType() != type && !value.convert(type))
            value = QVariant(type);
        values[i] = value;
        args[i] = QGenericArgument(method.parameterTypeName(i).constData(), values[i].data());
    }
    const QMetaType returnType = method.returnMetaType();
    QVariant result;
    QGenericReturnArgument ret;
    // The return value is written straight into result: into the variant itself for an untyped
    // function, or into storage of the declared type made beforehand. For void, ret stays empty
    // and result invalid.
    if (returnType.id() == QMetaType::QVariant) {
        ret = QGenericReturnArgument("QVariant", &result);
    } else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        ret = QGenericReturnArgument(method.typeName(), result.data());
    }
    // A direct call is required: the arguments and the return slot point at locals of this
    // function, which a queued call would outlive.
    const bool ok = method.invoke(m_root, Qt::DirectConnection, ret, args[0], args[1], args[2], args[3], args[4],
                                  args[5], args[6], args[7], args[8], args[9]);
    if (!ok)
        throw GameModuleError(QStringLiteral("The game's %1 could not be called").arg(QLatin1String(operation)));
    // catchError() also clears the pending error, so it cannot surface in a later, unrelated
    // evaluation.
    if (QJSEngine *engine = qjsEngine(m_root.data()); engine && engine->hasError()) {
        const QJSValue error = engine->catchError();
        throw GameModuleError(QStringLiteral("The game's %1 failed: %2")
                                  .arg(QLatin1String(operation), error.toString()));
    }
    // Unwraps a script value, so that callers such as canClose() can convert a plain variant.
    if (result.metaType() == QMetaType::fromType<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    return result;
}

QVariant game_module::wrap(GameCallback::Function function, QObject *owner)
{
    auto *callback = new GameCallback(std::move(function), owner);
    QJSEngine *engine = qjsEngine(m_root.data());
    if (!engine)
        return QVariant::fromValue<QObject *>(callback);
    // The outer function binds the callback object; the inner one gathers whatever the game passes
    // into a single array. A script call fn(3, "x") thus reaches GameCallback::invoke() as the
    // list [3, "x"].
    QJSValue factory = engine->evaluate(QStringLiteral(
        "(function (cb) { return function () { return cb ? cb.invoke(Array.prototype.slice.call(arguments)) : undefined; }; })"));
    QJSValue fn = factory.call({engine->newQObject(callback)});
    // newQObject() may leave the callback to the garbage collector, yet it belongs to its parent,
    // owner. C++ ownership keeps a collection from deleting it early.
    QQmlEngine::setObjectOwnership(callback, QQmlEngine::CppOwnership);
    return QVariant::fromValue(fn);
}

bool game_module::canClose()
{
    return call("canClose", {}).toBool();
}

void game_module::keyboardEnable(bool enabled)
{
    call("keyboardEnable", {enabled});
}

void game_module::setBalance(const DecimalAmount &amount)
{
    call("setBalance", {QVariant::fromValue(amount)});
}

void game_module::set_modules(const QVariant &modules)
{
    call("set_modules", {modules});
}

void game_module::set_sounds(const QVariant &sounds)
{
    call("set_sounds", {sounds});
}

void game_module::close()
{
    call("close", {});
}

void game_module::set_transport(QObject *transport)
{
    call("set_transport", {QVariant::fromValue(transport)});
}

void game_module::set_unload_handler(std::function<void(int)> handler, QObject *owner)
{
    const QVariant fn = wrap(
        [handler = std::move(handler)](const QVariantList &args) {
            // A missing argument, or one that is no number, arrives as exit code 0.
            handler(args.value(0).toInt());
            return QVariant();
        },
        owner);
    call("set_unload_handler", {fn});
}

void game_module::set_load_complete(std::function<QVariant()> loadComplete,
                                    std::function<QVariant(const QVariant &)> initialized, QObject *owner)
{
    // Whatever the game passes here is ignored, but the launcher's result goes back to it.
    const QVariant complete = wrap([loadComplete = std::move(loadComplete)](const QVariantList &) { return loadComplete(); },
                                   owner);
    const QVariant init = wrap(
        [initialized = std::move(initialized)](const QVariantList &args) { return initialized(args.value(0)); }, owner);
    // The game tells the two functions apart by position alone: load-complete first, initialized
    // second.
    call("set_load_complete", {complete, init});
}
