/*
 * Runs complete game loads against a local HTTP server and checks what they fetch, decrypt, store
 * and refuse. GameServer encrypts the files, serves them and notes when each request arrives; Load
 * starts one load in its constructor and counts the outcome events that come back. Around each
 * test, init() and cleanup() install and remove a process-wide decryption phrase and a loader
 * factory that caches in a fresh folder. The tests then compare three views of the same load: the
 * events, the server's hit counts and the cache on disk. Background writes must be waited for
 * before the cache is read.
 */
#include "lobby/EngineMovieHost.h"
#include "platform/movies/MovieEngine.h"
#include "resources/CachedUrlLoader.h"
#include "resources/Decryptor.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/PendingCacheWrites.h"
#include "support/GameFiles.h"
#include "support/QmlModules.h"
#include "support/Settling.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"
#include "utils/ErrorEvent.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcherBase>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Used both to encrypt the served files and, through ScopedPhrase in init(), to decrypt them. The
// two sides must share it or no load gets past its description.
const QString Phrase = QStringLiteral("LoopbAckTst");
// Delays the replies for m1 to m5, not the other files. The check on when m5 is requested is
// measured against it.
constexpr int ModuleDelayMs = 200;

// The folder is the last directory of the URL path: /games/slots/fruit/m1.bin needs "fruit",
// /flex-frontend/main.swf needs "flex-frontend". A file encrypted for another folder would not
// decrypt to its content.
QByteArray encrypt(const QString &folder, const QByteArray &plain)
{
    return encryptFor(Phrase, folder, plain);
}

// A small game on a real local HTTP server, every file encrypted for its folder.
struct GameServer
{
    // Routes are set before any load exists, and a test may call serve() again to replace one of
    // them.
    GameServer()
    {
        // The clip gets no route here: the tests read its address and loop flag from the
        // description, and no load is expected to download it.
        QByteArray xml = "<game main='main.swf'><loadingClip url='clip.png' loop='0'/><modules>";
        for (int i = 1; i <= 5; ++i)
            xml += QStringLiteral("<swf name='m%1' url='m%1.bin'/>").arg(i).toUtf8();
        xml += "<swf name='types' url='types.swf' mode='extractTypes'/>"
               "<swf name='extra-config' url='extra.xml'/></modules></game>";
        serve(QStringLiteral("/games/slots/fruit/game.xml"), encrypt(QStringLiteral("fruit"), xml));
        serve(QStringLiteral("/flex-frontend/main.swf"),
              encrypt(QStringLiteral("flex-frontend"), movieBundle(QStringLiteral("oneframe.swf"))));
        serve(QStringLiteral("/games/slots/fruit/types.swf"),
              encrypt(QStringLiteral("fruit"), movieBundle(QStringLiteral("types.swf"))));
        serve(QStringLiteral("/games/slots/fruit/extra.xml"),
              encrypt(QStringLiteral("fruit"), "<extra><tickets label='A'/><tickets label='B'/></extra>"));
        for (int i = 1; i <= 5; ++i)
            serve(QStringLiteral("/games/slots/fruit/m%1.bin").arg(i),
                  encrypt(QStringLiteral("fruit"), QStringLiteral("module %1").arg(i).toUtf8()), ModuleDelayMs);
        // A game with a module that is not there.
        serve(QStringLiteral("/games/slots/broken/game.xml"),
              encrypt(QStringLiteral("broken"),
                      "<game main='main.swf'><modules><swf name='gone' url='gone.bin'/></modules></game>"));
        server.route(QStringLiteral("/games/slots/broken/gone.bin"), TestHttpServer::Reply::withStatus(404, "no"));
        // The lambda holds this, so a GameServer must stay where it was built. Requests are
        // recorded in the order the server receives them, timed from the end of the constructor.
        QObject::connect(&server, &TestHttpServer::requestReceived, &server,
                         [this](const TestHttpServer::Request &r) { arrivals.append({r.path, clock.elapsed()}); });
        clock.start();
    }

