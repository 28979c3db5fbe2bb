/*
 * Exercises the disk caches of downloaded files: how a URL maps to a path, how copies are written,
 * sealed, read back and removed, and how a loader chooses between the copy and the network. Most
 * loader tests route a reply on a local HTTP server, call runLoad(), and then compare the bytes,
 * the order of the signals and the server's hit count. Copies are written behind the load through
 * the process-wide PendingCacheWrites, so a test must wait for it before it looks at the disk.
 * Each test and each data row gets a temporary folder of its own.
 */
#include "platform/AppStorage.h"
#include "platform/BinaryLoader.h"
#include "platform/NetworkAccess.h"
#include "resources/Cache.h"
#include "resources/CachedUrlLoader.h"
#include "resources/LobbyCache.h"
#include "resources/PendingCacheWrites.h"
#include "resources/ResourceLoadedEvent.h"
#include "support/FakeBackupExclusion.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/Settling.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

namespace {
// Holds every thread of the global pool until released (or until it goes),
// so that pool jobs queue up behind it.
class PoolThreadsHeld
{
public:
    PoolThreadsHeld()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        // One job for each thread the pool may run; each blocks on m_release until it is let go.
        for (int i = 0; i < m_threads; ++i) {
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_release.acquire();
                m_ended.release();
            });
        }
        // Returns only once every holder is running. Without this wait a holder could still be
        // queued, and a job started next might find a free thread.
        m_started.acquire(m_threads);
    }
    // A holder may be preempted between its two steps: the semaphores stay
    // until every holder is through.
    ~PoolThreadsHeld()
    {
        // Letting the holders go is not enough: they still use the semaphores until they have
        // signalled their end, so the members must outlive that.
        release();
        m_ended.acquire(m_threads);
    }
    void release()
    {
        // A test may release early and the destructor releases again; the flag makes the second
        // call do nothing.
        if (std::exchange(m_released, true))
            return;
        m_release.release(m_threads);
    }

private:
    // Read once, so the same number is started, awaited and released even if the pool's limit
    // changes meanwhile.
    const int m_threads;
    bool m_released = false;
    QSemaphore m_started;
    QSemaphore m_release;
    QSemaphore m_ended;
};

// Runs one load to its end; returns the bytes or the failure text.
struct LoadOutcome
{
    bool ok = false;
    QByteArray bytes;
    QString error;
    // The names of the signals in the order they arrived, so a test can check both the sequence
    // and that nothing came twice.
    QStringList order;
};

// The connections are made before load(), so no signal is missed. afterStart runs straight after
// load() returns, before this function turns the event loop, which lets a test act between the
// start of a load and its result. After a time-out the outcome is returned with ok still false.
LoadOutcome runLoad(CachedUrlLoader &loader, const QUrl &url, const std::function<void()> &afterStart = {})
{
    LoadOutcome out;
    bool done = false;
    // The context of the connections below: they end with this function, so the same loader can be
    // run again without signals reaching locals that are gone.
    QObject guard;
    QObject::connect(&loader, &CachedUrlLoader::resourceLoaded, &guard, [&](ResourceLoadedEvent *e) {
        out.order << QStringLiteral("resourceLoaded");
        // Inside a lambda a failed comparison leaves only the lambda; the test is marked as
        // failed, but the load goes on to its end.
        QCOMPARE(e->url(), url.toString());
        QCOMPARE(e->localPath(), loader.cachedPath());
    });
    QObject::connect(&loader, &BinaryLoader::complete, &guard, [&](const QByteArray &bytes) {
        out.order << QStringLiteral("complete");
        out.ok = true;
        out.bytes = bytes;
        done = true;
    });
    QObject::connect(&loader, &BinaryLoader::failed, &guard, [&](const QString &error) {
        out.order << QStringLiteral("failed");
        out.error = error;
        done = true;
    });
    loader.load(url);
    if (afterStart)
        afterStart();
    // On failure the macro executes a bare return, which this function cannot contain because it
    // returns a value. The lambda gives it a void function to leave.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    // The copy lands behind the load: the checks that follow look at the disk.
    PendingCacheWrites::instance().waitForAll();
    return out;
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

// Qt Test calls init() before each test function and each data row. The slots with the _data
// suffix only fill the table for the slot of the same name.
class TestCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cachePath_data();
    void cachePath();
    void differentUrlsGetDifferentCopies_data();
    void differentUrlsGetDifferentCopies();
    void saveLoadRemove();
    void lobbyCacheFolders();
    void downloadThenServeFromCopy();
    void copyBeingWritten_data();
    void copyBeingWritten();
    void goneCacheFolderIsNotMadeAgain();
    void burstOfCopiesEachLandOnce_data();
    void burstOfCopiesEachLandOnce();
    void waitForAllWithEveryPoolThreadBusy();
    void failedDownloadsStoreNothing_data();
    void failedDownloadsStoreNothing();
    void loadAgainReportsOnlyTheLatest();
    void unstorableCopyStillCompletes();
    void tornCopyIsFetchedAgain_data();
    void tornCopyIsFetchedAgain();
    void copyGoneBeforeItIsReadIsFetchedAgain();
    void storageFormFolders();
    void supersededVersionCopiesAreRemoved_data();
    void supersededVersionCopiesAreRemoved();
    void cacheFoldersAreExcludedFromBackups();
    void encodedTraversalAsTheLoaderPassesIt_data();
    void encodedTraversalAsTheLoaderPassesIt();
    void interruptedWriteLeavesNoTrace_data();
    void interruptedWriteLeavesNoTrace();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A level below the temporary folder, so that a path escaping the cache lands where a test can
    // look for it and is still cleaned up.
    QString root() const { return m_dir->path() + QStringLiteral("/cache"); }
};

