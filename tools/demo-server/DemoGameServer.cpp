/*
 * Plays a complete game server for one client at a time: it checks the session in the connection's
 * URL, decodes each binary message as a method invocation, runs a slot round on it and sends back
 * records encoded as AMF3. onMessage() is the hub; it picks the handler by the method's name,
 * answers, and only then sends pushes. The state shared between calls is the balance, the jackpot
 * pool and m_round, which startGame() fills, the feature calls extend and endGame() pays out.
 * Records built on the way belong to m_scope, so a Scope must be open whenever one is made.
 */
#include "DemoGameServer.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "amf/ArrayCollection.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/NamedEnum.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcDemoServer, "quaylight.demo.server")

namespace {
constexpr qsizetype MaxMessageBytes = 64 * 1024;

// A shared enumeration constant by alias and name, read the way the wire
// reads it: an externalizable object whose body is the name.
QObject *constantOf(const QString &alias, const QString &name)
{
    QByteArray out;
    auto u29String = [&out](const QByteArray &utf8) {
        // An AMF3 string header is the length shifted left by one, with the low bit set for an
        // inline string. Eight bytes give 17, a single byte; 70 bytes give 141, written as 0x81
        // 0x0D. Two bytes hold 14 bits, so this form reaches strings of 8191 bytes.
        const quint32 header = quint32(utf8.size()) << 1 | 1;
        if (header < 0x80) {
            out.append(char(header));
        } else {
            out.append(char(((header >> 7) & 0x7F) | 0x80));
            out.append(char(header & 0x7F));
        }
        out.append(utf8);
    };
    out.append(char(0x0A));
    out.append(char(0x07)); // inline traits, externalizable
    u29String(alias.toUtf8());
    out.append(char(0x06));
    u29String(name.toUtf8());
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(out, &owner);
    auto *value = decoded.value.value<QObject *>();
    // A shared constant outlives this call, while an object the reader parented to the local owner
    // is destroyed on return. Such an object is therefore given back as null instead of as a
    // dangling pointer.
    return decoded && value && value->parent() != &owner ? value : nullptr;
}

DecimalAmount decimal(const QString &text)
{
    // Text that does not parse counts as zero, for the options as well as for credit().
    return DecimalAmount::parse(text).value_or(DecimalAmount::fromInt(0));
}

struct Scope
{
    // Points the slot at an owner for as long as the Scope lives. The destructor clears the slot
    // first, then m_owner goes and deletes every record parented to it. Since it clears to null
    // and not to the former owner, a second Scope on the same slot would leave the outer one
    // without its owner.
    explicit Scope(QObject *&slot) : m_slot(slot) { m_slot = &m_owner; }
    ~Scope() { m_slot = nullptr; }
    QObject *&m_slot;
    QObject m_owner;
};
} // namespace

DemoGameServer::DemoGameServer(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_server(QStringLiteral("Quaylight demo game server"), QWebSocketServer::NonSecureMode)
    , m_slot(options.seed)
    , m_balance(decimal(options.balance))
    , m_jackpot(decimal(QStringLiteral("2500.00")))
{
    m_server.setSupportedSubprotocols({QStringLiteral("amf3")});
    m_server.setMaxPendingConnections(4);
    connect(&m_server, &QWebSocketServer::newConnection, this, &DemoGameServer::onNewConnection);
    // Without a positive interval no timer is made, so the code that starts or stops it tests the
    // pointer first. It does not start here but when a client has been accepted.
    if (options.jackpotPushMs > 0) {
        m_jackpotTimer = new QTimer(this);
        m_jackpotTimer->setInterval(options.jackpotPushMs);
        connect(m_jackpotTimer, &QTimer::timeout, this, &DemoGameServer::pushJackpot);
    }
}

DemoGameServer::~DemoGameServer()
{
    // Ends the client while this class's members still exist. The socket is a child object and is
    // itself deleted later, in QObject's destructor.
    if (m_client)
        m_client->abort();
}

bool DemoGameServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port)) {
        qCWarning(lcDemoServer) << "Game server cannot listen on" << address.toString() << port << m_server.errorString();
        return false;
    }
    return true;
}

