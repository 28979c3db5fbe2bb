#pragma once

#include "amf/DecimalAmount.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>

class QJSEngine;

// A call of the game contract that could not be made.
class GameModuleError : public std::runtime_error
{
public:
    explicit GameModuleError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A launcher function handed to the game: scripts call it like any function.
class GameCallback : public QObject
{
    Q_OBJECT

public:
    using Function = std::function<QVariant(const QVariantList &arguments)>;

    GameCallback(Function function, QObject *parent)
        : QObject(parent)
        , m_function(std::move(function))
    {
    }

    Q_INVOKABLE QVariant invoke(const QVariantList &arguments) const
    {
        return m_function ? m_function(arguments) : QVariant();
    }

private:
    Function m_function;
};

// The contract a game's main application object implements, as QML
// functions or C++ methods of its root object, called through the
// meta-object. A root object that lacks one of the operations does not
// implement the contract.
class game_module
{
public:
    // In declaration order.
    static const QStringList &operations();
    // True when root has every operation; *missing names those it lacks.
    static bool implementedBy(const QObject *root, QStringList *missing = nullptr);

    // Throws GameModuleError when root does not implement the contract.
    explicit game_module(QObject *root);

    QObject *root() const { return m_root; }

    // Each call throws GameModuleError when the root is gone or the call fails.
    bool canClose();
    void keyboardEnable(bool enabled);
    void setBalance(const DecimalAmount &amount);
    void set_modules(const QVariant &modules);
    void set_sounds(const QVariant &sounds);
    void close();
    void set_transport(QObject *transport);
    // The callbacks live as children of owner: once it goes, calling them
    // does nothing.
    void set_unload_handler(std::function<void(int exitCode)> handler, QObject *owner);
    void set_load_complete(std::function<QVariant()> loadComplete, std::function<QVariant(const QVariant &)> initialized,
                           QObject *owner);

private:
    QVariant call(const char *operation, const QVariantList &arguments);
    // A launcher function in the form the game calls: a script function when
    // the root lives in an engine, else the callback object.
    QVariant wrap(GameCallback::Function function, QObject *owner);

    QPointer<QObject> m_root;
};
