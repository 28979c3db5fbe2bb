#pragma once

#include "config/ProfileKeys.h"
#include "utils/Config.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

// One entry of the profile's key table.
struct ProfileKey
{
    enum Kind { Text, Settable, Lower, Choice, Bool, Int, Unsigned, Colour, Skin, Object };
    QString name;
    Kind kind = Text;
    QString defaultText;
    QStringList valueSet; // Choice only: the values that read as themselves
};

// The launcher configuration profile: a settings store fetched from the
// server, with one read-only property per key (named exactly as the key, so
// that the menu-bar module reads them by name) that answers the key's
// default when the profile does not set it. Every read looks at the
// document anew; only the two start-button skins stay after their first parse.
class CasinoAppConfig : public utils::Config
{
    Q_OBJECT

#define QL_PROFILE_PROPERTY(name, kind, def) \
    Q_PROPERTY(QL_PROFILE_TYPE_##kind name READ name NOTIFY parametersChanged)
    QL_PROFILE_KEYS(QL_PROFILE_PROPERTY)
#undef QL_PROFILE_PROPERTY
    Q_PROPERTY(QString defaultButton READ defaultButton NOTIFY parametersChanged)
    Q_PROPERTY(bool isLauncheOnCompleteDefault READ isLauncheOnCompleteDefault NOTIFY parametersChanged)
    Q_PROPERTY(bool isLauncheOnCompleteTrue READ isLauncheOnCompleteTrue NOTIFY parametersChanged)
    Q_PROPERTY(bool isLauncheOnCompleteFalse READ isLauncheOnCompleteFalse NOTIFY parametersChanged)

public:
    static inline const QString LAUNCH_ON_COMPLETE_DEFAULT = QStringLiteral("default");
    static inline const QString LAUNCH_ON_COMPLETE_TRUE = QStringLiteral("true");
    static inline const QString LAUNCH_ON_COMPLETE_FALSE = QStringLiteral("false");
    static inline const QString PANEL_GC_STYLE = QStringLiteral("gc-style");
    static inline const QString PANEL_E_STYLE = QStringLiteral("e-style");
    static inline const QString PANEL_EX_STYLE = QStringLiteral("ex-style");
    static inline const QString BAR_ON = QStringLiteral("on");
    static inline const QString BAR_ON_IF_JACKPOT = QStringLiteral("on-if-jackpot");
    static inline const QString BAR_OFF = QStringLiteral("off");
    static inline const QString CLOCK_ON = QStringLiteral("on");
    static inline const QString CLOCK_ON_IF_FULLSCREEN = QStringLiteral("on-if-fullscreen");
    static inline const QString CLOCK_OFF = QStringLiteral("off");
    static inline const QString NORMAL_BUTTON = QStringLiteral("normal");
    static inline const QString FULL_SCREEN_BUTTON = QStringLiteral("full-screen");
    static constexpr int INFINITE_TIMEOUT = -1;

    // A real profile is a few kilobytes: a larger one is refused as it
    // arrives, before anything is parsed.
    static constexpr utils::SettingsLimits Limits{1024 * 1024, 128};

    // A non-empty url starts load(url) at once; a failure to start shows
    // only in isError, since no listener can be there yet. The profile is
    // loaded over http(s) only (any other URL fails inside load), and its
    // redirects stay within the origin of the URL asked for.
    explicit CasinoAppConfig(const QString &url = QString(), QObject *parent = nullptr);

    // The profile's bytes as a load reads them: a pure function for any thread.
    static Checked<utils::SettingsDocument> parseProfile(const QByteArray &bytes);

    // The key table, in declaration order.
    static const QList<ProfileKey> &keys();
    static const ProfileKey *key(const QString &name);

    // The typed value of any key of the table, by name (invalid for others).
    Q_INVOKABLE QVariant value(const QString &name) const;

#define QL_PROFILE_GETTER(name, kind, def) QL_PROFILE_TYPE_##kind name() const;
    QL_PROFILE_KEYS(QL_PROFILE_GETTER)
#undef QL_PROFILE_GETTER

    void setGameLoadFinishedSoundUrl(const QString &v) { setAsStr(QStringLiteral("gameLoadFinishedSoundUrl"), v); }
    void setGameLaunchedSoundUrl(const QString &v) { setAsStr(QStringLiteral("gameLaunchedSoundUrl"), v); }
    void setOdoStripImageUrl(const QString &v) { setAsStr(QStringLiteral("odoStripImageUrl"), v); }
    void setExtraFonts(const QString &v) { setAsStr(QStringLiteral("extraFonts"), v); }
    void setBarBackgroundImageUrl(const QString &v) { setAsStr(QStringLiteral("barBackgroundImageUrl"), v); }
    void setProgressBarBackgroundImageUrl(const QString &v) { setAsStr(QStringLiteral("progressBarBackgroundImageUrl"), v); }

    // The kept skin object itself, for callers that rewrite its paths in
    // place; nullptr while the skin reads as none.
    QVariantMap *skinObject(const QString &name);

    // The root's gameXmlOverride elements.
    QList<QDomElement> gameXmlOverride() const;

    QString defaultButton() const;
    bool isLauncheOnCompleteDefault() const { return launchGameOnReadyComplete() == LAUNCH_ON_COMPLETE_DEFAULT; }
    bool isLauncheOnCompleteTrue() const { return launchGameOnReadyComplete() == LAUNCH_ON_COMPLETE_TRUE; }
    bool isLauncheOnCompleteFalse() const { return launchGameOnReadyComplete() == LAUNCH_ON_COMPLETE_FALSE; }

    // The profile of the running session, reachable by the loaded modules.
    static CasinoAppConfig *instance();
    static void setInstance(CasinoAppConfig *profile);

    static bool isGCPanel(const QString &style) { return style == PANEL_GC_STYLE; }
    static bool isTolvanePanel(const QString &style) { return style == PANEL_E_STYLE; }
    static bool isEXPanel(const QString &style) { return style == PANEL_EX_STYLE; }
    static bool isBarOn(const QString &state) { return state == BAR_ON; }
    static bool isBarOnIfJackpot(const QString &state) { return state == BAR_ON_IF_JACKPOT; }
    static bool isBarOff(const QString &state) { return state == BAR_OFF; }
    static bool isClockOn(const QString &value) { return value == CLOCK_ON; }
    static bool isClockOnIfFullscreen(const QString &value) { return value == CLOCK_ON_IF_FULLSCREEN; }
    static bool isClockOff(const QString &value) { return value == CLOCK_OFF; }
    static bool isNormalButton(const QString &value) { return value == NORMAL_BUTTON; }
    static bool isFullScreenButton(const QString &value) { return value == FULL_SCREEN_BUTTON; }
    static bool isInfiniteTimeout(int seconds) { return seconds == INFINITE_TIMEOUT; }

    // The JSON reading of object keys: single quotes become double quotes;
    // text that does not parse is none.
    static QVariant parseObject(const QString &text);

protected:
    QString refusal(const QUrl &url) const override;
    bool keepsRedirectsInOrigin() const override { return true; }

private:
    QVariant readKey(const ProfileKey &key) const;
    QVariant skin(const QString &name) const;

    mutable QHash<QString, QVariantMap> m_skins;
};
