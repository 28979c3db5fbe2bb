/*
 * Turns launch-channel records into AMF3 binary frames and incoming frames into CoreEvents.
 * Everything outgoing ends in send(), which encodes a record and passes the bytes to the one
 * WebSocketConnection; everything incoming starts in onMessage(), which decodes, picks the event
 * type by the record's class and dispatches. The constructor wires the socket's signals to events,
 * except a clean close, which goes out as closed(). Events live on the stack, so a listener must
 * not hold on to one.
 */
#include "WebSocketCoreClient.h"

#include "CoreEvent.h"
#include "transport/TransportError.h"
#include "transport/TransportLogging.h"
#include "transport/WebSocketConnection.h"
#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "core/client/api/BalanceRequest.h"
#include "core/client/api/CoreBalance.h"
#include "core/client/api/CorePayment.h"
#include "core/client/api/Launch.h"
#include "transport/ClientRegistration.h"
#include "transport/TransportDump.h"

#include <memory>

using namespace core::client::api;

WebSocketCoreClient::WebSocketCoreClient(const QString &url, int timeoutMs, QObject *parent)
    : CoreClient(parent)
{
    // Comes before the connection is made, so it has run before any record is encoded or decoded
    // here.
    registerLaunchChannelAliases();
    m_connection = new WebSocketConnection(QUrl(url), timeoutMs, this);
    // The launch channel is the one to diagnose when a launch never comes.
    m_connection->setDiagnostics(true);
    connect(m_connection, &WebSocketConnection::opened, this, [this] {
        qCInfo(lcMessaging) << "Connection established";
        CoreEvent event(CoreEvent::CHANNEL_OPEN);
        dispatchEvent(event);
    });
    connect(m_connection, &WebSocketConnection::closed, this, [this] {
        qCInfo(lcMessaging) << "Connection closed";
        Q_EMIT closed();
    });
    auto fail = [this](const QString &reason) {
        CoreEvent event(CoreEvent::FAIL, reason);
        dispatchEvent(event);
    };
    connect(m_connection, &WebSocketConnection::failed, this, fail);
    // No listener of its own for a security refusal: the attempt still ends, as a failure.
    connect(m_connection, &WebSocketConnection::policyFailed, this, fail);
    connect(m_connection, &WebSocketConnection::binaryMessageReceived, this, &WebSocketCoreClient::onMessage);
}

void WebSocketCoreClient::balance(const QList<BalanceType *> &types)
{
    // The upcast makes each entry a variant of QObject *, a different metatype from BalanceType *.
    // Order and duplicates are kept, and an empty list still sends a request.
    QVariantList list;
    for (BalanceType *type : types)
        list << QVariant::fromValue(static_cast<QObject *>(type));
    BalanceRequest request;
    request.setTypes(list);
    send(&request);
}

void WebSocketCoreClient::postClientInfo(QObject *info)
{
    send(info);
}

void WebSocketCoreClient::send(QObject *record)
{
    // Encoding is finished before anything is sent, so a record that cannot be encoded throws and
    // puts no bytes on the wire. It also lets balance() keep its request on the stack.
    const Amf3Encoded encoded = Amf3Writer::encode(record);
    if (!encoded)
        throw TransportError(QStringLiteral("Cannot encode the record: ") + encoded.error.message);
    m_connection->sendBinary(encoded.bytes);
}

void WebSocketCoreClient::open()
{
    m_connection->open();
}

void WebSocketCoreClient::close()
{
    m_connection->close();
}

bool WebSocketCoreClient::isOpen() const
{
    return m_connection->isOpen();
}

void WebSocketCoreClient::onMessage(const QByteArray &bytes)
{
    // Owner of what the decoder creates: an early return deletes it all.
    auto holder = std::make_unique<QObject>();
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, holder.get());
    if (!decoded) {
        // An undecodable frame fails the whole connection, while a decoded value of an unknown
        // kind is merely logged and dropped below.
        m_connection->failWithProtocolError(QWebSocketProtocol::CloseCodeWrongDatatype,
                                            QStringLiteral("undecodable message: ") + decoded.error.message);
        return;
    }
    // Null when the value is no object; the casts then fail too and the type stays empty.
    auto *record = decoded.value.value<QObject *>();
    QString type;
    if (qobject_cast<Balance *>(record))
        type = CoreEvent::BALANCE;
    else if (qobject_cast<Payment *>(record))
        type = CoreEvent::PAYMENT;
    else if (qobject_cast<Launch *>(record))
        type = CoreEvent::LAUNCH;
    if (type.isEmpty()) {
        qCInfo(lcMessaging).noquote() << "Unknown message" << TransportDump::describe(decoded.value);
        return;
    }
    CoreEvent event(type, decoded.value);
    // Ownership passes from the unique_ptr to the event. Without release() the holder would be
    // deleted twice, by the event and by the pointer.
    holder.release()->setParent(&event);
    dispatchEvent(event);
}