void TestCache::init()
{
    // Replacing the pointer deletes the previous folder with its contents, so no copy is carried
    // from one row to the next.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestCache::cachePath_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("relative"); // below the cache folder; "" means not cached
    auto row = [](const char *name, const QString &url, const QString &relative) {
        QTest::newRow(name) << url << relative;
    };
    // Scheme and port are left out, and the question mark is encoded, so "game.xml?v=7" becomes
    // one file name, "game.xml%3Fv=7".
    row("host, path and query", QStringLiteral("https://h:8443/games/x/game.xml?v=7"),
        QStringLiteral("h/games/x/game.xml%3Fv=7"));
    row("port and scheme dropped", QStringLiteral("http://h/games/x/game.xml?v=7"),
        QStringLiteral("h/games/x/game.xml%3Fv=7"));
    row("path keeps its case", QStringLiteral("http://h/Games/X.swf"), QStringLiteral("h/Games/X.swf"));
    row("several parameters", QStringLiteral("http://h/a.swf?v=1&t=2"), QStringLiteral("h/a.swf%3Fv=1&t=2"));
    row("empty version", QStringLiteral("http://h/a.swf?v="), QStringLiteral("h/a.swf%3Fv="));
    row("fragment kept", QStringLiteral("http://h/a.swf?v=1#top"), QStringLiteral("h/a.swf%3Fv=1#top"));
    row("fragment without query", QStringLiteral("http://h/g/a.swf#x/../y"), QStringLiteral("h/g/a.swf#x%2F..%2Fy"));
    row("question mark inside the fragment", QStringLiteral("http://h/a.swf#p?q"), QStringLiteral("h/a.swf#p%3Fq"));
    // The dots are encoded, which makes each segment an ordinary folder name instead of a step
    // upwards.
    row("dot-dot segments stay inside", QStringLiteral("http://h/games/../../../etc/passwd"),
        QStringLiteral("h/games/%2E%2E/%2E%2E/%2E%2E/etc/passwd"));
    // The percent sign itself is escaped, "%2e" to "%252e", so this text cannot meet the encoded
    // form of a plain dot-dot.
    row("encoded traversal stays text", QStringLiteral("http://h/a/%2e%2e/b"), QStringLiteral("h/a/%252e%252e/b"));
    row("slash in the query makes no folder", QStringLiteral("http://h/a.swf?p=../../x"),
        QStringLiteral("h/a.swf%3Fp=..%2F..%2Fx"));
    row("odd characters encoded", QStringLiteral("http://h/a:b*c|d\"e<f>.swf"),
        QStringLiteral("h/a%3Ab%2Ac%7Cd%22e%3Cf%3E.swf"));
    row("backslash encoded", QStringLiteral("http://h/a\\..\\..\\b"), QStringLiteral("h/a%5C..%5C..%5Cb"));
    // An empty segment gets the name "%E". A percent sign in a URL turns into "%25", so no segment
    // text can produce that name by itself.
    row("empty segment kept apart", QStringLiteral("http://h/a//b"), QStringLiteral("h/a/%E/b"));
    row("trailing slash", QStringLiteral("http://h/games/"), QStringLiteral("h/games/%E"));
    row("relative url", QStringLiteral("games/x/game.xml"), QStringLiteral("games/x/game.xml"));
    // For a refused URL the expected path is empty, which cachePath() takes as its cue to check
    // that nothing can be stored either.
    row("relative traversal refused", QStringLiteral("../../outside.txt"), QStringLiteral(""));
    row("file url refused", QStringLiteral("file:///etc/passwd"), QStringLiteral(""));
    row("other scheme refused", QStringLiteral("ftp://h/a.swf"), QStringLiteral(""));
    row("empty refused", QStringLiteral(""), QStringLiteral(""));
}

void TestCache::cachePath()
{
    QFETCH(QString, url);
    QFETCH(QString, relative);
    Cache cache(root());
    const QString path = cache.getCachedPathFromUrl(url);
    if (relative.isEmpty()) {
        // A refusal has to hold throughout: no path, no copy reported, and a save that fails
        // instead of writing somewhere else.
        QVERIFY2(path.isEmpty(), qPrintable(path));
        QVERIFY(!cache.isCachedResource(url));
        QVERIFY(!cache.saveToCache("x", url).ok());
        return;
    }
    QCOMPARE(path, root() + QLatin1Char('/') + relative);
    // A path already in the cache folder maps to itself.
    QCOMPARE(cache.getCachedPathFromUrl(path), path);
    QVERIFY(cache.isCacheUrl(path));
    // And writing there really lands there, inside the folder.
    QVERIFY(cache.saveToCache("copy", url).ok());
    QVERIFY(QFileInfo(path).isFile());
    // The canonical path has links and dot segments resolved, so this checks where the file really
    // is. The slash at the end keeps a sibling folder with the same prefix from passing.
    QVERIFY(QFileInfo(path).canonicalFilePath().startsWith(QDir(root()).canonicalPath() + QLatin1Char('/')));
}

