/*
 * Carries out the start-up steps that depend on the profile, while the launcher decides their
 * order. The static functions turn a name into the profile's URL, loadProfile() loads it, and the
 * result comes back as one of two signals. The later steps read the shared m_profile, and the
 * path, font and sound steps use it without a null check, so they belong after the load.
 * adjustConfigPathes() rewrites the paths inside the profile itself and therefore has to run
 * before the fonts and sounds are loaded.
 */
#include "LauncherStartup.h"

#include "Launcher.h"
#include "LauncherLogging.h"
#include "VerifyCacheEvent.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "http/HttpClient.h"
#include "platform/EventDispatcher.h"
#include "platform/LoadOrigins.h"
#include "platform/SoundSystem.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"
#include "utils/ErrorEvent.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"
#include "utils/UrlValue.h"

namespace {

// The keys of the profile that hold resource paths, made absolute at start.
const QStringList &urlKeys()
{
    static const QStringList keys{
        QStringLiteral("barBackgroundImageUrl"),    QStringLiteral("progressBarBackgroundImageUrl"),
        QStringLiteral("gameLoadFinishedSoundUrl"), QStringLiteral("gameLaunchedSoundUrl"),
        QStringLiteral("odoStripImageUrl"),         QStringLiteral("extraFonts"),
    };
    return keys;
}

} // namespace

LauncherStartup::LauncherStartup(EventDispatcher *events, QObject *parent)
    : QObject(parent)
    , m_events(events)
{
}

LauncherStartup::~LauncherStartup() = default;

void LauncherStartup::setSoundSystem(SoundSystem *sound)
{
    m_sound = sound;
}

void LauncherStartup::setMovieEngine(MovieEngine *engine)
{
    m_movieEngine = engine;
}

CasinoAppConfig *LauncherStartup::createProfile()
{
    // Later calls return the same object and add no further listeners, so one load event does not
    // raise the same signal several times.
    if (m_profile)
        return m_profile;
    m_profile = new CasinoAppConfig(QString(), this);
    // The listeners are in place before the load can report.
    m_profile->addEventListener(
        utils::Config::Complete, [this](Event &) { Q_EMIT profileLoaded(); }, 0, this);
    m_profile->addEventListener(
        ErrorEvent::IoError, [this](Event &) { Q_EMIT profileFailed(); }, 0, this);
    m_profile->addEventListener(
        ErrorEvent::SecurityError, [this](Event &) { Q_EMIT profileFailed(); }, 0, this);
    return m_profile;
}

void LauncherStartup::loadProfile(const QString &url)
{
    // createProfile() returns the existing profile or makes one, so the listeners are in place
    // whether or not it was called before.
    createProfile()->load(url);
    if (m_profile->isError())
        Q_EMIT profileFailed();
}

void LauncherStartup::checkService(const QString &sessionId, const std::function<void()> &onSuccess,
                                   const std::function<void()> &onFailure)
{
    const QString url = m_profile ? m_profile->checkServiceUrl() : QString();
    // A missing profile counts as an empty URL. On this road onSuccess runs before the method
    // returns, so the caller must be ready for it at the time of the call.
    if (Platform::isAir() || Platform::isMobile() || url.isEmpty()) {
        onSuccess();
        return;
    }
    // The session id goes into the URL encoded, and no log line shows it.
    const QString checkUrl = QString(url).replace(QLatin1String("{0}"), UrlValue::encode(sessionId));
    if (!m_http)
        m_http = new HttpClient(this);
    // The answer can come after this object is gone; then neither callback runs.
    QPointer<LauncherStartup> self(this);
    m_http->get(checkUrl, {[self, onSuccess, onFailure](const HttpResponse &response) {
                    if (!self)
                        return;
                    // Both data and a status from 200 to 399 are needed: a 302 with data passes,
                    // while a 200 without data and a 404 fail.
                    const bool ok = response.hasData() && response.statusCode >= 200 && response.statusCode < 400;
                    if (ok)
                        onSuccess();
                    else
                        onFailure();
                }},
                {}, {}, {sessionId});
}

