#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Facts about the device and the runtime, behind a seam so that tests (and
// the demo, through QL_PLATFORM_CODE) can play another platform.
class RuntimeFacts
{
public:
    virtual ~RuntimeFacts();

    // The platform code ("AND", "IOS", "WIN", "MAC", "LNX"), a space and the
    // runtime's version numbers.
    virtual QString version() const = 0;
    // An installed app rather than code inside a web page.
    virtual bool isInstalledApp() const = 0;
    virtual QString manufacturer() const = 0;
    virtual QString os() const = 0;
    // Preferred user-interface languages ("en-US", ...), app runtime only.
    virtual QStringList languages() const = 0;
    // The single language code ("en").
    virtual QString language() const = 0;
    virtual QSize screenResolution() const = 0;
    virtual double screenDpi() const = 0;
    // UTC minus local time, in minutes (UTC+3 gives -180).
    virtual int timeZoneOffsetMinutes() const = 0;
    // Milliseconds since the runtime (the process) started.
    virtual qint64 uptimeMs() const = 0;
    // The application's current width and height.
    virtual QSizeF applicationSize() const = 0;
    virtual bool workersSupported() const = 0;

    // The facts of this process: the system's unless one was installed.
    static RuntimeFacts &current();
    // Installs facts (nullptr restores the system's); not owned.
    static void setCurrent(RuntimeFacts *facts);

    // The code of the build's OS, unless QL_PLATFORM_CODE names another.
    static QString platformCode();
};

// The facts as Qt reports them; screen and window facts come from the
// installed `DisplayFacts` (none: empty).
class SystemRuntimeFacts final : public RuntimeFacts
{
public:
    QString version() const override;
    bool isInstalledApp() const override { return true; }
    QString manufacturer() const override;
    QString os() const override;
    QStringList languages() const override;
    QString language() const override;
    QSize screenResolution() const override;
    double screenDpi() const override;
    int timeZoneOffsetMinutes() const override;
    qint64 uptimeMs() const override;
    QSizeF applicationSize() const override;
    bool workersSupported() const override { return true; }
};
