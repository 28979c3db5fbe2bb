#include "ShellRuntime.h"

#include "ShellLogging.h"

#include "platform/LogRedaction.h"
#include "platform/LoggableUrl.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>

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
