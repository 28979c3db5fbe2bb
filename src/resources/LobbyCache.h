#pragma once

#include <QByteArray>
#include <QString>

namespace lobby {

// A plain cache folder addressed by relative paths; the app entry uses it to
// drop a folder of stale copies when a cache version changes.
class Cache
{
public:
    // The folder (a path, or the storage form "app-storage:/cache/games") is
    // created when missing.
    explicit Cache(const QString &rootPath = defaultRootPath());

    static QString defaultRootPath();

    QString rootPath() const { return m_rootPath; }
    QString getCachedPath(const QString &relativePath) const;
    bool isResourceCached(const QString &relativePath) const;
    bool isCacheUrl(const QString &text) const { return text.startsWith(m_rootPath); }
    // Errors are ignored; a path that would leave the folder is not written.
    void saveToCache(const QByteArray &bytes, const QString &relativePath) const;
    void clear() const;

private:
    bool isInside(const QString &path) const;

    QString m_rootPath;
};

} // namespace lobby
