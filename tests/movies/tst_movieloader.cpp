#include "support/GameFiles.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include "platform/movies/BinaryLoader.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"

#include <QFile>
#include <QFileInfo>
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
    loader.loadBytes(movieBundle("timeline.swf"));
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));
    QCOMPARE(qmlEngine(loader.root()), &launcherEngine);
}

void tst_MovieLoader::initTestCase()
{
    // Script reads of local and resource files on, as a hostile module would wish: the gate must still hold.
    qputenv("QML_XHR_ALLOW_FILE_READ", "1");
    registerQmlModules<QmlModule::Platform>();
}

void tst_MovieLoader::loadsFromBytesSharingLauncherTypes()
{
    MovieEngine engine;
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle("timeline.swf"));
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
    QVERIFY(loader.findChild("reel"));
    QCOMPARE(root->nestedMovies().size(), 1);
    QVERIFY(loader.typeNames().contains("parts.Reel"));

    QVariant described;
    QVERIFY(QMetaObject::invokeMethod(root, "describe", Q_RETURN_ARG(QVariant, described), Q_ARG(QVariant, "frames")));
    QCOMPARE(described.toString(), QStringLiteral("frames:3"));
    QVERIFY(!QMetaObject::invokeMethod(root, "start_game"));
}

void tst_MovieLoader::timelineRunsOnSchedulerAndUnloadReleases()
{
    ScopedVirtualScheduler clock;
    MovieEngine engine;
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle("timeline.swf"));
    QTRY_VERIFY(watch.settled());
    Movie *root = loader.rootMovie();
    QVERIFY(root);
    QVERIFY(root->isPlaying());
    QCOMPARE(root->currentFrame(), 1);
    clock->advance(40); // one frame at 25 fps
    QCOMPARE(root->currentFrame(), 2);
    clock->advance(80);
    QCOMPARE(root->currentFrame(), 1); // wrapped after the last frame

    auto *nested = qobject_cast<Movie *>(loader.findChild("nested"));
    auto *deep = qobject_cast<Movie *>(loader.findChild("deepNested"));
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
    QByteArray truncated = movieBundle("timeline.swf");
    truncated.chop(truncated.size() / 2);
    QTest::newRow("not a bundle") << QByteArray("GIF89a....") << "signature";
    QTest::newRow("truncated download") << truncated << "Not a valid movie bundle";
    QTest::newRow("zstd bundle") << movieBundle("timeline-zstd.swf") << "zstd";
    QTest::newRow("native plugin") << movieBundle("plugin.swf") << "native plugin";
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
    QFile picture(outside.filePath("secret.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(pngBytes());
    picture.close();
    QFile document(outside.filePath("Evil.qml"));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("import QtQuick\nItem {}\n");
    document.close();

    MovieEngine engine;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module URL refused"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module URL refused"));
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle("sandbox.swf"));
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
    QVERIFY(!engine.allows(QUrl::fromLocalFile(outside.path() + "/../" + QFileInfo(outside.path()).fileName() + "x/a.png")));
    QVERIFY(engine.allows(QUrl::fromLocalFile(outside.filePath("a/../secret.png"))));
    QVERIFY(!engine.allows(QUrl("ftp://127.0.0.1/a.png")));

    // The shaders Qt's graphical effects compile into the cache load back;
    // nothing else there does, and no shader file elsewhere.
    const QString shaders = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/_qt_QGfxShaderBuilder_") + QLatin1String(qVersion());
    QVERIFY(engine.allows(QUrl::fromLocalFile(shaders + "/0123abcd.qsb")));
    QVERIFY(!engine.allows(QUrl::fromLocalFile(shaders + "/notes.txt")));
    QVERIFY(!engine.allows(QUrl::fromLocalFile(shaders + "/../elsewhere.qsb")));
    QVERIFY(!engine.allows(QUrl::fromLocalFile(QDir::tempPath() + "/0123abcd.qsb")));
}

void tst_MovieLoader::sandboxLimitsNetwork()
{
    TestHttpServer server;
    server.route("/game/pic.png", TestHttpServer::Reply::ok(pngBytes(), "image/png"));
    server.route("/other/pic.png", TestHttpServer::Reply::ok(pngBytes(), "image/png"));

    MovieEngine engine;
    engine.setNetworkRoots({server.url("/game/")});
    QVERIFY(engine.allows(server.url("/game/pic.png?v=3")));
    QVERIFY(!engine.allows(server.url("/game/../other/pic.png")));
    QVERIFY(!engine.allows(server.url("/gamex/pic.png")));
    QVERIFY(!engine.allows(QUrl("http://127.0.0.2:" + QString::number(server.port()) + "/game/pic.png")));

    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle("sandbox.swf"));
    QTRY_VERIFY(watch.settled());
    QObject *root = loader.root();
    QVERIFY(root);
    root->setProperty("externalUrl", server.url("/game/pic.png"));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageReady);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module URL refused"));
    root->setProperty("externalUrl", server.url("/other/pic.png"));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageError);
    QCOMPARE(server.hits("/other/pic.png"), 0);

    // The engine's own network access refuses the same, for code that goes around the gate.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module network access refused"));
    QNetworkReply *reply = engine.engine()->networkAccessManager()->get(QNetworkRequest(server.url("/other/pic.png")));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::ContentAccessDenied);
    QCOMPARE(server.hits("/other/pic.png"), 0);
    reply->deleteLater();
}

