// The resource loader's queue on descriptions of many small modules, from
// downloaders that answer on the next turn of the loop: the cost per module
// must stay flat as the list grows (it once walked the whole description at
// every step).
#include "BenchMain.h"
#include "platform/BinaryLoader.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QUrl>

namespace {
// Times a GameResourceLoader working through a generated game description, with network and movie
// work replaced by objects that answer through the event queue. BM_QueueManyModules writes the
// description here before its loop starts, and InstantLoader serves it back as game.xml. The
// loader class is static state, set ahead of the loop and cleared after it.
QByteArray g_description;

// Serves the description or a few module bytes, a turn of the loop later.
class InstantLoader : public BinaryLoader
{
public:
    using BinaryLoader::BinaryLoader;
    void load(const QUrl &url) override
    {
        // path() leaves out a query string, so a version suffix would not hide game.xml from this
        // test.
        const QByteArray bytes = url.path().endsWith(QLatin1String("game.xml")) ? g_description : QByteArray("module");
        // bytes is captured by value because the local is gone when the call runs. Queueing also
        // keeps thousands of modules from nesting one inside another on the stack.
        QMetaObject::invokeMethod(
            this,
            [this, bytes] {
                Q_EMIT progress(bytes.size(), bytes.size());
                Q_EMIT complete(bytes);
            },
            Qt::QueuedConnection);
    }
    void cancel() override {}
};

class InstantMovie : public GameMovie
{
public:
    using GameMovie::GameMovie;
    void loadBytes(const QByteArray &) override
    {
        // Queued as well, so finishing one movie does not start the next from inside loadBytes().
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

void BM_QueueManyModules(benchmark::State &state)
{
    const int modules = int(state.range(0));
    g_description = "<game><modules>";
    for (int i = 0; i < modules; ++i)
        g_description += QStringLiteral("<swf name='m%1' url='m%1.bin'/>").arg(i).toUtf8();
    g_description += "</modules></game>";
    GameResourceLoaderBase::setLoaderClass([](QObject *parent) -> BinaryLoader * { return new InstantLoader(parent); });
    for (auto _ : state) {
        InstantHost host;
        // The host h is never contacted, since InstantLoader looks only at the path.
        GameResourceLoader loader(QStringLiteral("http://h/"), QString(), QStringLiteral("http://h/games/q"));
        loader.setMovieHost(&host);
        QEventLoop loop;
        bool ok = false;
        loader.addEventListener(GameResourceLoaderEvent::LOAD_COMPLETED, [&](Event &) { ok = true; loop.quit(); });
        loader.addEventListener(GameResourceLoaderEvent::LOAD_FAILED, [&](Event &) { loop.quit(); });
        loader.load();
        loop.exec();
        // One entry beyond the described ones is expected: 1001 for 1000 modules.
        if (!ok || loader.getModules().toMap().size() != modules + 1)
            state.SkipWithError("load failed");
    }
    // Drops the InstantLoader factory so that loaders created later do not get it.
    GameResourceLoaderBase::setLoaderClass({});
    // Gives modules per second; a flat cost shows as about the same rate for 1000 and 8000.
    state.SetItemsProcessed(state.iterations() * modules);
}
} // namespace

BENCHMARK(BM_QueueManyModules)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

QL_BENCHMARK_MAIN()
