// A process whose event loop never comes back (as under a long computation
// on it): only the exit watchdog can end it, with the code it was given.
#include "shell/ShellRuntime.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QtShellRuntime runtime;
    runtime.armExitWatchdog(200, 3);
    runtime.exit(0); // queued on a loop that never runs again
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
}