void DemoGameServer::takeConnection(QTcpSocket *socket)
{
    // Fits DemoFileServer's upgrade handler, which passes the socket on with its handshake unread.
    // The WebSocket server does the handshake itself, and the connection then arrives through
    // newConnection like a direct one.
    if (socket)
        m_server.handleConnection(socket);
}

QString DemoGameServer::endpoint() const
{
    // The shared address counts only while this server has no port of its own; once it listens,
    // its real address wins.
    if (!m_server.isListening() && !m_sharedEndpoint.isEmpty())
        return m_sharedEndpoint;
    return QStringLiteral("ws://%1:%2/game").arg(m_server.serverAddress().toString()).arg(m_server.serverPort());
}

QString DemoGameServer::report() const
{
    // The order of the arg() calls matters, as each fills the lowest marker still left. The last
    // call fills two at once, %9 with the balance and %10 with the currency.
    return QStringLiteral("connections %1 (right session and signature %2, refused %3), calls %4, client information %5, "
                          "rounds %6 started / %7 ended, features %8, balance %9 %10")
        .arg(m_seen.connections).arg(m_seen.rightSession).arg(m_seen.wrongSession).arg(m_seen.calls)
        .arg(m_seen.clientInfo.isEmpty() ? QStringLiteral("not seen") : QStringLiteral("seen"))
        .arg(m_seen.roundsStarted).arg(m_seen.roundsEnded).arg(m_seen.features)
        .arg(m_balance.toString(), m_options.currency);
}

void DemoGameServer::onNewConnection()
{
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        ++m_seen.connections;
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(MaxMessageBytes);
        const QUrlQuery query(socket->requestUrl());
        const bool right = query.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded) == m_options.session
            && query.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded) == m_options.sign;
        // Connected before the session is checked, so that a refused socket is deleted as well.
        // Only the end of the current client stops the jackpot timer and is reported; a socket
        // that is not m_client just goes away.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            if (socket == m_client) {
                if (m_jackpotTimer)
                    m_jackpotTimer->stop();
                qCInfo(lcDemoServer) << "Client disconnected;" << qPrintable(report());
                Q_EMIT clientDisconnected();
            }
        });
        if (!right) {
            // The values themselves stay out of the log.
            ++m_seen.wrongSession;
            qCWarning(lcDemoServer) << "Refused a connection without the expected session and signature";
            // The socket is closed before it is ever connected to onMessage(), so nothing a
            // refused client sends is decoded.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("invalid session"));
            continue;
        }
        ++m_seen.rightSession;
        if (m_client)
            m_client->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("replaced"));
        m_client = socket;
        qCInfo(lcDemoServer) << "Client connected with the expected session and signature";
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray &bytes) { onMessage(socket, bytes); });
        if (m_jackpotTimer)
            m_jackpotTimer->start();
        Q_EMIT clientConnected();
    }
}

