#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests.
//
//   TestHttpServer server;                       // listens at once
//   server.route("/conf.xml", TestHttpServer::Reply::ok("<config/>", "text/xml"));
//   server.routePrefix("/games/", [](const TestHttpServer::Request &r) { ... return reply; });
//   QUrl url = server.url("/conf.xml");
//   ... QCOMPARE(server.hits("/conf.xml"), 1);
//   ... QCOMPARE(server.lastRequest("/conf.xml").header("cookie"), "a=b");
//
// Exact routes win over prefix routes, the longest prefix over shorter ones;
// a path with no route gets 404. A reply can answer after a delay (a QTimer,
// nothing sleeps), never answer (Stall), close the connection without a word
// (Drop), send its headers and half of its body and then close (Truncate),
// or send its headers and then one byte of its body every trickleMs (Trickle).
// Connections are kept alive unless setKeepAlive(false) or the request asks
// for "Connection: close". Hits and last requests are kept per request path
// (without the query), also for paths served by a prefix route. A body can
// also go without a Content-Length: in chunks (Chunked) or up to the close
// of the connection (CloseDelimited). Bytes that
// are not an HTTP request (a TLS hello, say) get 400 and a closed connection
// at once, so an https:// URL against this server fails its handshake.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QString path;    // decoded path, without the query
        QString rawPath; // the path exactly as sent, escapes kept
        QString query; // the raw query, without "?"
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
        QByteArray body;

        // The first header of that name (case-insensitive), empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        // A query variable, percent-decoded.
        QString queryValue(const QString &name) const;
    };

    enum class Mode { Answer, Stall, Drop, Truncate, Chunked, CloseDelimited, Trickle };

    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;
        int trickleMs = 0;
        Mode mode = Mode::Answer;

        static Reply ok(const QByteArray &body, const QByteArray &contentType = "text/plain");
        static Reply withStatus(int code, const QByteArray &body = {});
        static Reply stall();
        static Reply drop();
        static Reply truncate(const QByteArray &body);
        static Reply chunked(const QByteArray &body);
        static Reply closeDelimited(const QByteArray &body);
        static Reply trickle(const QByteArray &body, int everyMs);
        Reply &header(const QByteArray &name, const QByteArray &value);
        Reply &delayed(int ms);
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" + path (path may carry a query).
    QUrl url(const QString &path = QStringLiteral("/")) const;
    QUrl baseUrl() const { return url(QStringLiteral("/")); }

    void route(const QString &path, const Reply &reply);
    void route(const QString &path, Handler handler);
    void routePrefix(const QString &prefix, const Reply &reply);
    void routePrefix(const QString &prefix, Handler handler);
    void clearRoutes();

    void setKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }

    int hits(const QString &path) const { return m_hits.value(path); }
    int totalHits() const { return m_requests.size(); }
    bool hasRequest(const QString &path) const { return m_last.contains(path); }
    Request lastRequest(const QString &path) const { return m_last.value(path); }
    const QList<Request> &requests() const { return m_requests; }
    // Connections accepted so far (shows whether keep-alive reused one).
    int connectionCount() const { return m_connectionCount; }

    // Closes every open connection (stalled ones included).
    void closeConnections();

Q_SIGNALS:
    void requestReceived(const TestHttpServer::Request &request);

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool busy = false; // a reply is pending (delayed or stalled)
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processBuffer(QTcpSocket *socket);
    // Returns 1 for a whole request, 0 for more bytes needed, -1 for garbage.
    static int parseRequest(QByteArray &buffer, Request &request);
    Reply replyFor(const Request &request) const;
    void send(QTcpSocket *socket, const Request &request, const Reply &reply);

    QTcpServer m_server;
    QHash<QString, Handler> m_exact;
    QList<QPair<QString, Handler>> m_prefixes;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QString, int> m_hits;
    QHash<QString, Request> m_last;
    QList<Request> m_requests;
    bool m_keepAlive = true;
    int m_connectionCount = 0;
};