void TestCache::differentUrlsGetDifferentCopies_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("versions 6 and 7") << "http://h/g/a.swf?v=6"
                                      << "http://h/g/a.swf?v=7";
    // The plain dots become "%2E%2E" and the encoded ones "%252E%252E", hence two files.
    QTest::newRow("dot-dot and its encoding") << "http://h/g/../a"
                                              << "http://h/g/%2E%2E/a";
    // The first is stored as "a%253Fv=1" and the second as "a%3Fv=1".
    QTest::newRow("percent and its escape") << "http://h/a%3Fv=1"
                                            << "http://h/a?v=1";
    QTest::newRow("two hosts") << "http://h1/a"
                               << "http://h2/a";
    // An empty query still leaves its question mark in the name.
    QTest::newRow("empty and no query") << "http://h/a?"
                                        << "http://h/a";
}

void TestCache::differentUrlsGetDifferentCopies()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    Cache cache(root());
    QVERIFY(cache.getCachedPathFromUrl(a) != cache.getCachedPathFromUrl(b));
}

void TestCache::saveLoadRemove()
{
    Cache cache(root());
    QVERIFY(QFileInfo(root()).isDir()); // made with the cache
    const QString url = QStringLiteral("http://h/g/a.swf?v=1");
    // A copy that was never stored is reported with its own error code, so callers can tell it
    // from other failures.
    QCOMPARE(cache.loadFromCache(url).error, Cache::NoResourceError);
    QVERIFY(cache.saveToCache("first", url).ok());
    QVERIFY(cache.saveStringToCache(QStringLiteral("zw\u00f6lf"), url).ok()); // replaces, UTF-8, no BOM
    QCOMPARE(cache.loadFromCache(url).value, QByteArray("zw\xc3\xb6lf"));
    // No temporary files are left beside the copy and its seal.
    QCOMPARE(QDir(QFileInfo(cache.getCachedPathFromUrl(url)).absolutePath()).entryList(QDir::Files).size(), 2);
    // Removal is checked through the cache; clear() below then takes away the whole folder.
    QVERIFY(cache.removeFromCache(url));
    QVERIFY(!cache.isCachedResource(url));
    cache.clear();
    QVERIFY(!QFileInfo::exists(root()));
    cache.clear(); // harmless when gone
}

void TestCache::lobbyCacheFolders()
{
    const QString games = m_dir->path() + QStringLiteral("/cache/games");
    lobby::Cache folder(games);
    QVERIFY(QFileInfo(games).isDir());
    folder.saveToCache("x", QStringLiteral("slots/a.bin"));
    QVERIFY(folder.isResourceCached(QStringLiteral("slots/a.bin")));
    // Two steps up from cache/games is the temporary folder, which is why the escaped file is
    // looked for there.
    folder.saveToCache("x", QStringLiteral("../../escaped.bin"));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/escaped.bin")));
    // Once resolved this would name the existing folder "slots", yet it must not count as a cached
    // resource.
    QVERIFY(!folder.isResourceCached(QStringLiteral("../games/slots/a.bin/..")));
    folder.clear();
    QVERIFY(!QFileInfo::exists(games));
    lobby::Cache(m_dir->path() + QStringLiteral("/never")).clear();
}

void TestCache::downloadThenServeFromCopy()
{
    TestHttpServer server;
    // Routes and hit counts go by the path alone, so every version of the file in the query adds
    // to the same count.
    server.route(QStringLiteral("/games/x/a.swf"), TestHttpServer::Reply::ok("module bytes"));
    const QUrl url = server.url(QStringLiteral("/games/x/a.swf?v=3"));

    CachedUrlLoader first(root());
    const LoadOutcome fetched = runLoad(first, url);
    QVERIFY2(fetched.ok, qPrintable(fetched.error));
    QCOMPARE(fetched.bytes, QByteArray("module bytes"));
    QVERIFY(!first.isServedFromCache());
    // resourceLoaded comes first, so its listeners know the URL and local path before the bytes
    // are handed over. The served copy below must keep the same order.
    QCOMPARE(fetched.order, (QStringList{QStringLiteral("resourceLoaded"), QStringLiteral("complete")}));
    QCOMPARE(server.hits(QStringLiteral("/games/x/a.swf")), 1);

    // A new loader on the same folder shares nothing with the first one but the files on disk.
    CachedUrlLoader second(root());
    QSignalSpy progress(&second, &BinaryLoader::progress);
    const LoadOutcome served = runLoad(second, url);
    QVERIFY(served.ok);
    QVERIFY(second.isServedFromCache());
    QCOMPARE(served.bytes, QByteArray("module bytes"));
    QCOMPARE(served.order, (QStringList{QStringLiteral("resourceLoaded"), QStringLiteral("complete")}));
    QCOMPARE(server.hits(QStringLiteral("/games/x/a.swf")), 1); // no network request
    QCOMPARE(second.request(), url);
    QVERIFY(!progress.isEmpty()); // a copy reports progress like a download
    QVERIFY(first.cache().isCachedResource(url.toString()));

    // Another release is another copy, fetched afresh.
    CachedUrlLoader third(root());
    // The path is unchanged, so only the query can have caused this second request.
    QVERIFY(runLoad(third, server.url(QStringLiteral("/games/x/a.swf?v=4"))).ok);
    QCOMPARE(server.hits(QStringLiteral("/games/x/a.swf")), 2);
}

