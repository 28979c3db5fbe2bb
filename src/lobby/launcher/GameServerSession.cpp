/*
 * Runs one game-server connection from creation to teardown. It builds a client over the page
 * gateway or a WebSocket, waits for the open event, then puts a remoting service on that client
 * and listens to both. Events come in through listener lambdas, are unwrapped into typed records,
 * and go out as page messages, statistics, timer resets, signals or hook calls. Setup and teardown
 * share the phase, the two lists of listener ids and the tracked pointers. The page has to be set
 * before a gateway client is created, because the client takes it at construction; hooks are
 * checked at each use and may be absent.
 */
#include "GameServerSession.h"

#include "JackpotWinHold.h"
#include "LauncherLogging.h"
#include "UnansweredCalls.h"

#include "config/CasinoAppConfig.h"
#include "lobby/js/JsMessage.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "logic/api/FeatureStateWrapper.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Game_Status.h"
#include "logic/api/RecordError.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "platform/PageBridge.h"
#include "player/BalanceWrapper.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "rpc/SylvaraClientJSGateway.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/ClientInfo.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/websocket/SylvaraClientImpl.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "utils/Platform.h"
#include "utils/UrlValue.h"

#include <QScopeGuard>

namespace {

// Gives null both for a variant without an object and for an object of another type, so callers
// test one pointer for either case.
template<class T>
T *recordOf(const QVariant &value)
{
    return qobject_cast<T *>(value.value<QObject *>());
}

// An event without a result gives an invalid variant, which recordOf() then turns into null; the
// handlers need no separate check for it.
QVariant resultOf(PlayerServiceEvent *event)
{
    RpcResultEvent *result = event ? event->getResultEvent() : nullptr;
    return result ? result->result() : QVariant();
}

} // namespace

// The helpers are children of the session and go with it. The watcher of unanswered calls has to
// exist before any client, since both client kinds receive its pointer.
GameServerSession::GameServerSession(QObject *parent)
    : QObject(parent)
    , m_sessionTimeout(new SessionTimeout(this))
    , m_statisticsTimer(new StatisticsTimer(this))
    , m_statistics(new PlayStatistics(this))
    , m_unanswered(new UnansweredCalls(UnansweredCallMs, this))
{
}

GameServerSession::~GameServerSession() = default;

void GameServerSession::createSylvaraImpl(const QString &endpoint, bool pageGateway)
{
    SylvaraClient *client = nullptr;
    if (pageGateway)
        client = new WatchedClient<SylvaraClientJSGateway>(m_unanswered, endpoint, m_page, this);
    else
        client = new WatchedClient<SylvaraClientImpl>(m_unanswered, endpoint, 10000, this);
    m_client = client;
    m_phase = Phase::Connecting;
    // The reaction is captured by value because the listener outlives this call. The returned ids
    // are kept so that disconnectSession() can take exactly these listeners off again.
    auto listen = [&](const QString &type, std::function<void(SylvaraEvent &)> reaction) {
        m_clientListeners.append(client->addEventListener(
            type,
            [reaction](Event &event) {
                if (auto *e = qobject_cast<SylvaraEvent *>(&event))
                    reaction(*e);
            },
            0, this));
    };
    listen(SylvaraEvent::OPEN, [this](SylvaraEvent &) { onClientOpen(); });
    listen(SylvaraEvent::BALANCE,
           [this](SylvaraEvent &e) { onBalanceMessage(recordOf<sylvara::client::Balance>(e.message())); });
    listen(SylvaraEvent::JACKPOT,
           [this](SylvaraEvent &e) { onJackpotMessage(e, recordOf<sylvara::client::Jackpot>(e.message())); });
    listen(SylvaraEvent::PAYMENT, [this](SylvaraEvent &e) { onPaymentMessage(e); });
    // The end of the connection while the launcher still listens is never
    // the player's doing: the session fails and says so.
    const auto lost = [this](SylvaraEvent &) { Q_EMIT connectionLost(m_phase == Phase::Open); };
    // Both events share one reaction, and the phase is read when the event arrives: a failure
    // while still Connecting reports false, a loss after onClientOpen() reports true.
    listen(SylvaraEvent::CLOSE, lost);
    listen(SylvaraEvent::FAIL, lost);
    Q_EMIT changed();
    // Opening comes last, so even an event raised from inside open() finds its listeners, and
    // receivers of changed() have already seen the new client.
    client->open();
}

void GameServerSession::onClientOpen()
{
    // An open that arrives after the teardown must not revive the phase or build a new service.
    if (m_phase == Phase::Disconnected)
        return;
    m_phase = Phase::Open;
    // The service is made before the signal, so whoever launches the game on opened() already
    // finds service() set.
    createPlayerRemotingService();
    Q_EMIT opened();
}

