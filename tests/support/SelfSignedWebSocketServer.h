#pragma once

#include <QString>
#include <QUrl>
#include <QWebSocketServer>

// A "wss" WebSocket server on 127.0.0.1 (ephemeral port) with a certificate
// nobody vouches for, speaking the "amf3" subprotocol: a client must refuse it.
// Needs a TLS backend (QSslSocket::supportsSsl()).
class SelfSignedWebSocketServer
{
public:
    SelfSignedWebSocketServer();

    // Whether it listens; errorString() says why not.
    bool isListening() const { return m_server.isListening(); }
    QString errorString() const { return m_error; }
    QUrl url(const QString &pathAndQuery) const;

private:
    QWebSocketServer m_server;
    QString m_error;
};
