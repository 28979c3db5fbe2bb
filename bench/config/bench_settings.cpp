// Work that grows with what a server or a game put into a settings
// document: each should grow linearly with the entry count (the Complexity
// line of each family says so).
#include "BenchMain.h"
#include "config/CasinoAppConfig.h"
#include "config/Config.h"
#include "lobby/GameConfig.h"
#include "lobby/container/GameXmlOverride.h"
#include "lobby/launcher/GameSettingsBinding.h"
#include "platform/AppStorage.h"
#include "platform/SoundSystem.h"
#include "support/FakeRuntimeFacts.h"
#include "utils/LauncherParams.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray profileOf(int entries)
{
    QByteArray xml = "<config><params>";
    for (int i = 0; i < entries; ++i)
        xml += "<param id=\"key" + QByteArray::number(i) + "\">" + QByteArray::number(i) + "</param>";
    return xml + "</params></config>";
}

// Reaches the parse step, as a loaded profile does.
class OpenProfile : public CasinoAppConfig
{
public:
    using CasinoAppConfig::createConfigXml;
};

void entryCounts(benchmark::internal::Benchmark *b)
{
    b->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Every entry of a parsed profile read once by its key.
void BM_ProfileEveryKeyRead(benchmark::State &state)
{
    const int entries = int(state.range(0));
    OpenProfile profile;
    profile.createConfigXml(QString::fromLatin1(profileOf(entries)));
    QStringList keys;
    for (int i = 0; i < entries; ++i)
        keys << QStringLiteral("key%1").arg(i);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &key : keys)
            total += profile.asStr(key).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(entries);
}
BENCHMARK(BM_ProfileEveryKeyRead)->Apply(entryCounts);

// The profile's bytes parsed and indexed, as the thread pool does it.
void BM_ProfileParse(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray bytes = profileOf(entries);
    for (auto _ : state) {
        const auto parsed = CasinoAppConfig::parseProfile(bytes);
        benchmark::DoNotOptimize(parsed.ok());
    }
    state.SetComplexityN(entries);
}
BENCHMARK(BM_ProfileParse)->Apply(entryCounts);

// One override block of that many distinct children over a description
// that holds each of them once.
void BM_GameXmlOverrideApply(benchmark::State &state)
{
    const int children = int(state.range(0));
    QByteArray overrides = "<config><gameXmlOverride>";
    QByteArray game = "<game><modules/>";
    for (int i = 0; i < children; ++i) {
        overrides += "<clip" + QByteArray::number(i) + " url=\"o.png\"/>";
        game += "<clip" + QByteArray::number(i) + " url=\"g.png\"/>";
    }
    overrides += "</gameXmlOverride></config>";
    game += "</game>";
    QDomDocument profile;
    profile.setContent(overrides);
    const QList<QDomElement> blocks{profile.documentElement().firstChildElement()};
    for (auto _ : state) {
        state.PauseTiming();
        QDomDocument description;
        description.setContent(game);
        state.ResumeTiming();
        GameXmlOverride::apply(blocks, description);
        benchmark::DoNotOptimize(description.documentElement().lastChild().isNull());
    }
    state.SetComplexityN(children);
}
BENCHMARK(BM_GameXmlOverrideApply)->Apply(entryCounts);

// The local settings file with that many keys read back into a new
// session's game settings.
void BM_StoredSettingsIntoGameSettings(benchmark::State &state)
{
    const int entries = int(state.range(0));
    QTemporaryDir dir;
    AppStorage::setDirectory(dir.path());
    FakeRuntimeFacts facts; // the installed app, which reads the file
    {
        Config written;
        for (int i = 0; i < entries; ++i)
            written.setAsStr(QStringLiteral("gameKey%1").arg(i), QString::number(i));
        written.saveMe();
    }
    SilentSoundSystem sound;
    for (auto _ : state) {
        Config store;
        LauncherParams params({{QStringLiteral("gameConfStorage"), QVariant::fromValue<QObject *>(&store)}});
        GameSettingsBinding binding(&params, nullptr, &sound);
        GameConfig *settings = binding.create(nullptr);
        benchmark::DoNotOptimize(settings);
    }
    AppStorage::setDirectory(QString());
    state.SetComplexityN(entries);
}
BENCHMARK(BM_StoredSettingsIntoGameSettings)->Apply(entryCounts);

} // namespace

QL_BENCHMARK_MAIN()
