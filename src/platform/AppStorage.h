#pragma once

#include <QString>

// The app's storage directory: "config.xml" and the "cache" folder live here.
// Chosen, in order, by setDirectory() (tests), the environment variable
// QL_STORAGE_DIR (tests, the demo), else QStandardPaths::AppDataLocation.
// Nothing is created until ensureDirectory() or a writer asks for it.
class AppStorage
{
public:
    static QString directory();
    // An empty path restores the default choice.
    static void setDirectory(const QString &path);

    // directory() + "/" + relativePath.
    static QString filePath(const QString &relativePath);
    // The resource cache folder, directory() + "/cache".
    static QString cacheDirectory();

    // Creates the storage directory when missing; false when it cannot.
    static bool ensureDirectory();

    static inline const QString EnvironmentVariable = QStringLiteral("QL_STORAGE_DIR");
    static inline const QString CacheFolder = QStringLiteral("cache");
};

// Points the storage at a directory for the lifetime of a scope (tests).
class ScopedAppStorage
{
public:
    explicit ScopedAppStorage(const QString &path) { AppStorage::setDirectory(path); }
    ~ScopedAppStorage() { AppStorage::setDirectory(QString()); }
    ScopedAppStorage(const ScopedAppStorage &) = delete;
    ScopedAppStorage &operator=(const ScopedAppStorage &) = delete;
};
