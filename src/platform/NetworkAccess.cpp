/*
 * Supplies a shared network manager and the watchers that abort a reply when it breaks a limit or
 * rule. Each watcher first marks the reply with a dynamic property, which the matching query and
 * errorText() read back, since an abort by itself looks like a plain cancel. Watchers are armed on
 * a reply after it is created; the redirect rule also needs keepRedirectsInOrigin() on the request
 * before sending.
 */
#include "NetworkAccess.h"

#include "platform/TransferTimeout.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace {
constexpr char kTimedOut[] = "ql_timedOut";
constexpr char kTooLarge[] = "ql_tooLarge";
constexpr char kRedirectRefused[] = "ql_redirectRefused";
constexpr qint64 kDefaultMaxBodyBytes = 64 * 1024 * 1024;
qint64 g_maxBodyBytes = kDefaultMaxBodyBytes;
} // namespace

QNetworkAccessManager *NetworkAccess::manager()
{
    // The application object owns the manager and deletes it with itself; the QPointer then turns
    // null, and a later call builds a new manager instead of returning a dangling pointer.
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed, but never from https down to http.
        instance->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return instance;
}

int NetworkAccess::transferTimeoutMs()
{
    return TransferTimeout::milliseconds();
}

void NetworkAccess::setTransferTimeoutMs(int ms)
{
    TransferTimeout::setMilliseconds(ms);
}

void NetworkAccess::armTimeout(QNetworkReply *reply)
{
    TransferTimeout::arm(reply, reply, [reply] {
        // The mark has to come before abort(), which can emit finished() at once: a handler there
        // may already ask timedOut().
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
}

bool NetworkAccess::timedOut(const QNetworkReply *reply)
{
    return reply && reply->property(kTimedOut).toBool();
}

qint64 NetworkAccess::maxBodyBytes()
{
    return g_maxBodyBytes;
}

void NetworkAccess::setMaxBodyBytes(qint64 bytes)
{
    // Zero or a negative size restores the default rather than turning the cap off.
    g_maxBodyBytes = bytes > 0 ? bytes : kDefaultMaxBodyBytes;
}

void NetworkAccess::armBodyLimit(QNetworkReply *reply)
{
    armBodyLimit(reply, g_maxBodyBytes);
}

void NetworkAccess::armBodyLimit(QNetworkReply *reply, qint64 limit)
{
    const auto refuse = [reply] {
        // More than one of the signals below can report the same overrun; only the first one
        // aborts.
        if (reply->property(kTooLarge).toBool())
            return;
        reply->setProperty(kTooLarge, true);
        reply->abort();
    };
    // An announced length over the limit ends the request before the body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A body of exactly limit bytes is accepted, here and in the checks below; one byte more
        // is refused.
        if (length.isValid() && length.toLongLong() > limit)
            refuse();
    });
    // Progress reports are throttled by the transport (a fast body may see
    // none before it ends), so each arrival is checked too: the readers of
    // these replies take the body at the end, so what is buffered is all
    // that came.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit, refuse] {
        if (reply->bytesAvailable() > limit)
            refuse();
    });
    // The count here is the running total, so it still includes bytes that a reader has already
    // taken out of the buffer.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [limit, refuse](qint64 received, qint64) {
        if (received > limit)
            refuse();
    });
}

bool NetworkAccess::tooLarge(const QNetworkReply *reply)
{
    return reply && reply->property(kTooLarge).toBool();
}

bool NetworkAccess::sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto port = [](const QUrl &u) {
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    // Testing only the first host for emptiness is enough, because the second must equal it.
    return a.isValid() && b.isValid() && !a.host().isEmpty()
           && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

void NetworkAccess::keepRedirectsInOrigin(QNetworkRequest &request)
{
    // Under this policy Qt holds each redirect until redirectAllowed() is emitted, which the
    // handler set by armRedirectRule() does.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
}

void NetworkAccess::armRedirectRule(QNetworkReply *reply)
{
    const QUrl first = reply->request().url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, first](const QUrl &target) {
        // Against the first URL, not the last hop: a chain that leaves the
        // origin anywhere is refused.
        if (sameOrigin(first, first.resolved(target))) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        reply->setProperty(kRedirectRefused, true);
        reply->abort();
    });
}

QString NetworkAccess::errorText(const QNetworkReply *reply)
{
    // The marks are asked first, as the transport's own text for these aborts would only speak of
    // a cancelled operation.
    if (timedOut(reply))
        return TimeoutText;
    if (tooLarge(reply))
        return TooLargeText;
    if (redirectRefused(reply))
        return RedirectRefusedText;
    QString text = reply->errorString();
    // After a redirect the reply's URL differs from the requested one, and the text may contain
    // either, decoded or encoded.
    for (const QUrl &url : {reply->url(), reply->request().url()}) {
        for (const auto format : {QUrl::PrettyDecoded, QUrl::FullyEncoded}) {
            const QString written = url.toString(format);
            if (!written.isEmpty())
                text.replace(written, logForm(url));
        }
    }
    return text;
}

QString NetworkAccess::logForm(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

bool NetworkAccess::redirectRefused(const QNetworkReply *reply)
{
    return reply && reply->property(kRedirectRefused).toBool();
}