void LauncherStartup::verifyCache()
{
    if (!Platform::isAir() || !m_profile)
        return;
    const QString storage = PathUtils::StoragePrefix;
    // Each event pairs a folder under the storage prefix with the version the profile gives for
    // it; the check itself is up to the listeners on m_events.
    VerifyCacheEvent frontend(PathUtils::join(storage, QStringLiteral("cache/flex-frontend")),
                              m_profile->flexFrontendCacheVer());
    m_events->dispatchEvent(frontend);
    VerifyCacheEvent games(PathUtils::join(storage, QStringLiteral("cache/games")), m_profile->gameCacheVer());
    m_events->dispatchEvent(games);
}

void LauncherStartup::adjustConfigPathes()
{
    for (const QString &key : urlKeys()) {
        const QString value = m_profile->value(key).toString();
        // An unset key stays empty, so the isEmpty() tests in the font and sound steps still skip
        // it.
        if (!value.isEmpty())
            m_profile->setAsStr(key, MvUrlUtils::makeResUrl(value));
    }
}

void LauncherStartup::loadExtraFonts()
{
    const QString fonts = m_profile->extraFonts();
    if (fonts.isEmpty() || !m_movieEngine)
        return;
    // The loader is a child of this object and is not deleted earlier, so it lasts as long as the
    // start-up part does.
    auto *loader = new MovieLoader(m_movieEngine, this);
    loader->load(QUrl(fonts)); // completion and failures are of no concern
}

void LauncherStartup::loadLauncherSounds(const QUrl &root, const QUrl &gamesLocation)
{
    if (!m_sound)
        return;
    // Only these two origins are accepted. The lambda holds the list by reference, which works
    // because it is called within this method alone.
    const LoadOrigins origins({root, gamesLocation});
    const auto load = [this, &origins](const QString &name, const QString &url) {
        if (url.isEmpty())
            return;
        // refusal() gives the reason as text, and an empty text means the URL is allowed. A
        // refused sound is logged and left out; the start-up goes on.
        if (const QString refused = origins.refusal(QUrl(url)); !refused.isEmpty())
            qCWarning(lcLauncher).noquote() << "Sound not loaded:" << refused;
        else
            m_sound->load(name, QUrl(url));
    };
    load(QStringLiteral("gameLoadedSound"), m_profile->gameLoadFinishedSoundUrl());
    load(QStringLiteral("gameLaunchedSound"), m_profile->gameLaunchedSoundUrl());
}

void LauncherStartup::playSound(const QString &name)
{
    // A sound that was refused, not configured or not loaded is simply not played, so callers need
    // no check of their own.
    if (m_sound && m_sound->has(name))
        m_sound->play(name);
}

void LauncherStartup::cancel()
{
    if (m_http)
        m_http->cancel();
}

namespace {

QString checkedProfileUrl(const QString &name)
{
    const Checked<QString> url = MvUrlUtils::profileUrl(name);
    if (!url.ok())
        qCWarning(lcLauncher).noquote() << url.error;
    return url.value;
}

} // namespace

QString LauncherStartup::appProfileUrl(const QString &name)
{
    return checkedProfileUrl(name.isEmpty() ? Launcher::DEFAULT_AIR_PROFILE : name);
}

QString LauncherStartup::webProfileUrl(const QString &pageName)
{
    QString name = pageName;
    // A profile from the page's query names the code to run and receives the
    // session: it is taken only as a plain name under our own origin.
    if (!name.isEmpty() && !PathUtils::isRelativeUrl(name)) {
        qCWarning(lcLauncher) << "profile outside the application's origin refused";
        name.clear();
    }
    // A name may pass as relative and still lead elsewhere, so these forms are cleared too:
    // "sub/../main" for its dots, "/main" for its leading slash. A cleared name falls back to the
    // default web profile and does not stop the start.
    if (name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        name.clear();
    return checkedProfileUrl(name.isEmpty() ? Launcher::DEFAULT_WEB_PROFILE : name);
}