// The users have the bytes while their copy is still being written. Whatever
// comes next for the same URL, at that very moment, waits for the write.
void TestCache::copyBeingWritten_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("copyKept");
    QTest::addColumn<int>("hits"); // of the server, all told
    QTest::newRow("a load of the same URL is served from it") << "load" << true << 1;
    QTest::newRow("a discarded copy goes once it is in") << "discard" << false << 1;
    QTest::newRow("clearing the folder waits for it") << "clear" << false << 1;
}

void TestCache::copyBeingWritten()
{
    QFETCH(QString, next);
    QFETCH(bool, copyKept);
    QFETCH(int, hits);
    TestHttpServer server;
    server.route(QStringLiteral("/games/x/a.swf"), TestHttpServer::Reply::ok(QByteArray(300 * 1024, 'm')));
    const QUrl url = server.url(QStringLiteral("/games/x/a.swf?v=3"));
    PendingCacheWrites &writes = PendingCacheWrites::instance();
    QSignalSpy written(&writes, &PendingCacheWrites::written);

    CachedUrlLoader first(root());
    CachedUrlLoader second(root());
    QSignalSpy served(&second, &BinaryLoader::complete);
    bool writingAtCompletion = false;
    // Connected before runLoad() connects its own handler, so it runs first, inside the signal, at
    // the moment when the bytes are out and the write is still pending.
    connect(&first, &BinaryLoader::complete, this, [&] {
        writingAtCompletion = writes.isWriting(first.cachedPath());
        if (next == QLatin1String("load"))
            second.load(url);
        else if (next == QLatin1String("discard"))
            first.discardCopy();
        else
            lobby::Cache(root()).clear();
    });
    QVERIFY(runLoad(first, url).ok);
    // Without this the rows could pass although the write had already ended and nothing had to
    // wait.
    QVERIFY(writingAtCompletion);
    if (next == QLatin1String("load")) {
        // The second load may have finished while runLoad() was still waiting, so the spy is
        // looked at before waiting for another signal.
        QVERIFY(!served.isEmpty() || served.wait(10000));
        QVERIFY(second.isServedFromCache());
        QCOMPARE(served.first().first().toByteArray(), QByteArray(300 * 1024, 'm'));
    } else if (next == QLatin1String("clear")) {
        // clear() runs inside the completion handler, so the write was reported before the folder
        // was deleted, and the late copy did not bring it back.
        QCOMPARE(written.size(), 1); // over before the folder went
        QVERIFY(!QFileInfo::exists(root()));
    }
    // The write may have been reported already; waiting then would only run into the time-out.
    if (written.isEmpty())
        QVERIFY(written.wait(10000));
    QCOMPARE(written.first().at(1).toBool(), true);
    // What waited on the write runs on the turn after it.
    QTRY_COMPARE(Cache(root()).isCachedResource(url.toString()), copyKept);
    // One hit in each row: the second load took the copy and sent no request of its own.
    QCOMPARE(server.hits(QStringLiteral("/games/x/a.swf")), hits);
}

// A copy that lands after its cache folder was deleted does not bring the
// folder back.
void TestCache::goneCacheFolderIsNotMadeAgain()
{
    const QString gone = m_dir->path() + QStringLiteral("/gone");
    // The folder was never made. The save must fail on that and not create the missing parents, or
    // a cleared cache would come back with a stray copy in it.
    const Checked<bool> saved = Cache::saveCopyAt(gone, gone + QStringLiteral("/h/a.swf"), "bytes");
    QVERIFY(!saved.ok());
    QVERIFY(!QFileInfo::exists(gone));
}

void TestCache::burstOfCopiesEachLandOnce_data()
{
    QTest::addColumn<bool>("waitForAll");
    QTest::newRow("reported through the loop") << false;
    QTest::newRow("waited for") << true;
}

