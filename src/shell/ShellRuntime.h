#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class SleepMode;

// What the shell asks of the application runtime: opening a URL in a named
// window, the system idle mode and the exit. Behind a seam so that tests
// see the calls instead of a browser opening or the process ending.
class ShellRuntime
{
public:
    virtual ~ShellRuntime();

    virtual void openUrl(const QUrl &url, const QString &windowName) = 0;
    virtual void setKeepAwake(bool keepAwake) = 0;
    // The UI framework's version at run time ("6.4.2").
    virtual QString frameworkVersion() const;
    // Ends the process with code; also when the event loop has not run yet.
    virtual void exit(int code) = 0;
    // The last resort of the exit: ends the process with code after ms even
    // when the event loop never gets there (a long computation on it, or a
    // worker thread the shutdown would wait for).
    virtual void armExitWatchdog(int ms, int code) = 0;
};

// The real runtime: the desktop's URL handler, and the application's exit
// posted to the event loop (a direct exit before the loop runs is lost).
class QtShellRuntime final : public ShellRuntime
{
public:
    QtShellRuntime();
    ~QtShellRuntime() override;

    void openUrl(const QUrl &url, const QString &windowName) override;
    // The platform's idle mode (src/platform), made on first use.
    void setKeepAwake(bool keepAwake) override;
    void exit(int code) override;
    void armExitWatchdog(int ms, int code) override;

private:
    std::unique_ptr<SleepMode> m_sleepMode;
};
