#include "support/GameFiles.h"
#include "support/MovieChild.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include "platform/BinaryLoader.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"
#include "platform/movies/MovieRootKey.h"

#include "platform/AppStorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QScopeGuard>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Image.status and Loader.status as QML sees them.
constexpr int ImageReady = 1;
constexpr int ImageError = 3;
constexpr int LoaderError = 3;

// Records what a loader raised.
struct LoadWatch
{
    explicit LoadWatch(MovieLoader &loader)
    {
        loader.addEventListener(MovieLoader::INIT, [this](Event &) { ++inits; });
        loader.addEventListener(MovieLoader::IO_ERROR, [this](Event &e) {
            ++errors;
            error = static_cast<MovieErrorEvent &>(e).text();
        });
    }
    bool settled() const { return inits + errors > 0; }
    int inits = 0;
    int errors = 0;
    QString error;
};

// What Qt's disk cache says while documents are compiled or read back.
QStringList &diskCacheMessages()
{
    static QStringList messages;
    return messages;
}

QtMessageHandler g_previousHandler = nullptr;

void recordDiskCache(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "qt.qml.diskcache") {
        diskCacheMessages() << text;
        return;
    }
    g_previousHandler(type, context, text);
}

QByteArray pngBytes()
{
    QFile f(QStringLiteral(QL_TEST_MOVIE_SOURCES "/sandbox/dot.png"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class tst_MovieLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadsFromBytesSharingLauncherTypes();
    void timelineRunsOnSchedulerAndUnloadReleases();
    void refusesBadBundles_data();
    void refusesBadBundles();
    void sandboxRefusesLocalFiles();
    void sandboxLimitsNetwork();
    void sandboxAdmits_data();
    void sandboxAdmits();
    void sandboxNetworkRootMatchesSchemeHostAndPort_data();
    void sandboxNetworkRootMatchesSchemeHostAndPort();
    void movieReachesOnlyItsOwnRoot();
    void importsOnlyListedQtModules();
    void loadsFromUrlWithinAllowedRoot();
    void typeModuleRegistersItsTypes();
    void configuresTheLaunchersOwnEngine();
    void rootKeyIsStoredOnce_data();
    void rootKeyIsStoredOnce();
    void rootKeyThatCannotBeStoredServesOneRun();
    void rootFollowsContentAndKey();
    void movieLoadedTwiceSharesItsRoot();
    void movieCannotReachAnotherMoviesFiles_data();
    void movieCannotReachAnotherMoviesFiles();
    void compiledMovieIsKeptBetweenStarts();

private:
    QTemporaryDir m_storage;  // the key, as the app's storage keeps it
    QTemporaryDir m_compiled; // Qt's compiled documents
};

void tst_MovieLoader::configuresTheLaunchersOwnEngine()
{
    QQmlEngine launcherEngine;
    auto *movies = new MovieEngine(&launcherEngine); // lives as the engine's child
    QCOMPARE(movies->engine(), &launcherEngine);
    QCOMPARE(MovieEngine::of(&launcherEngine), movies);
    // The program's own folder is no import path: a module cannot pull QML from beside the binary.
    QVERIFY(!launcherEngine.importPathList().contains(QCoreApplication::applicationDirPath()));
    QVERIFY(launcherEngine.importPathList().contains(QStringLiteral("qrc:/")));

    MovieLoader loader(movies);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("timeline.swf")));
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));
    QCOMPARE(qmlEngine(loader.root()), &launcherEngine);
}

void tst_MovieLoader::initTestCase()
{
    // Script reads of local and resource files on, as a hostile module would wish: the gate must still hold.
    qputenv("QML_XHR_ALLOW_FILE_READ", "1");
    // Compiled documents and the key go to folders of this run, before the first compile.
    QVERIFY(m_storage.isValid() && m_compiled.isValid());
    qputenv("QML_DISK_CACHE_PATH", QFile::encodeName(m_compiled.path()));
    AppStorage::setDirectory(m_storage.path());
    registerQmlModules<QmlModule::Platform>();
}