// Many copies handed over at once (a game's files): each is written whole,
// reported exactly once, and what waited on one runs after it is in.
void TestCache::burstOfCopiesEachLandOnce()
{
    QFETCH(bool, waitForAll);
    PendingCacheWrites &writes = PendingCacheWrites::instance();
    QSignalSpy written(&writes, &PendingCacheWrites::written);
    // Constructing the cache makes its folder, which must exist because a write does not create
    // it.
    const Cache cache(root());
    constexpr int Copies = 40;
    QStringList paths;
    for (int i = 0; i < Copies; ++i) {
        paths << root() + QStringLiteral("/h/f%1.bin").arg(i);
        // Each copy has its own length and letter, such as 20480 times "a" for 0 and 20507 times
        // "b" for 27, so mixed-up or shortened content cannot pass.
        writes.write(root(), paths.last(), QByteArray(20 * 1024 + i, char('a' + i % 26)), QStringLiteral("f%1").arg(i));
    }
    // The count is still complete even if some jobs have finished, as their ends have not been
    // reported on this thread yet.
    QCOMPARE(writes.count(), Copies);
    bool waiterRan = false;
    bool copyWasIn = false;
    writes.whenWritten(paths.last(), this, [&] {
        waiterRan = true;
        copyWasIn = Cache::readCopy(paths.last(), 1 << 20).state == Cache::CopyState::Whole;
    });
    if (waitForAll) {
        writes.waitForAll();
        // The reports are delivered before waitForAll() returns, without a turn of the event loop.
        QCOMPARE(written.size(), Copies);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), Copies, 30000);
    }
    QCOMPARE(writes.count(), 0);
    // What waits on a write may run a turn later than the report itself, so it gets a wait of its
    // own.
    QTRY_VERIFY_WITH_TIMEOUT(waiterRan, 30000);
    QVERIFY(copyWasIn);
    QStringList reported;
    for (const QList<QVariant> &signal : std::as_const(written)) {
        reported << signal.at(0).toString();
        QVERIFY(signal.at(1).toBool());
    }
    // The pool finishes the copies in no fixed order, so both lists are sorted. Comparing whole
    // lists also finds a path reported twice.
    reported.sort();
    QStringList expected = paths;
    expected.sort();
    QCOMPARE(reported, expected);
    for (int i = 0; i < Copies; ++i) {
        const Cache::Copy copy = Cache::readCopy(paths.at(i), 1 << 20);
        QCOMPARE(copy.state, Cache::CopyState::Whole);
        QCOMPARE(copy.bytes, QByteArray(20 * 1024 + i, char('a' + i % 26)));
    }
    QCoreApplication::processEvents(); // nothing reported twice
    QCOMPARE(written.size(), Copies);
}

// Clearing a folder waits for the copies being written. With every pool
// thread busy (some of them perhaps waiting on this thread) the wait does the
// writing itself instead of hanging.
void TestCache::waitForAllWithEveryPoolThreadBusy()
{
    // Held through a pointer so that the threads can be freed in the middle of the test.
    auto held = std::make_unique<PoolThreadsHeld>();
    PendingCacheWrites &writes = PendingCacheWrites::instance();
    QSignalSpy written(&writes, &PendingCacheWrites::written);
    const Cache cache(root());
    const QString path = root() + QStringLiteral("/h/held.bin");
    writes.write(root(), path, "held bytes", QStringLiteral("held"));
    // No pool thread can take the queued job, so returning at all means that the write was done on
    // this thread.
    writes.waitForAll();
    QCOMPARE(written.size(), 1);
    QCOMPARE(writes.count(), 0);
    const Cache::Copy copy = Cache::readCopy(path, 1 << 20);
    QCOMPARE(copy.state, Cache::CopyState::Whole);
    QCOMPARE(copy.bytes, QByteArray("held bytes"));
    // The job that was taken back reports nothing once the pool is free.
    held.reset();
    // Lets a leftover job run to its end, and the next line delivers what it may have posted; only
    // then does a count of 1 prove that there was no second report.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(written.size(), 1);
}

void TestCache::failedDownloadsStoreNothing_data()
{
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::newRow("404") << TestHttpServer::Reply::withStatus(404, "missing");
    QTest::newRow("500") << TestHttpServer::Reply::withStatus(500, "oops");
    QTest::newRow("dropped connection") << TestHttpServer::Reply::drop();
    QTest::newRow("truncated body") << TestHttpServer::Reply::truncate(QByteArray(4000, 'b'));
    QTest::newRow("stalled past the time-out") << TestHttpServer::Reply::stall();
}

void TestCache::failedDownloadsStoreNothing()
{
    QFETCH(TestHttpServer::Reply, reply);
    // Short, so the stalled fetch fails soon; the others fail before it.
    const int savedTimeout = UrlBinaryLoader::transferTimeoutMs();
    UrlBinaryLoader::setTransferTimeoutMs(200);
    // The time-out is shared by the process. The guard restores it even when a failed check leaves
    // the test early.
    const auto restore = qScopeGuard([savedTimeout] { UrlBinaryLoader::setTransferTimeoutMs(savedTimeout); });
    TestHttpServer server;
    server.route(QStringLiteral("/g/a.swf"), reply);
    const QUrl url = server.url(QStringLiteral("/g/a.swf?v=1"));
    CachedUrlLoader loader(root());
    const LoadOutcome out = runLoad(loader, url);
    QVERIFY(!out.ok);
    // resourceLoaded must not appear, since there is no resource to point at.
    QCOMPARE(out.order, QStringList{QStringLiteral("failed")});
    QVERIFY(!loader.cache().isCachedResource(url.toString()));
    // One entry is allowed, such as an empty folder for the host; the check above settles that the
    // copy itself is not there.
    QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() <= 1);
}