void tst_MovieLoader::sandboxAdmits_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("admitted");
    const QString qml = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    auto file = [&](const char *path) { return QUrl::fromLocalFile(qml + QLatin1Char('/') + QLatin1String(path)); };
    // The launcher's shared skins and QML modules.
    QTest::newRow("launcher skin") << QUrl("qrc:/Quaylight/Controls/WindowPanelSkin.qml") << true;
    QTest::newRow("launcher module") << QUrl("qrc:/Quaylight/Platform/qmldir") << true;
    // Qt's modules on the list, on disk and compiled in.
    QTest::newRow("QtQuick") << file("QtQuick/qmldir") << true;
    QTest::newRow("QtQuick.Layouts") << file("QtQuick/Layouts/qmldir") << true;
    QTest::newRow("a Controls style") << file("QtQuick/Controls/Basic/qmldir") << true;
    QTest::newRow("graphical effects") << file("Qt5Compat/GraphicalEffects/qmldir") << true;
    QTest::newRow("compiled-in Controls")
        << QUrl("qrc:/qt-project.org/imports/QtQuick/Controls/Basic/Button.qml") << true;
    // Everything else in Qt's QML folder is not on the list.
    QTest::newRow("web engine") << file("QtWebEngine/qmldir") << false;
    QTest::newRow("web engine part") << file("QtWebEngine/ControlsDelegates/qmldir") << false;
    QTest::newRow("local storage") << file("QtQuick/LocalStorage/qmldir") << false;
    QTest::newRow("dialogs") << file("QtQuick/Dialogs/qmldir") << false;
    QTest::newRow("labs") << file("Qt/labs/folderlistmodel/qmldir") << false;
    QTest::newRow("type list beside the modules") << file("builtins.qmltypes") << false;
    QTest::newRow("compiled-in local storage")
        << QUrl("qrc:/qt-project.org/imports/QtQuick/LocalStorage/x.qml") << false;
    QTest::newRow("climbing out of a module") << file("QtQuick/../QtWebEngine/qmldir") << false;
    // Other resources of the program, and movies that are not loaded.
    QTest::newRow("program resources") << QUrl("qrc:/locale/en/client.properties") << false;
    QTest::newRow("resource root") << QUrl("qrc:/") << false;
    QTest::newRow("no movie there") << QUrl("qrc:/ql-movie/1-00/main.qml") << false;
    QTest::newRow("climbing out of the skins") << QUrl("qrc:/Quaylight/../locale/en/client.properties") << false;
    QTest::newRow("qrc with a host") << QUrl("qrc://Quaylight/Controls/WindowPanelSkin.qml") << false;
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
    const QUrl https("https://127.0.0.1:8443/game/");
    QTest::newRow("https under https") << https << QUrl("https://127.0.0.1:8443/game/a.png") << true;
    QTest::newRow("http under https, same host and port") << https << QUrl("http://127.0.0.1:8443/game/a.png") << false;
    QTest::newRow("https under http, same host and port")
        << QUrl("http://127.0.0.1:8080/game/") << QUrl("https://127.0.0.1:8080/game/a.png") << false;
    QTest::newRow("another port") << https << QUrl("https://127.0.0.1:8444/game/a.png") << false;
    QTest::newRow("default port against an explicit one") << https << QUrl("https://127.0.0.1/game/a.png") << false;
    QTest::newRow("ws under http") << QUrl("http://127.0.0.1:8080/") << QUrl("ws://127.0.0.1:8080/a.png") << false;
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
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + "/QtWebEngine/qmldir"))
        QSKIP("no unlisted Qt module installed here to try");
    MovieEngine engine;
    QQmlComponent listed(engine.engine());
    listed.setData("import QtQuick\nimport QtQuick.Layouts\nRowLayout {}\n", QUrl("qrc:/ql-movie/test/Listed.qml"));
    std::unique_ptr<QObject> made(listed.create());
    QVERIFY2(made, qPrintable(listed.errorString()));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module URL refused: .*QtWebEngine/qmldir"));
    QQmlComponent unlisted(engine.engine());
    unlisted.setData("import QtQuick\nimport QtWebEngine\nItem {}\n", QUrl("qrc:/ql-movie/test/Unlisted.qml"));
    QVERIFY(unlisted.isError());
    QVERIFY2(unlisted.errorString().contains("QtWebEngine"), qPrintable(unlisted.errorString()));
}