void DemoGameServer::onMessage(QWebSocket *socket, const QByteArray &bytes)
{
    // Opened before decoding, because the decoded invocation and every record of the reply are
    // owned by it. All of them are deleted when this call returns, so none may be kept in a
    // member.
    Scope scope(m_scope);
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, m_scope);
    QObject *invocation = decoded.value.value<QObject *>();
    // The method has to be a NamedEnum, since its name selects the branch below. A message without
    // one is logged and dropped: without a method there is no call to answer.
    auto *method = invocation ? qobject_cast<NamedEnum *>(invocation->property("method").value<QObject *>()) : nullptr;
    if (!decoded || !method) {
        qCWarning(lcDemoServer) << "A message that is no method invocation:" << decoded.error.message;
        return;
    }
    ++m_seen.calls;
    const QString name = method->name();
    const QString requestId = invocation->property("requestId").toString();
    const QVariant payload = invocation->property("payload");
    qCInfo(lcDemoServer) << "Call" << name;
    Q_EMIT callReceived(name);

    // A handler reports failure by filling in error, which takes the place of its result. A method
    // that no branch knows leaves both empty and is still answered, with an empty payload.
    QString error;
    QVariant result;
    if (name == QLatin1String("CLIENT_INFO")) {
        auto *info = payload.value<QObject *>();
        m_seen.clientInfo = info ? info->property("data").toString() : QString();
        qCInfo(lcDemoServer) << "Client information" << (m_seen.clientInfo.isEmpty() ? "missing" : "received:")
                             << m_seen.clientInfo;
        if (!m_seen.clientInfo.isEmpty())
            Q_EMIT clientInfoReceived(m_seen.clientInfo);
    } else if (name == QLatin1String("GET_BALANCE")) {
        result = QVariant::fromValue(balanceRecord());
    } else if (name == QLatin1String("START_GAME")) {
        result = startGame(payload, &error);
    } else if (name == QLatin1String("END_GAME")) {
        result = endGame();
    } else if (name == QLatin1String("START_FEATURE")) {
        auto *feature = payload.value<QObject *>();
        result = startFeature(feature ? feature->property("name").toString() : QString(), &error);
    } else if (name == QLatin1String("STEP_FEATURE")) {
        result = stepFeature();
    } else if (name == QLatin1String("END_FEATURE")) {
        result = endFeature();
    } else if (name == QLatin1String("GET_PAYTABLE_INFO")) {
        result = QStringLiteral("5 of a kind pays up to 500 credits per line");
    }
    if (!error.isEmpty())
        answerError(socket, method, requestId, error, QString());
    else
        answer(socket, method, requestId, result);

    // Sent after the answer, so the client learns of the hit first from its own START_GAME
    // response and then from the pushed messages. startGame() only sets the flag, as it runs
    // before the answer exists.
    if (m_hitToPush) {
        m_hitToPush = false;
        pushJackpotHit();
    }
    if (name == QLatin1String("END_GAME") && error.isEmpty()) {
        ++m_seen.roundsEnded;
        pushBalance();
        Q_EMIT roundEnded();
    }
}

void DemoGameServer::answer(QWebSocket *socket, QObject *method, const QString &requestId, const QVariant &result)
{
    // The request id goes back unchanged so that the client can match the reply to its call, and
    // the method is the very object that came in. If the record cannot be made, send() drops the
    // null and the client gets no answer.
    QObject *reply = record(QStringLiteral("sylvara.client.MethodInvocation"),
                            {{QStringLiteral("payload"), result}, {QStringLiteral("requestId"), requestId}});
    if (reply)
        reply->setProperty("method", QVariant::fromValue(method));
    send(socket, reply);
}

