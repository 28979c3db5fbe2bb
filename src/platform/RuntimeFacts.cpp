/*
 * Answers questions about the machine and the process through one replaceable object: the
 * installed one, or a system-backed default built on first use. The default asks Qt for version,
 * language and time, and DisplayFacts for the screen and window values, which come out as an
 * invalid size or 0 while no display is installed.
 */
#include "RuntimeFacts.h"

#include "DisplayFacts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QSysInfo>

namespace {
RuntimeFacts *g_installed = nullptr;

// Started when the library is loaded: the closest to the runtime's start.
const QElapsedTimer &processClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}
// Initialising this global starts the clock. Without it the clock would start at the first
// uptimeMs() call, and the uptime would count from there.
[[maybe_unused]] const bool g_clockStarted = processClock().isValid();
} // namespace

RuntimeFacts::~RuntimeFacts()
{
    if (g_installed == this)
        g_installed = nullptr;
}

RuntimeFacts &RuntimeFacts::current()
{
    if (g_installed)
        return *g_installed;
    static SystemRuntimeFacts system;
    return system;
}

void RuntimeFacts::setCurrent(RuntimeFacts *facts)
{
    g_installed = facts;
}

QString RuntimeFacts::platformCode()
{
    // A non-blank environment value wins over the platform compiled for and is not checked against
    // the known codes; " win " becomes "WIN".
    const QString forced = qEnvironmentVariable("QL_PLATFORM_CODE").trimmed().toUpper();
    if (!forced.isEmpty())
        return forced;
#if defined(Q_OS_ANDROID)
    return QStringLiteral("AND");
#elif defined(Q_OS_IOS)
    return QStringLiteral("IOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("WIN");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("MAC");
#else
    return QStringLiteral("LNX");
#endif
}

QString SystemRuntimeFacts::version() const
{
    // qVersion() names the Qt library running, not the one compiled against. A version x.y.z on
    // Windows becomes "WIN x,y,z".
    QString numbers = QString::fromLatin1(qVersion());
    numbers.replace(QLatin1Char('.'), QLatin1Char(','));
    return platformCode() + QLatin1Char(' ') + numbers;
}

QString SystemRuntimeFacts::manufacturer() const
{
    return QStringLiteral("Quaylight ") + QSysInfo::kernelType();
}

QString SystemRuntimeFacts::os() const
{
    return QSysInfo::prettyProductName();
}

QStringList SystemRuntimeFacts::languages() const
{
    return QLocale::system().uiLanguages();
}

QString SystemRuntimeFacts::language() const
{
    return QLocale::languageToCode(QLocale::system().language());
}

QSize SystemRuntimeFacts::screenResolution() const
{
    const DisplayFacts *display = DisplayFacts::current();
    return display ? display->screenResolution() : QSize();
}

double SystemRuntimeFacts::screenDpi() const
{
    const DisplayFacts *display = DisplayFacts::current();
    return display ? display->screenDpi() : 0;
}

int SystemRuntimeFacts::timeZoneOffsetMinutes() const
{
    // The sign is reversed, as in JavaScript's getTimezoneOffset(): two hours ahead of UTC is 7200
    // seconds, which gives -120.
    return -QDateTime::currentDateTime().offsetFromUtc() / 60;
}

qint64 SystemRuntimeFacts::uptimeMs() const
{
    return processClock().elapsed();
}

QSizeF SystemRuntimeFacts::applicationSize() const
{
    const DisplayFacts *display = DisplayFacts::current();
    return display ? display->applicationSize() : QSizeF();
}
