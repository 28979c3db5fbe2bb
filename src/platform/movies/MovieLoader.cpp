#include "MovieLoader.h"

#include "Movie.h"
#include "MovieEngine.h"
#include "platform/BinaryLoader.h"

#include "platform/LoggableUrl.h"
#include "platform/PlatformLogging.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QResource>
#include <QThreadPool>

#include <memory>

namespace {

// Bundles whose QML types were registered stay for the session: the type
// registry keeps pointing into them.
QList<QByteArray> &keptBundles()
{
    static QList<QByteArray> kept;
    return kept;
}

// A type module's root stays reachable with its types: every movie that
// uses them loads their documents from it.
void releaseBundle(MovieEngine *engine, const QString &resourceRoot, const QByteArray &bytes, bool keep)
{
    if (resourceRoot.isEmpty())
        return;
    if (keep) {
        keptBundles() << bytes;
        return;
    }
    if (engine)
        engine->releaseRoot(resourceRoot);
    QResource::unregisterResource(reinterpret_cast<const uchar *>(bytes.constData()), resourceRoot);
}

} // namespace

MovieLoader::MovieLoader(MovieEngine *engine, QObject *parent)
    : EventDispatcher(parent)
    , m_engine(engine)
{
}

MovieLoader::~MovieLoader()
{
    if (m_fetcher)
        m_fetcher->cancel();
    delete m_root.data();
    releaseResource();
}

void MovieLoader::load(const QUrl &url, BinaryLoader *fetcher)
{
    unload();
    const quint64 generation = ++m_generation;
    if (m_fetcher) {
        m_fetcher->cancel();
        m_fetcher->deleteLater();
    }
    if (!fetcher) {
        if (!m_engine || !m_engine->engine()) {
            QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("No engine to load the movie into")); },
                                      Qt::QueuedConnection);
            return;
        }
        fetcher = m_engine->makeLoader(this);
    } else {
        fetcher->setParent(this);
        // A loader of its own (the cache) reaches what it likes: ask the gate first.
        if (!m_engine || !m_engine->allows(url)) {
            qCWarning(lcPlatform) << "Module network access refused:" << loggableUrl(url);
            const QString text = QStringLiteral("Access to %1 is not allowed").arg(loggableUrl(url));
            fetcher->deleteLater();
            QMetaObject::invokeMethod(this, [this, text, generation] {
                if (generation == m_generation)
                    fail(text);
            }, Qt::QueuedConnection);
            return;
        }
    }
    m_fetcher = fetcher;
    connect(fetcher, &BinaryLoader::complete, this, [this, generation](const QByteArray &bytes) {
        if (generation == m_generation)
            loadBytes(bytes);
    });
    connect(fetcher, &BinaryLoader::failed, this, [this, generation](const QString &error) {
        if (generation == m_generation)
            fail(error);
    });
    fetcher->load(url);
}

// What a pool thread makes of a bundle's bytes before the loop registers it.
struct MovieLoader::ReadBundle
{
    std::optional<MovieBundle> bundle;
    QString error;
    QByteArray bytes; // a copy of its own: the resource system reads it in place
    QByteArray digest;
};

void MovieLoader::loadBytes(const QByteArray &bytes)
{
    unload();
    const quint64 generation = ++m_generation;
    // Checking, inflating and hashing outside bytes is work for a pool
    // thread; the loop only registers the result.
    auto promise = std::make_shared<QPromise<std::shared_ptr<ReadBundle>>>();
    auto *reading = new QFutureWatcher<std::shared_ptr<ReadBundle>>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading, generation] {
        reading->deleteLater();
        if (generation == m_generation && reading->future().resultCount() > 0)
            registerBundle(*reading->result(), generation);
    });
    reading->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, bytes] {
        promise->start();
        auto read = std::make_shared<ReadBundle>();
        read->bundle = MovieBundle::read(bytes, &read->error);
        if (read->bundle) {
            read->bytes = bytes;
            read->bytes.detach();
            read->digest = MovieEngine::digestOf(read->bytes);
        }
        promise->addResult(read);
        promise->finish();
    });
}

void MovieLoader::registerBundle(const ReadBundle &read, quint64 generation)
{
    if (!m_engine || !m_engine->engine()) {
        fail(QStringLiteral("No engine to load the movie into"));
        return;
    }
    if (!read.bundle) {
        fail(read.error);
        return;
    }
    m_manifest = read.bundle->manifest();
    m_typeNames = read.bundle->typeNames();
    m_bytes = read.bytes;
    m_resourceRoot = m_engine->acquireRoot(read.digest);
    if (!QResource::registerResource(reinterpret_cast<const uchar *>(m_bytes.constData()), m_resourceRoot)) {
        m_engine->releaseRoot(m_resourceRoot);
        m_resourceRoot.clear();
        m_bytes.clear();
        fail(QStringLiteral("The movie bundle could not be registered"));
        return;
    }
    registerModuleTypes();
    // Compiled on the engine's loader thread: a large movie's documents
    // must not hold the loop; only the objects are made here.
    m_component = new QQmlComponent(m_engine->engine(), QUrl(resourceRoot().toString() + m_manifest.root),
                                    QQmlComponent::Asynchronous, this);
    if (m_component->isLoading())
        // Queued: what the outcome leads to (a failed load torn down, this
        // loader unloaded) must not run inside the component's own signal.
        connect(m_component, &QQmlComponent::statusChanged, this, [this, generation] {
            if (generation == m_generation && m_component && !m_component->isLoading())
                createRoot();
        }, Qt::QueuedConnection);
    else
        createRoot();
}

