// Time from process start to the first frame and the resident memory then:
// quaylight (the desktop road, its window on screen, no game) against a bare
// Qt Quick program. Both run offscreen; the time runs from QProcess::start to
// the program's word that its first frame is out, so the cost of starting a
// process counts alike for both.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// VmRSS of a running process, in MB.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Starts program, waits for marker on its output; the seconds it took.
double timeToMarker(const QString &program, const QByteArray &marker, QProcessEnvironment env, double *rss)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray seen;
    while (!seen.contains(marker) && clock.elapsed() < 20000) {
        process.waitForReadyRead(50);
        seen += process.readAll();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    *rss = residentMb(process.processId());
    process.kill();
    process.waitForFinished(5000);
    return seconds;
}

QProcessEnvironment offscreen(const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("QL_STORAGE_DIR"), runtimeDir + QStringLiteral("/storage"));
    return env;
}

void run(benchmark::State &state, const QString &program, const QByteArray &marker)
{
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    double rss = 0;
    for (auto _ : state) {
        const double seconds = timeToMarker(program, marker, offscreen(dir.path()), &rss);
        state.SetIterationTime(seconds);
    }
    state.counters["rss_MB"] = rss;
}

void BM_BareQuickFirstFrame(benchmark::State &state)
{
    run(state, QStringLiteral(BARE_QUICK_PROGRAM), "first frame");
}

void BM_QuaylightFirstFrame(benchmark::State &state)
{
    run(state, QStringLiteral(QUAYLIGHT_PROGRAM), "the window shows its first frame");
}
} // namespace

BENCHMARK(BM_BareQuickFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QuaylightFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
