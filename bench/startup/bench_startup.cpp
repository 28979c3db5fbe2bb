// Time from process start to the first frame and the resident memory then:
// quaylight (the desktop road, its window on screen, no game) against a bare
// Qt Quick program, and quaylight started by a link to the demo game with a
// warm cache, up to the game's first frame in place (its menu bar loaded).
// All run offscreen; the time runs from QProcess::start to the program's word
// that the frame is out, so the cost of starting a process counts alike.

#include "BenchMain.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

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
double timeToMarker(const QString &program, const QByteArray &marker, QProcessEnvironment env, double *rss,
                    const QStringList &arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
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
    // A QML disk cache of the run's own: other programs on the machine that
    // share the user's cache (other builds, tests) would otherwise replace
    // its compiled copies between starts, and a warm start would not be one.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), runtimeDir + QStringLiteral("/cache"));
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

// The demo server in a process of its own (the timing loop blocks this one),
// on a free port; stopped with the benchmark.
class DemoServer
{
public:
    DemoServer(const QString &folder, const QString &site)
    {
        const QString ready = folder + QStringLiteral("/ready.json");
        m_process.start(QStringLiteral(DEMO_SERVER_PROGRAM),
                        {QStringLiteral("--site"), site, QStringLiteral("--ready-file"), ready});
        for (int i = 0; i < 100 && !QFile::exists(ready); ++i)
            QThread::msleep(50);
        QFile file(ready);
        if (file.open(QIODevice::ReadOnly))
            m_endpoint = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("endpoint")).toString();
    }
    ~DemoServer()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    // The launch link to the demo game, with the session the server expects.
    QString link() const
    {
        const QJsonObject params{{QStringLiteral("type"), QStringLiteral("SYLVARA")},
                                 {QStringLiteral("launchUrl"), m_endpoint + QStringLiteral("?token=demo-session&sign=demo-sign")},
                                 {QStringLiteral("content"), QStringLiteral("demo_orchard")}};
        return QStringLiteral("dsklm2://launch?params=")
               + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))));
    }
    bool ready() const { return !m_endpoint.isEmpty(); }

private:
    QProcess m_process;
    QString m_endpoint;
};

// The demo site as built, or a copy whose profile names a preloading clip the
// server does not have: that clip fails at once and counts as finished, so
// the game's load is not held for the demo clip's one-second timeline.
QString siteFor(const QString &folder, bool preloadingClip)
{
    if (preloadingClip)
        return QStringLiteral(DEMO_SITE);
    const QString copy = folder + QStringLiteral("/site");
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(DEMO_SITE), copy});
    QFile profile(copy + QStringLiteral("/conf.xml"));
    if (profile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        profile.write("<config><params><param id=\"preloadingClipUrl\">assets/no-preloading-clip.swf</param>"
                      "</params></config>\n");
    return copy;
}

void gameFirstFrameWarm(benchmark::State &state, bool preloadingClip)
{
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    DemoServer server(dir.path(), siteFor(dir.path(), preloadingClip));
    if (!server.ready()) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    QProcessEnvironment env = offscreen(dir.path());
    env.insert(QStringLiteral("QL_PASS_PHRASE"), QStringLiteral(DEMO_PHRASE));
    const QByteArray marker = "the game's first frame is out";
    double rss = 0;
    // The first start fills the cache; the timed ones are served from it.
    if (timeToMarker(QStringLiteral(QUAYLIGHT_PROGRAM), marker, env, &rss, {server.link()}) > 19) {
        state.SkipWithError("the demo game did not show");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(timeToMarker(QStringLiteral(QUAYLIGHT_PROGRAM), marker, env, &rss, {server.link()}));
    state.counters["rss_MB"] = rss;
}

void BM_QuaylightGameFirstFrameWarm(benchmark::State &state)
{
    gameFirstFrameWarm(state, true);
}

void BM_QuaylightGameFirstFrameWarmNoPreloadingClip(benchmark::State &state)
{
    gameFirstFrameWarm(state, false);
}

BENCHMARK(BM_BareQuickFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QuaylightFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QuaylightGameFirstFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QuaylightGameFirstFrameWarmNoPreloadingClip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

QL_BENCHMARK_MAIN()
