/*
 * Serves the files below one folder over a small HTTP/1.1 of its own, with one answer per
 * connection. A socket's readyRead leads to onReadyRead(), which waits for the whole request head
 * and then either hands the socket to the upgrade handler or parses the request line, lets
 * resolve() turn the path into a file and has answer() write the reply and close. The socket's
 * "answered" property carries that state between calls, so data arriving afterwards is ignored.
 */
#include "DemoFileServer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcDemoServer)

namespace {
QByteArray contentType(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xml"))
        return "text/xml";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("json"))
        return "application/json";
    return "application/octet-stream";
}

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Error";
    }
}
} // namespace

DemoFileServer::DemoFileServer(const QString &root, QObject *parent)
    : QObject(parent), m_root(QDir(root).canonicalPath())
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool DemoFileServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port)) {
        qCWarning(lcDemoServer) << "Web server cannot listen on" << address.toString() << port << m_server.errorString();
        return false;
    }
    return true;
}

QString DemoFileServer::baseUrl() const
{
    return QStringLiteral("http://%1:%2/").arg(m_server.serverAddress().toString()).arg(m_server.serverPort());
}

QString DemoFileServer::resolve(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return QString();
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QFileInfo info(m_root.absolutePath() + cleaned);
    const QString canonical = info.canonicalFilePath();
    // The canonical path has its symbolic links followed, so a link pointing out of the folder is
    // refused by the same test. The added slash keeps out siblings that share the prefix: with the
    // root /srv/demo, /srv/demo2/a.xml does not match.
    if (canonical.isEmpty() || !info.isFile() || !canonical.startsWith(m_root.absolutePath() + QLatin1Char('/')))
        return QString();
    return canonical;
}

void DemoFileServer::onReadyRead(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    // Peeked, not read: a WebSocket handshake must reach its server whole.
    const QByteArray buffer = socket->peek(MaxRequestBytes + 1);
    // An incomplete head stays in the socket, and the next readyRead peeks it again from its first
    // byte. The one byte peeked beyond the limit is what tells a head that is too long from one
    // still arriving.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > MaxRequestBytes)
            answer(socket, 400, "text/plain", "request too large", false);
        return;
    }
    if (m_upgrade && buffer.left(end).toLower().contains("\r\nupgrade: websocket")) {
        // Drops the readyRead connection, so the new owner's data no longer comes here. The
        // deleteLater connection stays, as its receiver is the socket itself.
        socket->disconnect(this);
        socket->setProperty("answered", true);
        m_upgrade(socket);
        return;
    }
    socket->read(end + 4);
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        answer(socket, 400, "text/plain", "bad request", false);
        return;
    }
    const QByteArray method = requestLine.at(0);
    const bool head = method == "HEAD";
    if (method != "GET" && !head) {
        answer(socket, 405, "text/plain", "only GET", false);
        return;
    }
    const QUrl url(QString::fromLatin1(requestLine.at(1)));
    // Decoded before resolve() looks at it, so "%2e%2e" is checked as "..". The query is not part
    // of it: "/a.xml?v=2" counts and resolves as "/a.xml".
    const QString path = url.path(QUrl::FullyDecoded);
    m_hits[path] += 1;
    if (path == QLatin1String("/lobby/ping")) {
        // The cookie's value is the lobby session: it is noted, never logged.
        const bool cookie = buffer.left(end).toLower().contains("\r\ncookie: ");
        ++m_pings;
        m_pingsWithCookie += cookie ? 1 : 0;
        qCInfo(lcDemoServer) << "Keep-alive ping" << (cookie ? "with the lobby cookie" : "without a cookie");
        answer(socket, 200, "text/plain", "pong", head);
        Q_EMIT served(path, 200);
        return;
    }
    const QString file = resolve(path);
    QFile f(file);
    // An unknown path, a file above the size limit and one that cannot be opened all get the same
    // 404.
    if (file.isEmpty() || f.size() > MaxFileBytes || !f.open(QIODevice::ReadOnly)) {
        qCInfo(lcDemoServer) << "GET" << path << "404";
        answer(socket, 404, "text/plain", "not found", head);
        Q_EMIT served(path, 404);
        return;
    }
    qCInfo(lcDemoServer) << "GET" << path << "200";
    answer(socket, 200, contentType(file), f.readAll(), head);
    Q_EMIT served(path, 200);
}

void DemoFileServer::answer(QTcpSocket *socket, int status, const QByteArray &type, const QByteArray &body, bool head)
{
    socket->setProperty("answered", true);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    // For HEAD the length is still that of the body which GET would send.
    out += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (!head)
        out += body;
    socket->write(out);
    // Closes only after the pending bytes are written, so the reply is not cut off.
    socket->disconnectFromHost();
}
