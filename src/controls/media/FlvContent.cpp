#include "FlvContent.h"

#include "VideoSurface.h"

FlvContent::FlvContent(QQuickItem *parent)
    : ActiveContent(parent)
{
}

void FlvContent::load()
{
    if (m_backend) {
        m_backend->disconnect(this);
        m_backend->stop();
        m_backend->deleteLater();
    }
    if (m_surface) {
        m_surface->setParentItem(nullptr);
        m_surface->deleteLater();
    }
    m_surface = new VideoSurface(this);
    m_backend = VideoBackend::create(this);
    connect(m_backend, &VideoBackend::statusChanged, this, &FlvContent::onStatus);
    connect(m_backend, &VideoBackend::frameChanged, m_surface, &VideoSurface::setFrame);
    // Some streams tell their size only with the first frame, after playback began.
    connect(m_backend, &VideoBackend::metaDataReady, this, [this](const QSize &natural) {
        if (m_playing)
            setMaxSize(natural.width() * maxScale(), natural.height() * maxScale());
        layoutSurface();
    });
    m_playing = false;
    m_ended = false;
    layoutSurface();
    // Until it plays the clip takes no room: one pixel each way, not zero, not unbounded.
    setMaxSize(1, 1);
    m_backend->setLooping(looped());
    m_sourceReady = false;
    m_wantPlay = autoPlay();
    // The player opens its source where it is called, so it gets the bytes,
    // fetched off the loop, never a URL it would read on the loop itself.
    fetchMedia([this](const QByteArray &bytes) {
        if (!m_backend)
            return;
        m_backend->setSourceData(bytes, QUrl(url()));
        m_sourceReady = true;
        if (m_wantPlay)
            m_backend->play();
    });
}

void FlvContent::onStatus(VideoBackend::Status status)
{
    switch (status) {
    case VideoBackend::Status::Ready:
        dispatchReadyEvent();
        break;
    case VideoBackend::Status::Playing: {
        m_playing = true;
        if (m_surface)
            m_surface->setSmoothing(true);
        const QSize natural = m_backend->naturalSize();
        if (natural.isValid())
            setMaxSize(natural.width() * maxScale(), natural.height() * maxScale());
        break;
    }
    case VideoBackend::Status::Ended:
        // One completion per run: stopping at the end may report the end again.
        if (!looped() && !m_ended) {
            m_ended = true;
            dispatchCompleteEvent();
        }
        break;
    case VideoBackend::Status::NotFound:
    case VideoBackend::Status::InvalidMedia:
    case VideoBackend::Status::Failed:
        handleIOError(QStringLiteral("The video could not be played"));
        break;
    default:
        break;
    }
}

void FlvContent::layoutSurface()
{
    if (!m_surface)
        return;
    if (rescale())
        m_surface->setSize(size());
    else if (m_backend && m_backend->naturalSize().isValid())
        m_surface->setSize(m_backend->naturalSize());
    m_surface->setX((width() - m_surface->width()) / 2);
    setVerticalAlign(m_surface);
}

void FlvContent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ActiveContent::geometryChange(newGeometry, oldGeometry);
    layoutSurface();
}

void FlvContent::play()
{
    ActiveContent::play();
    if (isError())
        return;
    m_ended = false;
    m_wantPlay = true;
    if (m_backend && m_sourceReady)
        m_backend->play();
}

void FlvContent::stop()
{
    m_wantPlay = false;
    if (m_backend)
        m_backend->stop();
}

void FlvContent::cleanup()
{
    ActiveContent::cleanup();
    stop();
    if (m_backend) {
        m_backend->disconnect(this);
        m_backend->deleteLater();
        m_backend = nullptr;
    }
    m_surface = nullptr;
    removeAllChildren();
}