    void serve(const QString &path, const QByteArray &body, int delayMs = 0)
    {
        server.route(path, TestHttpServer::Reply::ok(body, "application/octet-stream").delayed(delayMs));
    }
    // Gives the time of the first request for the path, in milliseconds, or -1 if there was none.
    // Requests that did come have a time of 0 or more, so -1 sorts before them all.
    qint64 arrival(const QString &path) const
    {
        for (const auto &[p, t] : arrivals) {
            if (p == path)
                return t;
        }
        return -1;
    }

    TestHttpServer server;
    QElapsedTimer clock;
    QList<QPair<QString, qint64>> arrivals;
};

// What of a load could still report to it: its downloads, its background
// decryptions and its movies that have not loaded (a loaded one has made its
// one report).
int reportersLeft(const QObject &loader)
{
    // The search goes through all descendants. One running download, one decryption watcher, one
    // movie with a root and one without add up to 3.
    qsizetype left = loader.findChildren<BinaryLoader *>().size() + loader.findChildren<QFutureWatcherBase *>().size();
    const auto movies = loader.findChildren<GameMovie *>();
    for (const GameMovie *movie : movies)
        left += movie->root() ? 0 : 1;
    return int(left);
}

// One load with its outcome. The host is declared before the loader because the loader keeps a
// pointer to it: members are destroyed in reverse order, so the host outlives the loader. The
// listeners capture this, so a Load must not move.
struct Load
{
    Load(GameServer &game, MovieEngine &engine, const QString &folder, const QString &mainSwf = QString(),
         const QString &gamesLocation = QString())
        : host(&engine)
        , loader(game.server.baseUrl().toString(), mainSwf,
                 game.server.url(QStringLiteral("/games/slots/") + folder).toString())
    {
        // The movie host, the games location and both listeners are in place before load() is
        // called, so even an outcome reported during that call would be counted.
        loader.setMovieHost(&host);
        loader.setGamesLocation(gamesLocation);
        loader.addEventListener(GameResourceLoaderEvent::LOAD_COMPLETED, [this](Event &) { ++completed; });
        loader.addEventListener(GameResourceLoaderEvent::LOAD_FAILED, [this](Event &e) {
            ++failed;
            // The event carries its error as a QObject pointer inside a variant. If that is not an
            // ErrorEvent, the failure text stays empty while the failure still counts.
            auto *error = qobject_cast<ErrorEvent *>(static_cast<GameResourceLoaderEvent &>(e).extra().value<QObject *>());
            failure = error ? error->text() : QString();
        });
        loader.load();
    }
    // True means the load has ended, well or badly, within 15 seconds; callers must look at
    // completed and failed to tell which. It returns at once if the outcome is already in.
    bool run()
    {
        return QTest::qWaitFor([this] { return completed + failed > 0; }, 15000);
    }

    EngineMovieHost host;
    GameResourceLoader loader;
    int completed = 0;
    int failed = 0;
    QString failure;
};
} // namespace

// Qt Test calls init() and cleanup() around every data row as well, so each row starts with an
// empty cache.
class TestGameLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void downloadsDecryptsCachesAndRegisters();
    void missingModuleFailsAndStoresNothing();
    void corruptCopyIsFetchedAgain_data();
    void corruptCopyIsFetchedAgain();
    void downloadThatFailsToLoadIsNotKept_data();
    void downloadThatFailsToLoadIsNotKept();
    void filesComeFromTheGamesOriginsOnly_data();
    void filesComeFromTheGamesOriginsOnly();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Decryptor::ScopedPhrase> m_phrase;
    // Valid from init() on, since it dereferences m_dir.
    QString cacheRoot() const { return m_dir->path() + QStringLiteral("/cache"); }
};

void TestGameLoad::initTestCase()
{
    registerQmlModules<QmlModule::Platform>();
}

// The folder must exist before the factory is made, because the factory receives its path.
// Replacing m_dir also deletes the previous test's folder with the copies in it.
void TestGameLoad::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_phrase = std::make_unique<Decryptor::ScopedPhrase>(Phrase);
    GameResourceLoaderBase::setLoaderClass(CachedUrlLoader::factory(cacheRoot()));
}

