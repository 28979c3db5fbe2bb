#include "ShellRuntime.h"

#include "ShellLogging.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>

#include <chrono>
#include <cstdlib>
#include <thread>

ShellRuntime::~ShellRuntime() = default;

void QtShellRuntime::openUrl(const QUrl &url, const QString &windowName)
{
    Q_UNUSED(windowName); // the desktop's handler has no named windows
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcShell) << "the callback page could not be opened";
}

void QtShellRuntime::setKeepAwake(bool keepAwake)
{
    // A desktop keeps its own idle policy; only phones are kept awake.
    Q_UNUSED(keepAwake);
}

void QtShellRuntime::exit(int code)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void QtShellRuntime::armExitWatchdog(int ms, int code)
{
    // A thread of its own: nothing on the event loop can hold it up. Once
    // the process ends normally it goes with it.
    std::thread([ms, code] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::_Exit(code);
    }).detach();
}
