#include "TestLaunchChannelServer.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "amf/ClassAliasRegistry.h"

#include <QWebSocket>

TestLaunchChannelServer::TestLaunchChannelServer(QObject *parent)
    : QObject(parent), m_server(QStringLiteral("test launch channel"), QWebSocketServer::NonSecureMode)
{
    m_server.setSupportedSubprotocols({QStringLiteral("amf3")});
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = m_server.nextPendingConnection()) {
            if (m_client)
                m_client->abort();
            ++m_connections;
            m_client = socket;
            m_lastRequestUrl = socket->requestUrl();
            socket->setParent(this);
            connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &bytes) {
                const Amf3Decoded decoded = Amf3Reader::decode(bytes, &m_owner);
                auto *record = decoded.value.value<QObject *>();
                if (!decoded || !record) {
                    qWarning("test launch channel got a message it cannot read: %s",
                             qPrintable(decoded.error.message));
                    return;
                }
                m_received << record;
                Q_EMIT recordReceived(record);
            });
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            Q_EMIT clientConnected();
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

TestLaunchChannelServer::~TestLaunchChannelServer()
{
    if (m_client)
        m_client->abort();
}

QUrl TestLaunchChannelServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
}

QObject *TestLaunchChannelServer::record(const QString &alias, const QVariantMap &fields)
{
    const AliasEntry *entry = ClassAliasRegistry::find(alias);
    if (!entry || !entry->create) {
        qWarning("test launch channel: no class registered under %s", qPrintable(alias));
        return nullptr;
    }
    QObject *object = entry->create();
    object->setParent(&m_owner);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        object->setProperty(it.key().toLatin1().constData(), it.value());
    return object;
}

void TestLaunchChannelServer::push(QObject *record)
{
    const Amf3Encoded encoded = Amf3Writer::encode(record);
    if (!encoded)
        qWarning("test launch channel cannot encode its push: %s", qPrintable(encoded.error.message));
    sendBinary(encoded.bytes);
}

void TestLaunchChannelServer::pushLaunch(const QString &content, const QString &type)
{
    push(record(QStringLiteral("core.client.api.Launch"),
                {{QStringLiteral("content"), content}, {QStringLiteral("type"), type}}));
}

void TestLaunchChannelServer::sendBinary(const QByteArray &bytes)
{
    if (m_client)
        m_client->sendBinaryMessage(bytes);
}

void TestLaunchChannelServer::dropConnection()
{
    if (m_client)
        m_client->abort();
}

void TestLaunchChannelServer::setSilent(bool silent)
{
    if (silent)
        m_server.pauseAccepting();
    else
        m_server.resumeAccepting();
}
