/*
 * Sends GET and POST requests through the shared NetworkAccess manager and hands each outcome to a
 * Responder. get() and post() lead to send(), which checks the headers, builds the request and
 * files the reply in m_pending; onMetaData() fills the stored response, and onFinished() takes the
 * entry out and answers. A refused request waits in m_refused for a queued answer instead. Leaving
 * its container is what settles a request, so a late signal or queued call finds no entry and does
 * nothing.
 */
#include "HttpClient.h"

#include "platform/NetworkAccess.h"
#include "platform/LoggableUrl.h"
#include "utils/FoundationLogging.h"
#include "utils/UrlValue.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {
// Names and values are percent-encoded before they enter the query, so their own separators cannot
// split it: "a b&c" becomes "a%20b%26c". A plus sign becomes "%2B", since form decoders read a
// bare one as a space.
QUrlQuery formQuery(const QVariantMap &form)
{
    QUrlQuery query;
    for (auto it = form.cbegin(); it != form.cend(); ++it)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                           QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString())));
    return query;
}

// CR or LF would end the header line and start another one of the value's
// choosing; NUL is no header character either.
bool isSafeHeaderText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}

// One bad header, or one with an empty name, rejects the whole set; an empty set passes.
bool areSafeHeaders(const HttpHeaders &headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().isEmpty() || !isSafeHeaderText(it.key()) || !isSafeHeaderText(it.value()))
            return false;
    }
    return true;
}