void DemoGameServer::answerError(QWebSocket *socket, QObject *method, const QString &requestId, const QString &code,
                                 const QString &message)
{
    // The error's fields are read-only: it is written by hand, as the server does.
    Q_UNUSED(method);
    QByteArray out;
    auto text = [&out](const QString &s) {
        // A null string is written as the null marker, not as an empty string. onMessage() passes
        // a null message, so that field goes out as null.
        if (s.isNull()) {
            out.append(char(0x01));
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        out.append(char(0x06));
        const quint32 header = quint32(utf8.size()) << 1 | 1;
        if (header < 0x80) {
            out.append(char(header));
        } else {
            out.append(char(((header >> 7) & 0x7F) | 0x80));
            out.append(char(header & 0x7F));
        }
        out.append(utf8);
    };
    auto externalizable = [&out](const char *alias) {
        out.append(char(0x0A));
        out.append(char(0x07));
        const QByteArray a(alias);
        // The header is a single byte here, which fits aliases of up to 63 bytes. The longer of
        // the two used below has 31, giving 63.
        out.append(char(a.size() << 1 | 1));
        out.append(a);
    };
    // The order of the writes is the format: an externalizable body carries no field names, so the
    // reader takes the values by position. The error object is nested directly in the invocation's
    // body.
    externalizable("sylvara.client.MethodInvocation");
    externalizable("sylvara.client.InvocationError");
    text(code);
    text(message);
    out.append(char(0x01));
    text(requestId);
    qCInfo(lcDemoServer) << "Answered with the error" << code;
    if (socket)
        socket->sendBinaryMessage(out);
}

void DemoGameServer::send(QWebSocket *socket, QObject *message)
{
    // Null arguments are accepted so that callers can pass the result of record() on unchecked.
    // The message is encoded at once and only bytes are handed to the socket, so the record may
    // die with its Scope.
    if (!socket || !message)
        return;
    const Amf3Encoded encoded = Amf3Writer::encode(message);
    if (!encoded) {
        qCWarning(lcDemoServer) << "Cannot encode a reply:" << encoded.error.message;
        return;
    }
    socket->sendBinaryMessage(encoded.bytes);
}

void DemoGameServer::pushBalance()
{
    if (!m_client)
        return;
    // Runs both inside onMessage(), where a Scope is already open, and from credit(), where there
    // may be none. It opens one only when needed, because a nested one would clear m_scope for the
    // caller.
    std::optional<Scope> scope;
    if (!m_scope)
        scope.emplace(m_scope);
    ++m_seen.balancePushes;
    send(m_client, record(QStringLiteral("sylvara.client.Message"),
                          {{QStringLiteral("payload"), QVariant::fromValue(balanceRecord())}}));
}

QObject *DemoGameServer::jackpotRecord(const QString &action)
{
    // A hit reports m_lastHit, since the pool has already been reset when the record is built; an
    // update reports the pool as it stands.
    return record(QStringLiteral("sylvara.client.Jackpot"),
                  {{QStringLiteral("action"), QVariant::fromValue(constantOf(QStringLiteral("sylvara.client.JackpotAction"), action))},
                   {QStringLiteral("amount"), QVariant::fromValue(action == QLatin1String("HIT") ? m_lastHit : m_jackpot)},
                   {QStringLiteral("currency"), m_options.currency},
                   {QStringLiteral("id"), 1.0},
                   {QStringLiteral("name"), QStringLiteral("Demo Jackpot")}});
}

void DemoGameServer::pushJackpot()
{
    if (!m_client)
        return;
    // Opened without a test, unlike in pushBalance(), as this runs from the timer and not within a
    // message. The pool grows by 1.37 for each push, from 2500.00 to 2501.37, and stands still
    // while no client is connected.
    Scope scope(m_scope);
    m_jackpot = m_jackpot + decimal(QStringLiteral("1.37"));
    send(m_client, record(QStringLiteral("sylvara.client.Message"),
                          {{QStringLiteral("payload"), QVariant::fromValue(jackpotRecord(QStringLiteral("UPDATE")))}}));
}

// The hit as every other client sees it, then the reset pool as an update.
void DemoGameServer::pushJackpotHit()
{
    if (!m_client)
        return;
    std::optional<Scope> scope;
    if (!m_scope)
        scope.emplace(m_scope);
    send(m_client, record(QStringLiteral("sylvara.client.Message"),
                          {{QStringLiteral("payload"), QVariant::fromValue(jackpotRecord(QStringLiteral("HIT")))}}));
    send(m_client, record(QStringLiteral("sylvara.client.Message"),
                          {{QStringLiteral("payload"), QVariant::fromValue(jackpotRecord(QStringLiteral("UPDATE")))}}));
}

void DemoGameServer::credit(const QString &amount)
{
    m_balance = m_balance + decimal(amount);
    qCInfo(lcDemoServer) << "Credited" << amount << m_options.currency;
    pushBalance();
}

void DemoGameServer::dropClient()
{
    // Cuts the connection without a closing handshake, so the client sees it break off instead of
    // being closed in order.
    if (m_client)
        m_client->abort();
}

// --- the slot ---------------------------------------------------------------

QVariant DemoGameServer::startGame(const QVariant &payload, QString *errorCode)
{
    QObject *bet = payload.value<QObject *>();
    const int betPerLine = bet ? bet->property("bet_per_line").toInt() : 0;
    const int lines = bet ? bet->property("num_of_lines").toInt() : 0;
    const QVariant denomValue = bet ? bet->property("denom") : QVariant();
    const DecimalAmount denom = denomValue.value<DecimalAmount>();
    // A payload that is no object leaves both numbers at 0 and so fails here. Nothing has been
    // changed up to this point or by the funds check below: a refused bet leaves the balance and
    // the earlier round as they were.
    if (!denomValue.isValid() || denom.isNull() || betPerLine < 1 || betPerLine > 100 || lines < 1 || lines > DemoSlot::Lines
        || denom.compareTo(DecimalAmount::fromInt(0)) <= 0) {
        *errorCode = QStringLiteral("GLE_Invalid_Betting_Parameters");
        return {};
    }
    // The stake is denomination times bet times lines: 0.05 with a bet of 3 on 2 lines costs 0.30.
    // A stake equal to the whole balance is accepted.
    const DecimalAmount total = denom * DecimalAmount::fromInt(qint64(betPerLine) * lines);
    if (m_balance.compareTo(total) < 0) {
        *errorCode = QStringLiteral("InsufficientFundsException");
        return {};
    }
    m_balance = m_balance - total;
    // Starts from an empty Round so that no feature win of the last one is carried over. It must
    // be filled before historyItem() and featureState() are called below, as both read from it.
    m_round = Round();
    m_round.denom = denom;
    m_round.betPerLine = betPerLine;
    m_round.lines = lines;
    m_round.outcome = m_slot.spin(lines);
    m_round.freeGamesLeft = m_round.outcome.freeGames ? DemoSlot::FreeGamesAwarded : 0;
    m_round.open = true;
    ++m_seen.roundsStarted;
    QVariantMap fields;
    const int every = m_options.jackpotHitEveryRounds;
    // With a setting of 5, rounds 5, 10 and 15 win; 0 or less turns hits off. The count already
    // includes this round.
    if (every > 0 && m_seen.roundsStarted % every == 0) {
        // The round wins the pool: paid at once, and the pool starts again.
        m_lastHit = m_jackpot;
        m_balance = m_balance + m_jackpot;
        m_jackpot = decimal(QStringLiteral("2500.00"));
        ++m_seen.jackpotHits;
        m_hitToPush = true;
        fields.insert(QStringLiteral("jackpot"), QVariant::fromValue(jackpotRecord(QStringLiteral("HIT"))));
        qCInfo(lcDemoServer) << "Round" << m_seen.roundsStarted << "wins the jackpot" << m_lastHit.toString();
    }
    // Built after the stake was taken and a jackpot paid: from 100.00, a stake of 1.00 and a pool
    // of 2501.37 give 2600.37. The spin's own win is not in it, as endGame() pays that.
    fields.insert(QStringLiteral("balance"), QVariant::fromValue(balanceRecord()));
    fields.insert(QStringLiteral("data"), QVariant::fromValue(historyItem(QStringLiteral("IN_PROGRESS"))));
    QObject *response = record(QStringLiteral("sylvara.client.GameResponse"), fields);
    return QVariant::fromValue(response);
}

QVariant DemoGameServer::endGame()
{
    // The open flag makes the payment happen once. A repeated END_GAME gets the same kind of
    // response with the balance unchanged.
    if (m_round.open) {
        // Wins are kept in credits for a bet of one per line and scaled only here. A spin win of
        // 10 and a feature win of 4 at a bet of 3 make 42 credits, or 2.10 with a denomination of
        // 0.05.
        const DecimalAmount win = credits((m_round.outcome.winCredits + m_round.featureWin) * m_round.betPerLine);
        m_balance = m_balance + win;
        m_seen.totalWin = m_seen.totalWin + win;
        m_seen.lastRoundWin = win;
        m_round.open = false;
    }
    QObject *response = record(QStringLiteral("sylvara.client.GameResponse"),
                               {{QStringLiteral("balance"), QVariant::fromValue(balanceRecord())},
                                {QStringLiteral("data"), QVariant::fromValue(historyItem(QStringLiteral("FINISHED")))}});
    return QVariant::fromValue(response);
}

// The round's features, in the order they were played: the base game (SLOT),
// whose win is the spin's, then the free games when the spin awarded them.
QVariant DemoGameServer::startFeature(const QString &featureId, QString *errorCode)
{
    const bool slot = featureId == QLatin1String("SLOT");
    // Free games can be started only if this round's spin awarded them; the name alone is not
    // enough.
    const bool free = featureId == QLatin1String("FREE_GAME") && m_round.outcome.freeGames;
    if (!m_round.open || (!slot && !free)) {
        *errorCode = QStringLiteral("GLE_Invalid_Feature");
        return {};
    }
    ++m_seen.features;
    // The base game was already decided in startGame(), so it is reported as finished at once with
    // that spin's win and window. Free games begin with no win and no symbols, which stepFeature()
    // then delivers.
    if (slot)
        return QVariant::fromValue(featureState(featureId, QStringLiteral("FINISHED"), m_round.outcome.winCredits,
                                                m_round.outcome.window));
    return QVariant::fromValue(featureState(featureId, QStringLiteral("IN_PROGRESS"), 0, {}));
}

QVariant DemoGameServer::stepFeature()
{
    // Each step is one free spin on every line the round played.
    const DemoSlot::Outcome spin = m_slot.spin(m_round.lines);
    if (m_round.freeGamesLeft > 0)
        --m_round.freeGamesLeft;
    m_round.featureWin += spin.winCredits;
    // Judged after the count went down, so the last free spin itself carries FINISHED: with two
    // left, the first step says IN_PROGRESS and the second FINISHED.
    const QString status = m_round.freeGamesLeft > 0 ? QStringLiteral("IN_PROGRESS") : QStringLiteral("FINISHED");
    // The two parts report different wins: the state has this spin's alone, while the history item
    // has the sum of the free spins, this one included.
    QObject *wrapper = record(QStringLiteral("logic.api.gamelogic.FeatureStateWrapper"),
                              {{QStringLiteral("historyItem"), QVariant::fromValue(historyItem(QStringLiteral("IN_PROGRESS")))},
                               {QStringLiteral("state"), QVariant::fromValue(featureState(QStringLiteral("FREE_GAME"), status,
                                                                                          spin.winCredits, spin.window))}});
    return QVariant::fromValue(wrapper);
}

QVariant DemoGameServer::endFeature()
{
    // Nothing is paid here. The round stays open and the feature's win waits in m_round for
    // endGame().
    return QVariant::fromValue(historyItem(QStringLiteral("IN_PROGRESS")));
}

DecimalAmount DemoGameServer::credits(double value) const
{
    // Turns credits into money with the current round's denomination, so it depends on startGame()
    // having set one. A number that has no decimal form counts as zero.
    const std::optional<DecimalAmount> count = DecimalAmount::fromDouble(value);
    return m_round.denom * count.value_or(DecimalAmount::fromInt(0));
}

QObject *DemoGameServer::balanceRecord()
{
    return record(QStringLiteral("sylvara.client.Balance"),
                  {{QStringLiteral("balance"), QVariant::fromValue(m_balance)}, {QStringLiteral("currency"), m_options.currency}});
}

QObject *DemoGameServer::featureState(const QString &featureId, const QString &status, double win, const DemoSlot::Window &window)
{
    QVariantList strips;
    for (const QList<int> &column : window) {
        QVariantList rows;
        for (int symbol : column)
            rows << symbol;
        // Wrapped in a QVariant on purpose: appending the list itself would join its items to
        // strips, and the columns would run together into one flat list.
        strips << QVariant(rows);
    }
    QObject *current = record(QStringLiteral("logic.api.gamelogic.Current_State"),
                              {{QStringLiteral("strips_current"), strips}});
    // The win is given in credits, scaled by the bet but not by the denomination: 14 at a bet of 3
    // is sent as 42, whatever a credit is worth.
    return record(QStringLiteral("logic.api.gamelogic.Feature_State"),
                  {{QStringLiteral("current_state"), QVariant::fromValue(current)},
                   {QStringLiteral("current_win"), win * m_round.betPerLine},
                   {QStringLiteral("feature_id"), QVariant::fromValue(constantOf(QStringLiteral("logic.api.gamelogic.FeatureID"), featureId))},
                   {QStringLiteral("id"), 1},
                   {QStringLiteral("status"), QVariant::fromValue(constantOf(QStringLiteral("logic.api.gamelogic.Feature_Status"), status))}});
}

QObject *DemoGameServer::historyItem(const QString &status)
{
    QObject *bet = record(QStringLiteral("logic.api.gamelogic.slot.Slot_Betting_Parameters"),
                          {{QStringLiteral("bet_per_line"), m_round.betPerLine},
                           {QStringLiteral("num_of_lines"), m_round.lines},
                           {QStringLiteral("denom"), QVariant::fromValue(m_round.denom)}});
    QVariantList features;
    // The item is built anew from m_round at each call, so it shows the round as it is at that
    // moment, and a later change to the round does not reach an item built before.
    QObject *base = featureState(QStringLiteral("SLOT"), QStringLiteral("FINISHED"), m_round.outcome.winCredits, m_round.outcome.window);
    if (base) {
        QVariantList lines;
        for (int n : std::as_const(m_round.outcome.winningLines))
            lines << n;
        // The winning lines travel in the state's next strips, for the game to draw.
        if (QObject *current = base->property("current_state").value<QObject *>())
            current->setProperty("strips_next", lines);
        features << QVariant::fromValue(base);
    }
    // Listed only when the spin awarded free games. The win is what the free spins have collected
    // so far, 0 before the first.
    if (m_round.outcome.freeGames)
        features << QVariant::fromValue(featureState(QStringLiteral("FREE_GAME"), QStringLiteral("NOT_STARTED"), m_round.featureWin, {}));
    // Owned by the scope like the records, so it too is gone once the message has been handled.
    auto *list = new ArrayCollection(features, m_scope);
    return record(QStringLiteral("logic.api.gamelogic.Game_History_Item"),
                  {{QStringLiteral("betting_param"), QVariant::fromValue(bet)},
                   {QStringLiteral("features"), QVariant::fromValue(list)},
                   {QStringLiteral("status"), QVariant::fromValue(constantOf(QStringLiteral("logic.api.gamelogic.Game_Status"), status))},
                   {QStringLiteral("winLimit"), QVariant::fromValue(decimal(QStringLiteral("10000")))}});
}

QObject *DemoGameServer::record(const QString &alias, const QVariantMap &fields)
{
    // Classes are looked up by the alias they have on the wire, so an alias must be registered
    // before its record can be made. An unknown one gives null, which callers have to expect.
    const AliasEntry *entry = ClassAliasRegistry::find(alias);
    if (!entry || !entry->create) {
        qCWarning(lcDemoServer) << "No class registered under" << alias;
        return nullptr;
    }
    QObject *object = entry->create();
    // This is what ties a record's life to the open Scope. With m_scope null it would have no
    // parent, and nothing would delete it.
    object->setParent(m_scope);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // setProperty() returns false when the class declares no such property or the value does
        // not convert. That is only logged, and the record is used all the same, so a misspelled
        // field name shows up in the log and not as an error.
        if (!object->setProperty(it.key().toLatin1().constData(), it.value()))
            qCWarning(lcDemoServer) << alias << "does not take the field" << it.key();
    }
    return object;
}
