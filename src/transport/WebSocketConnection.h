#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebSocketProtocol>

class QWebSocket;
class SchedulerTimer;

// One AMF3-over-WebSocket connection as both game-side clients need it: the
// "amf3" subprotocol and origin "*", one time-out over connect and
// handshake, the frame and message limits, a close that waits a bounded
// time for the server's close frame, and exactly one end per attempt. Each
// attempt gets its own QWebSocket, so a late notification of an abandoned
// attempt can never reach a newer one.
class WebSocketConnection : public QObject
{
    Q_OBJECT

public:
    enum class State { New, Connecting, Open, Closed };
    Q_ENUM(State)

    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr int CloseWaitMs = 5000;
    static constexpr quint64 MaxFrameBytes = 1048576;
    static constexpr quint64 MaxMessageBytes = 8388608;
    static constexpr quint64 OutgoingFrameBytes = 16384;

    // Throws TransportError when the scheme is not "ws" or "wss".
    WebSocketConnection(const QUrl &url, int timeoutMs, QObject *parent = nullptr);
    ~WebSocketConnection() override;

    // Logs the control frames (close frames both ways, pongs) and the
    // handshake status as well; off by default.
    void setDiagnostics(bool on) { m_diagnostics = on; }

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open; }

    // Connects when new or closed; does nothing while connecting or open.
    void open();
    // Open: sends a close frame (1000) and returns true; the server gets
    // CloseWaitMs to answer before the TCP connection is dropped.
    // Connecting: abandons the attempt silently and returns false.
    bool close();
    // Throws TransportError unless the connection is open.
    void sendBinary(const QByteArray &message);
    // The peer broke the protocol above the frames (a message that does not
    // decode): close with the status, then failed() and closed().
    void failWithProtocolError(QWebSocketProtocol::CloseCode code, const QString &reason);

Q_SIGNALS:
    void opened();
    void binaryMessageReceived(const QByteArray &message);
    // An attempt or a connection ended abnormally; closed() follows.
    void failed(const QString &reason);
    // The runtime refused the connection on security grounds; closed() follows.
    void policyFailed(const QString &reason);
    // The connection ended for a reason other than close(); once per attempt.
    void closed();

private:
    enum class Ending { Close, Fail, PolicyFail };

    void onConnected();
    void onDisconnected();
    void onClosing();
    void onError(QAbstractSocket::SocketError error);
    void onTimeout();
    void end(Ending how, const QString &reason);
    void dropNow(QWebSocket *socket);
    // Waits up to CloseWaitMs for the end of a closing handshake, then drops.
    void retire(QWebSocket *socket);

    QUrl m_url;
    State m_state = State::New;
    bool m_diagnostics = false;
    QPointer<QWebSocket> m_socket;
    // The socket of a local close, kept until the server answers or time runs out.
    QPointer<QWebSocket> m_closing;
    SchedulerTimer *m_timeout = nullptr;
    SchedulerTimer *m_closeWait = nullptr;
};
