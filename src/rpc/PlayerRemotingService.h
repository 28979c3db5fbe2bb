#pragma once

#include "player/player_remoting_service.h"

#include <QHash>
#include <QJSValue>
#include <QPointer>

#include <functional>

class Event;
class SylvaraClient;
namespace sylvara::client {
class Method;
}

// The game's transport over a game-server client. A call that meets a
// channel fault goes out once more; start-game faults for lack of money or
// of a default bet go to the launcher as events instead of to the game; and
// the outcomes the launcher tracks raise PlayerServiceEvents: start-game and
// end-game before the game's handler runs, the feature events after it.
class PlayerRemotingService : public IDisconntablePlayerRemotingService
{
    Q_OBJECT
    Q_PROPERTY(bool asyncMode READ asyncMode WRITE setAsyncMode)
    QML_ELEMENT
    QML_UNCREATABLE("Handed to the game by the launcher")

public:
    explicit PlayerRemotingService(SylvaraClient *client = nullptr, bool asyncMode = false,
                                   QObject *parent = nullptr);

    bool asyncMode() const { return m_asyncMode; }
    void setAsyncMode(bool on) { m_asyncMode = on; }

    using player_remoting_service::end_feature;
    using player_remoting_service::end_game;
    using player_remoting_service::get_balance;
    using player_remoting_service::get_dynamic_help_info;
    using player_remoting_service::get_last_game;
    using player_remoting_service::get_paytable_info;
    using player_remoting_service::start_feature;
    using player_remoting_service::start_game;
    using player_remoting_service::step_feature;

    void start_game(CallArgument params, RpcHandler result_handler, RpcHandler fault_handler,
                    bool repeatOnFault = true) override;
    void start_feature(CallArgument feature_id, RpcHandler result_handler, RpcHandler fault_handler,
                       bool repeatOnFault = true) override;
    void step_feature(CallArgument action, RpcHandler result_handler, RpcHandler fault_handler,
                      bool repeatOnFault = true) override;
    void end_feature(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) override;
    void end_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) override;
    void get_paytable_info(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) override;
    void get_dynamic_help_info(CallArgument params, RpcHandler result_handler, RpcHandler fault_handler,
                               bool repeatOnFault = true) override;
    void get_last_game(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) override;
    void get_balance(RpcHandler result_handler, RpcHandler fault_handler, bool repeatOnFault = true) override;

    Q_INVOKABLE void disconnect() override;
    // Sends the client information; no repeat, no event.
    void postClientInfo(QObject *clientInfo, RpcHandler resultHandler, RpcHandler faultHandler);
    Q_INVOKABLE void postClientInfo(QObject *clientInfo, const QJSValue &resultHandler,
                                    const QJSValue &faultHandler);
    // Asks for the next command; no repeat, no event.
    void getNextCommand(RpcHandler resultHandler, RpcHandler faultHandler);
    Q_INVOKABLE void getNextCommand(const QJSValue &resultHandler, const QJSValue &faultHandler);
    // A fault handler for callers that need one and want nothing done.
    Q_INVOKABLE void faultHandler(QObject *, const QVariant & = QVariant()) {}

    // Operations that fill a repeat slot; the test of a pending repeat.
    enum class Operation {
        StartGame, StartFeature, StepFeature, EndFeature, EndGame,
        GetPaytableInfo, GetDynamicHelpInfo, GetLastGame, GetBalance
    };
    bool hasRepeatSlot(Operation op) const { return m_repeats.contains(op); }

protected:
    SylvaraClient *service() const { return m_client; }
    void setService(SylvaraClient *client) { m_client = client; }
    // A callback that passes the outcome on only while the client is connected.
    RpcHandler callIfConnected(RpcHandler handler) const;

private:
    using Steps = std::function<void(Event *event, const QVariant &extra)>;

    void send(sylvara::client::Method *method, const QVariant &payload, RpcHandler onSuccess, RpcHandler onFault);
    // One repeatable operation: fills the slot, sends, and on the outcome
    // clears the slot or repeats before handing over to its own steps.
    // The argument is held by the outcome callbacks, so that it lives until
    // the call (or its repeat) is answered.
    void call(Operation op, sylvara::client::Method *method, const CallArgument &payload, bool repeatOnFault,
              std::function<void()> repeat, Steps success, Steps fault);
    bool repeatAfter(Operation op, Event *faultEvent);
    void raise(const QString &type, Event *wrapped, const RpcHandler &handler = {}, const CallArgument &params = {},
               bool cancelable = false, bool *cancelled = nullptr);
    void routeStartGameFault(Event *faultEvent, const RpcHandler &result, const RpcHandler &fault,
                             const CallArgument &params, const QVariant &extra);
    // A start-game or end-game result as the game gets it; a fault event in
    // place of a result that is not a game response.
    Event *wrapGameResponse(Event *resultEvent, bool *ok);

    QPointer<SylvaraClient> m_client;
    bool m_asyncMode = false;
    QHash<Operation, std::function<void()>> m_repeats;
};