void tst_MovieLoader::loadsFromBytesSharingLauncherTypes()
{
    MovieEngine engine;
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("timeline.swf")));
    QCOMPARE(watch.inits, 0); // reported after the call, never inside it
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));

    // The root is the launcher's own Movie type, not a look-alike.
    Movie *root = loader.rootMovie();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("timelineRoot"));
    QCOMPARE(root->totalFrames(), 3);
    QCOMPARE(root->frameRate(), 25.0);
    QCOMPARE(root->width(), 800.0);
    QCOMPARE(root->height(), 600.0);
    QVERIFY(movieChild(loader, QStringLiteral("reel")));
    QCOMPARE(root->nestedMovies().size(), 1);
    QVERIFY(loader.typeNames().contains(QLatin1String("parts.Reel")));

    QVariant described;
    QVERIFY(QMetaObject::invokeMethod(root, "describe", Q_RETURN_ARG(QVariant, described),
                                      Q_ARG(QVariant, QStringLiteral("frames"))));
    QCOMPARE(described.toString(), QStringLiteral("frames:3"));
    QVERIFY(!QMetaObject::invokeMethod(root, "start_game"));
}

void tst_MovieLoader::timelineRunsOnSchedulerAndUnloadReleases()
{
    ScopedVirtualScheduler clock;
    MovieEngine engine;
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("timeline.swf")));
    QTRY_VERIFY(watch.settled());
    Movie *root = loader.rootMovie();
    QVERIFY(root);
    QVERIFY(root->isPlaying());
    QCOMPARE(root->currentFrame(), 1);
    clock->advance(40); // one frame at 25 fps
    QCOMPARE(root->currentFrame(), 2);
    clock->advance(80);
    QCOMPARE(root->currentFrame(), 1); // wrapped after the last frame

    auto *nested = qobject_cast<Movie *>(movieChild(loader, QStringLiteral("nested")));
    auto *deep = qobject_cast<Movie *>(movieChild(loader, QStringLiteral("deepNested")));
    QVERIFY(nested && deep && nested->isPlaying() && deep->isPlaying());
    const QString mainPath = QLatin1Char(':') + loader.resourceRoot().path() + QStringLiteral("main.qml");
    QVERIFY(QFile::exists(mainPath));

    QPointer<Movie> gone = root;
    loader.unload();
    // Stopped and silenced at once, depth first; released once the objects are gone.
    QVERIFY(!nested->isPlaying() && !deep->isPlaying() && !root->isPlaying());
    QCOMPARE(root->soundVolume(), 0.0);
    QCOMPARE(deep->soundVolume(), 0.0);
    QVERIFY(!loader.isLoaded());
    QTRY_VERIFY(gone.isNull());
    QTRY_VERIFY(!QFile::exists(mainPath));
    QCOMPARE(clock->activeTimerCount(), 0);
}

void tst_MovieLoader::refusesBadBundles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QByteArray truncated = movieBundle(QStringLiteral("timeline.swf"));
    truncated.chop(truncated.size() / 2);
    QTest::newRow("not a bundle") << QByteArray("GIF89a....") << "signature";
    QTest::newRow("truncated download") << truncated << "Not a valid movie bundle";
    QTest::newRow("zstd bundle") << movieBundle(QStringLiteral("timeline-zstd.swf")) << "zstd";
    QTest::newRow("native plugin") << movieBundle(QStringLiteral("plugin.swf")) << "native plugin";
}

void tst_MovieLoader::refusesBadBundles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    MovieEngine engine;
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(bytes);
    QTRY_VERIFY(watch.settled());
    QCOMPARE(watch.inits, 0);
    QCOMPARE(watch.errors, 1);
    QVERIFY2(watch.error.contains(why), qPrintable(watch.error));
    QVERIFY(!loader.root());
}

