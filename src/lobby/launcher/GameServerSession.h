#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class CasinoAppConfig;
class DecimalAmount;
class IDisconntablePlayerRemotingService;
class PageBridge;
class PlayerServiceEvent;
class PlayStatistics;
class SessionTimeout;
class StatisticsTimer;
class SylvaraClient;
class SylvaraEvent;
class UnansweredCalls;
namespace sylvara::client {
class Balance;
class Jackpot;
} // namespace sylvara::client

// The game-server session: the client and the remoting service over it, what
// the service reports (page messages, play statistics, the idle timer), the
// server's pushes, the client information, and the clocks that run while a
// game does: the idle session, the play statistics and the calls left
// unanswered. What a report reaches outside the session comes in as hooks.
class GameServerSession : public QObject
{
    Q_OBJECT

public:
    // The connection's life: not opened yet, opening, open (service made,
    // game launched), and disconnected at the teardown.
    enum class Phase { Idle, Connecting, Open, Disconnected };

    // How long a game-server call may go unanswered before the player is told.
    static constexpr int UnansweredCallMs = 30000;

    struct Hooks
    {
        std::function<void(const DecimalAmount &)> gameBalance; // the running game's setBalance
        std::function<void(SylvaraEvent &, sylvara::client::Jackpot *)>
            jackpot; // a jackpot push, after its page message
        std::function<void(const SylvaraEvent &)> payment; // a payment push for the bar
        std::function<void(PlayerServiceEvent *)> balanceAnswer; // for the bar
        std::function<void(PlayerServiceEvent *, sylvara::client::Jackpot *)>
            holdStartGame; // a round that won a jackpot
        std::function<void(int)> tickets; // the container's ticket labels
    };

    explicit GameServerSession(QObject *parent = nullptr);
    ~GameServerSession() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setPage(PageBridge *page) { m_page = page; }
    void setProfile(CasinoAppConfig *profile) { m_profile = profile; }

    Phase phase() const { return m_phase; }
    SylvaraClient *client() const { return m_client; }
    IDisconntablePlayerRemotingService *service() const { return m_service; }
    SessionTimeout *sessionTimeout() const { return m_sessionTimeout; }
    StatisticsTimer *statisticsTimer() const { return m_statisticsTimer; }
    PlayStatistics *statistics() const { return m_statistics; }
    UnansweredCalls *unansweredCalls() const { return m_unanswered; }

    // The client over the page's gateway or its own WebSocket, opened at once.
    void createSylvaraImpl(const QString &endpoint, bool pageGateway);
    // The game server's URL for a session: session and signature are
    // encoded where they enter it.
    static QString endpoint(const QString &uri, const QString &sessionId, const QString &sign);
    void createPlayerRemotingService();
    // Once the game's resources are in; once per session.
    void sendClientInfo();
    // The teardown: listeners go at once, the service and client on a later turn.
    void disconnectSession();
    void postJsMessage(const QVariantMap &message);

    // The two clocks of a running game (from the hand-over) and their end.
    void startSessionTrack();
    void resetSessionTimeout();
    void startRealtyTrack();
    void stopTimers();

Q_SIGNALS:
    // The client or the service was made.
    void changed();
    // The connection is open: the game launches.
    void opened();
    // The connection ended while the session still listened.
    void connectionLost(bool wasOpen);
    void startGameFailedNoMoney(const QString &faultMessage);
    void startGameFailedNoDefaultBet();

private:
    void onClientOpen();
    void onServiceEvent(const QString &type, PlayerServiceEvent *event);
    void onStartGame(PlayerServiceEvent *event);
    void onBalanceMessage(sylvara::client::Balance *balance);
    void onJackpotMessage(SylvaraEvent &event, sylvara::client::Jackpot *jackpot);
    void onPaymentMessage(SylvaraEvent &event);

    Hooks m_hooks;
    QPointer<PageBridge> m_page;
    QPointer<CasinoAppConfig> m_profile;
    QPointer<SylvaraClient> m_client;
    QList<quint64> m_clientListeners;
    QPointer<IDisconntablePlayerRemotingService> m_service;
    QList<quint64> m_serviceListeners;
    SessionTimeout *m_sessionTimeout = nullptr;
    StatisticsTimer *m_statisticsTimer = nullptr;
    PlayStatistics *m_statistics = nullptr;
    UnansweredCalls *m_unanswered = nullptr;
    Phase m_phase = Phase::Idle;
    bool m_clientInfoSent = false;
};
