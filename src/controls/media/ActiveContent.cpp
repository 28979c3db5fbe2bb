/*
 * Picks a clip type from a URL, creates and configures it, and gives the types their common
 * machinery: options, the ready and complete notifications, layout helpers and downloads. Outcomes
 * funnel through dispatchReadyEvent() and handleIOError(), which ends in dispatchCompleteEvent();
 * m_error and m_cleanedUp decide there what may still be raised. Downloads come from the movie
 * engine or from a process-wide loader factory. The fetch kept in m_mediaFetch is replaced by a
 * newer one or dropped by cleanup().
 */
#include "ActiveContent.h"

#include "FlvContent.h"
#include "ImageContent.h"
#include "OldFashionFlvContent.h"
#include "SwfContent.h"

#include "ControlsLogging.h"

#include "platform/LoggableUrl.h"
#include "platform/movies/MovieEngine.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {
BinaryLoaderFactory g_loaderClass;
// Not owned: it reads as null once the engine is destroyed, and movieEngine() then returns null
// for a clip that finds no engine of its own.
QPointer<MovieEngine> g_defaultMovieEngine;
}

ActiveContent::Kind ActiveContent::kindFor(const QString &url, bool oldFashionFlv)
{
    // The path's own extension, whatever the case or query: a cosmetic clip
    // must not fail the game's load over "INTRO.PNG" or "intro.png?v=3".
    const QString path = QUrl(url).path();
    // Only the last segment counts, so a dot in a folder name is no extension: "/v1.2/clip" leaves
    // "clip" and gives None.
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Kind::None;
    const QString ext = name.mid(dot + 1).toLower();
    if (ext == QLatin1String("flv"))
        return oldFashionFlv ? Kind::OldFashionFlv : Kind::Flv;
    if (ext == QLatin1String("swf"))
        return Kind::Swf;
    if (ext == QLatin1String("gif") || ext == QLatin1String("jpg") || ext == QLatin1String("png"))
        return Kind::Image;
    return Kind::None;
}

ActiveContent *ActiveContent::load(const QString &url, const Options &options, QQuickItem *parent, QString *error)
{
    ActiveContent *clip = nullptr;
    switch (kindFor(url, options.oldFashionFlv)) {
    case Kind::Image: clip = new ImageContent(parent); break;
    case Kind::Swf: clip = new SwfContent(parent); break;
    case Kind::Flv: clip = new FlvContent(parent); break;
    case Kind::OldFashionFlv: clip = new OldFashionFlvContent(parent); break;
    case Kind::None:
        if (error)
            *error = UNRECOGNIZED_FORMAT;
        return nullptr;
    }
    if (parent) {
        clip->setParent(parent);
        // In its host's QML context, so script listeners receive its events as objects.
        if (QQmlContext *context = qmlContext(parent))
            QQmlEngine::setContextForObject(clip, context);
    }
    // Options go in before load(), because a kind reads them there: FlvContent takes looped() and
    // autoPlay() while it sets up its player.
    clip->setUrl(url);
    clip->setAutoPlay(options.autoPlay);
    clip->setLooped(options.looped);
    clip->setRescale(options.rescale);
    clip->setValign(options.valign);
    clip->setStretch(options.stretch);
    clip->setMaxScale(options.maxScale);
    clip->setFitToScreen(options.fitToScreen);
    clip->load();
    return clip;
}

void ActiveContent::setLoaderClass(BinaryLoaderFactory factory)
{
    g_loaderClass = std::move(factory);
}

BinaryLoaderFactory ActiveContent::loaderClass()
{
    return g_loaderClass;
}

void ActiveContent::setDefaultMovieEngine(MovieEngine *engine)
{
    g_defaultMovieEngine = engine;
}

ActiveContent::ActiveContent(QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
{
    m_events->setEventTarget(this);
}

void ActiveContent::addEventListener(const QString &type, const QJSValue &listener, int priority)
{
    m_events->addEventListener(type, listener, priority);
}

void ActiveContent::removeEventListener(const QString &type, const QJSValue &listener)
{
    m_events->removeEventListener(type, listener);
}

bool ActiveContent::hasEventListener(const QString &type) const
{
    return m_events->hasEventListener(type);
}

ActiveContent::~ActiveContent() = default;

void ActiveContent::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT optionsChanged();
}

// Each setter stores and notifies only on a real change, and starts no reload, so an option read
// during load() has to be set before it.
#define QL_OPTION_SETTER(Setter, field, Type)                                                                          \
    void ActiveContent::Setter(Type v)                                                                                 \
    {                                                                                                                  \
        if (m_options.field == v)                                                                                      \
            return;                                                                                                    \
        m_options.field = v;                                                                                           \
        Q_EMIT optionsChanged();                                                                                       \
    }
QL_OPTION_SETTER(setAutoPlay, autoPlay, bool)
QL_OPTION_SETTER(setLooped, looped, bool)
QL_OPTION_SETTER(setRescale, rescale, bool)
QL_OPTION_SETTER(setStretch, stretch, bool)
QL_OPTION_SETTER(setValign, valign, const QString &)
QL_OPTION_SETTER(setMaxScale, maxScale, qreal)
QL_OPTION_SETTER(setFitToScreen, fitToScreen, bool)
#undef QL_OPTION_SETTER

void ActiveContent::play()
{
    // A failed clip has nothing to play, so each play() reports completion again and a host
    // waiting for the end is not left hanging.
    if (m_error)
        dispatchCompleteEvent();
}

