#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class LauncherParams;

// The names of the launch keys: the shell fills them in and the launcher
// reads them, both through these names; and the defaults a phone road fills in.
namespace LaunchKeys {

inline const QString LaunchUrl = QStringLiteral("launchUrl");
inline const QString Type = QStringLiteral("type");
inline const QString ServerUrl = QStringLiteral("serverUrl");
inline const QString Cookies = QStringLiteral("cookies");
inline const QString Profile = QStringLiteral("profile");
inline const QString ExitUrl = QStringLiteral("exitUrl");
inline const QString Development = QStringLiteral("development");
inline const QString GamesLocation = QStringLiteral("gamesLocation");
inline const QString CallbackTarget = QStringLiteral("callbackTarget");
inline const QString CallbackPassParams = QStringLiteral("callbackPassParams");
inline const QString CallbackWindow = QStringLiteral("callbackWindow");
inline const QString AirAppConfig = QStringLiteral("airAppConfig");
inline const QString Content = QStringLiteral("content");
inline const QString MainSwfUrl = QStringLiteral("mainSwfUrl");
inline const QString SessionId = QStringLiteral("sessionId");
inline const QString Sign = QStringLiteral("sign");
inline const QString EndpointUri = QStringLiteral("endpointUri");
inline const QString Currency = QStringLiteral("currency");
inline const QString GameResLoader = QStringLiteral("gameResLoader");
// The two in-process entries: typed members of LauncherParams, not bag values.
inline const QString LoaderClass = QStringLiteral("loaderClass");
inline const QString GameConfStorage = QStringLiteral("gameConfStorage");

// Keys inside airAppConfig.
inline const QString FullScreen = QStringLiteral("full_screen");
inline const QString PreserveAspectRatio = QStringLiteral("preserve_aspect_ratio");
inline const QString GameKeyboard = QStringLiteral("game_keyboard");
inline const QString GameMenu = QStringLiteral("gameMenu");
inline const QString GameSound = QStringLiteral("game_sound");
inline const QString UseCache = QStringLiteral("useCache");
inline const QString Locale = QStringLiteral("locale");
inline const QString DefaultLocale = QStringLiteral("defaultLocale");
inline const QString StayActive = QStringLiteral("stayActive");
inline const QString IsSlotMachine = QStringLiteral("isSlotMachine");

// Provider types.
inline const QString TypeSylvara = QStringLiteral("SYLVARA");
inline const QString TypeCasino = QStringLiteral("CASINO");

// The app's URI scheme word: links of the lobby, the default callback window.
inline const QString UriScheme = QStringLiteral("dsklm2");
inline const QString DefaultProfile = QStringLiteral("conf.xml");

struct Default
{
    QString key;
    // Some defaults depend on what the object already holds.
    std::function<QVariant(const LauncherParams &)> value;
};

struct AppDefault
{
    QString key;
    QVariant value;
};

// In the order they are applied.
const QList<Default> &topDefaults();
const QList<AppDefault> &appConfigDefaults();

} // namespace LaunchKeys
