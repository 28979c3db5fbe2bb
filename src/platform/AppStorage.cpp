/*
 * Works out the storage directory afresh on each call, so a change made by setDirectory() takes
 * effect at once; the other paths are built on that result.
 */
#include "AppStorage.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &overrideDirectory()
{
    static QString path;
    return path;
}
} // namespace

QString AppStorage::directory()
{
    if (!overrideDirectory().isEmpty())
        return overrideDirectory();
    const QString fromEnvironment = qEnvironmentVariable("QL_STORAGE_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void AppStorage::setDirectory(const QString &path)
{
    // cleanPath() drops a trailing slash, so filePath() does not double it: "/tmp/a/" leads to
    // "/tmp/a/cache".
    overrideDirectory() = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString AppStorage::filePath(const QString &relativePath)
{
    return directory() + QLatin1Char('/') + relativePath;
}

QString AppStorage::cacheDirectory()
{
    return filePath(CacheFolder);
}

bool AppStorage::ensureDirectory()
{
    return QDir().mkpath(directory());
}
