/*
 * Loads a URL from its cached copy when there is one and over the network otherwise, keeping what
 * it downloads. load() either queues readCopy() or calls fetch(), and both paths end in finish()
 * or in failed(). A torn copy is deleted and downloaded again. m_generation ties the steps of one
 * load together: load() and cancel() raise it, so a step that finds another number knows it is
 * outdated and stops.
 */
#include "lobby/CachedUrlLoader.h"

#include "http/NetworkAccess.h"
#include "lobby/LobbyLogging.h"
#include "lobby/ResourceLimits.h"
#include "lobby/ResourceLoadedEvent.h"
#include "platform/LoggableUrl.h"

#include <QFile>

CachedUrlLoader::CachedUrlLoader(const QString &cacheFolder, QObject *parent)
    : BinaryLoader(parent)
    , m_cache(cacheFolder)
{
}

CachedUrlLoader::~CachedUrlLoader()
{
    cancel();
}

QString CachedUrlLoader::cachedPath() const
{
    return m_started ? m_cache.getCachedPathFromUrl(m_request.toString()) : QString();
}

void CachedUrlLoader::load(const QUrl &url)
{
    // Ends the previous load first, so one loader never reports two loads side by side.
    cancel();
    m_request = url;
    m_started = true;
    const quint64 generation = ++m_generation;
    m_fromCache = m_cache.isCachedResource(url.toString());
    if (m_fromCache) {
        // A local read, reported after load() returns like a download.
        QMetaObject::invokeMethod(this, [this, generation] { readCopy(generation); }, Qt::QueuedConnection);
        return;
    }
    fetch();
}

void CachedUrlLoader::fetch()
{
    m_fromCache = false;
    auto *network = new UrlBinaryLoader(NetworkAccess::manager(), this);
    m_network = network;
    connect(network, &BinaryLoader::progress, this, &BinaryLoader::progress);
    connect(network, &BinaryLoader::failed, this, [this](const QString &error) {
        // The signal comes from this very object, which therefore must outlive the handler;
        // deleteLater() waits for the event loop.
        m_network->deleteLater();
        emit failed(error);
    });
    connect(network, &BinaryLoader::complete, this, [this](const QByteArray &bytes) {
        m_network->deleteLater();
        // A failed save costs only the copy: it is logged and the bytes are still delivered.
        const Checked<bool> saved = m_cache.saveToCache(bytes, m_request.toString());
        if (!saved.ok())
            qCWarning(lcLobby) << "Not cached:" << loggableUrl(m_request) << saved.error;
        finish(bytes);
    });
    network->load(m_request);
}

void CachedUrlLoader::readCopy(quint64 generation)
{
    // The queued call can't be withdrawn, so after a cancel() or a newer load() it still arrives
    // and has to end here.
    if (generation != m_generation)
        return;
    const QString path = cachedPath();
    Cache::Copy copy = Cache::readCopy(path, ResourceLimits::maxFileBytes());
    if (copy.state == Cache::CopyState::Torn) {
        qCWarning(lcLobby) << "Cached copy of" << loggableUrl(m_request) << "is torn, fetched again:" << copy.error;
        Cache::removeCopyAt(path);
        fetch();
        return;
    }
    // Only a torn copy leads to a download; one that vanished since load() or can't be read fails
    // the load.
    if (copy.state != Cache::CopyState::Whole) {
        emit failed(QStringLiteral("Cannot read the cached copy of %1: %2")
                        .arg(loggableUrl(m_request),
                             copy.state == Cache::CopyState::Missing ? QStringLiteral("it is gone") : copy.error));
        return;
    }
    const QByteArray bytes = std::move(copy.bytes);
    emit progress(bytes.size(), bytes.size());
    // A listener of progress may have cancelled or started another load, whose m_request finish()
    // would then report with these bytes.
    if (generation == m_generation)
        finish(bytes);
}

void CachedUrlLoader::finish(const QByteArray &bytes)
{
    const quint64 generation = m_generation;
    // The event lives on the stack, so listeners must not keep its address. They may call load()
    // or cancel(), which is why the generation is compared again before complete.
    ResourceLoadedEvent event(ResourceLoadedEvent::LOADED, bytes, m_request.toString(), cachedPath());
    emit resourceLoaded(&event);
    if (generation == m_generation)
        emit complete(bytes);
}

void CachedUrlLoader::cancel()
{
    ++m_generation;
    if (m_network) {
        // Disconnected before it is cancelled, so nothing it emits while stopping reaches this
        // loader.
        m_network->disconnect(this);
        m_network->cancel();
        m_network->deleteLater();
        m_network = nullptr;
    }
}

void CachedUrlLoader::discardCopy()
{
    if (m_started)
        m_cache.removeFromCache(m_request.toString());
}

BinaryLoaderFactory CachedUrlLoader::factory(const QString &cacheFolder)
{
    // The folder is captured by value, so the factory may outlive the string it was made from.
    return [cacheFolder](QObject *parent) -> BinaryLoader * { return new CachedUrlLoader(cacheFolder, parent); };
}
