/*
 * Turns calls from scripts into calls of the virtual C++ operations. Each overload wraps its
 * object argument, if it has one, in a CallArgument and its two handlers in RpcHandlers, then
 * calls the virtual of the same name with repeatOnFault unchanged. No state is kept here.
 */
#include "player_remoting_service.h"

#include <QJSEngine>

// Null or undefined gives a null handler, so a script can do without either one.
RpcHandler player_remoting_service::scriptHandler(const QJSValue &function)
{
    // Called from a script, this object is known to that script's engine.
    return RpcHandler(function, qjsEngine(this));
}

void player_remoting_service::start_game(const QJSValue &params, const QJSValue &result_handler,
                                         const QJSValue &fault_handler, bool repeatOnFault)
{
    // The wrapped types select the virtual overload; the bare script values would select this
    // method again and recurse without end.
    start_game(CallArgument(params), scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::start_feature(const QJSValue &feature_id, const QJSValue &result_handler,
                                            const QJSValue &fault_handler, bool repeatOnFault)
{
    // An id that is not an object, such as a plain number, arrives as an empty argument.
    start_feature(CallArgument(feature_id), scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::step_feature(const QJSValue &action, const QJSValue &result_handler,
                                           const QJSValue &fault_handler, bool repeatOnFault)
{
    step_feature(CallArgument(action), scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::end_feature(const QJSValue &result_handler, const QJSValue &fault_handler,
                                          bool repeatOnFault)
{
    end_feature(scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::end_game(const QJSValue &result_handler, const QJSValue &fault_handler,
                                       bool repeatOnFault)
{
    end_game(scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::get_paytable_info(const QJSValue &result_handler, const QJSValue &fault_handler,
                                                bool repeatOnFault)
{
    get_paytable_info(scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::get_dynamic_help_info(const QJSValue &params, const QJSValue &result_handler,
                                                    const QJSValue &fault_handler, bool repeatOnFault)
{
    // The wrapper holds the script value, so an object created just for this call is not collected
    // while the wrapper lives.
    get_dynamic_help_info(CallArgument(params), scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::get_last_game(const QJSValue &result_handler, const QJSValue &fault_handler,
                                            bool repeatOnFault)
{
    get_last_game(scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}

void player_remoting_service::get_balance(const QJSValue &result_handler, const QJSValue &fault_handler,
                                          bool repeatOnFault)
{
    // With no object argument, the handler types alone lead to the virtual overload.
    get_balance(scriptHandler(result_handler), scriptHandler(fault_handler), repeatOnFault);
}
