#include "resources/CachedUrlLoader.h"

#include "http/NetworkAccess.h"
#include "platform/LoggableUrl.h"
#include "resources/PendingCacheWrites.h"
#include "resources/PoolJob.h"
#include "resources/ResourceLimits.h"
#include "resources/ResourceLoadedEvent.h"
#include "resources/ResourcesLogging.h"

#include <QFile>
#include <QMetaMethod>

#include <memory>
#include <optional>

CachedUrlLoader::CachedUrlLoader(const QString &cacheFolder, QObject *parent)
    : BinaryLoader(parent)
    , m_cache(cacheFolder)
{
}

CachedUrlLoader::CachedUrlLoader(const Cache &cache, QObject *parent)
    : BinaryLoader(parent)
    , m_cache(cache)
{
}

CachedUrlLoader::~CachedUrlLoader()
{
    cancel();
}

QString CachedUrlLoader::cachedPath() const
{
    return m_cachedPath;
}

void CachedUrlLoader::load(const QUrl &url)
{
    cancel();
    m_request = url;
    // Mapped once per load: every later step of it asks for the same path.
    m_cachedPath = m_cache.getCachedPathFromUrl(m_request.toString());
    const quint64 generation = ++m_generation;
    const QString &path = m_cachedPath;
    PendingCacheWrites &writes = PendingCacheWrites::instance();
    if (!path.isEmpty() && writes.isWriting(path)) {
        // The copy of this URL is still being written: it decides once it is in.
        m_fromCache = true;
        writes.whenWritten(path, this, [this, generation] { serveOrFetch(generation); });
        return;
    }
    serveOrFetch(generation);
}

void CachedUrlLoader::serveOrFetch(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_fromCache = Cache::hasCopyAt(m_cachedPath);
    if (!m_fromCache) {
        fetch();
        return;
    }
    // A local read on the thread pool, reported after load() returns like a
    // download.
    runOnPool(
        this,
        [path = m_cachedPath, maxBytes = ResourceLimits::maxFileBytes()] { return Cache::readCopy(path, maxBytes); },
        [this, generation](Cache::Copy copy) {
            if (generation == m_generation)
                served(std::move(copy));
        });
}

void CachedUrlLoader::fetch()
{
    m_fromCache = false;
    if (!m_network) {
        // One downloader for every fetch of this loader: a game's loaders
        // fetch once each, and a new one per fetch cost an object and a
        // deferred delete per file. A cancelled fetch reports nothing.
        m_network = new UrlBinaryLoader(NetworkAccess::manager(), this);
        connect(m_network, &BinaryLoader::progress, this, &BinaryLoader::progress);
        connect(m_network, &BinaryLoader::failed, this, &BinaryLoader::failed);
        connect(m_network, &BinaryLoader::complete, this, &CachedUrlLoader::store);
    }
    m_network->load(m_request);
}

void CachedUrlLoader::store(const QByteArray &bytes)
{
    const QString &path = m_cachedPath;
    if (m_storeOnlyWhenKept && !path.isEmpty()) {
        m_heldBytes = bytes;
        m_held = true;
    } else if (path.isEmpty())
        qCWarning(lcResources) << "Not cached:" << loggableUrl(m_request) << "the URL has no place in the cache";
    else
        PendingCacheWrites::instance().write(m_cache.cachePath(), path, bytes, loggableUrl(m_request));
    finish(bytes);
}

void CachedUrlLoader::served(Cache::Copy copy)
{
    const QString path = m_cachedPath;
    if (copy.state == Cache::CopyState::Torn) {
        qCWarning(lcResources) << "Cached copy of" << loggableUrl(m_request) << "is torn, fetched again:" << copy.error;
        Cache::removeCopyAt(path);
        fetch();
        return;
    }
    if (copy.state == Cache::CopyState::Missing) {
        // Another reader of the same copy found it torn and removed it (or
        // a folder was cleared) after it was looked for: fetched again.
        qCInfo(lcResources) << "Cached copy of" << loggableUrl(m_request) << "is gone, fetched again";
        fetch();
        return;
    }
    if (copy.state != Cache::CopyState::Whole) {
        Q_EMIT failed(QStringLiteral("Cannot read the cached copy of %1: %2").arg(loggableUrl(m_request), copy.error));
        return;
    }
    const QByteArray bytes = std::move(copy.bytes);
    const quint64 generation = m_generation;
    Q_EMIT progress(bytes.size(), bytes.size());
    if (generation == m_generation)
        finish(bytes);
}

void CachedUrlLoader::finish(const QByteArray &bytes)
{
    const quint64 generation = m_generation;
    // The event is made only for a listener: most loads have none.
    static const QMetaMethod loadedSignal = QMetaMethod::fromSignal(&CachedUrlLoader::resourceLoaded);
    if (isSignalConnected(loadedSignal)) {
        ResourceLoadedEvent event(ResourceLoadedEvent::LOADED, bytes, m_request.toString(), m_cachedPath);
        Q_EMIT resourceLoaded(&event);
    }
    if (generation == m_generation)
        Q_EMIT complete(bytes);
}

std::function<void()> CachedUrlLoader::copyKeeper() const
{
    if (!m_held || m_fromCache)
        return [] {};
    return [root = m_cache.cachePath(), path = m_cachedPath, bytes = m_heldBytes, name = loggableUrl(m_request)] {
        PendingCacheWrites::instance().write(root, path, bytes, name);
    };
}

void CachedUrlLoader::cancel()
{
    ++m_generation;
    m_held = false;
    m_heldBytes.clear();
    if (m_network)
        m_network->cancel();
}

void CachedUrlLoader::discardCopy()
{
    if (!m_cachedPath.isEmpty())
        Cache::removeCopyAt(m_cachedPath);
}

BinaryLoaderFactory CachedUrlLoader::factory(const QString &cacheFolder)
{
    // Made on first use, not with the factory: a launcher that never
    // caches a file never makes the folder.
    auto shared = std::make_shared<std::optional<Cache>>();
    return [cacheFolder, shared](QObject *parent) -> BinaryLoader * {
        if (!*shared)
            shared->emplace(cacheFolder);
        return new CachedUrlLoader(**shared, parent);
    };
}
