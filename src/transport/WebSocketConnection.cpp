/*
 * Runs one WebSocket at a time through New, Connecting, Open and Closed, and reports each end that
 * its owner did not ask for. Socket signals and the timeout all lead to end(), which lets the
 * first cause through and ignores the rest. A failure emits failed or policyFailed and then
 * closed; a plain close emits closed alone; close() emits nothing and answers by its return value.
 * A socket still exchanging close frames is parked in m_closing under a second timer, so open()
 * can start a new one meanwhile.
 */
#include "transport/WebSocketConnection.h"

#include "transport/EndpointUrl.h"
#include "transport/TransportError.h"
#include "transport/TransportLogging.h"
#include "platform/Scheduler.h"

#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace {

// Offered in the handshake and required in the answer; onConnected() ends the attempt when the
// server did not choose it.
const QString Subprotocol = QStringLiteral("amf3");

// Close statuses that our side (or a misbehaving server) uses for a broken
// protocol: such an end is a failure, any other close status a plain close.
bool isViolation(QWebSocketProtocol::CloseCode code)
{
    // Statuses 1002, 1003, 1007 and 1009 thus give failed before closed, while a normal 1000 gives
    // closed alone.
    switch (code) {
    case QWebSocketProtocol::CloseCodeProtocolError:
    case QWebSocketProtocol::CloseCodeDatatypeNotSupported:
    case QWebSocketProtocol::CloseCodeWrongDatatype:
    case QWebSocketProtocol::CloseCodeTooMuchData:
        return true;
    default:
        return false;
    }
}

} // namespace

WebSocketConnection::WebSocketConnection(const QUrl &url, int timeoutMs, QObject *parent)
    : QObject(parent), m_url(url)
{
    const QString scheme = url.scheme().toLower();
    // Thrown from the constructor, so no object exists for a wrong scheme. The text goes through
    // forLog() because the query holds the session.
    if (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))
        throw TransportError(QStringLiteral("Not a WebSocket URL: ") + EndpointUrl::forLog(url));

    // Covers the time from open() to the finished handshake; onConnected() and end() stop it.
    m_timeout = Scheduler::current().createTimer(this);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(timeoutMs);
    connect(m_timeout, &SchedulerTimer::timeout, this, &WebSocketConnection::onTimeout);

    m_closeWait = Scheduler::current().createTimer(this);
    m_closeWait->setSingleShot(true);
    m_closeWait->setInterval(CloseWaitMs);
    connect(m_closeWait, &SchedulerTimer::timeout, this, [this] {
        if (QWebSocket *socket = m_closing) {
            qCDebug(lcMessaging) << "no close frame from the server in time; dropping the connection";
            m_closing = nullptr;
            // Cut off first, because abort() can raise disconnected and would run the handler that
            // retire() attached.
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
    });
}

WebSocketConnection::~WebSocketConnection()
{
    // Children go after our members; keep their last notifications away.
    for (QWebSocket *socket : {m_socket.data(), m_closing.data()}) {
        if (socket) {
            socket->disconnect(this);
            socket->abort();
        }
    }
}

