#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

class CasinoAppConfig;
class Config;
class GameConfig;
class LauncherParams;
class PageBridge;
class SoundSystem;
class Stage;

// The game settings of one session: builds the GameConfig with the
// launcher's defaults, loads stored values (settings file, airAppConfig or
// page cookies), stores every change back, and applies each setting to the
// sound, the stage, the container, the game, the menu and the locale.
// What it applies to comes in as hooks, so a setting without its target
// (no container yet, no game) is only stored.
class GameSettingsBinding : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void(bool)> stretch;        // the container's scaling
        std::function<void(bool)> keyboard;       // the game's key panel
        std::function<void(bool)> menu;           // the menu bar's visibility
        std::function<void(bool)> creditsDisplay; // the menu bar's money mode
        std::function<void(const QStringList &)> localeChain;
        std::function<void(bool)> fullScreenReported; // page message on a stage change
    };

    GameSettingsBinding(LauncherParams *params, PageBridge *page, SoundSystem *sound, QObject *parent = nullptr);
    ~GameSettingsBinding() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setStage(Stage *stage);

    // Builds the settings from the profile (nullptr on the profile-error
    // road), loads the stored values, applies sound and locale, then
    // follows every change.
    GameConfig *create(CasinoAppConfig *profile);
    GameConfig *settings() const { return m_settings; }

    // The game's own settings object joins (stored values load again).
    void joinGame(const QVariant &gameSettings);
    void loadGameConfig();
    // On the app runtime: the settings store, else airAppConfig.
    void loadGameConfigAir();

    // The appliers.
    void setSound();
    void setStretch();
    void setFullscreen();
    void setKeyboard();
    void setMenu();
    void setLocale();

    // The toggles of the menu bar and the page callback.
    void fullscreenTrigger();
    void stretchTrigger();
    void soundTrigger();
    void keypanelTrigger();
    void menuTrigger();
    void creditsDisplayModeTrigger();

    // The start-up locale chain (before the settings exist on the error road).
    static QStringList startupLocaleChain(const CasinoAppConfig *profile, const QVariant &airAppConfig,
                                          bool appRuntime, bool profileFailed);
    // localeID as the locale chain's first entry.
    static QString mapLocale(const QVariant &localeId, const QString &profileLocale);
    // A stored value as the store's text: null for absent ones and for
    // objects, which are never stored.
    static QString storedText(const QVariant &value);

    bool isSlotMachine() const;

private:
    void onGameConfigPropertyChanged(const QString &key);
    void store(const QString &key, const QVariant &value);
    void onStageFullScreenChanged();
    Config *settingsStore() const;
    QVariantMap airAppConfig() const;
    void copyFromStore();

    QPointer<LauncherParams> m_params;
    QPointer<PageBridge> m_page;
    QPointer<SoundSystem> m_sound;
    QPointer<Stage> m_stage;
    QPointer<CasinoAppConfig> m_profile;
    QString m_profileLocale = QStringLiteral("en_US");
    GameConfig *m_settings = nullptr;
    Hooks m_hooks;
};