void tst_MovieLoader::sandboxRefusesLocalFiles()
{
    QTemporaryDir outside;
    QFile picture(outside.filePath(QStringLiteral("secret.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(pngBytes());
    picture.close();
    QFile document(outside.filePath(QStringLiteral("Evil.qml")));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("import QtQuick\nItem {}\n");
    document.close();

    MovieEngine engine;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module URL refused")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module URL refused")));
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("sandbox.swf")));
    QTRY_VERIFY(watch.settled());
    QObject *root = loader.root();
    QVERIFY2(root, qPrintable(watch.error));
    QTRY_COMPARE(root->property("ownImageStatus").toInt(), ImageReady);
    root->setProperty("externalUrl", QUrl::fromLocalFile(picture.fileName()));
    root->setProperty("externalDocument", QUrl::fromLocalFile(document.fileName()));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageError);
    QTRY_COMPARE(root->property("documentStatus").toInt(), LoaderError);

    // The same files inside an allowed root (the cache) are fine.
    engine.setLocalRoots({outside.path()});
    root->setProperty("externalUrl", QUrl());
    root->setProperty("externalUrl", QUrl::fromLocalFile(picture.fileName()));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageReady);
    // A path that climbs out of the allowed root is not.
    QVERIFY(!engine.allows(QUrl::fromLocalFile(outside.path() + QStringLiteral("/../")
                                               + QFileInfo(outside.path()).fileName() + QStringLiteral("x/a.png"))));
    QVERIFY(engine.allows(QUrl::fromLocalFile(outside.filePath(QStringLiteral("a/../secret.png")))));
    QVERIFY(!engine.allows(QUrl(QStringLiteral("ftp://127.0.0.1/a.png"))));

    // The shaders Qt's graphical effects compile into the cache load back;
    // nothing else there does, and no shader file elsewhere.
    const QString shaders = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/_qt_QGfxShaderBuilder_") + QLatin1String(qVersion());
    QVERIFY(engine.allows(QUrl::fromLocalFile(shaders + QStringLiteral("/0123abcd.qsb"))));
    QVERIFY(!engine.allows(QUrl::fromLocalFile(shaders + QStringLiteral("/notes.txt"))));
    QVERIFY(!engine.allows(QUrl::fromLocalFile(shaders + QStringLiteral("/../elsewhere.qsb"))));
    QVERIFY(!engine.allows(QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/0123abcd.qsb"))));
}

void tst_MovieLoader::sandboxLimitsNetwork()
{
    TestHttpServer server;
    server.route(QStringLiteral("/game/pic.png"), TestHttpServer::Reply::ok(pngBytes(), "image/png"));
    server.route(QStringLiteral("/other/pic.png"), TestHttpServer::Reply::ok(pngBytes(), "image/png"));

    MovieEngine engine;
    engine.setNetworkRoots({server.url(QStringLiteral("/game/"))});
    QVERIFY(engine.allows(server.url(QStringLiteral("/game/pic.png?v=3"))));
    QVERIFY(!engine.allows(server.url(QStringLiteral("/game/../other/pic.png"))));
    QVERIFY(!engine.allows(server.url(QStringLiteral("/gamex/pic.png"))));
    QVERIFY(!engine.allows(
        QUrl(QStringLiteral("http://127.0.0.2:") + QString::number(server.port()) + QStringLiteral("/game/pic.png"))));

    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("sandbox.swf")));
    QTRY_VERIFY(watch.settled());
    QObject *root = loader.root();
    QVERIFY(root);
    root->setProperty("externalUrl", server.url(QStringLiteral("/game/pic.png")));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageReady);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module URL refused")));
    root->setProperty("externalUrl", server.url(QStringLiteral("/other/pic.png")));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageError);
    QCOMPARE(server.hits(QStringLiteral("/other/pic.png")), 0);

    // The engine's own network access refuses the same, for code that goes around the gate.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module network access refused")));
    QNetworkReply *reply = engine.engine()->networkAccessManager()->get(
        QNetworkRequest(server.url(QStringLiteral("/other/pic.png"))));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::ContentAccessDenied);
    QCOMPARE(server.hits(QStringLiteral("/other/pic.png")), 0);
    reply->deleteLater();
}

