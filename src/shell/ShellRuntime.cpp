#include "ShellRuntime.h"

#include "ShellLogging.h"

#include "platform/LogRedaction.h"
#include "platform/SleepMode.h"
#include "platform/LoggableUrl.h"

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
    qCInfo(lcShell).noquote() << "opening the callback" << loggableUrl(url);
    // The query may carry the lobby's cookies, and Qt's own messages print the URL whole.
    const ScopedLogRedaction redaction(url);
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcShell).noquote() << "the callback page could not be opened:" << loggableUrl(url);
}

QString ShellRuntime::frameworkVersion() const
{
    return QString::fromLatin1(qVersion());
}

QtShellRuntime::QtShellRuntime() = default;

// The sleep mode lets the screen saver go again as it goes.
QtShellRuntime::~QtShellRuntime() = default;

void QtShellRuntime::setKeepAwake(bool keepAwake)
{
    if (!m_sleepMode) {
        if (!keepAwake)
            return;
        m_sleepMode = SleepMode::createForPlatform();
    }
    m_sleepMode->setStayActive(keepAwake);
}

void QtShellRuntime::exit(int code)
{
    // The game is over: the screen saver may come back.
    if (m_sleepMode)
        m_sleepMode->setStayActive(false);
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