void MovieLoader::createRoot()
{
    if (m_component->isError()) {
        fail(QStringLiteral("The movie's root document failed: %1").arg(m_component->errorString().trimmed()));
        return;
    }
    m_context = new QQmlContext(m_engine->engine()->rootContext(), this);
    QObject *object = m_component->beginCreate(m_context);
    if (!object) {
        fail(QStringLiteral("The movie's root document failed: %1").arg(m_component->errorString().trimmed()));
        return;
    }
    if (auto *movie = qobject_cast<Movie *>(object)) {
        if (m_manifest.frameCount > 0)
            movie->setTotalFrames(m_manifest.frameCount);
        if (m_manifest.frameRate > 0)
            movie->setFrameRate(m_manifest.frameRate);
    }
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        if (m_manifest.stageWidth > 0 && item->width() <= 0)
            item->setWidth(m_manifest.stageWidth);
        if (m_manifest.stageHeight > 0 && item->height() <= 0)
            item->setHeight(m_manifest.stageHeight);
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    object->setParent(this);
    m_root = object;
    m_component->completeCreate();
    Event init(INIT);
    dispatchEvent(init);
}

void MovieLoader::registerModuleTypes()
{
    if (m_manifest.module.isEmpty())
        return;
    for (const QString &type : std::as_const(m_typeNames)) {
        if (type.contains(QLatin1Char('.')))
            continue;
        const QUrl url(resourceRoot().toString() + type + QStringLiteral(".qml"));
        qmlRegisterType(url, m_manifest.module.toUtf8().constData(), 1, 0, type.toUtf8().constData());
        m_typesRegistered = true;
    }
}

void MovieLoader::unload()
{
    ++m_generation;
    if (m_fetcher) {
        m_fetcher->cancel();
        m_fetcher->deleteLater();
        m_fetcher = nullptr;
    }
    if (!m_root) {
        releaseResource();
        return;
    }
    if (auto *movie = rootMovie())
        movie->silenceAll();
    QObject *root = m_root;
    m_root = nullptr;
    if (auto *item = qobject_cast<QQuickItem *>(root))
        item->setParentItem(nullptr);
    // The objects may be inside one of their own handlers: let them go on
    // the next turn, and give the resource back only after they are gone,
    // even when this loader goes first (hence nothing here refers to it).
    root->setParent(nullptr);
    QQmlComponent *component = m_component;
    QQmlContext *context = m_context;
    if (component)
        component->setParent(nullptr);
    if (context)
        context->setParent(nullptr);
    m_component = nullptr;
    m_context = nullptr;
    const QString resourceRoot = m_resourceRoot;
    const QByteArray bytes = m_bytes;
    const bool keep = m_typesRegistered;
    m_resourceRoot.clear();
    m_bytes.clear();
    QPointer<QQmlEngine> engine = m_engine ? m_engine->engine() : nullptr;
    QPointer<MovieEngine> movies = m_engine;
    connect(root, &QObject::destroyed, [resourceRoot, bytes, component, context, keep, engine, movies] {
        delete component;
        delete context;
        if (engine)
            engine->trimComponentCache();
        releaseBundle(movies, resourceRoot, bytes, keep);
    });
    root->deleteLater();
}

void MovieLoader::releaseResource()
{
    delete m_component;
    m_component = nullptr;
    delete m_context;
    m_context = nullptr;
    releaseBundle(m_engine, m_resourceRoot, m_bytes, m_typesRegistered);
    m_resourceRoot.clear();
    m_bytes.clear();
}

void MovieLoader::fail(const QString &error)
{
    m_error = error;
    qCWarning(lcPlatform) << "Movie load failed:" << error;
    MovieErrorEvent event(IO_ERROR, error);
    dispatchEvent(event);
}

QQuickItem *MovieLoader::rootItem() const
{
    return qobject_cast<QQuickItem *>(m_root.data());
}

Movie *MovieLoader::rootMovie() const
{
    return qobject_cast<Movie *>(m_root.data());
}

QUrl MovieLoader::resourceRoot() const
{
    if (m_resourceRoot.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:") + m_resourceRoot + QLatin1Char('/'));
}
