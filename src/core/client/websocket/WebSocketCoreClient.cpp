#include "WebSocketCoreClient.h"

#include "CoreEvent.h"
#include "TransportError.h"
#include "TransportLogging.h"
#include "WebSocketConnection.h"
#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/NamedEnum.h"
#include "sylvara/client/SylvaraClasses.h"
#include "sylvara/client/TransportDump.h"

#include <memory>

void registerLaunchChannelAliases()
{
    registerMissingAliases(WireClassRegistration::launchChannelClasses());
}

WebSocketCoreClient::WebSocketCoreClient(const QString &url, int timeoutMs, QObject *parent)
    : CoreClient(parent)
{
    registerLaunchChannelAliases();
    m_connection = new WebSocketConnection(QUrl(url), timeoutMs, this);
    connect(m_connection, &WebSocketConnection::opened, this, [this] {
        qCInfo(lcMessaging) << "Connection established";
        CoreEvent event(CoreEvent::CHANNEL_OPEN);
        dispatchEvent(event);
    });
    connect(m_connection, &WebSocketConnection::closed, this, [] { qCInfo(lcMessaging) << "Connection closed"; });
    auto fail = [this](const QString &reason) {
        CoreEvent event(CoreEvent::FAIL, reason);
        dispatchEvent(event);
    };
    connect(m_connection, &WebSocketConnection::failed, this, fail);
    // No listener of its own for a security refusal: the attempt still ends, as a failure.
    connect(m_connection, &WebSocketConnection::policyFailed, this, fail);
    connect(m_connection, &WebSocketConnection::binaryMessageReceived, this, &WebSocketCoreClient::onMessage);
}

void WebSocketCoreClient::balance(const QList<NamedEnum *> &types)
{
    const AliasEntry *entry = ClassAliasRegistry::find(QStringLiteral("core.client.api.BalanceRequest"));
    if (!entry || !entry->create)
        throw TransportError(QStringLiteral("The launch-channel classes are not registered"));
    std::unique_ptr<QObject> request(entry->create());
    QVariantList list;
    for (NamedEnum *type : types)
        list << QVariant::fromValue(static_cast<QObject *>(type));
    request->setProperty("types", list);
    send(request.get());
}

void WebSocketCoreClient::postClientInfo(QObject *info)
{
    send(info);
}

void WebSocketCoreClient::send(QObject *record)
{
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
    auto holder = std::make_unique<QObject>();
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, holder.get());
    if (!decoded) {
        m_connection->failWithProtocolError(QWebSocketProtocol::CloseCodeWrongDatatype,
                                            QStringLiteral("undecodable message: ") + decoded.error.message);
        return;
    }
    auto *record = decoded.value.value<QObject *>();
    QString type;
    if (isWireClass(record, QStringLiteral("core.client.api.Balance")))
        type = CoreEvent::BALANCE;
    else if (isWireClass(record, QStringLiteral("core.client.api.Payment")))
        type = CoreEvent::PAYMENT;
    else if (isWireClass(record, QStringLiteral("core.client.api.Launch")))
        type = CoreEvent::LAUNCH;
    if (type.isEmpty()) {
        qCInfo(lcMessaging).noquote() << "Unknown message" << TransportDump::describe(decoded.value);
        return;
    }
    CoreEvent event(type, decoded.value);
    holder.release()->setParent(&event);
    dispatchEvent(event);
}
