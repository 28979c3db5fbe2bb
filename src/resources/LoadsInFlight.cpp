#include "resources/LoadsInFlight.h"

#include "platform/BinaryLoader.h"
#include "platform/LoggableUrl.h"
#include "resources/CachedUrlLoader.h"
#include "resources/GameMovieHost.h"
#include "resources/ResourceLimits.h"
#include "utils/ErrorEvent.h"

#include <algorithm>

void LoadsInFlight::startDownload(BinaryLoader *loader, ModuleInfo info, Kind kind, const QUrl &request,
                                  quint64 generation)
{
    // A copy is kept only once its file has loaded: one that fails would
    // fail every later start as well.
    if (auto *cached = qobject_cast<CachedUrlLoader *>(loader))
        cached->setStoreOnlyWhenKept(true);
    Entry entry;
    info.id = ++m_lastInfoId;
    entry.info = std::move(info);
    entry.kind = kind;
    entry.download = loader;
    m_loaders[loader] = entry;
    connect(loader, &BinaryLoader::progress, this, [this, loader, generation](qint64 done, qint64 total) {
        if (!m_hooks.alive(generation))
            return;
        const auto it = m_loaders.find(loader);
        if (it == m_loaders.end())
            return;
        it->second.total = total;
        if (std::max(done, total) > ResourceLimits::maxFileBytes()) {
            failTooLarge(it->second.info);
            return;
        }
        if (it->second.kind != Kind::Description)
            m_hooks.progress(loader, done, total);
    });
    connect(loader, &BinaryLoader::complete, this, [this, loader, generation](const QByteArray &bytes) {
        if (!m_hooks.alive(generation))
            return;
        if (const auto it = m_loaders.find(loader);
            it != m_loaders.end() && bytes.size() > ResourceLimits::maxFileBytes()) {
            failTooLarge(it->second.info);
            return;
        }
        m_hooks.downloaded(loader, bytes);
    });
    connect(loader, &BinaryLoader::failed, this, [this, loader, generation](const QString &error) {
        if (m_hooks.alive(generation) && m_loaders.count(loader))
            m_hooks.fail(ErrorEvent::IoError, error);
    });
    loader->load(request);
}

void LoadsInFlight::startMovie(GameMovie *movie, const ModuleInfo &info, bool typeModule, BinaryLoader *source,
                               quint64 generation)
{
    Entry entry;
    entry.info = typeModule ? ModuleInfo{QStringLiteral("tswf"), info.url, info.relativeUrl, true}
                            : ModuleInfo{QStringLiteral("mswf"), QString(), QString(), false};
    entry.kind = typeModule ? Kind::TypeModule : Kind::MainMovie;
    entry.movie = movie;
    if (auto *cached = qobject_cast<CachedUrlLoader *>(source)) {
        if (cached->isServedFromCache())
            entry.dropCopy = [cache = cached->cache(), url = cached->request().toString()] {
                cache.removeFromCache(url);
            };
        else
            entry.keepCopy = cached->copyKeeper();
    }
    m_loaders[movie] = entry;
    connect(movie, &GameMovie::failed, this, [this, movie, generation](const QString &error) {
        const auto it = m_loaders.find(movie);
        if (!m_hooks.alive(generation) || it == m_loaders.end())
            return;
        if (it->second.dropCopy)
            it->second.dropCopy();
        m_hooks.fail(ErrorEvent::IoError, error);
    });
    connect(movie, &GameMovie::loaded, this, [this, movie, typeModule, generation] {
        if (m_hooks.alive(generation) && m_loaders.count(movie))
            m_hooks.movieLoaded(movie, typeModule);
    });
}

LoadsInFlight::Entry *LoadsInFlight::find(const QObject *key)
{
    const auto it = m_loaders.find(key);
    return it == m_loaders.end() ? nullptr : &it->second;
}

const ModuleInfo *LoadsInFlight::getModuleInfo(const QObject *key) const
{
    const auto it = m_loaders.find(key);
    return it == m_loaders.end() ? nullptr : &it->second.info;
}

bool LoadsInFlight::remove(const QObject *key)
{
    const auto it = m_loaders.find(key);
    if (it == m_loaders.end())
        return false;
    if (it->second.download)
        it->second.download->deleteLater();
    m_loaders.erase(it);
    return m_loaders.empty();
}

void LoadsInFlight::cancelAll()
{
    auto loaders = std::move(m_loaders);
    m_loaders.clear();
    for (auto &[key, entry] : loaders) {
        Q_UNUSED(key);
        if (entry.movie) {
            entry.movie->unload();
            entry.movie->deleteLater();
        }
        if (entry.download) {
            entry.download->disconnect(this);
            entry.download->cancel();
            entry.download->deleteLater();
        }
    }
}

void LoadsInFlight::keepCopy(BinaryLoader *loader)
{
    if (auto *cached = qobject_cast<CachedUrlLoader *>(loader))
        cached->keepCopy();
}

void LoadsInFlight::dropCopy(BinaryLoader *loader)
{
    if (auto *cached = qobject_cast<CachedUrlLoader *>(loader); cached && cached->isServedFromCache())
        cached->discardCopy();
}

void LoadsInFlight::keepMovieCopy(const GameMovie *movie)
{
    if (const Entry *entry = find(movie); entry && entry->keepCopy)
        entry->keepCopy();
}

void LoadsInFlight::failTooLarge(const ModuleInfo &info)
{
    m_hooks.fail(ErrorEvent::IoError, QStringLiteral("%1 is larger than the limit of %2 bytes")
                                          .arg(loggableUrl(QUrl(info.url)))
                                          .arg(ResourceLimits::maxFileBytes()));
}
