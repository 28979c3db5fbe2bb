/*
 * Supplies two ordered tables of launch defaults. Top-level entries hold functions that take the
 * current LauncherParams, because gamesLocation is derived from a value already in them; the
 * airAppConfig entries are fixed values. Each table is built on the first call and returned by
 * reference, so callers share one copy.
 */
#include "utils/LaunchKeys.h"

#include "utils/LauncherParams.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"

namespace LaunchKeys {

namespace {
QVariant constant(const QVariant &v)
{
    return v;
}

QVariant gamesLocation(const LauncherParams &params)
{
    const QString folder = Platform::isIOS() ? QStringLiteral("games-ios") : QStringLiteral("games");
    // The server address must be in params before this runs, since neither table supplies it. A
    // server text of "srv/" gives "srv/games", or "srv/games-ios" on iOS; an absent or non-text
    // value gives the folder alone.
    const QVariant server = params.value(ServerUrl);
    if (server.typeId() != QMetaType::QString)
        return folder;
    return PathUtils::join(server.toString(), folder);
}
} // namespace

const QList<Default> &topDefaults()
{
    static const QList<Default> table{
        {Profile, [](const LauncherParams &) { return constant(DefaultProfile); }},
        {ExitUrl, [](const LauncherParams &) { return constant(QString(QLatin1String(""))); }},
        {Development, [](const LauncherParams &) { return constant(false); }},
        {GamesLocation, gamesLocation},
        {CallbackTarget, [](const LauncherParams &) { return constant(QString(QLatin1String(""))); }},
        {CallbackPassParams, [](const LauncherParams &) { return constant(false); }},
        {CallbackWindow, [](const LauncherParams &) { return constant(UriScheme); }},
        {AirAppConfig, [](const LauncherParams &) { return constant(QVariantMap()); }},
    };
    return table;
}

const QList<AppDefault> &appConfigDefaults()
{
    static const QList<AppDefault> table{
        {FullScreen, false},
        {PreserveAspectRatio, true},
        {GameKeyboard, true},
        {GameMenu, true},
        {GameSound, true},
        {UseCache, true},
        {Locale, QStringLiteral("en_US")},
        {DefaultLocale, QStringLiteral("en_US")},
        {StayActive, true},
        {IsSlotMachine, false},
    };
    return table;
}

} // namespace LaunchKeys