// One loader fetches again and again (its downloader is kept): a fetch
// replaced half-way, by another download or by a copy, is dropped at once and
// reports nothing, and none of its bytes reach the next.
void TestCache::loadAgainReportsOnlyTheLatest()
{
    TestHttpServer server;
    server.route(QStringLiteral("/games/x/slow.swf"), TestHttpServer::Reply::trickle(QByteArray(64, 's'), 20));
    server.route(QStringLiteral("/games/x/b.swf"), TestHttpServer::Reply::ok(QByteArray(300 * 1024, 'b')));
    server.route(QStringLiteral("/games/x/c.swf"), TestHttpServer::Reply::ok("cc"));
    const QUrl slow = server.url(QStringLiteral("/games/x/slow.swf"));
    const QUrl kept = server.url(QStringLiteral("/games/x/b.swf"));
    CachedUrlLoader loader(root());
    const QStringList once{QStringLiteral("resourceLoaded"), QStringLiteral("complete")};
    QCOMPARE(runLoad(loader, kept).order, once); // b.swf now has a copy

    // The first round replaces the slow fetch by a stored copy, the second by another download.
    for (const QUrl &next : {kept, server.url(QStringLiteral("/games/x/c.swf"))}) {
        QSignalSpy progress(&loader, &BinaryLoader::progress);
        // Catches the network reply that this load creates, so its fate can be followed below.
        const auto made = Settling::repliesMadeBy(*NetworkAccess::manager(), [&] { loader.load(slow); });
        QCOMPARE(made.size(), 1);
        // Waits until some bytes have come in, so the fetch is truly replaced half-way and has
        // data that could leak into the next.
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().first().toLongLong() > 0, 10000);
        QNetworkReply *reply = made.first();
        QVERIFY(reply && !reply->isFinished());

        const LoadOutcome outcome = runLoad(loader, next);
        // The reply has either been deleted already or ended as cancelled; one that ran to its end
        // would mean the old download had been left going.
        QVERIFY(!made.first() || made.first()->error() == QNetworkReply::OperationCanceledError);
        QCOMPARE(outcome.order, once);
        QCOMPARE(outcome.bytes, next == kept ? QByteArray(300 * 1024, 'b') : QByteArray("cc"));
    }
    // The dropped fetch must not have stored the part it had received.
    QVERIFY(!Cache(root()).isCachedResource(slow.toString()));
}

void TestCache::unstorableCopyStillCompletes()
{
    TestHttpServer server;
    server.route(QStringLiteral("/g/a.swf"), TestHttpServer::Reply::ok("bytes"));
    CachedUrlLoader loader(root());
    // A file where the host folder should be: the copy cannot be written.
    QFile blocker(root() + QStringLiteral("/127.0.0.1"));
    // The cache folder exists already because the loader's constructor made it; otherwise this
    // file could not be created.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QUrl url = server.url(QStringLiteral("/g/a.swf?v=1"));
    const LoadOutcome out = runLoad(loader, url);
    // Storing is extra: the bytes have arrived, so a failed write costs only the copy and not the
    // load.
    QVERIFY(out.ok);
    QCOMPARE(out.bytes, QByteArray("bytes"));
    QVERIFY(!loader.cache().isCachedResource(url.toString()));
}

void TestCache::tornCopyIsFetchedAgain_data()
{
    // How a copy written without a sync may look after a power loss.
    using Damage = std::function<void(const QString &copy)>;
    // The column holds a function that spoils the stored copy, given the path of that copy.
    QTest::addColumn<Damage>("damage");
    const auto overwrite = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    QTest::newRow("cut short") << Damage([=](const QString &c) { overwrite(c, QByteArray(1500, 'm')); });
    QTest::newRow("emptied") << Damage([=](const QString &c) { overwrite(c, {}); });
    // The length is right here, so only a check of the content can find the damage.
    QTest::newRow("zero-filled at full length")
        << Damage([=](const QString &c) { overwrite(c, QByteArray(3000, '\0')); });
    // 2999 bytes of "m" and one "n" make 3000 again; a single byte must be enough for the copy to
    // be refused.
    QTest::newRow("one byte changed") << Damage([=](const QString &c) { overwrite(c, QByteArray(2999, 'm') + 'n'); });
    // A copy without its seal cannot be verified and counts as torn, even though its bytes are
    // intact.
    QTest::newRow("seal missing") << Damage([](const QString &c) { QFile::remove(Cache::sealPathOf(c)); });
    QTest::newRow("seal emptied") << Damage([=](const QString &c) { overwrite(Cache::sealPathOf(c), {}); });
    // The seal is well formed but belongs to 2999 bytes, while the copy has 3000.
    QTest::newRow("seal of another length")
        << Damage([=](const QString &c) { overwrite(Cache::sealPathOf(c), Cache::sealOf(QByteArray(2999, 'm'))); });
}

void TestCache::tornCopyIsFetchedAgain()
{
    using Damage = std::function<void(const QString &copy)>;
    QFETCH(Damage, damage);
    const QByteArray module(3000, 'm');
    TestHttpServer server;
    server.route(QStringLiteral("/g/a.swf"), TestHttpServer::Reply::ok(module));
    const QUrl url = server.url(QStringLiteral("/g/a.swf?v=1"));
    {
        CachedUrlLoader first(root());
        QVERIFY(runLoad(first, url).ok);
        // What peers rely on: the copy is the bytes exactly as downloaded.
        QFile copy(first.cachedPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), module);
        // runLoad() has waited for the pending writes, so the copy and its seal are both on disk
        // and the damage is not overwritten later.
        damage(first.cachedPath());
    }
    CachedUrlLoader second(root());
    const LoadOutcome again = runLoad(second, url);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.bytes, module);
    QCOMPARE(server.hits(QStringLiteral("/g/a.swf")), 2); // fetched again, not served torn
    QCOMPARE(second.cache().loadFromCache(url.toString()).value, module); // and whole again
    // A third load shows that the fresh copy was sealed properly: it is served from disk and the
    // hit count stays at 2.
    CachedUrlLoader third(root());
    QCOMPARE(runLoad(third, url).bytes, module);
    QVERIFY(third.isServedFromCache());
    QCOMPARE(server.hits(QStringLiteral("/g/a.swf")), 2);
}

