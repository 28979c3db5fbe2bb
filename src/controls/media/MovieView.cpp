/*
 * Loads a compiled movie into a QML element and sizes the element to it. A source change queues
 * one validateNow(), which drops the old loader and starts a new one; its INIT event leads to
 * onInit(), which adopts the root item and publishes the size. m_loadedSource records what the
 * current loader was started for and keeps repeated calls from reloading it.
 */
#include "MovieView.h"

#include "ControlsLogging.h"

#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"

#include <QQmlEngine>

MovieView::MovieView(QQuickItem *parent)
    : QQuickItem(parent)
{
}

MovieView::~MovieView() = default;

void MovieView::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    // Before completion componentComplete() does the loading. A call already queued reads m_source
    // when it runs, so setting A and then B in one turn loads just B.
    if (!isComponentComplete() || m_validateQueued)
        return;
    m_validateQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_validateQueued = false;
        validateNow();
    }, Qt::QueuedConnection);
}

bool MovieView::isLoaded() const
{
    return m_loader && m_loader->isLoaded();
}

Movie *MovieView::movie() const
{
    return m_loader ? m_loader->rootMovie() : nullptr;
}

QQuickItem *MovieView::content() const
{
    return m_loader ? m_loader->rootItem() : nullptr;
}

void MovieView::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_source.isEmpty())
        validateNow();
}

void MovieView::validateNow()
{
    if (m_source == m_loadedSource)
        return;
    // Must come before the next assignment, because it clears m_loadedSource.
    unloadAndStop();
    m_loadedSource = m_source;
    if (m_source.isEmpty())
        return;
    MovieEngine *engine = MovieEngine::of(qmlEngine(this));
    if (!engine) {
        qCWarning(lcControls) << "A movie needs the launcher's movie engine; none is set up for this element";
        Q_EMIT ioError(QStringLiteral("No movie engine"));
        return;
    }
    m_loader = new MovieLoader(engine, this);
    m_loader->addEventListener(MovieLoader::INIT, [this](Event &) { onInit(); });
    m_loader->addEventListener(MovieLoader::IO_ERROR,
                               [this](Event &e) { Q_EMIT ioError(static_cast<MovieErrorEvent &>(e).text()); });
    m_loader->load(m_source);
}

void MovieView::onInit()
{
    QQuickItem *root = m_loader->rootItem();
    if (root)
        root->setParentItem(this);
    const auto &manifest = m_loader->manifest();
    // Each axis falls back on its own: a stage width of 0 with a root 320 wide gives 320, while a
    // declared height still stands.
    m_contentSize = QSizeF(manifest.stageWidth > 0 ? manifest.stageWidth : (root ? root->width() : 0),
                           manifest.stageHeight > 0 ? manifest.stageHeight : (root ? root->height() : 0));
    setImplicitSize(m_contentSize.width(), m_contentSize.height());
    Q_EMIT contentChanged();
    Q_EMIT init();
}

void MovieView::unloadAndStop()
{
    if (!m_loader)
        return;
    MovieLoader *loader = m_loader;
    // Cleared first, so movie(), content() and isLoaded() already answer for an empty view while
    // the loader unloads.
    m_loader = nullptr;
    loader->unload();
    loader->deleteLater();
    m_loadedSource.clear();
    // A default QSizeF is invalid, so contentWidth and contentHeight read -1 until the next
    // onInit().
    m_contentSize = QSizeF();
    Q_EMIT contentChanged();
}