void ActiveContent::cleanup()
{
    // Set before anything is torn down, so late reports from a fetch or from a player being
    // stopped are swallowed by the dispatch methods.
    m_cleanedUp = true;
    dropMediaFetch();
}

void ActiveContent::dispatchCompleteEvent()
{
    if (m_cleanedUp)
        return;
    stop();
    // Recorded before the notifications, so that a listener to complete() reads isCompleted() as
    // true.
    m_completed = true;
    Q_EMIT stateChanged();
    Q_EMIT complete();
    Event event(COMPLETE_EVENT);
    m_events->dispatchEvent(event);
}

void ActiveContent::dispatchReadyEvent()
{
    // A failed clip stays failed: a backend that reports its media loaded
    // after an error must not make the loading screen show it.
    if (m_error || m_cleanedUp)
        return;
    Q_EMIT ready();
    Event event(READY_EVENT);
    m_events->dispatchEvent(event);
}

void ActiveContent::handleIOError(const QString &why)
{
    if (m_cleanedUp)
        return;
    if (!why.isEmpty())
        qCWarning(lcControls) << "Clip failed:" << why;
    // Set before completion is raised, so a listener can tell a failure from a normal end by
    // isError().
    m_error = true;
    dispatchCompleteEvent();
}

void ActiveContent::failLater(const QString &why)
{
    // With the clip as context, the queued call is discarded if the clip is destroyed first.
    QMetaObject::invokeMethod(this, [this, why] { handleIOError(why); }, Qt::QueuedConnection);
}

void ActiveContent::setMaxSize(qreal width, qreal height)
{
    if (width == m_maxWidth && height == m_maxHeight)
        return;
    m_maxWidth = width;
    m_maxHeight = height;
    Q_EMIT limitsChanged();
}

qreal ActiveContent::alignedY(const QString &valign, qreal clipHeight, qreal h, qreal currentY)
{
    // For a clip 100 high and an element 40 high, top gives 0, bottom 60 and middle 30; an element
    // taller than the clip gets a negative y for bottom and middle.
    if (valign == QLatin1String("top"))
        return 0;
    if (valign == QLatin1String("bottom"))
        return clipHeight - h;
    if (valign == QLatin1String("middle"))
        return (clipHeight - h) / 2;
    return currentY;
}

void ActiveContent::setVerticalAlign(QQuickItem *element)
{
    if (!element)
        return;
    // An item's scale leaves height() unchanged, so the drawn height is computed: 200 at scale 0.5
    // takes up 100.
    const qreal h = element->height() * element->scale();
    element->setY(alignedY(m_options.valign, height(), h, element->y()));
}

void ActiveContent::removeAllChildren()
{
    const auto children = childItems();
    for (QQuickItem *child : children) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

MovieEngine *ActiveContent::movieEngine() const
{
    // Starts at the clip itself and climbs the visual parents, since a clip made from C++ may have
    // no QML engine while its host does.
    for (const QQuickItem *item = this; item; item = item->parentItem()) {
        if (MovieEngine *engine = MovieEngine::of(qmlEngine(item)))
            return engine;
    }
    return g_defaultMovieEngine;
}

BinaryLoader *ActiveContent::makeLoader(const QUrl &url)
{
    MovieEngine *engine = movieEngine();
    if (!g_loaderClass)
        return makeGuardedLoader();
    // An installed loader class (the cache) fetches by itself, so the
    // sandbox is asked first: a clip reaches only what a module may reach.
    if (!engine) {
        failLater(QStringLiteral("No movie engine for the clip"));
        return nullptr;
    }
    if (!engine->allows(url)) {
        qCWarning(lcControls) << "Clip source refused:" << loggableUrl(url);
        failLater(QStringLiteral("Access to %1 is not allowed").arg(loggableUrl(url)));
        return nullptr;
    }
    return g_loaderClass(this);
}

BinaryLoader *ActiveContent::makeGuardedLoader()
{
    MovieEngine *engine = movieEngine();
    BinaryLoader *loader = engine ? engine->makeLoader(this) : nullptr;
    if (!loader)
        failLater(QStringLiteral("No movie engine for the clip"));
    return loader;
}

void ActiveContent::fetchMedia(std::function<void(const QByteArray &)> arrived)
{
    dropMediaFetch();
    m_mediaFetch = makeGuardedLoader();
    if (!m_mediaFetch)
        return;
    connect(m_mediaFetch, &BinaryLoader::complete, this, [this, arrived](const QByteArray &bytes) {
        // Dropped before arrived runs, so that a new fetch started from inside it is kept.
        dropMediaFetch();
        if (!m_cleanedUp)
            arrived(bytes);
    });
    connect(m_mediaFetch, &BinaryLoader::failed, this, [this](const QString &error) {
        dropMediaFetch();
        handleIOError(error);
    });
    // Started only once both handlers are connected, so that no outcome is missed.
    m_mediaFetch->load(QUrl(m_url));
}

void ActiveContent::dropMediaFetch()
{
    if (!m_mediaFetch)
        return;
    BinaryLoader *fetch = m_mediaFetch;
    m_mediaFetch = nullptr;
    // Disconnected first, so that cancelling cannot come back as a failure of the clip.
    fetch->disconnect(this);
    fetch->cancel();
    // Deferred, because this also runs from inside the loader's own complete and failed signals.
    fetch->deleteLater();
}
