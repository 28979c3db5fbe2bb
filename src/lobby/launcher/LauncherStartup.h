#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class CasinoAppConfig;
class EventDispatcher;
class HttpClient;
class MovieEngine;
class SoundSystem;

// The start-up steps that read the profile: the profile itself and its load,
// the service check, the two cache verifications, the profile's resource
// URLs made absolute, the extra fonts and the launcher's two sounds. Which
// step runs when is the launcher's start-up chain.
class LauncherStartup : public QObject
{
    Q_OBJECT

public:
    explicit LauncherStartup(EventDispatcher *events, QObject *parent = nullptr);
    ~LauncherStartup() override;

    void setSoundSystem(SoundSystem *sound);
    void setMovieEngine(MovieEngine *engine);

    // The profile, kept for the launcher's lifetime (modules may hold it);
    // made before its load so that everyone holds it when the load reports.
    CasinoAppConfig *createProfile();
    CasinoAppConfig *profile() const { return m_profile; }
    // Reports profileLoaded() or profileFailed(), maybe before it returns.
    void loadProfile(const QString &url);
    // The profile's URL, over http(s) from the root's origin on every road
    // ("" when refused, whose load fails into the profile-error road): on
    // the app runtime the launch value's name, on the web the page's name.
    static QString appProfileUrl(const QString &name);
    static QString webProfileUrl(const QString &pageName);

    // Outside the app runtime and phones, and with a checkServiceUrl, the
    // session is checked over http first; else onSuccess runs at once.
    void checkService(const QString &sessionId, const std::function<void()> &onSuccess,
                      const std::function<void()> &onFailure);
    void verifyCache();
    void adjustConfigPathes();
    void loadExtraFonts();
    // Sounds come from where game files come from: never a local file.
    void loadLauncherSounds(const QUrl &root, const QUrl &gamesLocation);
    void playSound(const QString &name);
    // The launcher goes: no answer is waited for any more.
    void cancel();

Q_SIGNALS:
    void profileLoaded();
    void profileFailed();

private:
    EventDispatcher *m_events = nullptr;
    QPointer<SoundSystem> m_sound;
    QPointer<MovieEngine> m_movieEngine;
    CasinoAppConfig *m_profile = nullptr;
    HttpClient *m_http = nullptr;
};
