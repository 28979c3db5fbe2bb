/*
 * Plays the server side of a WebSocket by hand. Bytes gather in m_buffer; the part up to the empty
 * line becomes the request, and what follows is cut into frames, with m_upgraded telling which
 * stage applies. The handshake mode is read when the request is complete, so a test sets it before
 * that. A new client starts with empty records, while the connection count runs on.
 */
#include "RawWebSocketPeer.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// The accept key of RFC 6455: the client's key with the protocol's fixed GUID appended, hashed
// with SHA-1 and written in Base64.
QByteArray acceptKeyFor(const QByteArray &key)
{
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

// Lines are split at the line feed alone, and trimmed() takes off the carriage return left behind.
// The name matches in either case, the first match wins, and an absent header gives an empty
// value.
QByteArray headerValue(const QByteArray &request, const QByteArray &name)
{
    for (const QByteArray &line : request.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

int RawWebSocketPeer::Frame::closeCode() const
{
    // A close frame may carry no status at all. When it does, the first two payload bytes hold it
    // in big-endian order: 0x03 0xE8 gives 1000.
    if (opcode != 0x8 || payload.size() < 2)
        return -1;
    return qFromBigEndian<quint16>(payload.constData());
}

RawWebSocketPeer::RawWebSocketPeer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RawWebSocketPeer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

RawWebSocketPeer::~RawWebSocketPeer()
{
    // The sockets belong to the server member, which goes before our own
    // connections do: keep their last notifications away from us.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
        socket->disconnect(this);
        socket->abort();
    }
}

QUrl RawWebSocketPeer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

QByteArray RawWebSocketPeer::frame(int opcode, const QByteArray &payload, bool fin, bool masked, int rsv)
{
    QByteArray out;
    // The top bit marks the final frame, the next three are the reserved bits and the low four the
    // opcode. A final text frame (opcode 1) gives 0x81, and with rsv 4 it gives 0xC1.
    out.append(char((fin ? 0x80 : 0) | ((rsv & 0x7) << 4) | (opcode & 0xF)));
    const quint8 maskBit = masked ? 0x80 : 0;
    // Lengths up to 125 fit in the second byte; 126 there announces a 16-bit length and 127 a
    // 64-bit one. A payload of 200 bytes is written as 126, 0x00, 0xC8.
    if (payload.size() < 126) {
        out.append(char(maskBit | payload.size()));
    } else if (payload.size() < 65536) {
        out.append(char(maskBit | 126));
        quint16 len = qToBigEndian<quint16>(quint16(payload.size()));
        out.append(reinterpret_cast<const char *>(&len), 2);
    } else {
        out.append(char(maskBit | 127));
        quint64 len = qToBigEndian<quint64>(quint64(payload.size()));
        out.append(reinterpret_cast<const char *>(&len), 8);
    }
    QByteArray body = payload;
    if (masked) {
        // The fixed key keeps masked frames the same from run to run. Each payload byte is XORed
        // with the key byte at its position modulo four, and the same step undoes it.
        const char key[4] = {0x11, 0x22, 0x33, 0x44};
        out.append(key, 4);
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char(body[i] ^ key[i % 4]);
    }
    return out + body;
}

void RawWebSocketPeer::sendRaw(const QByteArray &bytes)
{
    if (m_client)
        m_client->write(bytes);
}

void RawWebSocketPeer::dropClient()
{
    if (m_client)
        m_client->abort();
}

void RawWebSocketPeer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_client) {
            m_client->abort();
            m_client->deleteLater();
        }
        ++m_connections;
        m_client = socket;
        m_buffer.clear();
        m_request.clear();
        m_frames.clear();
        m_upgraded = false;
        connect(socket, &QTcpSocket::readyRead, this, &RawWebSocketPeer::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Once a newer client has taken over, a late signal from the former socket is not
            // reported.
            if (socket == m_client)
                Q_EMIT clientGone();
        });
    }
}

