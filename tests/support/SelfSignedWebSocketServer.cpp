/*
 * Serves "wss" on a loopback port with the certificate and key found in QL_TEST_TLS_DIR. The
 * constructor does all the set-up; if a step it checks fails, the server does not listen and
 * m_error keeps the reason, so a test asks isListening() before it uses url().
 */
#include "SelfSignedWebSocketServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

SelfSignedWebSocketServer::SelfSignedWebSocketServer()
    : m_server(QStringLiteral("self-signed"), QWebSocketServer::SecureMode)
{
    QFile certFile(QStringLiteral(QL_TEST_TLS_DIR "/selfsigned.crt"));
    QFile keyFile(QStringLiteral(QL_TEST_TLS_DIR "/selfsigned.key"));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("missing certificate or key in " QL_TEST_TLS_DIR);
        return;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    // Set before listen(), so that the first connection already gets this certificate.
    m_server.setSslConfiguration(tls);
    m_server.setSupportedSubprotocols({QStringLiteral("amf3")});
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        m_error = m_server.errorString();
}

QUrl SelfSignedWebSocketServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("wss://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
}
