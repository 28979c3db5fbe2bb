#pragma once

#include "http/Responder.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class QNetworkReply;

using HttpHeaders = QMap<QString, QString>;

// A small asynchronous HTTP client. Every request reaches its handlers
// exactly once with its HttpResponse, on success and on failure alike (an
// error status, a refused connection, a TLS failure, the transfer time-out
// of NetworkAccess, a body over NetworkAccess::maxBodyBytes()); only cancel()
// ends requests without calling them. A header whose name or value holds a
// line break (CR, LF) or NUL is refused: nothing is sent and the handlers
// get the failure (status 0, no body) on a later turn of the event loop.
// A request that carries a cookie or credentials follows a redirect only
// within the origin of its URL; a redirect elsewhere is refused as a
// failure, so those headers never reach another host. The URL of a failed
// request is logged without its query and without the values the caller
// names as secrets (the session in a path, say).
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static inline const QString METHOD_GET = QStringLiteral("GET");
    static inline const QString METHOD_POST = QStringLiteral("POST");
    static constexpr int HTTP_OK = 200;
    static constexpr int HTTP_BAD_REQUEST = 400;
    static constexpr int HTTP_UNAUTHORIZED = 401;
    static constexpr int HTTP_FORBIDDEN = 403;
    static constexpr int HTTP_NOT_FOUND = 404;
    static constexpr int HTTP_CONFLICT = 409;

    explicit HttpClient(QObject *parent = nullptr);
    // Starts a GET of url with those handlers at once.
    HttpClient(const QString &url, const QList<Responder::Handler> &handlers, QObject *parent = nullptr);
    ~HttpClient() override;

    // data: a QVariantMap of form variables (the query of a GET, the
    // url-encoded body of a POST), or a QByteArray/QString body, or none.
    // secrets: values the URL was built from that no log line may show.
    std::shared_ptr<Responder> get(const QString &url, const QList<Responder::Handler> &handlers = {},
                                   const HttpHeaders &headers = {}, const QVariant &data = {},
                                   const QStringList &secrets = {});
    std::shared_ptr<Responder> post(const QString &url, const QList<Responder::Handler> &handlers = {},
                                    const HttpHeaders &headers = {}, const QVariant &data = {},
                                    const QStringList &secrets = {});

    // Stops every pending request; no handler runs for them.
    void cancel();
    int pendingCount() const { return int(m_pending.size() + m_refused.size()); }

private:
    struct Pending
    {
        std::shared_ptr<Responder> responder;
        HttpResponse response;
        QStringList secrets;
    };

    std::shared_ptr<Responder> send(const QString &method, const QString &url,
                                    const QList<Responder::Handler> &handlers, const HttpHeaders &headers,
                                    const QVariant &data, const QStringList &secrets);
    void refuse(const std::shared_ptr<Responder> &responder, const QString &url, const QStringList &secrets);
    void onMetaData(QNetworkReply *reply);
    void onFinished(QNetworkReply *reply);

    QHash<QNetworkReply *, Pending> m_pending;
    QList<std::shared_ptr<Responder>> m_refused;
};
