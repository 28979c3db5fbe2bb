// Loading a 20-module game (20 encrypted files of 200 KB) from a loopback
// server: cold (network, then stored), warm (from the cache, decryption
// included), and a bare QNetworkAccessManager fetching the same 20 files with
// 3 in flight, for scale.
#include "BenchMain.h"
#include "resources/CachedUrlLoader.h"
#include "resources/Decryptor.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/PendingCacheWrites.h"
#include "support/TestHttpServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <memory>

namespace {
// Measures whole game loads by running a GameResourceLoader in a nested event loop against a
// loopback server that holds an encrypted description, its modules and a main movie. The load
// benchmarks go through loadGame(), which picks the plain or the cached loader from its argument
// and reports success only when the module map is complete. Movies report loaded without parsing
// their bytes, so the figures cover fetching, caching and decrypting rather than playback. The
// server and the chosen loader class outlast a call, and a load benchmark holds a ScopedPhrase for
// the same Phrase the files were encrypted with.
const QString Phrase = QStringLiteral("BenchPhrase");
constexpr int Modules = 20;
constexpr int ModuleSize = 200 * 1024;

class InstantMovie : public GameMovie
{
public:
    using GameMovie::GameMovie;
    void loadBytes(const QByteArray &) override
    {
        // Queued, so loaded() comes only after loadBytes() has returned to its caller; with this
        // as the context, Qt drops the call if the movie is deleted first.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT loaded(); }, Qt::QueuedConnection);
    }
    void unload() override {}
    QObject *root() const override { return nullptr; }
    std::optional<QStringList> definitionNames(QString *) const override { return QStringList(); }
    std::optional<QStringList> soundRegistry(const QString &) const override { return std::nullopt; }
    std::optional<QVariant> resolve(const QString &, QString *) const override { return QVariant(); }
};

class InstantHost : public GameMovieHost
{
public:
    GameMovie *createMovie(bool, QObject *parent) override { return new InstantMovie(parent); }
};

QByteArray encrypt(const QString &folder, const QByteArray &plain)
{
    // The folder name is part of the pass phrase: the game's files use BenchPhrasebench and
    // main.swf uses BenchPhraseflex-frontend, so a route and the folder given here must change
    // together.
    return Decryptor::encryptWithPhrase((Phrase + folder).toUtf8(), "benchslt", plain);
}

TestHttpServer &server()
{
    // Built on the first call and never deleted, so the benchmarks share one server and the files
    // are encrypted only once.
    static TestHttpServer *s = [] {
        auto *srv = new TestHttpServer;
        QByteArray xml = "<game main='main.swf'><modules>";
        for (int i = 0; i < Modules; ++i) {
            xml += QStringLiteral("<swf name='m%1' url='m%1.bin'/>").arg(i).toUtf8();
            // Modules get distinct contents, from 'a' for m0 to 't' for m19.
            QByteArray body(ModuleSize, char('a' + i));
            srv->route(QStringLiteral("/games/bench/m%1.bin").arg(i),
                       TestHttpServer::Reply::ok(encrypt(QStringLiteral("bench"), body)));
        }
        xml += "</modules></game>";
        srv->route(QStringLiteral("/games/bench/game.xml"),
                   TestHttpServer::Reply::ok(encrypt(QStringLiteral("bench"), xml)));
        srv->route(QStringLiteral("/flex-frontend/main.swf"),
                   TestHttpServer::Reply::ok(encrypt(QStringLiteral("flex-frontend"), "movie")));
        return srv;
    }();
    return *s;
}

bool loadGame(const QString &cacheDir)
{
    // The loader class is static state that stays set after returning, so it is chosen anew on
    // every call; an empty cacheDir gives an empty factory, which means the plain loader.
    GameResourceLoaderBase::setLoaderClass(cacheDir.isEmpty() ? BinaryLoaderFactory() : CachedUrlLoader::factory(cacheDir));
    // Declared before the loader so that it is destroyed after it; the loader is given a bare
    // pointer.
    InstantHost host;
    GameResourceLoader loader(server().baseUrl().toString(), QString(),
                              server().url(QStringLiteral("/games/bench")).toString());
    loader.setMovieHost(&host);
    QEventLoop loop;
    bool ok = false;
    loader.addEventListener(GameResourceLoaderEvent::LOAD_COMPLETED, [&](Event &) { ok = true; loop.quit(); });
    // Both outcomes must quit the loop or exec() would not return; a failure leaves ok false.
    loader.addEventListener(GameResourceLoaderEvent::LOAD_FAILED, [&](Event &) { loop.quit(); });
    loader.load();
    loop.exec();
    // The map holds one entry more than the description lists, so 20 modules must give 21.
    return ok && loader.getModules().toMap().size() == Modules + 1;
}

// Cold loads into a fresh cache folder each; the copies land behind the load,
// so the timing either stops with the game's bytes in or runs on until the
// last copy is on disk as well.
void coldLoads(benchmark::State &state, bool untilStored)
{
    Decryptor::ScopedPhrase phrase(Phrase);
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the folder can be deleted at a chosen point, with the clock
        // stopped.
        auto dir = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        if (!loadGame(dir->path() + QStringLiteral("/cache")))
            state.SkipWithError("load failed");
        if (untilStored)
            PendingCacheWrites::instance().waitForAll();
        state.PauseTiming();
        // Runs in both variants: without it, dir.reset() could remove the folder while copies are
        // still being written there, and leftover writes would run into the next iteration's
        // timing.
        PendingCacheWrites::instance().waitForAll();
        dir.reset();
        state.ResumeTiming();
    }
    // Counts plain module bytes, 20 * 204800 = 4096000 per iteration, leaving out the description
    // and the main movie.
    state.SetBytesProcessed(state.iterations() * Modules * ModuleSize);
}

