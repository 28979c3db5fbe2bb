/*
 * Plays the lobby for one run of quaylight and turns what happens into a single exit code. start()
 * listens on the channel, arms the optional timeout and launches the process; ready() answers with
 * the game's parameters. After that launcherClosed() and the end of the process may come in either
 * order: each leaves a flag, and whichever comes second leads to settle(), which judges the run.
 * Every outcome passes through finish(), where only the first code counts.
 */
#include "DemoLobby.h"

#include "interprocess/BiDirLocalConnection.h"
#include "shell/Quaylight.h"

#include <QTimer>

#include <cstdio>

DemoLobby::DemoLobby(const QVariantMap &params, QObject *parent)
    : QObject(parent)
    , m_params(params)
{
    m_channel = new BiDirLocalConnection(BiDirLocalConnection::ROLE_MASTER, this, Quaylight::ApplicationId,
                                         BiDirLocalConnection::DefaultBaseName, this);
    m_channel->setOwnDomain(Quaylight::LobbyProgramId);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, [this](int code) { onProcessFinished(code); });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that could not start never emits QProcess::finished, so the run has to be
        // ended here. Other errors, such as a crash, are left to that signal.
        if (error == QProcess::FailedToStart) {
            std::fputs("demo-lobby: quaylight could not be started\n", stderr);
            finish(1);
        }
    });
}

void DemoLobby::start(const QString &program, const QStringList &arguments, int closeAfterMs, int timeoutMs)
{
    m_closeAfterMs = closeAfterMs;
    m_channel->listen();
    if (timeoutMs > 0) {
        // The killed process still reports its end a little later and reaches settle() that way.
        // finish() has latched by then, so the run keeps code 3.
        QTimer::singleShot(timeoutMs, this, [this] {
            std::fputs("demo-lobby: time is up\n", stderr);
            m_process.kill();
            finish(3);
        });
    }
    // Until quaylight says "ready", ask now and then: it may have started
    // listening before we did.
    auto *ask = new QTimer(this);
    connect(ask, &QTimer::timeout, this, [this, ask] {
        if (m_launched)
            ask->stop();
        else
            m_channel->send(QStringLiteral("areYouHere"));
    });
    ask->start(1000);
    std::printf("demo-lobby: starting %s\n", qPrintable(program));
    std::fflush(stdout);
    m_process.start(program, arguments);
}

void DemoLobby::ready()
{
    // "areYouHere" may go out several times, so "ready" may come back more than once; only the
    // first one launches the game.
    if (m_launched)
        return;
    m_launched = true;
    std::puts("demo-lobby: quaylight is ready; sending launchGame");
    std::fflush(stdout);
    m_channel->send(QStringLiteral("launchGame"), {m_params});
    if (m_closeAfterMs > 0) {
        QTimer::singleShot(m_closeAfterMs, this, [this] {
            std::puts("demo-lobby: sending closeGame");
            std::fflush(stdout);
            m_channel->send(QStringLiteral("closeGame"));
        });
    }
}

void DemoLobby::launcherClosed(const QVariantList &arguments)
{
    Q_UNUSED(arguments);
    if (std::exchange(m_closed, true))
        return;
    std::puts("demo-lobby: launcherClosed");
    std::fflush(stdout);
    if (m_ended) {
        settle();
        return;
    }
    // quaylight ends by itself once it has told us; give it a moment.
    QTimer::singleShot(10000, this, [this] {
        if (m_process.state() != QProcess::NotRunning) {
            std::fputs("demo-lobby: quaylight did not end after launcherClosed\n", stderr);
            m_process.kill();
            finish(1);
        }
    });
}

void DemoLobby::onProcessFinished(int exitCode)
{
    std::printf("demo-lobby: quaylight ended with %d\n", exitCode);
    std::fflush(stdout);
    m_ended = true;
    m_exitCode = exitCode;
    if (m_closed) {
        settle();
        return;
    }
    // Its last message may still wait in the channel's socket when the
    // process is already gone: it is read before the run is judged.
    QTimer::singleShot(LastMessageGraceMs, this, [this] { settle(); });
}

void DemoLobby::settle()
{
    if (!m_closed)
        std::fputs("demo-lobby: quaylight ended without telling the lobby launcherClosed\n", stderr);
    else if (m_expectFailure && m_exitCode == 0)
        std::fputs("demo-lobby: quaylight ended as if the game had run; a failure was expected\n", stderr);
    // With a failure expected, an end with code 5 gives 0 and an end with code 0 gives 1. Without
    // it, the process's own code does not matter once launcherClosed has come.
    finish(m_closed && (!m_expectFailure || m_exitCode != 0) ? 0 : 1);
}

void DemoLobby::finish(int code)
{
    if (std::exchange(m_done, true))
        return;
    Q_EMIT finished(code);
}
