#pragma once

#include "DemoSlot.h"

#include "amf/DecimalAmount.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWebSocketServer>

class QTimer;
class QTcpSocket;
class QWebSocket;

// The demo's game server: the real protocol (the "amf3" subprotocol, one
// AMF3 MethodInvocation per binary message, replies by request id, pushes as
// plain Messages) over a small slot. It checks every connection's session
// and signature against the launch values it was started with, and that the
// client sends its client information, and logs what it saw.
class DemoGameServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString session = QStringLiteral("demo-session");
        QString sign = QStringLiteral("demo-sign");
        QString balance = QStringLiteral("1000.00");
        QString currency = QStringLiteral("EUR");
        quint32 seed = 7;
        int jackpotPushMs = 4000; // 0: no timed jackpot pushes
        int jackpotHitEveryRounds = 5; // every Nth round wins the jackpot; 0: never
    };

    // What the server saw, for its log and for the tests that drive it.
    struct Seen
    {
        int connections = 0;
        int rightSession = 0;    // connections with the expected session and signature
        int wrongSession = 0;    // refused
        int calls = 0;
        QString clientInfo;      // the client information text, once sent
        int roundsStarted = 0;
        int roundsEnded = 0;
        int features = 0;
        int balancePushes = 0;
        int jackpotHits = 0;
        DecimalAmount totalWin;  // paid for the rounds' lines and free games (jackpots apart)
        DecimalAmount lastRoundWin;
        bool verified() const { return rightSession > 0 && wrongSession == 0 && !clientInfo.isEmpty() && calls > 0; }
    };

    explicit DemoGameServer(const Options &options, QObject *parent = nullptr);
    ~DemoGameServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    // Serving on another server's port: the endpoint it answers at, and each
    // connection whose WebSocket handshake that server received.
    void setSharedEndpoint(const QString &endpoint) { m_sharedEndpoint = endpoint; }
    void takeConnection(QTcpSocket *socket);
    quint16 port() const { return m_server.serverPort(); }
    // ws://host:port/game (without session and signature).
    QString endpoint() const;

    const Seen &seen() const { return m_seen; }
    QString balance() const { return m_balance.toString(); }
    QString report() const;

    // Pushes the balance (and a jackpot update) to the connected client.
    void pushBalance();
    void pushJackpot();
    // Drops the connection without a closing handshake (a crashed server).
    void dropClient();
    // A deposit on the player's account, as from the cashier; pushed at once.
    void credit(const QString &amount);

Q_SIGNALS:
    void clientConnected();
    void clientDisconnected();
    void clientInfoReceived(const QString &data);
    void callReceived(const QString &method);
    void roundEnded();

private:
    struct Round
    {
        DemoSlot::Outcome outcome;
        DecimalAmount denom;
        int betPerLine = 1;
        int lines = 1;
        int freeGamesLeft = 0;
        double featureWin = 0;
        bool open = false;
    };

    void onNewConnection();
    void onMessage(QWebSocket *socket, const QByteArray &bytes);
    void answer(QWebSocket *socket, QObject *method, const QString &requestId, const QVariant &result);
    void answerError(QWebSocket *socket, QObject *method, const QString &requestId, const QString &code,
                     const QString &message);
    void send(QWebSocket *socket, QObject *message);

    QVariant startGame(const QVariant &payload, QString *errorCode);
    QVariant endGame();
    QVariant startFeature(const QString &featureId, QString *errorCode);
    QVariant stepFeature();
    QVariant endFeature();

    QObject *record(const QString &alias, const QVariantMap &fields);
    QObject *jackpotRecord(const QString &action);
    void pushJackpotHit();
    QObject *balanceRecord();
    QObject *historyItem(const QString &status);
    QObject *featureState(const QString &featureId, const QString &status, double win, const DemoSlot::Window &window);
    DecimalAmount credits(double credits) const;

    Options m_options;
    QWebSocketServer m_server;
    QString m_sharedEndpoint;
    QPointer<QWebSocket> m_client;
    QTimer *m_jackpotTimer = nullptr;
    QObject *m_scope = nullptr; // owns the records of the message being handled
    DemoSlot m_slot;
    DecimalAmount m_balance;
    DecimalAmount m_jackpot;
    DecimalAmount m_lastHit;
    bool m_hitToPush = false;
    Round m_round;
    Seen m_seen;
};