void tst_MovieLoader::sandboxAdmits_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("admitted");
    const QString qml = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    auto file = [&](const char *path) { return QUrl::fromLocalFile(qml + QLatin1Char('/') + QLatin1String(path)); };
    // The launcher's shared skins and QML modules.
    QTest::newRow("launcher skin") << QUrl(QStringLiteral("qrc:/Quaylight/Controls/WindowPanelSkin.qml")) << true;
    QTest::newRow("launcher module") << QUrl(QStringLiteral("qrc:/Quaylight/Platform/qmldir")) << true;
    // Qt's modules on the list, on disk and compiled in.
    QTest::newRow("QtQuick") << file("QtQuick/qmldir") << true;
    QTest::newRow("QtQuick.Layouts") << file("QtQuick/Layouts/qmldir") << true;
    QTest::newRow("a Controls style") << file("QtQuick/Controls/Basic/qmldir") << true;
    QTest::newRow("graphical effects") << file("Qt5Compat/GraphicalEffects/qmldir") << true;
    QTest::newRow("compiled-in Controls")
        << QUrl(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Controls/Basic/Button.qml")) << true;
    // Everything else in Qt's QML folder is not on the list.
    QTest::newRow("web engine") << file("QtWebEngine/qmldir") << false;
    QTest::newRow("web engine part") << file("QtWebEngine/ControlsDelegates/qmldir") << false;
    QTest::newRow("local storage") << file("QtQuick/LocalStorage/qmldir") << false;
    QTest::newRow("dialogs") << file("QtQuick/Dialogs/qmldir") << false;
    QTest::newRow("labs") << file("Qt/labs/folderlistmodel/qmldir") << false;
    QTest::newRow("type list beside the modules") << file("builtins.qmltypes") << false;
    QTest::newRow("compiled-in local storage")
        << QUrl(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/LocalStorage/x.qml")) << false;
    QTest::newRow("climbing out of a module") << file("QtQuick/../QtWebEngine/qmldir") << false;
    // Other resources of the program, and movies that are not loaded.
    QTest::newRow("program resources") << QUrl(QStringLiteral("qrc:/locale/en/client.properties")) << false;
    QTest::newRow("resource root") << QUrl(QStringLiteral("qrc:/")) << false;
    QTest::newRow("no movie there") << QUrl(QStringLiteral("qrc:/ql-movie/1-00/main.qml")) << false;
    QTest::newRow("climbing out of the skins")
        << QUrl(QStringLiteral("qrc:/Quaylight/../locale/en/client.properties")) << false;
    QTest::newRow("qrc with a host") << QUrl(QStringLiteral("qrc://Quaylight/Controls/WindowPanelSkin.qml")) << false;
}

void tst_MovieLoader::sandboxAdmits()
{
    QFETCH(QUrl, url);
    QFETCH(bool, admitted);
    MovieEngine engine;
    QCOMPARE(engine.allows(url), admitted);
}

void tst_MovieLoader::sandboxNetworkRootMatchesSchemeHostAndPort_data()
{
    // Only compared, never requested.
    QTest::addColumn<QUrl>("root");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("admitted");
    const QUrl https(QStringLiteral("https://127.0.0.1:8443/game/"));
    QTest::newRow("https under https") << https << QUrl(QStringLiteral("https://127.0.0.1:8443/game/a.png")) << true;
    QTest::newRow("http under https, same host and port")
        << https << QUrl(QStringLiteral("http://127.0.0.1:8443/game/a.png")) << false;
    QTest::newRow("https under http, same host and port")
        << QUrl(QStringLiteral("http://127.0.0.1:8080/game/"))
        << QUrl(QStringLiteral("https://127.0.0.1:8080/game/a.png")) << false;
    QTest::newRow("another port") << https << QUrl(QStringLiteral("https://127.0.0.1:8444/game/a.png")) << false;
    QTest::newRow("default port against an explicit one")
        << https << QUrl(QStringLiteral("https://127.0.0.1/game/a.png")) << false;
    QTest::newRow("ws under http") << QUrl(QStringLiteral("http://127.0.0.1:8080/"))
                                   << QUrl(QStringLiteral("ws://127.0.0.1:8080/a.png")) << false;
}

void tst_MovieLoader::sandboxNetworkRootMatchesSchemeHostAndPort()
{
    QFETCH(QUrl, root);
    QFETCH(QUrl, url);
    QFETCH(bool, admitted);
    MovieEngine engine;
    engine.setNetworkRoots({root});
    QCOMPARE(engine.allows(url), admitted);
}

void tst_MovieLoader::importsOnlyListedQtModules()
{
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + QStringLiteral("/QtWebEngine/qmldir")))
        QSKIP("no unlisted Qt module installed here to try");
    MovieEngine engine;
    QQmlComponent listed(engine.engine());
    listed.setData("import QtQuick\nimport QtQuick.Layouts\nRowLayout {}\n",
                   QUrl(QStringLiteral("qrc:/ql-movie/test/Listed.qml")));
    std::unique_ptr<QObject> made(listed.create());
    QVERIFY2(made, qPrintable(listed.errorString()));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module URL refused: .*QtWebEngine/qmldir")));
    QQmlComponent unlisted(engine.engine());
    unlisted.setData("import QtQuick\nimport QtWebEngine\nItem {}\n",
                     QUrl(QStringLiteral("qrc:/ql-movie/test/Unlisted.qml")));
    QVERIFY(unlisted.isError());
    QVERIFY2(unlisted.errorString().contains(QLatin1String("QtWebEngine")), qPrintable(unlisted.errorString()));
}

