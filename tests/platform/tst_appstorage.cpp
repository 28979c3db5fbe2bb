/*
 * Checks the order in which the storage directory is chosen: a ScopedAppStorage override first,
 * then QL_STORAGE_DIR, then Qt's standard location, with a changed variable taking effect at the
 * next call.
 */
#include "platform/AppStorage.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_AppStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overrideThenEnvironmentThenStandardLocation();
};

void tst_AppStorage::overrideThenEnvironmentThenStandardLocation()
{
    QTemporaryDir env;
    QTemporaryDir explicitDir;
    // The variable may be set where the tests run, which would hide the standard location.
    qunsetenv("QL_STORAGE_DIR");
    QCOMPARE(AppStorage::directory(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    qputenv("QL_STORAGE_DIR", env.path().toUtf8());
    QCOMPARE(AppStorage::directory(), env.path());
    QCOMPARE(AppStorage::filePath(QStringLiteral("config.xml")), env.path() + QStringLiteral("/config.xml"));
    QCOMPARE(AppStorage::cacheDirectory(), env.path() + QStringLiteral("/cache"));
    {
        ScopedAppStorage scoped(explicitDir.path() + QStringLiteral("/nested/store"));
        QCOMPARE(AppStorage::directory(), explicitDir.path() + QStringLiteral("/nested/store"));
        // Naming a directory does not create it. ensureDirectory() does, including the missing
        // parent.
        QVERIFY(!QFileInfo::exists(AppStorage::directory()));
        QVERIFY(AppStorage::ensureDirectory());
        QVERIFY(QFileInfo(AppStorage::directory()).isDir());
    }
    QCOMPARE(AppStorage::directory(), env.path());
    qunsetenv("QL_STORAGE_DIR");
}

QTEST_GUILESS_MAIN(tst_AppStorage)
#include "tst_appstorage.moc"