void tst_MovieLoader::movieReachesOnlyItsOwnRoot()
{
    MovieEngine engine;
    MovieLoader other(&engine);
    LoadWatch otherWatch(other);
    other.loadBytes(movieBundle("timeline.swf"));
    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.loadBytes(movieBundle("sandbox.swf"));
    QTRY_VERIFY(watch.settled() && otherWatch.settled());
    QObject *root = loader.root();
    QVERIFY2(root && other.root(), qPrintable(watch.error + otherWatch.error));

    // Its own files it reads.
    root->setProperty("externalUrl", QUrl(loader.resourceRoot().toString() + "dot.png"));
    QTRY_COMPARE(root->property("imageStatus").toInt(), ImageReady);

    // Another movie's root cannot be worked out from its bytes and its place in the load order.
    const QString otherRoot = other.resourceRoot().toString();
    const QString guessed = otherRoot.left(otherRoot.lastIndexOf('-')) + '/';
    QVERIFY(!engine.allows(QUrl(guessed + "parts/Reel.qml")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module URL refused"));
    root->setProperty("externalDocument", QUrl(guessed + "parts/Reel.qml"));
    QTRY_COMPARE(root->property("documentStatus").toInt(), LoaderError);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module network access refused"));
    QMetaObject::invokeMethod(root, "fetchText", Q_ARG(QVariant, guessed + "paytable.txt"));
    QTRY_VERIFY(root->property("fetched").toString().startsWith("error"));

    // Nor can it list the movies to find one.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module network access refused"));
    QMetaObject::invokeMethod(root, "fetchText", Q_ARG(QVariant, "qrc:/ql-movie/"));
    QTRY_VERIFY(root->property("fetched").toString().startsWith("error"));

    // Once a movie is gone its root is refused too.
    const QUrl ownDot(loader.resourceRoot().toString() + "dot.png");
    loader.unload();
    QTRY_VERIFY(!engine.allows(ownDot));
}

void tst_MovieLoader::loadsFromUrlWithinAllowedRoot()
{
    TestHttpServer server;
    server.route("/game/timeline.swf", TestHttpServer::Reply::ok(movieBundle("timeline.swf"), "application/octet-stream"));
    server.route("/game/missing.swf", TestHttpServer::Reply::withStatus(404));
    MovieEngine engine;
    engine.setNetworkRoots({server.url("/game/")});

    MovieLoader loader(&engine);
    LoadWatch watch(loader);
    loader.load(server.url("/game/timeline.swf?v=12"));
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));
    QVERIFY(loader.rootMovie());

    MovieLoader missing(&engine);
    LoadWatch missingWatch(missing);
    missing.load(server.url("/game/missing.swf"));
    QTRY_VERIFY(missingWatch.settled());
    QVERIFY2(missingWatch.error.contains("404"), qPrintable(missingWatch.error));

    // A server that stops answering is the loader's I/O error too.
    {
        ScopedVirtualScheduler clock;
        server.route("/game/stalled.swf", TestHttpServer::Reply::stall());
        MovieLoader stalled(&engine);
        LoadWatch stalledWatch(stalled);
        stalled.load(server.url("/game/stalled.swf"));
        QTRY_VERIFY(server.hasRequest("/game/stalled.swf"));
        clock->advance(UrlBinaryLoader::transferTimeoutMs());
        QTRY_VERIFY(stalledWatch.settled());
        QCOMPARE(stalledWatch.errors, 1);
        QVERIFY2(stalledWatch.error.contains(UrlBinaryLoader::TimeoutText), qPrintable(stalledWatch.error));
    }

    server.route("/elsewhere/timeline.swf", TestHttpServer::Reply::ok(movieBundle("timeline.swf")));
    MovieLoader foreign(&engine);
    LoadWatch foreignWatch(foreign);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module network access refused"));
    foreign.load(server.url("/elsewhere/timeline.swf"));
    QTRY_VERIFY(foreignWatch.settled());
    QCOMPARE(foreignWatch.inits, 0);
    QCOMPARE(server.hits("/elsewhere/timeline.swf"), 0);
}

void tst_MovieLoader::typeModuleRegistersItsTypes()
{
    MovieEngine engine;
    MovieLoader types(&engine);
    LoadWatch watch(types);
    types.loadBytes(movieBundle("types.swf"));
    QTRY_VERIFY(watch.settled());
    QVERIFY2(watch.inits == 1, qPrintable(watch.error));

    QQmlComponent user(engine.engine());
    user.setData("import Demo.Types\nReel { symbols: 7 }\n", QUrl("qrc:/ql-test/user.qml"));
    std::unique_ptr<QObject> reel(user.create());
    QVERIFY2(reel, qPrintable(user.errorString()));
    QCOMPARE(reel->property("symbols").toInt(), 7);
}

QTEST_MAIN(tst_MovieLoader)
#include "tst_movieloader.moc"