void tst_MovieLoader::movieReachesOnlyItsOwnRoot()
{
    MovieEngine engine;
    MovieLoader other(&engine);
    LoadWatch otherWatch(other);
    other.loadBytes(movieBundle(QStringLiteral("timeline.swf")));
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("sandbox.swf")));
    QTRY_VERIFY(watch.settled() && otherWatch.settled());
    QObject *root = loader.root();
    QVERIFY2(root && other.root(), qPrintable(watch.error + otherWatch.error));

    // Its own files it reads.
    root->setProperty("externalUrl", QUrl(loader.resourceRoot().toString() + QStringLiteral("dot.png")));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageReady);

    // Another movie's root cannot be worked out from its bytes and its place in the load order.
    const QString otherRoot = other.resourceRoot().toString();
    const QString guessed = otherRoot.left(otherRoot.lastIndexOf(QLatin1Char('-'))) + QLatin1Char('/');
    QVERIFY(!engine.allows(QUrl(guessed + QStringLiteral("parts/Reel.qml"))));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module URL refused")));
    root->setProperty("externalDocument", QUrl(guessed + QStringLiteral("parts/Reel.qml")));
    QTRY_COMPARE(root->property("documentStatus").toInt(), LoaderError);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module network access refused")));
    QMetaObject::invokeMethod(root, "fetchText", Q_ARG(QVariant, guessed + QStringLiteral("paytable.txt")));
    QTRY_VERIFY(root->property("fetched").toString().startsWith(QLatin1String("error")));

    // Nor can it list the movies to find one.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module network access refused")));
    QMetaObject::invokeMethod(root, "fetchText", Q_ARG(QVariant, QStringLiteral("qrc:/ql-movie/")));
    QTRY_VERIFY(root->property("fetched").toString().startsWith(QLatin1String("error")));

    // Once a movie is gone its root is refused too.
    const QUrl ownDot(loader.resourceRoot().toString() + QStringLiteral("dot.png"));
    loader.unload();
    QTRY_VERIFY(!engine.allows(ownDot));
}

void tst_MovieLoader::loadsFromUrlWithinAllowedRoot()
{
    TestHttpServer server;
    server.route(QStringLiteral("/game/timeline.swf"),
                 TestHttpServer::Reply::ok(movieBundle(QStringLiteral("timeline.swf")), "application/octet-stream"));
    server.route(QStringLiteral("/game/missing.swf"), TestHttpServer::Reply::withStatus(404));
    MovieEngine engine;
    engine.setNetworkRoots({server.url(QStringLiteral("/game/"))});

    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.load(server.url(QStringLiteral("/game/timeline.swf?v=12")));
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));
    QVERIFY(loader.rootMovie());

    MovieLoader missing(&engine);
    LoadWatch missingWatch(missing);
    missing.load(server.url(QStringLiteral("/game/missing.swf")));
    QTRY_VERIFY(missingWatch.settled());
    QVERIFY2(missingWatch.error.contains(QLatin1String("404")), qPrintable(missingWatch.error));

    // A server that stops answering is the loader's I/O error too.
    {
        ScopedVirtualScheduler clock;
        server.route(QStringLiteral("/game/stalled.swf"), TestHttpServer::Reply::stall());
        MovieLoader stalled(&engine);
        LoadWatch stalledWatch(stalled);
        stalled.load(server.url(QStringLiteral("/game/stalled.swf")));
        QTRY_VERIFY(server.hasRequest(QStringLiteral("/game/stalled.swf")));
        clock->advance(UrlBinaryLoader::transferTimeoutMs());
        QTRY_VERIFY(stalledWatch.settled());
        QCOMPARE(stalledWatch.errors, 1);
        QVERIFY2(stalledWatch.error.contains(UrlBinaryLoader::TimeoutText), qPrintable(stalledWatch.error));
    }

    server.route(QStringLiteral("/elsewhere/timeline.swf"),
                 TestHttpServer::Reply::ok(movieBundle(QStringLiteral("timeline.swf"))));
    MovieLoader foreign(&engine);
    LoadWatch foreignWatch(foreign);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module network access refused")));
    foreign.load(server.url(QStringLiteral("/elsewhere/timeline.swf")));
    QTRY_VERIFY(foreignWatch.settled());
    QCOMPARE(foreignWatch.inits, 0);
    QCOMPARE(server.hits(QStringLiteral("/elsewhere/timeline.swf")), 0);
}