void WebSocketConnection::open()
{
    // A connection that is closed may be opened again; each attempt gets a fresh socket, so
    // nothing of the last one carries over.
    if (m_state == State::Connecting || m_state == State::Open)
        return;

    auto *socket = new QWebSocket(QStringLiteral("*"), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingFrameSize(MaxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(MaxMessageBytes);
    socket->setOutgoingFrameSize(OutgoingFrameBytes);
    connect(socket, &QWebSocket::connected, this, &WebSocketConnection::onConnected);
    connect(socket, &QWebSocket::disconnected, this, &WebSocketConnection::onDisconnected);
    // Raised when the server's close frame arrives or the socket itself
    // found a broken frame: the status tells the two apart.
    connect(socket, &QWebSocket::aboutToClose, this, [this, socket] {
        if (m_diagnostics && m_state == State::Open)
            qCDebug(lcMessaging).noquote() << "control frame received: close" << int(socket->closeCode());
        // The disconnected signal leads to onClosing() as well; whichever comes first ends the
        // connection and the other finds nothing to do.
        onClosing();
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &WebSocketConnection::onError);
    connect(socket, &QWebSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Certificate errors are never ignored: the attempt ends here.
        QString text = QStringLiteral("TLS refused");
        if (!errors.isEmpty())
            text += QStringLiteral(": ") + errors.first().errorString();
        // Ending here also detaches the socket, so the error that follows a refused certificate is
        // not reported a second time as a plain failure.
        end(Ending::PolicyFail, text);
    });
    connect(socket, &QWebSocket::pong, this, [this](quint64, const QByteArray &payload) {
        if (m_diagnostics)
            qCDebug(lcMessaging) << "control frame received: pong of" << payload.size() << "bytes";
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &message) {
        // Messages count only between the accepted handshake and the end of the connection.
        if (m_state == State::Open)
            Q_EMIT binaryMessageReceived(message);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &) {
        if (m_state == State::Open)
            failWithProtocolError(QWebSocketProtocol::CloseCodeDatatypeNotSupported,
                                  QStringLiteral("text message on a binary channel"));
    });

    // Socket and state are set before the socket is opened, as the handlers depend on both: end()
    // would ignore an early error if the state were not yet Connecting.
    m_socket = socket;
    m_state = State::Connecting;
    qCDebug(lcMessaging) << "connecting to" << EndpointUrl::forLog(m_url);

    QWebSocketHandshakeOptions options;
    options.setSubprotocols({Subprotocol});
    m_timeout->start();
    // An endpoint without a path still asks for the root: "GET /?session=...".
    QUrl target = m_url;
    if (target.path().isEmpty())
        target.setPath(QStringLiteral("/"));
    socket->open(QNetworkRequest(target), options);
}

bool WebSocketConnection::close()
{
    switch (m_state) {
    case State::Connecting:
        qCDebug(lcMessaging) << "connection attempt abandoned";
        m_timeout->stop();
        // No signal is emitted for an abandoned attempt; the false returned below tells the caller
        // that no open connection was closed.
        m_state = State::Closed;
        if (QWebSocket *socket = m_socket) {
            m_socket = nullptr;
            dropNow(socket);
        }
        return false;
    case State::Open: {
        m_state = State::Closed;
        QWebSocket *socket = m_socket;
        m_socket = nullptr;
        // Must come before retire(), which attaches a new disconnected handler that this call
        // would remove too. It also keeps onDisconnected() from reporting an end the caller asked
        // for.
        socket->disconnect(this);
        if (m_diagnostics)
            qCDebug(lcMessaging) << "control frame sent: close" << int(QWebSocketProtocol::CloseCodeNormal);
        socket->close(QWebSocketProtocol::CloseCodeNormal);
        retire(socket);
        return true;
    }
    case State::New:
    case State::Closed:
        return false;
    }
    return false;
}

void WebSocketConnection::sendBinary(const QByteArray &message)
{
    // Nothing is queued: outside Open the message is refused with an exception, so the caller can
    // take back what it recorded for it.
    switch (m_state) {
    case State::Open:
        m_socket->sendBinaryMessage(message);
        return;
    case State::Connecting:
        throw TransportError(QStringLiteral("The connection is still being set up"));
    case State::New:
        throw TransportError(QStringLiteral("The connection has not been opened"));
    case State::Closed:
        throw TransportError(QStringLiteral("The connection is closed"));
    }
}

void WebSocketConnection::failWithProtocolError(QWebSocketProtocol::CloseCode code, const QString &reason)
{
    if (m_state != State::Open)
        return;
    qCWarning(lcMessaging) << "protocol violation by the server:" << reason;
    QWebSocket *socket = m_socket;
    socket->disconnect(this);
    // The socket is taken out of m_socket so that end() finds none to drop; it is retired instead,
    // which leaves time for the close frame with its status to go out.
    m_socket = nullptr;
    if (m_diagnostics)
        qCDebug(lcMessaging) << "control frame sent: close" << int(code);
    socket->close(code, reason);
    retire(socket);
    end(Ending::Fail, reason);
}

void WebSocketConnection::onConnected()
{
    if (m_state != State::Connecting)
        return;
    m_timeout->stop();
    // The state is still Connecting here, so a server that answers without the subprotocol gives
    // failed and closed but never opened.
    if (m_socket->subprotocol() != Subprotocol) {
        end(Ending::Fail, QStringLiteral("handshake answer without the amf3 subprotocol"));
        return;
    }
    m_state = State::Open;
    qCDebug(lcMessaging) << "connection open";
    if (m_diagnostics)
        qCDebug(lcMessaging) << "handshake accepted with the subprotocol" << Subprotocol;
    Q_EMIT opened();
}

void WebSocketConnection::onDisconnected()
{
    if (m_state == State::Connecting) {
        // The reason is built before end() runs, since end() clears m_socket.
        end(Ending::Fail, m_socket->errorString().isEmpty()
                              ? QStringLiteral("connection closed during the handshake")
                              : m_socket->errorString());
        return;
    }
    onClosing();
}

void WebSocketConnection::onClosing()
{
    if (m_state != State::Open)
        return;
    // Status and reason are read while m_socket is still set. A close with status 1002 and reason
    // "bad frame" is reported as "connection closed with status 1002: bad frame".
    const auto code = m_socket->closeCode();
    if (isViolation(code))
        end(Ending::Fail, QStringLiteral("connection closed with status %1: %2")
                              .arg(int(code))
                              .arg(m_socket->closeReason()));
    else
        end(Ending::Close, QString());
}

void WebSocketConnection::onError(QAbstractSocket::SocketError error)
{
    if (m_state == State::Connecting) {
        end(Ending::Fail, m_socket->errorString());
        return;
    }
    if (m_state != State::Open)
        return;
    // A peer that goes away is a close; the disconnect that follows ends it.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    end(Ending::Fail, m_socket->errorString());
}

void WebSocketConnection::onTimeout()
{
    if (m_state == State::Connecting)
        end(Ending::Fail, QStringLiteral("connection timed out"));
}

void WebSocketConnection::end(Ending how, const QString &reason)
{
    // Several signals may tell of the same end, for example an error followed by disconnected;
    // only the first passes, so closed is emitted once for each connection.
    if (m_state != State::Connecting && m_state != State::Open)
        return;
    m_timeout->stop();
    // State, timer and socket are settled before any signal goes out, so a slot sees a closed
    // connection and may call open() at once.
    m_state = State::Closed;
    if (QWebSocket *socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        // A socket already in its closing handshake gets time to finish it; in other states there
        // is nothing worth waiting for and it is aborted.
        if (socket->state() == QAbstractSocket::ClosingState)
            retire(socket);
        else
            dropNow(socket);
    }

    // A slot connected to failed or policyFailed may delete this object, so closed is emitted only
    // if it still exists.
    QPointer<WebSocketConnection> alive(this);
    if (how == Ending::Fail) {
        qCDebug(lcMessaging) << "connection failed:" << reason;
        Q_EMIT failed(reason);
    } else if (how == Ending::PolicyFail) {
        qCDebug(lcMessaging) << "connection refused:" << reason;
        Q_EMIT policyFailed(reason);
    } else {
        qCDebug(lcMessaging) << "connection closed";
    }
    if (alive)
        Q_EMIT closed();
}

void WebSocketConnection::dropNow(QWebSocket *socket)
{
    socket->disconnect(this);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    // Deleted later rather than now, because this may run inside one of the socket's own signals.
    socket->deleteLater();
}

void WebSocketConnection::retire(QWebSocket *socket)
{
    // An unconnected socket will not raise disconnected again, so waiting for it would keep the
    // socket until the timer ran out.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // There is room for one closing socket. An older one still waiting is aborted, otherwise
    // neither the timer nor the destructor would reach it.
    if (QWebSocket *previous = m_closing)
        dropNow(previous);
    m_closing = socket;
    // Attached after the callers have detached their own handlers, so this is all that still
    // listens: the server's answer frees the socket and stops the wait.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (m_closing == socket) {
            m_closing = nullptr;
            m_closeWait->stop();
        }
        socket->deleteLater();
    });
    m_closeWait->start();
}
