/*
 * Downloads one URL at a time into memory and reports the outcome through complete or failed. load
 * cancels the download before it, then arms the shared time-out on the new reply. finish and
 * timeOut let go of m_reply and m_timer before they emit, so a slot may start the next load at
 * once. A cancelled load emits neither signal.
 */
#include "BinaryLoader.h"

#include "platform/LoggableUrl.h"
#include "platform/Scheduler.h"
#include "platform/TransferTimeout.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

UrlBinaryLoader::UrlBinaryLoader(QNetworkAccessManager *manager, QObject *parent)
    : BinaryLoader(parent)
    , m_manager(manager ? manager : new QNetworkAccessManager(this))
{
}

UrlBinaryLoader::~UrlBinaryLoader()
{
    cancel();
}

int UrlBinaryLoader::transferTimeoutMs()
{
    return TransferTimeout::milliseconds();
}

// Changes the limit for every user of TransferTimeout, not for this loader alone.
void UrlBinaryLoader::setTransferTimeoutMs(int ms)
{
    TransferTimeout::setMilliseconds(ms);
}

void UrlBinaryLoader::load(const QUrl &url)
{
    cancel();
    if (!m_manager) {
        const QString text = QStringLiteral("Download of %1 failed: no network access").arg(loggableUrl(url));
        // cancel raises m_loads, so a later load or cancel makes this number stale and the queued
        // failure is dropped.
        const quint64 load = m_loads;
        QMetaObject::invokeMethod(this, [this, text, load] {
            if (load == m_loads)
                emit failed(text);
        }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &BinaryLoader::progress);
    connect(m_reply, &QNetworkReply::finished, this, &UrlBinaryLoader::finish);
    m_timer = TransferTimeout::arm(m_reply, this, [this] { timeOut(); });
}

void UrlBinaryLoader::cancel()
{
    ++m_loads;
    if (m_timer)
        m_timer->stop();
    m_timer = nullptr;
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Disconnected first, because abort emits finished, which would run finish and report a
    // cancelled load as failed.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

QString UrlBinaryLoader::where() const
{
    return m_reply ? loggableUrl(m_reply->url()) : QString();
}

void UrlBinaryLoader::timeOut()
{
    if (!m_reply || m_reply->isFinished())
        return;
    // Built before cancel, which clears the m_reply that where() reads.
    const QString text = QStringLiteral("Download of %1 failed: %2").arg(where(), TimeoutText);
    cancel();
    emit failed(text);
}

void UrlBinaryLoader::finish()
{
    if (m_timer)
        m_timer->stop();
    m_timer = nullptr;
    // Taken while m_reply is still set; afterwards where() would give an empty string.
    const QString from = where();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status first: Qt's own text for it repeats the URL with its query.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        emit failed(QStringLiteral("Download of %1 failed: HTTP status %2").arg(from).arg(status.toInt()));
        return;
    }
    // Reached without an HTTP status, as when a connection is refused, or when a transfer breaks
    // off after a 2xx status.
    if (reply->error() != QNetworkReply::NoError) {
        emit failed(QStringLiteral("Download of %1 failed: %2").arg(from, reply->errorString()));
        return;
    }
    emit complete(reply->readAll());
}

BinaryLoaderFactory UrlBinaryLoader::factory()
{
    return [](QObject *parent) -> BinaryLoader * { return new UrlBinaryLoader(nullptr, parent); };
}