void tst_MovieLoader::typeModuleRegistersItsTypes()
{
    MovieEngine engine;
    MovieLoader types(&engine);
    LoadWatch watch(types);
    types.loadBytes(movieBundle(QStringLiteral("types.swf")));
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));

    QQmlComponent user(engine.engine());
    user.setData("import Demo.Types\nReel { symbols: 7 }\n", QUrl(QStringLiteral("qrc:/ql-test/user.qml")));
    std::unique_ptr<QObject> reel(user.create());
    QVERIFY2(reel, qPrintable(user.errorString()));
    QCOMPARE(reel->property("symbols").toInt(), 7);
}

void tst_MovieLoader::rootKeyIsStoredOnce_data()
{
    QTest::addColumn<QByteArray>("content"); // what the file holds before; "-" for no file
    QTest::addColumn<bool>("kept");          // whether that content is the key
    const QByteArray valid = QByteArray(32, '\x5a').toHex();
    QTest::newRow("no file") << QByteArray("-") << false;
    QTest::newRow("a stored key") << valid << true;
    QTest::newRow("a stored key with its line end") << valid + '\n' << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("too short") << valid.left(62) << false;
    QTest::newRow("not hex") << QByteArray(64, 'g') << false;
    QTest::newRow("too long") << valid + valid << false;
}

void tst_MovieLoader::rootKeyIsStoredOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("storage/movie-roots.key"));
    if (content != "-") {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("storage"))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        QCOMPARE(MovieRootKey::defaultPath(), AppStorage::filePath(QStringLiteral("movie-roots.key")));
    }
    if (content != "-" && !kept)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("movie root key is unreadable")));
    bool stored = false;
    const QByteArray key = MovieRootKey::load(path, &stored);
    QVERIFY(stored);
    QCOMPARE(key.size(), 32);
    if (kept)
        QCOMPARE(key, QByteArray(32, '\x5a'));
    else
        QVERIFY(key != QByteArray(32, '\x5a'));
    // The next start reads the same key; only its owner can.
    bool again = false;
    QCOMPARE(MovieRootKey::load(path, &again), key);
    QVERIFY(again);
    if (!kept)
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
}

void tst_MovieLoader::rootKeyThatCannotBeStoredServesOneRun()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("storage")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the storage folder should be
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("storage/movie-roots.key"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be stored")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be stored")));
    bool stored = true;
    const QByteArray first = MovieRootKey::load(path, &stored);
    QVERIFY(!stored);
    const QByteArray second = MovieRootKey::load(path, &stored);
    QCOMPARE(first.size(), 32);
    QVERIFY(first != second);
}

void tst_MovieLoader::rootFollowsContentAndKey()
{
    QTemporaryDir otherStorage;
    const auto restore = qScopeGuard([this] { AppStorage::setDirectory(m_storage.path()); });
    auto rootOf = [](const QByteArray &bytes) {
        MovieEngine engine; // a start of its own, with its own QML engine
        MovieLoader loader(&engine);
        LoadWatch watch(loader);
        loader.loadBytes(bytes);
        if (!QTest::qWaitFor([&] { return watch.settled(); }) || watch.inits != 1)
            return QString();
        return loader.resourceRoot().toString();
    };
    const QString first = rootOf(movieBundle(QStringLiteral("timeline.swf")));
    QVERIFY(first.startsWith(QLatin1String("qrc:/ql-movie/")));
    QCOMPARE(rootOf(movieBundle(QStringLiteral("timeline.swf"))), first);
    const QString otherContent = rootOf(movieBundle(QStringLiteral("oneframe.swf")));
    QVERIFY(!otherContent.isEmpty() && otherContent != first);
    AppStorage::setDirectory(otherStorage.path()); // another installation, another key
    const QString otherKey = rootOf(movieBundle(QStringLiteral("timeline.swf")));
    QVERIFY(!otherKey.isEmpty() && otherKey != first);

    // The same rule, without a load.
    const QByteArray digest = MovieEngine::digestOf(movieBundle(QStringLiteral("timeline.swf")));
    const QByteArray key = MovieRootKey::random();
    QCOMPARE(MovieEngine::rootFor(key, digest), MovieEngine::rootFor(key, digest));
    QVERIFY(MovieEngine::rootFor(key, digest) != MovieEngine::rootFor(MovieRootKey::random(), digest));
    QVERIFY(MovieEngine::rootFor(key, digest)
            != MovieEngine::rootFor(key, MovieEngine::digestOf(movieBundle(QStringLiteral("oneframe.swf")))));
}