// Both settings are global. Dropping the phrase here means the old scope has ended before init()
// opens the next one, so two scopes never overlap.
void TestGameLoad::cleanup()
{
    GameResourceLoaderBase::setLoaderClass({});
    m_phrase.reset();
}

void TestGameLoad::downloadsDecryptsCachesAndRegisters()
{
    GameServer game;
    MovieEngine engine;
    {
        // The inner scope destroys the first load before the cache is examined, so its copies have
        // to reach the disk without the loader that fetched them.
        Load first(game, engine, QStringLiteral("fruit"));
        QVERIFY(first.run());
        QVERIFY2(first.completed == 1, qPrintable(first.failure));
        const QVariantMap modules = first.loader.getModules().toMap();
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(modules.value(QStringLiteral("m%1").arg(i)).toByteArray(), QStringLiteral("module %1").arg(i).toUtf8());
        QVERIFY(first.loader.getSounds()
                    .toMap()
                    .value(QStringLiteral("Reel"))
                    .toUrl()
                    .toString()
                    .endsWith(QLatin1String("Reel.qml")));
        QVERIFY(first.loader.gameApplication());
        QCOMPARE(first.loader.gameApplication()->objectName(), QStringLiteral("oneFrameRoot"));
        QCOMPARE(first.loader.extraGameConfig()
                     .toMap()
                     .value(QStringLiteral("extra"))
                     .toMap()
                     .value(QStringLiteral("tickets"))
                     .toList()
                     .size(),
                 2);
        QCOMPARE(first.loader.loadingClipUrl(), QStringLiteral("clip.png"));
        QVERIFY(!first.loader.loadingClipLoop());
        QCOMPARE(game.server.lastRequest(QStringLiteral("/games/slots/fruit/m1.bin")).query, QStringLiteral("v=0"));
    }
    // One description, the main movie, the types module, the extra configuration and five byte
    // modules make 9. A repeated download or a request for the clip would raise the count.
    QCOMPARE(game.server.totalHits(), 9);
    // The fifth module waits until one of the first three is done: it cannot
    // arrive before a module reply, which the server holds back.
    const qint64 firstModule = game.arrival(QStringLiteral("/games/slots/fruit/m1.bin"));
    QVERIFY(game.arrival(QStringLiteral("/games/slots/fruit/m4.bin")) >= firstModule);
    // The gap must be at least 200 * 9 / 10 = 180 ms, which leaves a tenth of the delay for timer
    // inaccuracy. If all five modules were requested together, it would be close to 0.
    QVERIFY2(game.arrival(QStringLiteral("/games/slots/fruit/m5.bin")) - firstModule >= ModuleDelayMs * 9 / 10,
             qPrintable(QString::number(game.arrival(QStringLiteral("/games/slots/fruit/m5.bin")) - firstModule)));

    // The copies are kept still encrypted, and serve the next load.
    PendingCacheWrites::instance().waitForAll();
    Cache cache(cacheRoot());
    // Copies are keyed by the full address including the query, so the key needs the v=0 that the
    // loader adds.
    const QString copy = game.server.url(QStringLiteral("/games/slots/fruit/m1.bin?v=0")).toString();
    // Comparing with a fresh encryption works because the same phrase, folder and text give the
    // same bytes.
    QCOMPARE(cache.loadFromCache(copy).value, encrypt(QStringLiteral("fruit"), "module 1"));
    Load second(game, engine, QStringLiteral("fruit"));
    QVERIFY(second.run());
    QVERIFY2(second.completed == 1, qPrintable(second.failure));
    // Still 9 after the second load: every file came from the cache, the description included.
    QCOMPARE(game.server.totalHits(), 9);
    QCOMPARE(second.loader.getModules().toMap().value(QStringLiteral("m3")).toByteArray(), QByteArray("module 3"));
}

