#pragma once

#include "platform/BinaryLoader.h"
#include "resources/Cache.h"

#include <QUrl>

#include <functional>

class ResourceLoadedEvent;

// A binary loader that serves a URL from its cached copy when there is one
// and otherwise downloads it and stores the bytes. The copy is written in the
// background while the users already have the bytes; a load of the same URL
// meanwhile waits for that write and is served from it. A failed download
// stores nothing; a copy that cannot be stored is fetched again next time.
// A user that can tell whether the bytes were usable holds the copy back
// (setStoreOnlyWhenKept) and stores it once they were (keepCopy), so a file
// that fails to load is never served to the next start.
class CachedUrlLoader : public BinaryLoader
{
    Q_OBJECT

public:
    explicit CachedUrlLoader(const QString &cacheFolder = Cache::defaultCachePath(), QObject *parent = nullptr);
    // Over a cache folder looked at (and made) once for many loaders.
    explicit CachedUrlLoader(const Cache &cache, QObject *parent = nullptr);
    ~CachedUrlLoader() override;

    void load(const QUrl &url) override;
    void cancel() override;

    QUrl request() const { return m_request; }
    // The cache path of the last request; empty before the first load.
    QString cachedPath() const;
    bool isServedFromCache() const { return m_fromCache; }
    // Drops the copy of the last request (it failed to decrypt or parse).
    void discardCopy();

    // Downloaded bytes wait for keepCopy() instead of being stored at once.
    void setStoreOnlyWhenKept(bool on) { m_storeOnlyWhenKept = on; }
    // Stores the downloaded bytes held back; nothing for a served copy.
    void keepCopy() { copyKeeper()(); }
    // The same step, callable after this loader is gone (a movie that
    // reports long after its bytes arrived).
    std::function<void()> copyKeeper() const;

    const Cache &cache() const { return m_cache; }

    // Its loaders share one look at the folder: a game makes one per file.
    static BinaryLoaderFactory factory(const QString &cacheFolder = Cache::defaultCachePath());

Q_SIGNALS:
    void resourceLoaded(ResourceLoadedEvent *event);

private:
    void serveOrFetch(quint64 generation);
    void served(Cache::Copy copy);
    void store(const QByteArray &bytes);
    void fetch();
    void finish(const QByteArray &bytes);

    Cache m_cache;
    QUrl m_request;
    QString m_cachedPath; // of m_request; empty when it has no place in the cache
    bool m_fromCache = false;
    bool m_storeOnlyWhenKept = false;
    QByteArray m_heldBytes; // downloaded, not stored yet
    bool m_held = false;
    quint64 m_generation = 0;
    UrlBinaryLoader *m_network = nullptr; // a child, made at the first fetch
};