void tst_MovieLoader::movieLoadedTwiceSharesItsRoot()
{
    MovieEngine engine;
    MovieLoader first(&engine);
    MovieLoader second(&engine);
    LoadWatch firstWatch(first);
    LoadWatch secondWatch(second);
    first.loadBytes(movieBundle(QStringLiteral("sandbox.swf")));
    second.loadBytes(movieBundle(QStringLiteral("sandbox.swf")));
    QTRY_VERIFY(firstWatch.settled() && secondWatch.settled());
    QVERIFY2(first.root() && second.root(), qPrintable(firstWatch.error + secondWatch.error));
    const QString root = first.resourceRoot().toString();
    QCOMPARE(second.resourceRoot().toString(), root);

    // One going leaves the other its files.
    QPointer<QObject> gone = first.root();
    first.unload();
    QTRY_VERIFY(gone.isNull());
    QVERIFY(engine.allows(QUrl(root + QStringLiteral("dot.png"))));
    second.root()->setProperty("externalUrl", QUrl(root + QStringLiteral("dot.png")));
    QTRY_COMPARE(second.root()->property("imageStatus").toInt(), ImageReady);
    QVERIFY(QFile::exists(QLatin1Char(':') + QUrl(root).path() + QStringLiteral("main.qml")));

    gone = second.root();
    second.unload();
    QTRY_VERIFY(gone.isNull());
    QTRY_VERIFY(!engine.allows(QUrl(root + QStringLiteral("dot.png"))));
    QTRY_VERIFY(!QFile::exists(QLatin1Char(':') + QUrl(root).path() + QStringLiteral("main.qml")));
}

void tst_MovieLoader::movieCannotReachAnotherMoviesFiles_data()
{
    // What a movie could try to reach another's files by: roots made from the
    // content alone, or with a secret other than this installation's, an
    // unloaded movie's real root, the listing of the roots, the key and the
    // compiled documents.
    QTest::addColumn<QString>("target");
    QTest::newRow("the loaded movie's digest") << "digest";
    QTest::newRow("its digest keyed with nothing") << "empty key";
    QTest::newRow("its digest keyed with another secret") << "other key";
    QTest::newRow("its digest, numbered as before") << "numbered";
    QTest::newRow("an unloaded movie's own root") << "unloaded";
    QTest::newRow("the list of roots") << "listing";
    QTest::newRow("the root key") << "key file";
    QTest::newRow("a compiled document") << "compiled";
}