void TestGameLoad::missingModuleFailsAndStoresNothing()
{
    // Declared first so that it is in force before the load is built and until after it is
    // destroyed.
    ScopedVirtualScheduler clock;
    GameServer game;
    MovieEngine engine;
    Load load(game, engine, QStringLiteral("broken"));
    QVERIFY(load.run());
    QCOMPARE(load.failed, 1);
    QCOMPARE(load.completed, 0);
    QVERIFY2(load.failure.contains(QLatin1String("404")), qPrintable(load.failure));
    PendingCacheWrites::instance().waitForAll();
    Cache cache(cacheRoot());
    QVERIFY(!cache.isCachedResource(game.server.url(QStringLiteral("/games/slots/broken/gone.bin?v=0")).toString()));
    // Each file is stored on its own merit: the description arrived intact and stays cached
    // although the load as a whole failed.
    QVERIFY(cache.isCachedResource(game.server.url(QStringLiteral("/games/slots/broken/game.xml?v=0")).toString()));
    // Nothing more after the failure: nothing of the load is left that could
    // report, no timer of it fires however long one waits, and whatever it
    // had queued has been delivered.
    QVERIFY(QTest::qWaitFor([&] { return reportersLeft(load.loader) == 0; }, 10000));
    // The order matters: with no reporter left, ten virtual minutes let any remaining timer fire,
    // then the posted events are delivered, and only after that do the unchanged counts mean
    // anything.
    clock->advance(10 * 60 * 1000);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(load.failed, 1);
    QCOMPARE(load.completed, 0);
}

void TestGameLoad::corruptCopyIsFetchedAgain_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    QTest::newRow("description") << "/games/slots/fruit/game.xml" << "fruit" << "not XML";
    QTest::newRow("main movie") << "/flex-frontend/main.swf" << "flex-frontend" << "";
    QTest::newRow("type module") << "/games/slots/fruit/types.swf" << "fruit" << "";
    QTest::newRow("extra configuration") << "/games/slots/fruit/extra.xml" << "fruit" << "not XML";
}

void TestGameLoad::corruptCopyIsFetchedAgain()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    GameServer game;
    MovieEngine engine;
    Cache cache(cacheRoot());
    // The port is part of the address, so the key can be built only once the server is up.
    const QString url = game.server.url(path + QStringLiteral("?v=0")).toString();
    // A damaged copy on disk: it decrypts to bytes that are neither XML nor a movie.
    QVERIFY(cache.saveToCache(encrypt(folder, "<game><modules"), url).ok());
    {
        Load broken(game, engine, QStringLiteral("fruit"));
        QVERIFY(broken.run());
        QCOMPARE(broken.failed, 1);
        QVERIFY2(broken.failure.contains(error), qPrintable(broken.failure));
    }
    // No hit shows that the failure came from the stored copy and not from a download. The copy
    // must already be gone when the failure is reported, as nothing is waited for before the next
    // check.
    QCOMPARE(game.server.hits(path), 0);
    QVERIFY(!cache.isCachedResource(url)); // dropped, so the next load goes to the server
    Load again(game, engine, QStringLiteral("fruit"));
    QVERIFY(again.run());
    QVERIFY2(again.completed == 1, qPrintable(again.failure));
    QCOMPARE(game.server.hits(path), 1);
}

void TestGameLoad::downloadThatFailsToLoadIsNotKept_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("description that is not XML") << "/games/slots/fruit/game.xml" << "fruit";
    QTest::newRow("main movie that does not load") << "/flex-frontend/main.swf" << "flex-frontend";
    QTest::newRow("type module that does not load") << "/games/slots/fruit/types.swf" << "fruit";
    QTest::newRow("extra configuration that is not XML") << "/games/slots/fruit/extra.xml" << "fruit";
}

// Unlike the test above, the damage is on the server, so every start must fail and must leave no
// copy behind.
void TestGameLoad::downloadThatFailsToLoadIsNotKept()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    GameServer game;
    // The server hands out a damaged file: neither XML nor a movie once decrypted.
    game.serve(path, encrypt(folder, "<game><modules"));
    MovieEngine engine;
    Cache cache(cacheRoot());
    const QString url = game.server.url(path + QStringLiteral("?v=0")).toString();
    for (int start = 1; start <= 2; ++start) {
        Load broken(game, engine, QStringLiteral("fruit"));
        QVERIFY(broken.run());
        QCOMPARE(broken.failed, 1);
        // Downloads still running after the failure could queue further writes. Waiting for them
        // first makes waitForAll() cover those writes too.
        QVERIFY(QTest::qWaitFor([&] { return reportersLeft(broken.loader) == 0; }, 10000));
        PendingCacheWrites::instance().waitForAll();
        QVERIFY(!cache.isCachedResource(url));
        // Each start asks the server again instead of failing on a stored copy.
        QCOMPARE(game.server.hits(path), start);
    }
}

