/*
 * Fetches one URL at a time and reports how it ended. load() drops the previous fetch, starts a
 * GET and arms a timer; finish(), timeOut() or checkSize() then ends it, whichever comes first.
 * m_reply marks the fetch under way and is cleared before the end is reported, so a late callback
 * finds nothing to do.
 */
#include "platform/BinaryLoader.h"

#include "platform/LoggableUrl.h"
#include "platform/NetworkAccess.h"
#include "platform/Scheduler.h"
#include "platform/TransferTimeout.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
constexpr qint64 DefaultMaxBytes = 256 * 1024 * 1024;
qint64 g_maxBytes = DefaultMaxBytes;
} // namespace

qint64 UrlBinaryLoader::maxBytes()
{
    return g_maxBytes;
}

void UrlBinaryLoader::setMaxBytes(qint64 bytes)
{
    // Zero or a negative number restores the default.
    g_maxBytes = bytes > 0 ? bytes : DefaultMaxBytes;
}

UrlBinaryLoader::UrlBinaryLoader(QNetworkAccessManager *manager, QObject *parent)
    : BinaryLoader(parent)
    , m_manager(manager ? manager : NetworkAccess::manager())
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

void UrlBinaryLoader::setTransferTimeoutMs(int ms)
{
    TransferTimeout::setMilliseconds(ms);
}

void UrlBinaryLoader::load(const QUrl &url)
{
    cancel();
    if (!m_manager) {
        const QString text = QStringLiteral("Download of %1 failed: no network access").arg(loggableUrl(url));
        // Queued, so that failed() is not raised inside load(). The number is read after cancel()
        // raised it; a later load() or cancel() raises it again, and the waiting report is
        // dropped.
        const quint64 load = m_loads;
        QMetaObject::invokeMethod(
            this,
            [this, text, load] {
                if (load == m_loads)
                    Q_EMIT failed(text);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Copied, so that setMaxBytes() leaves the limit of a running fetch alone.
    m_maxBytes = g_maxBytes;
    m_reply = m_manager->get(request);
    // Checked as the answer comes in, before the whole body is held.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply)
            checkSize(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    // Progress reports are throttled by the transport, so a fast body without
    // a length could pass them all: what is buffered is checked on arrival.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (m_reply)
            checkSize(m_reply->bytesAvailable());
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, and the larger value is then what has arrived.
        // checkSize() may cancel the fetch, hence the look at m_reply afterwards.
        checkSize(qMax(received, total));
        if (m_reply)
            Q_EMIT progress(received, total);
    });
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
    // Must come before abort(), which emits finished() and would otherwise run finish() for a
    // cancelled fetch.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

QString UrlBinaryLoader::where() const
{
    return m_reply ? loggableUrl(m_reply->url()) : QString();
}

void UrlBinaryLoader::checkSize(qint64 bytes)
{
    if (!m_reply || bytes <= m_maxBytes)
        return;
    // Built before cancel(), which clears the m_reply that where() reads the URL from. A size
    // equal to the limit still passes.
    const QString text = QStringLiteral("Download of %1 failed: %2").arg(where(), TooLargeText);
    cancel();
    Q_EMIT failed(text);
}

void UrlBinaryLoader::timeOut()
{
    if (!m_reply || m_reply->isFinished())
        return;
    const QString text = QStringLiteral("Download of %1 failed: %2").arg(where(), TimeoutText);
    cancel();
    Q_EMIT failed(text);
}

void UrlBinaryLoader::finish()
{
    if (m_timer)
        m_timer->stop();
    m_timer = nullptr;
    const QString from = where();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    // A local file carries no HTTP status: the variant is then invalid, and error() alone decides.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status first: Qt's own text for it repeats the URL with its query.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        Q_EMIT failed(QStringLiteral("Download of %1 failed: HTTP status %2").arg(from).arg(status.toInt()));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT failed(QStringLiteral("Download of %1 failed: %2").arg(from, reply->errorString()));
        return;
    }
    Q_EMIT complete(reply->readAll());
}

BinaryLoaderFactory UrlBinaryLoader::factory()
{
    return [](QObject *parent) -> BinaryLoader * { return new UrlBinaryLoader(nullptr, parent); };
}