void BM_GameLoadCold(benchmark::State &state)
{
    coldLoads(state, false);
}

void BM_GameLoadColdStored(benchmark::State &state)
{
    coldLoads(state, true);
}

// The same through the plain loader: what the cache adds on a cold load.
void BM_GameLoadNoCache(benchmark::State &state)
{
    Decryptor::ScopedPhrase phrase(Phrase);
    for (auto _ : state) {
        if (!loadGame(QString()))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * Modules * ModuleSize);
}

void BM_GameLoadWarm(benchmark::State &state)
{
    Decryptor::ScopedPhrase phrase(Phrase);
    QTemporaryDir dir;
    const QString cache = dir.path() + QStringLiteral("/cache");
    // Fills the cache outside the timed loop; the loads after it use the same folder.
    if (!loadGame(cache)) {
        state.SkipWithError("first load failed");
        return;
    }
    // Taken after the filling load, so a single further request shows up as a difference and fails
    // the run.
    const int hits = server().totalHits();
    for (auto _ : state) {
        if (!loadGame(cache))
            state.SkipWithError("load failed");
    }
    if (server().totalHits() != hits)
        state.SkipWithError("warm loads went to the network");
    state.SetBytesProcessed(state.iterations() * Modules * ModuleSize);
}

void BM_BareFetch3InFlight(benchmark::State &state)
{
    QNetworkAccessManager manager;
    for (auto _ : state) {
        QEventLoop loop;
        int next = 0;
        int done = 0;
        // A finished reply starts the next file, which keeps three requests going: the first three
        // calls bring next to 3, the first 17 replies start files 3 to 19, and the last three
        // start none. The counters and start itself are captured by reference, which holds because
        // exec() does not return until the twentieth reply.
        std::function<void()> start = [&] {
            QNetworkReply *reply = manager.get(QNetworkRequest(server().url(QStringLiteral("/games/bench/m%1.bin?v=0").arg(next++))));
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                benchmark::DoNotOptimize(reply->readAll().size());
                // Deferred, since the reply is still emitting finished() here.
                reply->deleteLater();
                if (++done == Modules)
                    loop.quit();
                else if (next < Modules)
                    start();
            });
        };
        for (int i = 0; i < 3; ++i)
            start();
        loop.exec();
    }
    state.SetBytesProcessed(state.iterations() * Modules * ModuleSize);
}
} // namespace

// Wall-clock time, because much of a load is spent waiting in the event loop, which CPU time would
// miss.
BENCHMARK(BM_GameLoadCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameLoadColdStored)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameLoadNoCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameLoadWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareFetch3InFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

QL_BENCHMARK_MAIN()
