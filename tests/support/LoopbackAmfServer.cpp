/*
 * Accepts one WebSocket client at a time on a loopback port and hands its binary messages to the
 * subclass through onMessage(). m_client is a guarded pointer that the sending and dropping calls
 * test first, so without a client they do nothing. Records made here hang under m_owner and live
 * until the server goes, unless deleted sooner.
 */
#include "LoopbackAmfServer.h"

#include "amf/ClassAliasRegistry.h"

#include <QWebSocket>

LoopbackAmfServer::LoopbackAmfServer(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_server(name, QWebSocketServer::NonSecureMode)
{
    m_server.setSupportedSubprotocols({QStringLiteral("amf3")});
    connect(&m_server, &QWebSocketServer::newConnection, this, &LoopbackAmfServer::onNewConnection);
    // Port 0 lets the system pick a free port; urlOf() can name it only after this call.
    m_server.listen(QHostAddress::LocalHost, 0);
}

LoopbackAmfServer::~LoopbackAmfServer()
{
    if (m_client)
        m_client->abort();
}

QUrl LoopbackAmfServer::urlOf(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
}

QWebSocket *LoopbackAmfServer::client() const
{
    return m_client;
}

QObject *LoopbackAmfServer::record(const QString &alias, const QVariantMap &fields)
{
    const AliasEntry *entry = ClassAliasRegistry::find(alias);
    if (!entry || !entry->create) {
        qWarning("%s: no class registered under %s", qPrintable(m_name), qPrintable(alias));
        return nullptr;
    }
    QObject *object = entry->create();
    object->setParent(&m_owner);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // setProperty() also returns false for an undeclared name, so a misspelt field warns and
        // the record is still returned.
        if (!object->setProperty(it.key().toLatin1().constData(), it.value()))
            qWarning("%s: %s has no settable field %s", qPrintable(m_name), qPrintable(alias), qPrintable(it.key()));
    }
    return object;
}

void LoopbackAmfServer::sendBinary(const QByteArray &bytes)
{
    if (m_client)
        m_client->sendBinaryMessage(bytes);
}

void LoopbackAmfServer::dropConnection()
{
    if (m_client)
        m_client->abort();
}

void LoopbackAmfServer::setSilent(bool silent)
{
    if (silent)
        m_server.pauseAccepting();
    else
        m_server.resumeAccepting();
}

void LoopbackAmfServer::onNewConnection()
{
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        if (m_client)
            m_client->abort();
        ++m_connections;
        m_client = socket;
        m_lastRequestUrl = socket->requestUrl();
        socket->setParent(this);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &LoopbackAmfServer::onMessage);
        // The lambda holds its own socket, not m_client: when a replaced client disconnects, that
        // one is deleted and the new one stays.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            Q_EMIT clientDisconnected();
        });
        Q_EMIT clientConnected();
    }
}
