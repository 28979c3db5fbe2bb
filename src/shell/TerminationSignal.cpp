/*
 * Carries a Unix signal into the Qt event loop through a pipe: the handler writes one byte, the
 * notifier on the read end wakes the loop, and the lambda takes the byte out and emits
 * terminated(). The pipe belongs to the process and is used again by a later instance. On other
 * systems the class does nothing.
 */
#include "TerminationSignal.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // A handler may call only async-signal-safe functions, and write() is one. The write end does
    // not block, so a full pipe loses the byte instead of hanging the process.
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}
} // namespace
#endif

TerminationSignal::TerminationSignal(QObject *parent)
    : QObject(parent)
{
#if defined(Q_OS_UNIX)
    // Without a pipe the handlers are not installed, so both signals keep the effect they had.
    if (g_pipe[0] < 0 && ::pipe(g_pipe) != 0)
        return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        // The byte has to be taken out, or the notifier would fire again and again.
        [[maybe_unused]] const auto read = ::read(g_pipe[0], &byte, 1);
        Q_EMIT terminated();
    });
#endif
}

TerminationSignal::~TerminationSignal()
{
#if defined(Q_OS_UNIX)
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
#endif
}
