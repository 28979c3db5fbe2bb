/*
 * Derives platform flags and a client description from RuntimeFacts. The operating-system flags
 * look for a code anywhere in the runtime's version text, while isAir asks for the installed-app
 * fact. info takes one of two routes: with a page bridge the page supplies the opening, and
 * without one the string is assembled from device facts and timeZoneText.
 */
#include "Platform.h"

#include "utils/UrlValue.h"
#include "platform/PageBridge.h"
#include "platform/RuntimeFacts.h"

#include <QtMath>

namespace {
bool versionHas(const char *code)
{
    return RuntimeFacts::current().version().contains(QLatin1String(code));
}
} // namespace

bool Platform::isAndroid() { return versionHas("AND"); }
bool Platform::isIOS() { return versionHas("IOS"); }
bool Platform::isWindows() { return versionHas("WIN"); }
bool Platform::isMacintosh() { return versionHas("MAC"); }
bool Platform::isLinux() { return versionHas("LNX"); }
bool Platform::isAir() { return RuntimeFacts::current().isInstalledApp(); }

QString Platform::timeZoneText(int offsetMinutes)
{
    // The sign is written separately, so the digits come from the magnitude: -330 gives 5 and 30,
    // hence "GMT 0530".
    const int magnitude = qAbs(offsetMinutes);
    return (offsetMinutes < 0 ? QStringLiteral("GMT ") : QStringLiteral("GMT-"))
           + QStringLiteral("%1%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString Platform::info()
{
    const RuntimeFacts &facts = RuntimeFacts::current();
    // Whole seconds, rounded down: 59999 ms gives 59.
    const QString seconds = QString::number(facts.uptimeMs() / 1000);

    PageBridge &page = PageBridge::current();
    if (page.available()) {
        // A page that answers no text opens the string with nothing.
        const QVariant answer = page.callWithoutArgument(QStringLiteral("getClientInfo"));
        const QString opening = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
        // The three-argument arg fills all places in one pass, so a "%2" inside the manufacturer
        // text is not replaced.
        return opening + QStringLiteral("&M=%1&V=%2&DP=%3").arg(facts.manufacturer(), facts.version(), seconds);
    }

    const bool air = isAir();
    // Languages are listed only for an installed app; otherwise the lg brackets stay empty and the
    // L field uses the single language.
    const QStringList languages = air ? facts.languages() : QStringList();
    const QSizeF app = facts.applicationSize();
    const QSize screen = facts.screenResolution();
    // fields and places are paired by index: a new entry needs its partner at the same position
    // and a higher loop bound.
    const QString fields[] = {
        UrlValue::encodeComponent(timeZoneText(facts.timeZoneOffsetMinutes())),
        UrlValue::encodeComponent(air ? QStringLiteral("Air Mobile") : QString()),
        languages.join(QLatin1Char(',')),
        QStringLiteral("%1x%2").arg(qRound(app.width())).arg(qRound(app.height())),
        air && !languages.isEmpty() ? languages.first() : facts.language(),
        facts.manufacturer(),
        facts.version(),
        facts.os(),
        QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
        seconds,
    };
    // Filled place by place: a value holding "%1" must stay as it is.
    const QString places[] = {QStringLiteral("TZ="), QStringLiteral("&UA="), QStringLiteral(" GAME (lg["),
                              QStringLiteral("] GR["), QStringLiteral("])&L="), QStringLiteral("&M="),
                              QStringLiteral("&V="), QStringLiteral("&OS="), QStringLiteral("&R="),
                              QStringLiteral("&DP=")};
    QString out;
    for (int i = 0; i < 10; ++i)
        out += places[i] + fields[i];
    return out;
}
