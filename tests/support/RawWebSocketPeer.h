#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A WebSocket server written on a bare QTcpServer at 127.0.0.1, so that a
// test can make it misbehave below the level any WebSocket library allows:
// a wrong accept key, a missing subprotocol, an oversized or absent
// handshake answer, masked or malformed frames. It answers one client at a
// time and records what the client sent.
class RawWebSocketPeer : public QObject
{
    Q_OBJECT

public:
    enum class Handshake {
        Accept,          // 101 with the right key and "amf3"
        NoSubprotocol,   // 101 without Sec-WebSocket-Protocol
        WrongSubprotocol,
        BadAcceptKey,
        OversizedHeaders, // an answer whose header block exceeds 10240 bytes
        Silent,          // reads the request, never answers
        CloseAtOnce,     // drops the TCP connection after the request
    };

    struct Frame
    {
        bool fin = true;
        int opcode = 0;
        bool masked = false;
        QByteArray payload; // unmasked
        // For close frames: the status, or -1 when none.
        int closeCode() const;
    };

    explicit RawWebSocketPeer(QObject *parent = nullptr);
    ~RawWebSocketPeer() override;

    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;
    quint16 port() const { return m_server.serverPort(); }

    void setHandshake(Handshake mode) { m_mode = mode; }
    // Answer the client's close frame with one of our own (default: yes).
    void setAnswerClose(bool answer) { m_answerClose = answer; }

    // The client's handshake request as received, up to the empty line.
    QByteArray request() const { return m_request; }
    QList<Frame> frames() const { return m_frames; }
    bool clientConnected() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
    int connectionCount() const { return m_connections; }

    // A frame as a server writes it; mask it or set reserved bits to break the rules.
    static QByteArray frame(int opcode, const QByteArray &payload, bool fin = true, bool masked = false,
                            int rsv = 0);
    void sendRaw(const QByteArray &bytes);
    void dropClient();

Q_SIGNALS:
    void requestReceived();
    void frameReceived(const RawWebSocketPeer::Frame &frame);
    void clientGone();

private:
    void onNewConnection();
    void onReadyRead();
    void answerHandshake();
    bool parseFrame();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_buffer;
    QByteArray m_request;
    QList<Frame> m_frames;
    Handshake m_mode = Handshake::Accept;
    bool m_answerClose = true;
    bool m_upgraded = false;
    int m_connections = 0;
};
