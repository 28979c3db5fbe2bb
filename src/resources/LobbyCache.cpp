#include "resources/LobbyCache.h"

#include "platform/AppStorage.h"
#include "platform/BackupExclusion.h"
#include "resources/Cache.h"
#include "resources/CacheCopyWriter.h"
#include "resources/PendingCacheWrites.h"
#include "resources/ResourcesLogging.h"
#include "utils/PathUtils.h"

#include <QDir>
#include <QFileInfo>

namespace lobby {

Cache::Cache(const QString &rootPath)
    : m_rootPath(::Cache::localFolder(rootPath))
{
    if (QDir().mkpath(m_rootPath) && !BackupExclusion::current().exclude(m_rootPath))
        qCWarning(lcResources) << "The cache folder could not be excluded from device backups";
}

QString Cache::defaultRootPath()
{
    return AppStorage::cacheDirectory();
}

QString Cache::getCachedPath(const QString &relativePath) const
{
    return PathUtils::join(m_rootPath, relativePath);
}

bool Cache::isInside(const QString &path) const
{
    const QString root = QDir::cleanPath(QDir(m_rootPath).absolutePath());
    return QDir::cleanPath(QDir(path).absolutePath()).startsWith(root + QLatin1Char('/'));
}

bool Cache::isResourceCached(const QString &relativePath) const
{
    const QString path = getCachedPath(relativePath);
    return isInside(path) && QFileInfo::exists(path);
}

void Cache::saveToCache(const QByteArray &bytes, const QString &relativePath) const
{
    const QString path = getCachedPath(relativePath);
    if (!isInside(path) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    writeCacheCopy(path, bytes);
}

void Cache::clear() const
{
    // Copies still being written into the folder would land after it is gone.
    PendingCacheWrites::instance().waitForAll();
    QDir dir(m_rootPath);
    if (dir.exists())
        dir.removeRecursively();
}

} // namespace lobby