void GameServerSession::createPlayerRemotingService()
{
    // One service per launcher, however often the connection reports "open".
    if (m_service)
        return;
    auto *service = new PlayerRemotingService(m_client, false, this);
    m_service = service;
    const QStringList types{
        PlayerServiceEvent::START_GAME_EVENT,
        PlayerServiceEvent::START_GAME_FAILED_NO_MONEY,
        PlayerServiceEvent::START_GAME_FAILED_NO_DEFAULT_BET,
        PlayerServiceEvent::START_FEATURE_EVENT,
        PlayerServiceEvent::STEP_FEATURE_EVENT,
        PlayerServiceEvent::END_FEATURE_EVENT,
        PlayerServiceEvent::END_GAME_EVENT,
        PlayerServiceEvent::BALANCE_UPDATE,
    };
    for (const QString &type : types) {
        // The type is captured by value, since the loop variable is gone when the event comes. An
        // event of another class reaches onServiceEvent() as null and is dropped there.
        m_serviceListeners.append(service->addEventListener(
            type, [this, type](Event &event) { onServiceEvent(type, qobject_cast<PlayerServiceEvent *>(&event)); }, 0,
            this));
    }
    Q_EMIT changed();
}

void GameServerSession::postJsMessage(const QVariantMap &message)
{
    // Without an available page the message is dropped, not queued. The page function gets a
    // single argument, a list holding this one message.
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("postGameEvent"), {QVariant(QVariantList{message})});
}

void GameServerSession::onServiceEvent(const QString &type, PlayerServiceEvent *event)
{
    if (!event)
        return;
    // Each reaction stands on its own: an incomplete result skips its page
    // message, never the game's own handler.
    auto post = [this](const auto &message) {
        if (message.ok())
            postJsMessage(message.value.toVariant());
        else
            qCInfo(lcLauncher) << "page message skipped:" << message.error;
    };
    const QVariant result = resultOf(event);
    if (type == PlayerServiceEvent::START_GAME_EVENT) {
        onStartGame(event);
    } else if (type == PlayerServiceEvent::START_GAME_FAILED_NO_MONEY) {
        // A failure without fault details still emits the signal, with an empty message.
        RpcFaultEvent *fault = event->getFaultEvent();
        Q_EMIT startGameFailedNoMoney(fault ? fault->fault().message : QString());
    } else if (type == PlayerServiceEvent::START_GAME_FAILED_NO_DEFAULT_BET) {
        Q_EMIT startGameFailedNoDefaultBet();
    } else if (type == PlayerServiceEvent::START_FEATURE_EVENT) {
        // Starting a game, each feature report and the end of a game restart the idle clock;
        // failed starts and balance answers leave it running.
        resetSessionTimeout();
        post(StartFeatureMessage::convert(recordOf<Feature_State>(result)));
    } else if (type == PlayerServiceEvent::STEP_FEATURE_EVENT) {
        resetSessionTimeout();
        // A step carries its state inside a wrapper, while the feature start above carries the
        // state directly.
        auto *wrapper = recordOf<FeatureStateWrapper>(result);
        post(StepFeatureMessage::convert(wrapper ? wrapper->state() : nullptr));
    } else if (type == PlayerServiceEvent::END_FEATURE_EVENT) {
        resetSessionTimeout();
        auto *item = recordOf<Game_History_Item>(result);
        post(EndFeatureMessage::convert(item));
        // Stays empty when there is no history item or its win cannot be read. The statistics are
        // told either way, so they can tell an unknown win from a win of zero.
        std::optional<DecimalAmount> win;
        if (item) {
            try {
                win = item->winAmount();
            } catch (const RecordError &error) {
                qCInfo(lcLauncher) << "end-feature win unreadable:" << error.message();
            }
        }
        m_statistics->rememberFeatureWin(win);
    } else if (type == PlayerServiceEvent::END_GAME_EVENT) {
        resetSessionTimeout();
        post(EndGameMessage::convert(recordOf<BalanceWrapper>(result)));
        m_statistics->countEndOfGame();
    } else if (type == PlayerServiceEvent::BALANCE_UPDATE) {
        if (m_hooks.balanceAnswer)
            m_hooks.balanceAnswer(event);
    }
}