void tst_MovieLoader::movieCannotReachAnotherMoviesFiles()
{
    QFETCH(QString, target);
    MovieEngine engine;
    engine.setLocalRoots({AppStorage::cacheDirectory()}); // as the launcher admits its cache
    MovieLoader other(&engine);
    LoadWatch otherWatch(other);
    other.loadBytes(movieBundle(QStringLiteral("timeline.swf")));
    MovieLoader gone(&engine);
    LoadWatch goneWatch(gone);
    gone.loadBytes(movieBundle(QStringLiteral("oneframe.swf")));
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle(QStringLiteral("sandbox.swf")));
    QTRY_VERIFY(watch.settled() && otherWatch.settled() && goneWatch.settled());
    QObject *root = loader.root();
    QVERIFY2(root && other.root() && gone.root(), qPrintable(watch.error + otherWatch.error + goneWatch.error));
    const QString goneRoot = gone.resourceRoot().toString();
    QPointer<QObject> goneObject = gone.root();
    gone.unload();
    QTRY_VERIFY(goneObject.isNull());

    const QByteArray digest = MovieEngine::digestOf(movieBundle(QStringLiteral("timeline.swf")));
    const auto keyed = [&](const QByteArray &key) {
        return QStringLiteral("qrc:/ql-movie/")
               + QString::fromLatin1(
                   QMessageAuthenticationCode::hash(digest, key, QCryptographicHash::Sha256).toHex().left(32))
               + QStringLiteral("/");
    };
    QString url;
    if (target == QLatin1String("digest"))
        url = QStringLiteral("qrc:/ql-movie/") + QString::fromLatin1(digest.toHex().left(32))
              + QStringLiteral("/parts/Reel.qml");
    else if (target == QLatin1String("empty key"))
        url = keyed(QByteArray()) + QStringLiteral("parts/Reel.qml");
    else if (target == QLatin1String("other key"))
        url = keyed(MovieRootKey::random()) + QStringLiteral("parts/Reel.qml");
    else if (target == QLatin1String("numbered"))
        url = QStringLiteral("qrc:/ql-movie/1-") + QString::fromLatin1(digest.toHex().left(32))
              + QStringLiteral("/parts/Reel.qml");
    else if (target == QLatin1String("unloaded"))
        url = goneRoot + QStringLiteral("main.qml");
    else if (target == QLatin1String("listing"))
        url = QStringLiteral("qrc:/ql-movie/");
    else if (target == QLatin1String("key file"))
        url = QUrl::fromLocalFile(MovieRootKey::defaultPath()).toString();
    else if (target == QLatin1String("compiled")) {
        const QStringList compiled = QDir(m_compiled.path()).entryList({QStringLiteral("*.qmlc")}, QDir::Files);
        QVERIFY(!compiled.isEmpty());
        url = QUrl::fromLocalFile(m_compiled.filePath(compiled.first())).toString();
    }
    QVERIFY(QFileInfo::exists(MovieRootKey::defaultPath()));
    QVERIFY2(!engine.allows(QUrl(url)), qPrintable(url));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module URL refused")));
    root->setProperty("externalDocument", QUrl(url));
    QTRY_COMPARE(root->property("documentStatus").toInt(), LoaderError);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Module network access refused")));
    QMetaObject::invokeMethod(root, "fetchText", Q_ARG(QVariant, url));
    QTRY_VERIFY(root->property("fetched").toString().startsWith(QLatin1String("error")));
    // The movie under its own root still reads its own files.
    root->setProperty("externalUrl", QUrl(loader.resourceRoot().toString() + QStringLiteral("dot.png")));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageReady);
}

void tst_MovieLoader::compiledMovieIsKeptBetweenStarts()
{
    QTemporaryDir storage; // an installation whose movies were never compiled
    AppStorage::setDirectory(storage.path());
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.diskcache.debug=true"));
    diskCacheMessages().clear();
    g_previousHandler = qInstallMessageHandler(recordDiskCache);
    const auto restore = qScopeGuard([this] {
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());
        AppStorage::setDirectory(m_storage.path());
    });
    const QStringList before = QDir(m_compiled.path()).entryList({QStringLiteral("*.qmlc")}, QDir::Files);
    auto start = [] {
        MovieEngine engine; // a start of its own: a new QML engine compiles or reads back
        MovieLoader loader(&engine);
        LoadWatch watch(loader);
        loader.loadBytes(movieBundle(QStringLiteral("timeline.swf")));
        if (!QTest::qWaitFor([&] { return watch.settled(); }) || watch.inits != 1)
            return QString();
        return loader.resourceRoot().toString();
    };
    const QString root = start();
    QVERIFY(!root.isEmpty());
    // Compiled in the first start: nothing to read back, so it was written.
    auto missedFor = [&] {
        int missed = 0;
        for (const QString &message : std::as_const(diskCacheMessages()))
            missed += message.contains(QLatin1String("Error loading")) && message.contains(root);
        return missed;
    };
    QCOMPARE(missedFor(), 2); // main.qml and parts/Reel.qml
    const QStringList after = QDir(m_compiled.path()).entryList({QStringLiteral("*.qmlc")}, QDir::Files);
    QCOMPARE(after.size(), before.size() + 2);

    diskCacheMessages().clear();
    QCOMPARE(start(), root);
    QVERIFY2(diskCacheMessages().isEmpty(), qPrintable(diskCacheMessages().join(QLatin1Char('\n'))));
    QCOMPARE(QDir(m_compiled.path()).entryList({QStringLiteral("*.qmlc")}, QDir::Files), after);
}

QTEST_MAIN(tst_MovieLoader)
#include "tst_movieloader.moc"
