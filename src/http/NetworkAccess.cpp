#include "NetworkAccess.h"

#include "platform/TransferTimeout.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {
constexpr char kTimedOut[] = "ql_timedOut";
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
