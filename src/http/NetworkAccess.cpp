#include "NetworkAccess.h"

#include "platform/TransferTimeout.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {
constexpr char kTimedOut[] = "ql_timedOut";
constexpr char kTooLarge[] = "ql_tooLarge";
constexpr qint64 kDefaultMaxBodyBytes = 64 * 1024 * 1024;
qint64 g_maxBodyBytes = kDefaultMaxBodyBytes;
} // namespace

QNetworkAccessManager *NetworkAccess::manager()
{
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
    g_maxBodyBytes = bytes > 0 ? bytes : kDefaultMaxBodyBytes;
}

void NetworkAccess::armBodyLimit(QNetworkReply *reply)
{
    const qint64 limit = g_maxBodyBytes;
    const auto refuse = [reply] {
        if (reply->property(kTooLarge).toBool())
            return;
        reply->setProperty(kTooLarge, true);
        reply->abort();
    };
    // An announced length over the limit ends the request before the body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [limit, refuse](qint64 received, qint64) {
        if (received > limit)
            refuse();
    });
}

bool NetworkAccess::tooLarge(const QNetworkReply *reply)
{
    return reply && reply->property(kTooLarge).toBool();
}
