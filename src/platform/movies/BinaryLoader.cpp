#include "BinaryLoader.h"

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

void UrlBinaryLoader::load(const QUrl &url)
{
    cancel();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &BinaryLoader::progress);
    connect(m_reply, &QNetworkReply::finished, this, &UrlBinaryLoader::finish);
}

void UrlBinaryLoader::cancel()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void UrlBinaryLoader::finish()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString where = reply->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
    // The status first: Qt's own text for it repeats the URL with its query.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        emit failed(QStringLiteral("Download of %1 failed: HTTP status %2").arg(where).arg(status.toInt()));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit failed(QStringLiteral("Download of %1 failed: %2").arg(where, reply->errorString()));
        return;
    }
    emit complete(reply->readAll());
}

BinaryLoaderFactory UrlBinaryLoader::factory()
{
    return [](QObject *parent) -> BinaryLoader * { return new UrlBinaryLoader(nullptr, parent); };
}
