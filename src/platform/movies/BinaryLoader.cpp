#include "BinaryLoader.h"

#include "platform/Scheduler.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
int g_timeoutMs = 30000;
} // namespace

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
    return g_timeoutMs;
}

void UrlBinaryLoader::setTransferTimeoutMs(int ms)
{
    g_timeoutMs = ms < 0 ? 0 : ms;
}

void UrlBinaryLoader::load(const QUrl &url)
{
    cancel();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &BinaryLoader::progress);
    connect(m_reply, &QNetworkReply::finished, this, &UrlBinaryLoader::finish);
    if (g_timeoutMs <= 0)
        return;
    // On the Scheduler, so tests run the time-out on virtual time.
    m_timer = Scheduler::current().createTimer(m_reply);
    m_timer->setSingleShot(true);
    m_timer->setInterval(g_timeoutMs);
    connect(m_timer, &SchedulerTimer::timeout, this, &UrlBinaryLoader::timeOut);
    // Every byte that arrives starts the time-out again (readyRead comes
    // with each chunk; Qt spaces out downloadProgress).
    const auto restart = [timer = m_timer.data()] {
        if (timer->isActive())
            timer->start();
    };
    connect(m_reply, &QNetworkReply::metaDataChanged, m_timer, restart);
    connect(m_reply, &QNetworkReply::readyRead, m_timer, restart);
    m_timer->start();
}

void UrlBinaryLoader::cancel()
{
    if (m_timer)
        m_timer->stop();
    m_timer = nullptr;
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

QString UrlBinaryLoader::where() const
{
    return m_reply ? m_reply->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString() : QString();
}

void UrlBinaryLoader::timeOut()
{
    if (!m_reply || m_reply->isFinished())
        return;
    const QString text = QStringLiteral("Download of %1 failed: %2").arg(where(), TimeoutText);
    cancel();
    emit failed(text);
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
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status first: Qt's own text for it repeats the URL with its query.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        emit failed(QStringLiteral("Download of %1 failed: HTTP status %2").arg(from).arg(status.toInt()));
        return;
    }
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