void TestCache::copyGoneBeforeItIsReadIsFetchedAgain()
{
    const QByteArray module(3000, 'm');
    TestHttpServer server;
    server.route(QStringLiteral("/g/a.swf"), TestHttpServer::Reply::ok(module));
    const QUrl url = server.url(QStringLiteral("/g/a.swf?v=1"));
    {
        CachedUrlLoader first(root());
        QVERIFY(runLoad(first, url).ok);
    }
    // Every pool thread is held, so the copy is found but not yet read when
    // another reader (one that found it torn) removes it.
    PoolThreadsHeld held;
    CachedUrlLoader second(root());
    // The loader chooses the copy inside load(), but the read needs a pool thread and all are
    // held. The copy is removed in that gap, and releasing the threads then lets the read find
    // nothing.
    const LoadOutcome again = runLoad(second, url, [&] {
        QVERIFY(second.isServedFromCache());
        QVERIFY(Cache::removeCopyAt(second.cachedPath()));
        held.release();
    });
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.bytes, module);
    // The second hit shows that the loader turned to the network when the chosen copy was gone,
    // instead of failing.
    QCOMPARE(server.hits(QStringLiteral("/g/a.swf")), 2);
    QCOMPARE(second.cache().loadFromCache(url.toString()).value, module);
}

void TestCache::storageFormFolders()
{
    // The launcher names its cache folders in the runtime's storage form.
    ScopedAppStorage storage(m_dir->path());
    const QString games = m_dir->path() + QStringLiteral("/cache/games");
    QCOMPARE(Cache::localFolder(QStringLiteral("app-storage:/cache/games")), games);
    // Dot segments and a slash at the end are cleaned away, so different spellings of a folder
    // compare as equal.
    QCOMPARE(Cache::localFolder(games + QStringLiteral("/../games/")), games);
    lobby::Cache folder(QStringLiteral("app-storage:/cache/games"));
    QCOMPARE(folder.rootPath(), games);
    QVERIFY(QFileInfo(games).isDir());
    QFile kept(games + QStringLiteral("/kept.bin"));
    // A file inside makes sure that clear() removes a folder with contents.
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    folder.clear();
    QVERIFY(!QFileInfo::exists(games));
    // Only the named folder goes; its parent stays.
    QVERIFY(QFileInfo(m_dir->path() + QStringLiteral("/cache")).isDir());
    // The URL cache takes the same form.
    QCOMPARE(Cache(QStringLiteral("app-storage:/cache")).cachePath(), m_dir->path() + QStringLiteral("/cache"));
}

void TestCache::supersededVersionCopiesAreRemoved_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("kept");
    // Near misses that must survive version 6: another version, none at all, 66, which merely
    // begins with 6, a version that is not the last parameter, and "v=6" inside the value of
    // another parameter.
    const QStringList others{
        QStringLiteral("http://h/games/slots/a.swf?v=7"), QStringLiteral("http://h/games/slots/a.swf"),
        QStringLiteral("http://h/games/slots/a.swf?v=66"), QStringLiteral("http://h/games/slots/a.swf?v=6&t=1"),
        QStringLiteral("http://other/a.swf?x=v=6.txt")};
    QTest::newRow("version 6") << "6"
                               << QStringList{QStringLiteral("http://h/games/slots/a.swf?v=6"),
                                              QStringLiteral("http://h/flex-frontend/main.swf?x=1&v=6"),
                                              QStringLiteral("https://cdn:8443/deep/er/b.bin?v=6")}
                               << others;
    // An empty version matches only "?v=" with nothing behind it, not each URL that carries a
    // version.
    QTest::newRow("empty version") << "" << QStringList{QStringLiteral("http://h/games/slots/a.swf?v=")}
                                   << QStringList{QStringLiteral("http://h/games/slots/a.swf?v=6"),
                                                  QStringLiteral("http://h/games/slots/a.swf")};
}

void TestCache::supersededVersionCopiesAreRemoved()
{
    QFETCH(QString, version);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, kept);
    Cache cache(root());
    for (const QString &url : removed + kept)
        QVERIFY2(cache.saveToCache("copy", url).ok(), qPrintable(url));
    // The removal returns a future, and the disk may be checked only when that has finished.
    Cache::removeVersionCopies(root(), version).waitForFinished();
    for (const QString &url : removed) {
        QVERIFY2(!QFileInfo::exists(cache.getCachedPathFromUrl(url)), qPrintable(url));
        // The seal has to go with its copy, or orphaned seals would pile up in the folder.
        QVERIFY2(!QFileInfo::exists(Cache::sealPathOf(cache.getCachedPathFromUrl(url))), qPrintable(url));
    }
    for (const QString &url : kept)
        QVERIFY2(cache.isCachedResource(url), qPrintable(url));
}

