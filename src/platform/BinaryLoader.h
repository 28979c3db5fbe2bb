#pragma once

#include "platform/BinaryLoaderFactory.h"
#include "platform/TransferTimeout.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class SchedulerTimer;

// A downloader of one binary resource. The launcher may install its caching
// loader in its place; every implementation reports exactly one of
// complete() or failed() per load().
class BinaryLoader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void load(const QUrl &url) = 0;
    // Stops listening to a fetch under way; nothing is reported for it.
    virtual void cancel() = 0;

Q_SIGNALS:
    void progress(qint64 bytesLoaded, qint64 bytesTotal);
    void complete(const QByteArray &bytes);
    void failed(const QString &error);
};

// The plain URL loader: one GET through the launcher's one network access
// manager (NetworkAccess) unless given another (file: and qrc: URLs too). Only a 2xx answer (or a local file) counts as
// complete. A fetch that moves no byte for the transfer time-out is aborted and reported through failed(), like any
// other I/O error.
class UrlBinaryLoader final : public BinaryLoader
{
    Q_OBJECT

public:
    explicit UrlBinaryLoader(QNetworkAccessManager *manager = nullptr, QObject *parent = nullptr);
    ~UrlBinaryLoader() override;

    void load(const QUrl &url) override;
    void cancel() override;

    static BinaryLoaderFactory factory();

    // The launcher's one transfer time-out (TransferTimeout): milliseconds
    // without a byte moving after which a fetch fails (30 s unless set; 0
    // turns it off). Applies to fetches started later.
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int ms);

    static inline const QString TimeoutText = TransferTimeout::Text;

    // The largest file a loader takes, in bytes (256 MiB unless set; clips
    // and game files are a few megabytes). A larger one, announced or
    // received, is aborted and reported through failed(). Applies to
    // fetches started later.
    static qint64 maxBytes();
    static void setMaxBytes(qint64 bytes);
    static inline const QString TooLargeText = QStringLiteral("File too large");

private:
    void finish();
    void timeOut();
    void checkSize(qint64 bytes);
    QString where() const;

    QPointer<QNetworkAccessManager> m_manager;
    quint64 m_loads = 0; // a cancel() drops a failure still queued
    qint64 m_maxBytes = 0;
    QPointer<QNetworkReply> m_reply;
    QPointer<SchedulerTimer> m_timer; // lives with m_reply
};