// The last column tells whether the load should complete. The second server counts as the game's
// own only when it is passed as the games location.
void TestGameLoad::filesComeFromTheGamesOriginsOnly_data()
{
    // "{abroad}" stands for the base URL of a second server: another origin.
    QTest::addColumn<QString>("modules");
    QTest::addColumn<QString>("mainSwf");
    QTest::addColumn<bool>("abroadIsGamesLocation");
    QTest::addColumn<bool>("loads");
    const QString own = QStringLiteral("<swf name='m1' url='m1.bin'/>");
    QTest::newRow("byte module from another origin")
        << own + QStringLiteral("<swf name='x' url='{abroad}games/slots/abroad/x.bin'/>") << "" << false << false;
    QTest::newRow("code module from another origin")
        << "<swf name='t' url='{abroad}games/slots/abroad/types.swf' mode='extractTypes'/>" << "" << false << false;
    QTest::newRow("main movie from another origin") << own << "{abroad}flex-frontend/main.swf" << false << false;
    QTest::newRow("code module from the games location")
        << "<swf name='t' url='{abroad}games/slots/abroad/types.swf' mode='extractTypes'/>" << "" << true << true;
    // This movie lies under flex-frontend/ while the games location ends in games/, and it still
    // loads: the origin decides, not the path.
    QTest::newRow("main movie from the games location") << own << "{abroad}flex-frontend/main.swf" << true << true;
    QTest::newRow("modules from the server") << own << "" << false << true;
}

void TestGameLoad::filesComeFromTheGamesOriginsOnly()
{
    QFETCH(QString, modules);
    QFETCH(QString, mainSwf);
    QFETCH(bool, abroadIsGamesLocation);
    QFETCH(bool, loads);
    GameServer game;
    GameServer abroad; // the same files on another port
    const QString base = abroad.server.baseUrl().toString();
    // The placeholder is followed directly by a path such as games/slots, so the prefix must end
    // in exactly one slash.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    abroad.serve(QStringLiteral("/games/slots/abroad/x.bin"), encrypt(QStringLiteral("abroad"), "x"));
    abroad.serve(QStringLiteral("/games/slots/abroad/types.swf"),
                 encrypt(QStringLiteral("abroad"), movieBundle(QStringLiteral("types.swf"))));
    game.serve(
        QStringLiteral("/games/slots/abroad/game.xml"),
        encrypt(QStringLiteral("abroad"), "<game main='main.swf'><modules>"
                                              + QString(modules).replace(QStringLiteral("{abroad}"), prefix).toUtf8()
                                              + "</modules></game>"));
    game.serve(QStringLiteral("/games/slots/abroad/m1.bin"), encrypt(QStringLiteral("abroad"), "module 1"));
    MovieEngine engine;
    const int abroadBefore = abroad.server.totalHits();
    Load load(game, engine, QStringLiteral("abroad"), QString(mainSwf).replace(QStringLiteral("{abroad}"), prefix),
              abroadIsGamesLocation ? prefix + QStringLiteral("games/") : QString());
    QVERIFY(load.run());
    QCOMPARE(load.completed, loads ? 1 : 0);
    if (loads) {
        QVERIFY2(load.failed == 0, qPrintable(load.failure));
        return;
    }
    // The refusal has to name its reason; a plain download error would not contain this word.
    QVERIFY2(load.failure.contains(QLatin1String("outside")), qPrintable(load.failure));
    // A request still under way could reach the second server late, so the hit count is compared
    // once the load has nothing left running.
    QVERIFY(QTest::qWaitFor([&] { return reportersLeft(load.loader) == 0; }, 10000));
    QCOMPARE(abroad.server.totalHits(), abroadBefore); // never asked
}

QTEST_MAIN(TestGameLoad)
#include "tst_gameload.moc"
