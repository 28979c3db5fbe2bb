/*
 * Fetches a picture, decodes it and shows it in a child PictureItem. The path runs load(),
 * arrived(), a pool thread, then decoded(), which sets the size limit, may start play and raises
 * the ready event. Completion is a timer matter: play() starts a countdown and countdownExpired()
 * reports the end. cleanup() cuts the path at each stage, so late results find nothing to act on.
 */
#include "ImageContent.h"

#include "PictureItem.h"

#include "platform/Scheduler.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

ImageContent::ImageContent(QQuickItem *parent)
    : ActiveContent(parent)
{
}

ImageContent::~ImageContent()
{
    if (m_loader)
        m_loader->cancel();
}

void ImageContent::load()
{
    if (m_picture) {
        m_picture->setParentItem(nullptr);
        m_picture->deleteLater();
    }
    if (m_loader) {
        m_loader->cancel();
        m_loader->deleteLater();
    }
    m_picture = new PictureItem(this);
    m_picture->setSize(size());
    m_picture->setVerticalAlign(valign());
    // Without rescale the picture keeps its own size; with it, stretch chooses between filling the
    // clip and keeping the proportions.
    m_picture->setMode(!rescale() ? PictureItem::Mode::Natural
                                  : (stretch() ? PictureItem::Mode::Stretch : PictureItem::Mode::Fit));
    setVerticalAlign(m_picture);
    m_loader = makeLoader(QUrl(url()));
    if (!m_loader)
        return;
    connect(m_loader, &BinaryLoader::complete, this, &ImageContent::arrived);
    connect(m_loader, &BinaryLoader::failed, this, [this](const QString &error) { handleIOError(error); });
    m_loader->load(QUrl(url()));
}

void ImageContent::arrived(const QByteArray &bytes)
{
    // Decoding a downloaded picture is work on outside bytes: a pool thread
    // does it and the loop only takes the result.
    auto promise = std::make_shared<QPromise<QImage>>();
    // The watcher is a child of the clip and the pool task holds just the promise and the bytes,
    // so a decode that outlives the clip touches nothing of it.
    auto *decoding = new QFutureWatcher<QImage>(this);
    connect(decoding, &QFutureWatcherBase::finished, this, [this, decoding] {
        decoding->deleteLater();
        // An abandoned promise finishes without a result, and result() must not be called then;
        // the null image goes to decoded() as a failure.
        if (!isCleanedUp())
            decoded(decoding->future().resultCount() > 0 ? decoding->result() : QImage());
    });
    // Set after the connection, or a finish in between would be missed.
    decoding->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, bytes] {
        promise->start();
        promise->addResult(QImage::fromData(bytes));
        promise->finish();
    });
}

void ImageContent::decoded(const QImage &image)
{
    if (image.isNull()) {
        handleIOError(QStringLiteral("The picture could not be decoded"));
        return;
    }
    if (!m_picture)
        return;
    m_picture->setImage(image);
    setMaxSize(image.width() * maxScale(), image.height() * maxScale());
    // Shrinks an oversized picture whatever mode load() chose: 800 x 600 in a 400 x 400 clip is
    // drawn at 400 x 300.
    if (fitToScreen() && (image.width() > width() || image.height() > height()))
        m_picture->setMode(PictureItem::Mode::Fit);
    if (autoPlay())
        play();
    dispatchReadyEvent();
}

void ImageContent::play()
{
    ActiveContent::play();
    if (looped())
        return;
    SchedulerTimer *countdown = Scheduler::current().createTimer(this);
    countdown->setSingleShot(true);
    connect(countdown, &SchedulerTimer::timeout, this, &ImageContent::countdownExpired);
    // With play() at 0 and 200 ms, the first timer completes the clip at 500 ms and the one due at
    // 700 ms is stopped.
    m_countdowns << countdown;
    countdown->start(PlayTimeMs);
}

void ImageContent::countdownExpired()
{
    // The first countdown to run out ends them all: one completion however often play() came.
    stopCountdowns();
    dispatchCompleteEvent();
}

void ImageContent::stopCountdowns()
{
    for (SchedulerTimer *timer : std::as_const(m_countdowns)) {
        timer->stop();
        // This can run inside the timer's own timeout signal, so deletion waits for the event
        // loop.
        timer->deleteLater();
    }
    m_countdowns.clear();
}

void ImageContent::cleanup()
{
    ActiveContent::cleanup();
    stopCountdowns();
    if (m_loader) {
        // Disconnected before the cancel, so nothing the loader still emits reaches this clip.
        m_loader->disconnect(this);
        m_loader->cancel();
    }
    m_picture = nullptr;
    removeAllChildren();
}

void ImageContent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ActiveContent::geometryChange(newGeometry, oldGeometry);
    if (m_picture) {
        m_picture->setSize(newGeometry.size());
        setVerticalAlign(m_picture);
    }
}
