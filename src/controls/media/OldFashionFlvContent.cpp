/*
 * Plays a video clip from bytes fetched whole into memory. load() builds the holder, surface and
 * backend and starts the fetch; play() records the wish, and startStream() runs once both the wish
 * and the bytes are there, in either order. Frames go from the backend straight to the surface,
 * while status and metadata come back here to drive completion, errors, layout and the ready
 * event.
 */
#include "OldFashionFlvContent.h"

#include "VideoSurface.h"

OldFashionFlvContent::OldFashionFlvContent(QQuickItem *parent)
    : ActiveContent(parent)
{
}

void OldFashionFlvContent::load()
{
    if (m_backend) {
        // The old backend lives on until the event loop deletes it; disconnecting keeps its last
        // signals from reaching the new run.
        m_backend->disconnect(this);
        m_backend->stop();
        m_backend->deleteLater();
    }
    if (m_holder) {
        m_holder->setParentItem(nullptr);
        m_holder->deleteLater();
    }
    m_holder = new QQuickItem(this);
    m_surface = new VideoSurface(m_holder);
    m_surface->setSmoothing(true);
    // The surface follows the holder's size.
    connect(m_holder, &QQuickItem::widthChanged, m_surface, [this] { m_surface->setWidth(m_holder->width()); });
    // The surface is the context object, so the connection ends with it.
    connect(m_holder, &QQuickItem::heightChanged, m_surface, [this] { m_surface->setHeight(m_holder->height()); });
    m_backend = VideoBackend::create(this);
    connect(m_backend, &VideoBackend::statusChanged, this, &OldFashionFlvContent::onStatus);
    connect(m_backend, &VideoBackend::metaDataReady, this, &OldFashionFlvContent::onMetaData);
    connect(m_backend, &VideoBackend::frameChanged, m_surface, &VideoSurface::setFrame);
    layoutHolder();
    // Reset before the fetch starts, so a play() that comes early waits for the new bytes and does
    // not replay the old ones.
    m_bytes.clear();
    m_arrived = false;
    m_wantPlay = false;
    // The stream is fetched whole off the loop first; the player then reads it from memory.
    fetchMedia([this](const QByteArray &bytes) {
        m_bytes = bytes;
        m_arrived = true;
        if (m_wantPlay)
            startStream();
    });
    // The bytes may not be here yet; play() then just sets m_wantPlay and the fetch callback
    // starts the stream.
    if (autoPlay())
        play();
}

void OldFashionFlvContent::startStream()
{
    if (!m_backend)
        return;
    m_backend->stop();
    // Handing over the source again is what makes a replay begin at the start, even after stop()
    // has paused midway.
    m_backend->setSourceData(m_bytes, QUrl(url()));
    m_backend->play();
}

void OldFashionFlvContent::layoutHolder()
{
    if (!m_holder)
        return;
    // Without rescale the holder keeps the size that onMetaData() gave it.
    if (rescale())
        m_holder->setSize(size());
    // Centred across: a 320 wide holder in a 400 wide clip sits at 40, and one 480 wide at -40.
    m_holder->setX((width() - m_holder->width()) / 2);
    setVerticalAlign(m_holder);
}

void OldFashionFlvContent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ActiveContent::geometryChange(newGeometry, oldGeometry);
    layoutHolder();
}

void OldFashionFlvContent::onStatus(VideoBackend::Status status)
{
    switch (status) {
    case VideoBackend::Status::Ended:
        if (!looped()) {
            if (!m_ended) {
                m_ended = true; // one completion per run
                dispatchCompleteEvent();
            }
        } else {
            m_backend->stop();
            m_backend->play();
        }
        break;
    case VideoBackend::Status::NotFound:
    case VideoBackend::Status::InvalidMedia:
        handleIOError(QStringLiteral("The video stream could not be played"));
        break;
    case VideoBackend::Status::Failed:
        handleIOError(QStringLiteral("The video stream failed"));
        break;
    default:
        break; // the other statuses say nothing the clip acts on
    }
}

void OldFashionFlvContent::onMetaData(const QSize &size)
{
    if (!m_holder)
        return;
    // A rescaled clip already has its size from layoutHolder(); otherwise the stream's own size
    // decides, and the holder must be placed again.
    if (rescale()) {
        m_surface->setSize(m_holder->size());
    } else {
        m_holder->setSize(size);
        m_surface->setSize(size);
        layoutHolder();
    }
    dispatchReadyEvent();
}

void OldFashionFlvContent::play()
{
    ActiveContent::play();
    if (!m_backend || isError())
        return;
    // Each call plays the stream again from its start (once it is there).
    m_ended = false;
    m_wantPlay = true;
    if (m_arrived)
        startStream();
}

void OldFashionFlvContent::stop()
{
    // Withdrawn so that bytes arriving later do not start a stopped clip.
    m_wantPlay = false;
    if (m_backend)
        m_backend->pause();
}

void OldFashionFlvContent::cleanup()
{
    ActiveContent::cleanup();
    // Needs m_backend, so it comes before the pointer is cleared.
    stop();
    if (m_backend) {
        m_backend->disconnect(this);
        m_backend->deleteLater();
        m_backend = nullptr;
    }
    m_holder = nullptr;
    m_surface = nullptr;
    m_bytes.clear();
    removeAllChildren();
}