void RawWebSocketPeer::onReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    // Bytes from a replaced socket must not mix into the buffer, which was cleared for the new
    // client.
    if (socket != m_client)
        return;
    m_buffer += socket->readAll();
    if (!m_upgraded) {
        const int end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // The four added bytes keep the empty line in the request. Whatever the client sent after
        // it stays in the buffer as the start of its frames.
        m_request = m_buffer.left(end + 4);
        m_buffer.remove(0, end + 4);
        // Set whichever answer follows, even none, so later bytes are read as frames and not
        // searched for another request.
        m_upgraded = true;
        Q_EMIT requestReceived();
        answerHandshake();
    }
    // One read may bring several frames or only part of one, so this goes on until no whole frame
    // is left.
    while (m_client && parseFrame()) {
    }
}

void RawWebSocketPeer::answerHandshake()
{
    if (m_mode == Handshake::Silent)
        return;
    if (m_mode == Handshake::CloseAtOnce) {
        m_client->disconnectFromHost();
        return;
    }
    QByteArray accept = acceptKeyFor(headerValue(m_request, "Sec-WebSocket-Key"));
    // The key is well formed but belongs to another request, so only a client that compares it
    // notices.
    if (m_mode == Handshake::BadAcceptKey)
        accept = acceptKeyFor("not the client's key");
    QByteArray answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Accept: " + accept + "\r\n";
    // NoSubprotocol matches neither this test nor the next, so its answer goes out without the
    // header.
    if (m_mode == Handshake::Accept || m_mode == Handshake::BadAcceptKey
        || m_mode == Handshake::OversizedHeaders)
        answer += "Sec-WebSocket-Protocol: amf3\r\n";
    if (m_mode == Handshake::WrongSubprotocol)
        answer += "Sec-WebSocket-Protocol: json\r\n";
    if (m_mode == Handshake::OversizedHeaders) {
        // Each line takes 115 to 117 bytes, so the 120 lines add 13930 bytes, past the 10240 this
        // mode has to exceed.
        for (int i = 0; i < 120; ++i)
            answer += "X-Padding-" + QByteArray::number(i) + ": " + QByteArray(100, 'p') + "\r\n";
    }
    m_client->write(answer + "\r\n");
}

// Takes one frame off the front of the buffer. While bytes are missing it returns false and leaves
// the buffer as it is, so the next read starts again at the frame's header.
bool RawWebSocketPeer::parseFrame()
{
    if (m_buffer.size() < 2)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(m_buffer.constData());
    Frame frame;
    frame.fin = data[0] & 0x80;
    frame.opcode = data[0] & 0x0F;
    frame.masked = data[1] & 0x80;
    quint64 length = data[1] & 0x7F;
    qsizetype offset = 2;
    if (length == 126) {
        if (m_buffer.size() < 4)
            return false;
        length = qFromBigEndian<quint16>(data + 2);
        offset = 4;
    } else if (length == 127) {
        if (m_buffer.size() < 10)
            return false;
        length = qFromBigEndian<quint64>(data + 2);
        offset = 10;
    }
    const qsizetype maskOffset = offset;
    if (frame.masked)
        offset += 4;
    // A masked frame with 5 payload bytes has offset 2 + 4 = 6 and needs 11 bytes in the buffer.
    if (quint64(m_buffer.size()) < offset + length)
        return false;
    frame.payload = m_buffer.mid(offset, qsizetype(length));
    if (frame.masked) {
        for (qsizetype i = 0; i < frame.payload.size(); ++i)
            frame.payload[i] = char(frame.payload[i] ^ m_buffer[maskOffset + (i % 4)]);
    }
    // Removed only after unmasking, which still reads the key from the buffer, and before the
    // signal, so slots run with the frame already consumed.
    m_buffer.remove(0, offset + qsizetype(length));
    m_frames.append(frame);
    Q_EMIT frameReceived(frame);
    // Only the two status bytes are echoed, without the reason text; a close without a status gets
    // an empty one back. disconnectFromHost() sends what is still waiting to be written before it
    // closes.
    if (frame.opcode == 0x8 && m_answerClose && m_client) {
        m_client->write(RawWebSocketPeer::frame(0x8, frame.payload.left(2)));
        m_client->disconnectFromHost();
    }
    return true;
}
