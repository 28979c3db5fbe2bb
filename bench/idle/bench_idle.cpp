// A game sitting idle: quaylight started by a link to the demo game, left
// alone once the game is in place, against a bare Qt Quick window in the same
// setting. Over an idle stretch (10 s unless QL_IDLE_SECONDS says otherwise)
// it counts the frames rendered (the render loop's own timing lines), the
// process's CPU time as a share of one core, and its resident memory at the
// end. Offscreen by default; QL_IDLE_PLATFORM picks another platform (xcb on
// a virtual display, say). The demo server pushes a jackpot every 4 s, the
// one change on screen, so a few frames are expected there.

#include "BenchMain.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <unistd.h>

namespace {
struct Usage
{
    double cpuSeconds = 0; // user + system
    double residentMb = 0;
};

Usage usageOf(qint64 pid)
{
    Usage usage;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const double ticks = double(sysconf(_SC_CLK_TCK));
        usage.cpuSeconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                usage.residentMb = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return usage;
}

int idleSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QL_IDLE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 10;
}

// One program under watch: its output read as it comes, frames counted.
class Watched
{
public:
    Watched(const QString &program, const QStringList &arguments, const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QL_IDLE_PLATFORM", QStringLiteral("offscreen")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        env.insert(QStringLiteral("QL_STORAGE_DIR"), folder + QStringLiteral("/storage"));
        env.insert(QStringLiteral("QL_PASS_PHRASE"), QStringLiteral(DEMO_PHRASE));
        // In a real window too: what is measured is the picture, not an audio device.
        env.insert(QStringLiteral("QL_SOUND"), QStringLiteral("silent"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
    }
    ~Watched()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool waitFor(const QByteArray &marker, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!m_seen.contains(marker) && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
            pump(50);
        return m_seen.contains(marker);
    }
    // Reads output for ms; the frames rendered meanwhile.
    int framesOver(int ms)
    {
        const qsizetype from = m_seen.size();
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            pump(int(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
        // The software and basic loops say "Frame rendered with", the threaded one "frame rendered in".
        const QByteArray lines = m_seen.mid(from);
        return int(lines.count("Frame rendered with") + lines.count("frame rendered in"));
    }
    qint64 pid() const { return m_process.processId(); }

private:
    void pump(int ms)
    {
        m_process.waitForReadyRead(ms);
        m_seen += m_process.readAll();
    }
    QProcess m_process;
    QByteArray m_seen;
};

void measure(benchmark::State &state, Watched &program)
{
    // What follows the start on its own (the bar's auto-hide) is over by then.
    program.framesOver(3000);
    const int seconds = idleSeconds();
    for (auto _ : state) {
        const Usage before = usageOf(program.pid());
        const int frames = program.framesOver(seconds * 1000);
        const Usage after = usageOf(program.pid());
        state.SetIterationTime(seconds);
        state.counters["frames"] = frames;
        state.counters["frames_per_s"] = double(frames) / seconds;
        state.counters["cpu_pct_of_core"] = 100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds;
        state.counters["rss_MB"] = after.residentMb;
    }
}

QString privateFolder(const QTemporaryDir &dir)
{
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.path();
}

void BM_BareQuickWindowIdle(benchmark::State &state)
{
    QTemporaryDir dir;
    Watched bare(QStringLiteral(BARE_QUICK_PROGRAM), {}, privateFolder(dir));
    if (!bare.waitFor("first frame", 20000)) {
        state.SkipWithError("the bare window did not show");
        return;
    }
    measure(state, bare);
}

void BM_QuaylightDemoGameIdle(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = privateFolder(dir);
    const QString ready = folder + QStringLiteral("/ready.json");
    QProcess server;
    server.start(QStringLiteral(DEMO_SERVER_PROGRAM),
                 {QStringLiteral("--site"), QStringLiteral(DEMO_SITE), QStringLiteral("--ready-file"), ready});
    for (int i = 0; i < 200 && !QFile::exists(ready); ++i)
        QThread::msleep(50);
    QFile readyFile(ready);
    const QString endpoint = readyFile.open(QIODevice::ReadOnly)
        ? QJsonDocument::fromJson(readyFile.readAll()).object().value(QStringLiteral("endpoint")).toString()
        : QString();
    if (endpoint.isEmpty()) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    const QJsonObject params{{QStringLiteral("type"), QStringLiteral("SYLVARA")},
                             {QStringLiteral("launchUrl"), endpoint + QStringLiteral("?token=demo-session&sign=demo-sign")},
                             {QStringLiteral("content"), QStringLiteral("demo_orchard")}};
    const QString link = QStringLiteral("dsklm2://launch?params=")
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))));
    {
        Watched quaylight(QStringLiteral(QUAYLIGHT_PROGRAM), {link}, folder);
        if (!quaylight.waitFor("the game's first frame is out", 30000)) {
            state.SkipWithError("the demo game did not show");
        } else {
            measure(state, quaylight);
        }
    }
    server.terminate();
    server.waitForFinished(5000);
}
} // namespace

BENCHMARK(BM_BareQuickWindowIdle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_QuaylightDemoGameIdle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

QL_BENCHMARK_MAIN()
