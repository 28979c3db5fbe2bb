#include "TestHttpServer.h"

#include <algorithm>
#include <memory>

#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

constexpr int kMaxHeaderBytes = 64 * 1024;

} // namespace

QByteArray TestHttpServer::Request::header(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &h : headers) {
        if (h.first == lower)
            return h.second;
    }
    return {};
}

bool TestHttpServer::Request::hasHeader(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &h : headers) {
        if (h.first == lower)
            return true;
    }
    return false;
}

QString TestHttpServer::Request::queryValue(const QString &name) const
{
    return QUrlQuery(query).queryItemValue(name, QUrl::FullyDecoded);
}

TestHttpServer::Reply TestHttpServer::Reply::ok(const QByteArray &body, const QByteArray &contentType)
{
    Reply r;
    r.body = body;
    r.headers.append({"Content-Type", contentType});
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::withStatus(int code, const QByteArray &body)
{
    Reply r;
    r.status = code;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::stall()
{
    Reply r;
    r.mode = Mode::Stall;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::drop()
{
    Reply r;
    r.mode = Mode::Drop;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::truncate(const QByteArray &body)
{
    Reply r;
    r.mode = Mode::Truncate;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::chunked(const QByteArray &body)
{
    Reply r;
    r.mode = Mode::Chunked;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::closeDelimited(const QByteArray &body)
{
    Reply r;
    r.mode = Mode::CloseDelimited;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::trickle(const QByteArray &body, int everyMs)
{
    Reply r;
    r.mode = Mode::Trickle;
    r.body = body;
    r.trickleMs = everyMs;
    return r;
}

TestHttpServer::Reply &TestHttpServer::Reply::header(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

TestHttpServer::Reply &TestHttpServer::Reply::delayed(int ms)
{
    delayMs = ms;
    return *this;
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer()
{
    closeConnections();
}

QUrl TestHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                    .arg(port())
                    .arg(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
}

void TestHttpServer::route(const QString &path, const Reply &reply)
{
    route(path, [reply](const Request &) { return reply; });
}

void TestHttpServer::route(const QString &path, Handler handler)
{
    m_exact.insert(path, std::move(handler));
}

void TestHttpServer::routePrefix(const QString &prefix, const Reply &reply)
{
    routePrefix(prefix, [reply](const Request &) { return reply; });
}

void TestHttpServer::routePrefix(const QString &prefix, Handler handler)
{
    m_prefixes.append({prefix, std::move(handler)});
    // Longest prefix first, so that the most specific route answers.
    std::stable_sort(m_prefixes.begin(), m_prefixes.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
}

void TestHttpServer::clearRoutes()
{
    m_exact.clear();
    m_prefixes.clear();
}

void TestHttpServer::closeConnections()
{
    const auto sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connectionCount;
        m_connections.insert(socket, Connection{socket, {}, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    processBuffer(socket);
}

void TestHttpServer::processBuffer(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->busy)
        return;
    Request request;
    const int parsed = parseRequest(it->buffer, request);
    if (parsed == 0)
        return;
    if (parsed < 0) {
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }

    m_hits[request.path] += 1;
    m_last.insert(request.path, request);
    m_requests.append(request);
    Q_EMIT requestReceived(request);

    const Reply reply = replyFor(request);
    if (reply.mode == Mode::Stall) {
        it->busy = true; // never answers; later requests on it wait forever too
        return;
    }
    if (reply.delayMs > 0) {
        it->busy = true;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, request, reply] {
            if (guard && m_connections.contains(guard.data()))
                send(guard.data(), request, reply);
        });
        return;
    }
    send(socket, request, reply);
}

int TestHttpServer::parseRequest(QByteArray &buffer, Request &request)
{
    // Not a request line (a TLS hello, say): refuse at once rather than wait.
    if (!buffer.isEmpty() && !(buffer.at(0) >= 'A' && buffer.at(0) <= 'Z'))
        return -1;
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return buffer.size() > kMaxHeaderBytes ? -1 : 0;

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return -1;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const int q = target.indexOf('?');
    request.rawPath = QString::fromLatin1(q < 0 ? target : target.left(q));
    request.path = QUrl::fromPercentEncoding(request.rawPath.toLatin1());
    request.query = q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1));

    qint64 contentLength = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return -1;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length") {
            bool ok = false;
            contentLength = value.toLongLong(&ok);
            if (!ok || contentLength < 0)
                return -1;
        }
    }
    const qint64 total = headerEnd + 4 + contentLength;
    if (buffer.size() < total)
        return 0;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.remove(0, total);
    return 1;
}

TestHttpServer::Reply TestHttpServer::replyFor(const Request &request) const
{
    if (auto it = m_exact.constFind(request.path); it != m_exact.constEnd())
        return (*it)(request);
    for (const auto &prefix : m_prefixes) {
        if (request.path.startsWith(prefix.first))
            return prefix.second(request);
    }
    return Reply::withStatus(404, "not found");
}

void TestHttpServer::send(QTcpSocket *socket, const Request &request, const Reply &reply)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->busy = false;
    if (reply.mode == Mode::Drop) {
        m_connections.erase(it);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }

    const bool close = !m_keepAlive || request.header("connection").toLower() == "close"
                       || reply.mode == Mode::Truncate || reply.mode == Mode::CloseDelimited;
    const bool chunked = reply.mode == Mode::Chunked;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasLength = false;
    for (const auto &h : reply.headers) {
        out += h.first + ": " + h.second + "\r\n";
        hasLength = hasLength || h.first.toLower() == "content-length";
    }
    if (chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else if (!hasLength && reply.mode != Mode::CloseDelimited)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    const bool headOnly = request.method == "HEAD";
    if (!headOnly && chunked) {
        for (qsizetype at = 0; at < reply.body.size(); at += 4096) {
            const QByteArray piece = reply.body.mid(at, 4096);
            out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        out += "0\r\n\r\n";
    } else if (!headOnly && reply.mode != Mode::Trickle) {
        out += reply.mode == Mode::Truncate ? reply.body.left(reply.body.size() / 2) : reply.body;
    }
    socket->write(out);
    if (reply.mode == Mode::Trickle && !headOnly) {
        // One byte per tick on a timer of the socket's own: it stops with it.
        it->busy = true;
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
            if (*sent >= body.size()) {
                timer->stop();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(std::max(1, reply.trickleMs));
        return;
    }

    if (close) {
        socket->disconnectFromHost();
        return;
    }
    // A pipelined request may already wait in the buffer.
    if (!it->buffer.isEmpty())
        QTimer::singleShot(0, this, [this, guard = QPointer<QTcpSocket>(socket)] {
            if (guard)
                processBuffer(guard.data());
        });
}
