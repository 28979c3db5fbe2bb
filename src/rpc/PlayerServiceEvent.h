#pragma once

#include "player/CallArgument.h"
#include "player/RpcHandler.h"
#include "platform/Event.h"
#include "sylvara/client/websocket/RpcEvents.h"

#include <QJSValue>
#include <QPointer>


// One outcome of a game call that the launcher tracks. It owns the wrapped
// outcome event; a listener that wants to finish the call later (a held
// start-game result) keeps this event with setParent() and calls
// callGameResultHandler() when it is ready.
class PlayerServiceEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QObject *event READ event WRITE setEvent)
    Q_PROPERTY(QJSValue gameResultHandler READ gameResultHandlerScript WRITE setGameResultHandlerScript)
    Q_PROPERTY(QObject *bettingParams READ bettingParams WRITE setBettingParams)
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    Q_PROPERTY(bool isResult READ isResult)
    Q_PROPERTY(bool isFault READ isFault)
    Q_CLASSINFO("amfAlias", "com.kelto.marvane.PlayerServiceEvent")
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the player remoting service")

public:
    static inline const QString BALANCE_UPDATE = QStringLiteral("BALANCE_UPDATE");
    static inline const QString EXTERNAL_BALANCE_UPDATE = QStringLiteral("EXTERNAL_BALANCE_UPDATE");
    static inline const QString PAYTABLE_UPDATE = QStringLiteral("paytableUpdate");
    static inline const QString DYNAMIC_HELP_UPDATE = QStringLiteral("dynamicHelpUpdate");
    static inline const QString LAST_GAME = QStringLiteral("lastGame");
    static inline const QString JACKPOTS = QStringLiteral("jackpots");
    static inline const QString START_GAME_EVENT = QStringLiteral("START_GAME_EVENT");
    static inline const QString END_GAME_EVENT = QStringLiteral("END_GAME_EVENT");
    static inline const QString START_FEATURE_EVENT = QStringLiteral("START_FEATURE_EVENT");
    static inline const QString STEP_FEATURE_EVENT = QStringLiteral("STEP_FEATURE_EVENT");
    static inline const QString END_FEATURE_EVENT = QStringLiteral("END_FEATURE_EVENT");
    static inline const QString START_GAME_FAILED_NO_MONEY = QStringLiteral("START_GAME_FAILED_NO_MONEY");
    static inline const QString START_GAME_FAILED_NO_DEFAULT_BET = QStringLiteral("START_GAME_FAILED_NO_DEFAULT_BET");

    explicit PlayerServiceEvent(const QString &type = QString(), Event *event = nullptr,
                                RpcHandler gameResultHandler = {}, CallArgument bettingParams = {},
                                bool bubbles = false, bool cancelable = false, QObject *parent = nullptr);

    Event *event() const { return m_event; }
    void setEvent(QObject *event);
    RpcHandler gameResultHandler() const { return m_gameResultHandler; }
    void setGameResultHandler(RpcHandler handler) { m_gameResultHandler = std::move(handler); }
    QJSValue gameResultHandlerScript() const { return m_gameResultHandler.script(); }
    // A script function (null or undefined clears the handler).
    void setGameResultHandlerScript(const QJSValue &function);
    QObject *bettingParams() const { return m_bettingParams; }
    void setBettingParams(QObject *params) { m_bettingParams = params; }
    bool bubbles() const { return m_bubbles; }

    bool isResult() const;
    bool isFault() const;
    Q_INVOKABLE RpcResultEvent *getResultEvent() const;
    Q_INVOKABLE RpcFaultEvent *getFaultEvent() const;

    // Runs the game's result handler (C++ or script) with the wrapped event.
    Q_INVOKABLE void callGameResultHandler(const QVariant &extra = QVariant()) const;

protected:
    // The wrapped event's getter shares its name with QObject's event handler; keep both.
    using Event::event;

private:
    QPointer<Event> m_event;
    RpcHandler m_gameResultHandler;
    CallArgument m_bettingParams; // held while a listener keeps the event
    bool m_bubbles = false;
};