// Headers that belong to the origin they are sent to.
bool carriesCredentials(const HttpHeaders &headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // Header names are case-insensitive in HTTP, so "cookie" counts as well.
        if (it.key().compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0
            || it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The URL is first reduced by NetworkAccess, then the caller's secrets are blanked out in what
// remains.
QString logForm(const QUrl &url, const QStringList &secrets)
{
    return UrlValue::redact(NetworkAccess::logForm(url), secrets);
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::HttpClient(const QString &url, const QList<Responder::Handler> &handlers, QObject *parent)
    : QObject(parent)
{
    get(url, handlers);
}

HttpClient::~HttpClient()
{
    // The replies come from the shared manager and could outlive this client, so they are stopped
    // here.
    cancel();
}

std::shared_ptr<Responder> HttpClient::get(const QString &url, const QList<Responder::Handler> &handlers,
                                           const HttpHeaders &headers, const QVariant &data,
                                           const QStringList &secrets)
{
    return send(METHOD_GET, url, handlers, headers, data, secrets);
}

std::shared_ptr<Responder> HttpClient::post(const QString &url, const QList<Responder::Handler> &handlers,
                                            const HttpHeaders &headers, const QVariant &data,
                                            const QStringList &secrets)
{
    return send(METHOD_POST, url, handlers, headers, data, secrets);
}

std::shared_ptr<Responder> HttpClient::send(const QString &method, const QString &url,
                                            const QList<Responder::Handler> &handlers, const HttpHeaders &headers,
                                            const QVariant &data, const QStringList &secrets)
{
    auto responder = std::make_shared<Responder>(handlers);
    if (!areSafeHeaders(headers)) {
        refuse(responder, url, secrets);
        return responder;
    }
    QUrl target(url);
    const bool isForm = data.typeId() == QMetaType::QVariantMap;
    if (method == METHOD_GET && isForm) {
        // The URL's own query is kept and the form appended: "?a=1" with b = "x y" gives
        // "?a=1&b=x%20y". A name present in both appears twice. Reading the items fully encoded
        // carries the escapes of formQuery() over unchanged.
        QUrlQuery query(target);
        const QUrlQuery extra = formQuery(data.toMap());
        for (const auto &item : extra.queryItems(QUrl::FullyEncoded))
            query.addQueryItem(item.first, item.second);
        target.setQuery(query);
    }

    QNetworkRequest request(target);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Used twice: the redirect policy must be on the request before it is sent, while the matching
    // rule can be armed only once there is a reply.
    const bool credentials = carriesCredentials(headers);
    if (credentials)
        NetworkAccess::keepRedirectsInOrigin(request);

    QNetworkReply *reply = nullptr;
    if (method == METHOD_POST) {
        QByteArray body;
        if (isForm) {
            body = formQuery(data.toMap()).toString(QUrl::FullyEncoded).toUtf8();
            // A Content-Type given by the caller wins over the form default.
            if (!request.hasRawHeader("Content-Type"))
                request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        } else if (data.isValid()) {
            // Bytes go out untouched and other values as UTF-8 text. Without data the POST has an
            // empty body.
            body = data.typeId() == QMetaType::QByteArray ? data.toByteArray() : data.toString().toUtf8();
        }
        reply = NetworkAccess::manager()->post(request, body);
    } else {
        reply = NetworkAccess::manager()->get(request);
    }
    NetworkAccess::armTimeout(reply);
    NetworkAccess::armBodyLimit(reply);
    if (credentials)
        NetworkAccess::armRedirectRule(reply);
    // Filed before the signals are connected, because the slots find their request by its reply.
    m_pending.insert(reply, Pending{responder, HttpResponse{}, secrets});
    // The shared access manager may go first at the program's end, taking its replies along.
    connect(reply, &QObject::destroyed, this, [this, reply] { m_pending.remove(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaData(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    return responder;
}

// May run several times for one reply, as onFinished() calls it again; each run overwrites what
// the one before stored.
void HttpClient::onMetaData(QNetworkReply *reply)
{
    auto it = m_pending.find(reply);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (it == m_pending.end() || !status.isValid())
        return; // a report without a status carries no headers
    HttpResponse &response = it->response;
    response.url = reply->url().toString();
    response.statusCode = status.toInt();
    // Headers of an earlier report must not mix with the current ones.
    response.headers.clear();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.insert(QString::fromLatin1(pair.first), QString::fromUtf8(pair.second));
}

void HttpClient::onFinished(QNetworkReply *reply)
{
    auto it = m_pending.find(reply);
    if (it == m_pending.end())
        return;
    // Has to come before the entry is erased, since onMetaData() looks it up in m_pending.
    onMetaData(reply);
    // The entry leaves the hash before any handler runs: a handler may call cancel() or start
    // another request, and either would invalidate the iterator.
    Pending pending = std::move(*it);
    m_pending.erase(it);
    // Deferred, because this runs inside a signal of the reply itself.
    reply->deleteLater();

    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray body = reply->readAll();
        // An empty body is still a body: "" rather than none.
        pending.response.data = body.isEmpty() ? QStringLiteral("") : QString::fromUtf8(body);
    } else {
        // Failures take the same road: the handlers decide by statusCode.
        const QString why = NetworkAccess::errorText(reply);
        qCInfo(lcFoundation).noquote() << "HTTP request failed:" << logForm(reply->url(), pending.secrets)
                                       << UrlValue::redact(why, pending.secrets);
    }
    // Comes last and works on the local copy, so no member is touched once the handlers have run.
    pending.responder->respond(pending.response);
}

void HttpClient::refuse(const std::shared_ptr<Responder> &responder, const QString &url, const QStringList &secrets)
{
    qCWarning(lcFoundation).noquote() << "HTTP request refused (a header holds a line break):"
                                      << logForm(QUrl(url), secrets);
    // Held here so that pendingCount() includes it and cancel() can withdraw it before the queued
    // call runs.
    m_refused.append(responder);
    // Answered later, like every failure: the caller may still add handlers.
    QMetaObject::invokeMethod(
        this,
        [this, responder] {
            // Removal is test and settlement in one: it fails if cancel() has emptied the list.
            if (!m_refused.removeOne(responder))
                return; // cancelled meanwhile
            responder->respond(HttpResponse{});
        },
        Qt::QueuedConnection);
}

void HttpClient::cancel()
{
    m_refused.clear();
    // The keys are copied and the map emptied first, so nothing changes the list while the replies
    // are being stopped.
    const auto replies = m_pending.keys();
    m_pending.clear();
    for (QNetworkReply *reply : replies) {
        // abort() makes a reply emit finished(); disconnecting first keeps that from reaching
        // onFinished().
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