void GameServerSession::onStartGame(PlayerServiceEvent *event)
{
    resetSessionTimeout();
    auto *result = recordOf<BalanceWrapper>(resultOf(event));
    // The round sits one level deeper, in the data of the balance wrapper; either level may be
    // missing, and everything below allows for a null round.
    auto *round = result ? recordOf<Game_History_Item>(result->data) : nullptr;
    std::optional<DecimalAmount> bet;
    if (round && round->betting_param()) {
        try {
            bet = round->betting_param()->totalBet();
        } catch (const RecordError &error) {
            qCInfo(lcLauncher) << "total bet unreadable:" << error.message();
        }
    }
    // The game is counted even when its bet is missing or unreadable; the optional is then empty.
    m_statistics->countGame(bet);
    const auto start = StartGameMessage::convert(result);
    if (start.ok())
        postJsMessage(start.value.toVariant());
    else
        qCInfo(lcLauncher) << "page message skipped:" << start.error;
    // A round that is already finished in its first answer gets its end message here, after the
    // start message, so the page sees both in order.
    if (round && round->status() == Game_Status::FINISHED) {
        const auto end = EndGameMessage::convert(result);
        if (end.ok())
            postJsMessage(end.value.toVariant());
    }
    // Tickets need a line count, so a round with other betting parameters gives null here and
    // skips the hook.
    auto *slot = round ? qobject_cast<Slot_Betting_Parameters *>(round->betting_param()) : nullptr;
    if (m_profile && m_profile->displayTickets() && slot && m_hooks.tickets)
        m_hooks.tickets(slot->num_of_lines());
    // A jackpot won in this very round: the game hears of its result only
    // after the player has seen the win clip.
    auto *jackpot = result ? recordOf<sylvara::client::Jackpot>(result->jackpotMessage) : nullptr;
    // The default is prevented only when a hook is there to take the event over; without one the
    // start goes on as usual and nothing waits for a release.
    if (jackpot && JackpotWinHold::isJackpotHit(jackpot->action()) && event->isCancelable() && m_hooks.holdStartGame) {
        event->preventDefault();
        m_hooks.holdStartGame(event, jackpot);
    }
}

void GameServerSession::onBalanceMessage(sylvara::client::Balance *balance)
{
    if (balance && m_hooks.gameBalance)
        m_hooks.gameBalance(balance->balance());
    const auto message = BalanceMessage::convert(balance);
    if (message.ok())
        postJsMessage(message.value.toVariant());
}

void GameServerSession::onJackpotMessage(SylvaraEvent &event, sylvara::client::Jackpot *jackpot)
{
    // A failed conversion only skips the page message. The hook below still runs and may receive a
    // null jackpot.
    const auto message = JackpotMessage::convert(jackpot);
    if (message.ok())
        postJsMessage(message.value.toVariant());
    if (m_hooks.jackpot)
        m_hooks.jackpot(event, jackpot);
}

void GameServerSession::onPaymentMessage(SylvaraEvent &event)
{
    // Only a menu bar takes payments; without one the push is dropped.
    if (m_hooks.payment)
        m_hooks.payment(event);
}

void GameServerSession::sendClientInfo()
{
    // The flag is set only once a service exists, so a call that came too early can be repeated
    // later.
    if (m_clientInfoSent || !m_service)
        return;
    m_clientInfoSent = true;
    auto *info = new sylvara::client::ClientInfo(this);
    info->setData(Platform::info());
    if (auto *service = qobject_cast<PlayerRemotingService *>(m_service.data())) {
        // The server need not answer it: no reason to tell the player it is slow.
        m_unanswered->setWatching(false);
        // The guard switches watching back on at every exit from this block, so only calls made
        // while postClientInfo() runs go unwatched.
        const auto watchAgain = qScopeGuard([this] { m_unanswered->setWatching(true); });
        service->postClientInfo(info, RpcHandler(), RpcHandler());
    }
}

void GameServerSession::disconnectSession()
{
    // Set first, so that an open event arriving during the steps below is ignored by
    // onClientOpen().
    m_phase = Phase::Disconnected;
    m_unanswered->clear();
    if (m_client) {
        for (quint64 id : std::as_const(m_clientListeners))
            m_client->removeEventListener(id);
    }
    m_clientListeners.clear();
    if (m_service) {
        for (quint64 id : std::as_const(m_serviceListeners))
            m_service->removeEventListener(id);
        m_serviceListeners.clear();
        // The member is cleared before disconnect(), so code called back from there finds no
        // service and cannot disconnect it twice.
        IDisconntablePlayerRemotingService *service = m_service;
        m_service = nullptr;
        service->disconnect();
        service->deleteLater(); // never inside the dispatch that brought us here
    } else if (m_client) {
        // Reached only when the connection never got as far as a service; otherwise the service's
        // disconnect() is called instead.
        m_client->close();
    }
    if (m_client) {
        // Deferred like the service, because the teardown may have been started from one of the
        // client's own events. A second call finds both pointers null.
        m_client->deleteLater();
        m_client = nullptr;
    }
}

void GameServerSession::startSessionTrack()
{
    // The profile is handed over at each start, before arming, so a profile set after construction
    // still counts.
    m_sessionTimeout->setProfile(m_profile);
    m_sessionTimeout->arm();
}

void GameServerSession::resetSessionTimeout()
{
    m_sessionTimeout->reset();
}

void GameServerSession::startRealtyTrack()
{
    m_statisticsTimer->setProfile(m_profile);
    m_statisticsTimer->start();
}

void GameServerSession::stopTimers()
{
    m_sessionTimeout->stop();
    m_statisticsTimer->stop();
}

QString GameServerSession::endpoint(const QString &uri, const QString &sessionId, const QString &sign)
{
    // All three values go in with one arg() call, which replaces the markers in a single pass.
    // Chained calls would search the inserted text again, and an encoded "%20" in the session
    // could be taken for a marker.
    return QStringLiteral("%1?session=%2&sign=%3").arg(uri, UrlValue::encode(sessionId), UrlValue::encode(sign));
}