void TestCache::cacheFoldersAreExcludedFromBackups()
{
    // Must exist before the caches below, since it records the folders as they are excluded.
    FakeBackupExclusion backups;
    const QString games = m_dir->path() + QStringLiteral("/cache/games");
    Cache urlCache(root());
    lobby::Cache folderCache(games);
    CachedUrlLoader loader(m_dir->path() + QStringLiteral("/clips"));
    // Each of the three ways to open a cache folder marks it exactly once, in the order of
    // construction.
    QCOMPARE(backups.excluded, (QStringList{root(), games, m_dir->path() + QStringLiteral("/clips")}));
    for (const QString &folder : std::as_const(backups.excluded))
        QVERIFY(QFileInfo(folder).isDir()); // marked once it exists
}

void TestCache::encodedTraversalAsTheLoaderPassesIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("lower case") << "/g/%2e%2e/%2e%2e/%2e%2e/outside.bin?v=1";
    QTest::newRow("upper case") << "/g/%2E%2E/%2E%2E/outside.bin?v=1";
    QTest::newRow("mixed with plain") << "/g/.%2e/../%2e./outside.bin?v=1";
    QTest::newRow("encoded slash") << "/g/..%2f..%2f..%2foutside.bin?v=1";
    QTest::newRow("in the query") << "/g/a.bin?v=%2e%2e%2f%2e%2e%2fx";
}

void TestCache::encodedTraversalAsTheLoaderPassesIt()
{
    // The resource loader hands each downloader a QUrl, which decodes "%2e"
    // to "."; the copy must still land inside the cache folder.
    QFETCH(QString, path);
    TestHttpServer server;
    // Answers whatever path the client asks for, so the load succeeds however the dots are sent.
    server.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("served"));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path));
    CachedUrlLoader loader(root());
    const LoadOutcome out = runLoad(loader, url);
    QVERIFY2(out.ok, qPrintable(out.error));
    const QString copy = loader.cachedPath();
    // The copy must lie below the folder of the host, not just anywhere in the cache.
    QVERIFY2(!copy.isEmpty() && copy.startsWith(root() + QStringLiteral("/127.0.0.1/")), qPrintable(copy));
    QVERIFY(QFileInfo(copy).isFile());
    QVERIFY(QFileInfo(copy).canonicalFilePath().startsWith(QDir(root()).canonicalPath() + QLatin1Char('/')));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/outside.bin")));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/cache/outside.bin")));
}

void TestCache::interruptedWriteLeavesNoTrace_data()
{
    QTest::addColumn<bool>("lobbyFolderCache");
    QTest::addColumn<QByteArray>("former"); // the copy already there, if any
    auto row = [](const char *name, bool lobbyFolderCache, const QByteArray &former) {
        QTest::newRow(name) << lobbyFolderCache << former;
    };
    row("url cache, first copy", false, {});
    // With a former copy in place, a failed replacement must leave the old bytes readable.
    row("url cache, former copy kept whole", false, "former release");
    row("folder cache, first copy", true, {});
    row("folder cache, former copy kept whole", true, "former release");
}

void TestCache::interruptedWriteLeavesNoTrace()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit to cut a write short");
#else
    QFETCH(bool, lobbyFolderCache);
    QFETCH(QByteArray, former);
    const QString url = QStringLiteral("http://h/g/a.swf?v=1");
    const QString relative = QStringLiteral("slots/a.bin");
    Cache cache(root());
    lobby::Cache folderCache(root());
    const QString path = lobbyFolderCache ? folderCache.getCachedPath(relative) : cache.getCachedPathFromUrl(url);
    const auto save = [&](const QByteArray &bytes) {
        if (lobbyFolderCache) {
            // No result is taken from the folder cache, so the lambda reports true for it, and the
            // check under the limit asks only the URL cache whether the save failed.
            folderCache.saveToCache(bytes, relative);
            return true;
        }
        return cache.saveToCache(bytes, url).ok();
    };
    if (!former.isEmpty())
        QVERIFY(save(former));
    // Makes the folder beforehand, so that the listing after a failed first copy is empty because
    // no file is left and not because the folder is missing.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));

    {
        // Applies to this block only; the checks and the second write below run without it.
        ScopedFileSizeLimit limit(1000);
        QVERIFY(limit.active());
        // The first 1000 bytes land, the rest does not: a write cut midway.
        const bool saved = save(QByteArray(4000, 'n'));
        QVERIFY(lobbyFolderCache || !saved);
    }
    // The URL cache seals each copy; the folder cache keeps bare files.
    QStringList whole{QFileInfo(path).fileName()};
    if (!lobbyFolderCache)
        whole << QFileInfo(Cache::sealPathOf(path)).fileName();
    // A failed first copy leaves no file at all, and a failed replacement leaves exactly the files
    // that were there before.
    QCOMPARE(filesIn(QFileInfo(path).absolutePath()),
             former.isEmpty() ? QStringList() : whole); // no temporary file either
    if (!former.isEmpty()) {
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), former);
        if (!lobbyFolderCache)
            QCOMPARE(cache.loadFromCache(url).value, former); // still served
    }
    // Without the limit the same write goes through and replaces the copy.
    QVERIFY(save(QByteArray(4000, 'n')));
    // The full length shows that the earlier failure left nothing behind that blocks a later
    // write.
    QCOMPARE(QFileInfo(path).size(), 4000);
    QCOMPARE(filesIn(QFileInfo(path).absolutePath()), whole);
#endif
}

// The loaders and the pending writes need an event loop but no window system, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestCache)
#include "tst_cache.moc"
