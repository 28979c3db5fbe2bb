#include "RuntimeFacts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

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
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize();
}

double SystemRuntimeFacts::screenDpi() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->physicalDotsPerInch() : 0;
}

int SystemRuntimeFacts::timeZoneOffsetMinutes() const
{
    return -QDateTime::currentDateTime().offsetFromUtc() / 60;
}

qint64 SystemRuntimeFacts::uptimeMs() const
{
    return processClock().elapsed();
}

QSizeF SystemRuntimeFacts::applicationSize() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            return window->size();
    }
    return {};
}
