/*
 * Declares the operations a game can ask of its server, each in two forms under one name. The
 * virtual form takes wrapped arguments and is what a transport implements; the invokable form
 * takes script values, wraps them and calls the virtual one. Script and C++ callers thus end in
 * the same implementation, which receives handlers of one type whatever their origin. A second
 * class adds a way to end the connection.
 */
#pragma once

#include "CallArgument.h"
#include "RpcHandler.h"
#include "platform/EventDispatcher.h"

#include <QJSValue>
#include <QObject>

// The game's transport: its only way to the game server. Every operation
// returns at once; its outcome reaches the result or the fault handler
// later. Scripts pass functions (or null); C++ passes RpcHandlers.
class player_remoting_service : public EventDispatcher
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerRemotingServiceInterface)
    QML_UNCREATABLE("Handed to the game by the launcher")

public:
    using EventDispatcher::EventDispatcher;

    // Arguments come by value, so an implementation can keep its own copies until the outcome is
    // known. An override hides the script overloads of the same name from C++ code that uses the
    // derived type; they stay reachable through this class.
    virtual void start_game(CallArgument params, RpcHandler result_handler, RpcHandler fault_handler,
                            bool repeatOnFault = true) = 0;
    virtual void start_feature(CallArgument feature_id, RpcHandler result_handler, RpcHandler fault_handler,
                               bool repeatOnFault = true) = 0;
    virtual void step_feature(CallArgument action, RpcHandler result_handler, RpcHandler fault_handler,
                              bool repeatOnFault = true) = 0;
    // Default arguments follow the static type of the caller's pointer, not the override, so an
    // override that states another default would make the result depend on how it is called.
    virtual void end_feature(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) = 0;
    virtual void end_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) = 0;
    virtual void get_paytable_info(RpcHandler result_handler, RpcHandler fault_handler,
                                   bool repeatOnFault = true) = 0;
    virtual void get_dynamic_help_info(CallArgument params, RpcHandler result_handler, RpcHandler fault_handler,
                                       bool repeatOnFault = true) = 0;
    virtual void get_last_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) = 0;
    virtual void get_balance(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) = 0;

    // The same operations for scripts: the arguments stay script values, so
    // the engine keeps ownership of the objects it made.
    Q_INVOKABLE void start_game(const QJSValue &params, const QJSValue &result_handler, const QJSValue &fault_handler,
                                bool repeatOnFault = true);
    // Scripts may leave out repeatOnFault, which is then true as in the virtual form; both
    // handlers must be given, if only as null.
    Q_INVOKABLE void start_feature(const QJSValue &feature_id, const QJSValue &result_handler,
                                   const QJSValue &fault_handler, bool repeatOnFault = true);
    Q_INVOKABLE void step_feature(const QJSValue &action, const QJSValue &result_handler, const QJSValue &fault_handler,
                                  bool repeatOnFault = true);
    Q_INVOKABLE void end_feature(const QJSValue &result_handler, const QJSValue &fault_handler,
                                 bool repeatOnFault = true);
    Q_INVOKABLE void end_game(const QJSValue &result_handler, const QJSValue &fault_handler,
                              bool repeatOnFault = true);
    Q_INVOKABLE void get_paytable_info(const QJSValue &result_handler, const QJSValue &fault_handler,
                                       bool repeatOnFault = true);
    Q_INVOKABLE void get_dynamic_help_info(const QJSValue &params, const QJSValue &result_handler,
                                           const QJSValue &fault_handler, bool repeatOnFault = true);
    Q_INVOKABLE void get_last_game(const QJSValue &result_handler, const QJSValue &fault_handler,
                                   bool repeatOnFault = true);
    Q_INVOKABLE void get_balance(const QJSValue &result_handler, const QJSValue &fault_handler,
                                 bool repeatOnFault = true);

protected:
    // Pairs a script function with the engine this object belongs to, which the handler needs to
    // turn the event and the extra value into script values.
    RpcHandler scriptHandler(const QJSValue &function);
};

// The transport the launcher can also tear down.
class IDisconntablePlayerRemotingService : public player_remoting_service
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DisconnectablePlayerRemotingService)
    QML_UNCREATABLE("Handed to the game by the launcher")

public:
    using player_remoting_service::player_remoting_service;
    // Hides the QObject functions of the same name: code holding this type must write
    // QObject::disconnect to undo a signal connection.
    Q_INVOKABLE virtual void disconnect() = 0;
};
