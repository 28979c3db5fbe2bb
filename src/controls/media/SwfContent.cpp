/*
 * Fetches a compiled movie, runs it in the shared engine and scales it to the clip. Two loaders
 * work in turn: m_fetcher brings the bytes, and m_loader turns them into a movie and calls
 * initialised() on INIT. The root item sits in m_holder, which carries the scale and position.
 * play() watches the root timeline's frames until onFrame() sees the last one, and cleanup() takes
 * it all down.
 */
#include "SwfContent.h"

#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"

SwfContent::SwfContent(QQuickItem *parent)
    : ActiveContent(parent)
{
}

SwfContent::~SwfContent()
{
    if (m_fetcher)
        m_fetcher->cancel();
}

qreal SwfContent::scaleFactor(const QSizeF &clip, const QSizeF &holder, bool stretch)
{
    if (holder.width() <= 0 || holder.height() <= 0)
        return 1;
    const qreal h = clip.width() / holder.width();
    const qreal v = clip.height() / holder.height();
    // For a 400 x 300 clip and an 800 x 400 holder the ratios are 0.5 and 0.75: 0.5 shows the
    // whole movie, while stretch takes 0.75 and makes it 600 wide.
    return (h < v && !stretch) ? h : v;
}

QObject *SwfContent::rootMovieClip() const
{
    return swfMovie();
}

Movie *SwfContent::swfMovie() const
{
    return m_loader ? m_loader->rootMovie() : nullptr;
}

QObject *SwfContent::swfMovieClip() const
{
    return swfMovie();
}

void SwfContent::load()
{
    if (m_loader) {
        m_loader->unload();
        m_loader->deleteLater();
        m_loader = nullptr;
    }
    if (m_holder) {
        m_holder->setParentItem(nullptr);
        m_holder->deleteLater();
    }
    MovieEngine *engine = movieEngine();
    if (!engine) {
        failLater(QStringLiteral("No movie engine for the clip"));
        return;
    }
    m_loader = new MovieLoader(engine, this);
    m_loader->addEventListener(MovieLoader::INIT, [this](Event &) { initialised(); });
    m_loader->addEventListener(MovieLoader::IO_ERROR, [this](Event &e) {
        handleIOError(static_cast<MovieErrorEvent &>(e).text());
    });
    // Fetched with the clip loader class, so movies come through the launcher's cache too.
    m_fetcher = makeLoader(QUrl(url()));
    if (!m_fetcher)
        return;
    connect(m_fetcher, &BinaryLoader::complete, this, &SwfContent::bytesArrived);
    connect(m_fetcher, &BinaryLoader::failed, this, [this](const QString &error) { handleIOError(error); });
    m_fetcher->load(QUrl(url()));
}

void SwfContent::bytesArrived(const QByteArray &bytes)
{
    // cleanup() leaves m_loader null, and bytes are dropped then.
    if (m_loader)
        m_loader->loadBytes(bytes);
}

void SwfContent::initialised()
{
    const MovieManifest &manifest = m_loader->manifest();
    QQuickItem *root = m_loader->rootItem();
    const QSizeF declared(manifest.stageWidth > 0 ? manifest.stageWidth : (root ? root->width() : 0),
                          manifest.stageHeight > 0 ? manifest.stageHeight : (root ? root->height() : 0));
    m_holder = new QQuickItem(this);
    // Scaling from the top left keeps x and y as the visible corner, which placeHolder() counts
    // on.
    m_holder->setTransformOrigin(QQuickItem::TopLeft);
    m_holder->setSize(declared);
    setMaxSize(declared.width() * maxScale(), declared.height() * maxScale());
    if (root)
        root->setParentItem(m_holder);
    // fitToScreen scales just a movie that is larger than the clip on some axis; rescale does so
    // at any size.
    if (rescale() || (fitToScreen() && (declared.width() > width() || declared.height() > height())))
        applyScale();
    // After the scaling, since the position depends on the scaled width.
    placeHolder();
    if (autoPlay())
        play();
    else
        stop();
    Q_EMIT stateChanged();
    dispatchReadyEvent();
}

void SwfContent::applyScale()
{
    if (m_holder)
        m_holder->setScale(scaleFactor(size(), m_holder->size(), stretch()));
}

void SwfContent::placeHolder()
{
    if (!m_holder)
        return;
    // A holder 400 wide at scale 0.5 covers 200, so in a 400 wide clip it starts at 100.
    m_holder->setX((width() - m_holder->width() * m_holder->scale()) / 2);
    setVerticalAlign(m_holder);
}

void SwfContent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ActiveContent::geometryChange(newGeometry, oldGeometry);
    // There is no holder before INIT, and cleanup() turns the flag off for good.
    if (!m_listeningToResize || !m_holder)
        return;
    if (rescale())
        applyScale();
    placeHolder();
}

void SwfContent::play()
{
    ActiveContent::play();
    Movie *movie = swfMovie();
    // One connection however often play() is called; a second would run onFrame() twice a frame.
    if (!m_frameWatch && movie)
        m_frameWatch = connect(movie, &Movie::frameEntered, this, &SwfContent::onFrame);
    if (movie)
        movie->play();
}

void SwfContent::onFrame()
{
    Movie *movie = swfMovie();
    // Frames count up to totalFrames, so a 24-frame movie completes on entering frame 24.
    if (!movie || looped() || movie->currentFrame() != movie->totalFrames())
        return;
    movie->stop();
    // The watch is gone before the completion goes out, so a listener that calls play() again gets
    // a fresh one.
    disconnect(m_frameWatch);
    m_frameWatch = {};
    dispatchCompleteEvent();
}

void SwfContent::stop()
{
    if (Movie *movie = swfMovie())
        movie->stop();
}

void SwfContent::cleanup()
{
    ActiveContent::cleanup();
    // Reaches the movie through m_loader, so it must run before that is cleared.
    stop();
    m_listeningToResize = false;
    if (m_fetcher) {
        m_fetcher->disconnect(this);
        m_fetcher = nullptr; // a fetch under way runs out on its own
    }
    disconnect(m_frameWatch);
    m_frameWatch = {};
    if (m_loader) {
        MovieLoader *loader = m_loader;
        // Cleared before unloading, so swfMovie() already returns null to whatever runs meanwhile.
        m_loader = nullptr;
        // unload() silences the root and every nested timeline first, depth first.
        loader->unload();
        loader->deleteLater();
    }
    m_holder = nullptr;
    removeAllChildren();
    // Sent last, when swfMovieClip reads null.
    Q_EMIT stateChanged();
}
