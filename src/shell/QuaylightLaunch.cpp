// Launch routing, the hosted Launcher, cache verification and keep-alive.

#include "Quaylight.h"
#include "ShellScreen.h"

#include "LaunchValues.h"
#include "LaunchWalker.h"
#include "ShellLogging.h"
#include "ShellRuntime.h"

#include "controls/media/ActiveContent.h"
#include "events/LaunchEvent.h"
#include "events/WalkerEvent.h"
#include "http/LobbyService.h"
#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "lobby/launcher/VerifyCacheEvent.h"
#include "platform/AppStorage.h"
#include "platform/BinaryLoader.h"
#include "platform/RuntimeFacts.h"
#include "platform/Scheduler.h"
#include "config/Config.h"
#include "resources/Cache.h"
#include "resources/CachedUrlLoader.h"
#include "resources/GameResourceLoaderBase.h"
#include "resources/GameResourceLoaderEvent.h"
#include "utils/BoolReads.h"
#include "utils/Helpers.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/PathUtils.h"

#include <QDir>
#include <QUrl>
#include <QQuickWindow>

namespace {
// A missing config, or one that is not a map, gives an empty map here, so lookups in the result
// need no check of their own.
QVariantMap appConfigOf(const LauncherParams &params)
{
    return params.value(LaunchKeys::AirAppConfig).toMap();
}

// The text form of a loading failure's payload.
QString failureText(const QVariant &extra)
{
    // An object payload speaks through its "text" property, or through its class name when it has
    // none. Any other payload, a null object included, takes the plain string form below.
    if (auto *object = extra.value<QObject *>()) {
        const QVariant text = object->property("text");
        return text.isValid() ? text.toString() : QString::fromLatin1(object->metaObject()->className());
    }
    return extra.toString();
}

// True when path lies inside folder (both made absolute and clean).
bool isInside(const QString &path, const QString &folder)
{
    // Cleaning resolves ".." first, so "/app/cache/../other" becomes "/app/other" and does not
    // count as inside "/app/cache".
    const QString p = QDir::cleanPath(QDir(path).absolutePath());
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    // The added slash keeps look-alike siblings out: for the folder "/app/cache",
    // "/app/cache/games" matches but "/app/cache2" does not. The folder itself counts as inside.
    return p == f || p.startsWith(f + QLatin1Char('/'));
}
} // namespace

// Both ways to a launcher pass through this test: launchGame() for the address in the parameters,
// onWalkerLaunch() for the negotiated one.
bool Quaylight::isGameServerEndpoint(const QVariant &endpoint)
{
    // The value must already be a string; a type that could merely be converted to one is refused.
    if (endpoint.typeId() != QMetaType::QString)
        return false;
    const QString text = endpoint.toString();
    // The prefixes are exact: the root URL is derived from them.
    if (!text.startsWith(QLatin1String("ws://")) && !text.startsWith(QLatin1String("wss://")))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

// Shared end of a launch that cannot go on: an unusable config or endpoint, no launcher object, or
// a walker that fails before there is a launcher.
void Quaylight::failLaunch()
{
    qCWarning(lcShell) << "the game launch failed";
    failAndExit(GameLaunchFailedText);
}

// The Type parameter picks the route. TypeSylvara creates and starts the launcher at once; the
// other types first run a LaunchWalker, whose LAUNCH event makes onWalkerLaunch() create it. On
// those routes params supplies just the walker's URL here, and the launcher later gets m_params,
// so m_params must be set by then.
void Quaylight::launchGame(LauncherParams *params)
{
    // One launch at a time, and none once the exit has begun.
    if (m_launcher || m_walker || m_exiting || !params)
        return;
    const QVariant appConfig = params->value(LaunchKeys::AirAppConfig);
    // A config that is absent or of another type ends the launch before any setting is applied.
    if (appConfig.typeId() != QMetaType::QVariantMap) {
        failLaunch();
        return;
    }
    const QVariantMap config = appConfig.toMap();
    // Locale chain and idle mode are set before the route is chosen, so they hold for every route,
    // also while a walker is still negotiating.
    m_resources.setLocaleChain({LaunchValues::text(config.value(LaunchKeys::Locale)),
                                LaunchValues::text(config.value(LaunchKeys::DefaultLocale))});
    m_runtime->setKeepAwake(utils::isTruthy(config.value(LaunchKeys::StayActive)));

    const QString type = LaunchValues::text(*params, LaunchKeys::Type);
    if (type == LaunchKeys::TypeSylvara) {
        if (!isGameServerEndpoint(params->value(LaunchKeys::EndpointUri))) {
            qCWarning(lcShell) << "the game server's endpoint is not a WebSocket address";
            failLaunch();
            return;
        }
        // createLauncher() returns nothing; a null m_launcher afterwards is its sign of failure.
        createLauncher(params);
        if (m_launcher)
            m_launcher->start(params);
        else
            failLaunch();
    } else if (type == LaunchKeys::TypeCasino) {
        // The endpoint given here is for the launch channel and is not tested as a game server
        // address. The one the channel announces is tested in onWalkerLaunch().
        createLaunchWalker(LaunchWalker::channelUrl(LaunchValues::text(*params, LaunchKeys::EndpointUri),
                                                    LaunchValues::text(*params, LaunchKeys::SessionId),
                                                    LaunchValues::text(*params, LaunchKeys::Sign)));
    } else {
        // Any other type, an empty one included, ends up here and uses LaunchUrl as it stands.
        createLaunchWalker(LaunchValues::text(*params, LaunchKeys::LaunchUrl));
    }
}

void Quaylight::createLaunchWalker(const QString &url)
{
    auto *walker = new LaunchWalker(url, this);
    // Both listeners are in place before start(), so an event sent from within start() is not
    // lost.
    walker->addEventListener(WalkerEvent::ERROR, [this](Event &e) { onWalkerError(e); }, 0, this);
    walker->addEventListener(WalkerEvent::LAUNCH, [this](Event &e) { onWalkerLaunch(e); }, 0, this);
    // Set before start() as well: from here on launchGame() turns a second launch away.
    m_walker = walker;
    // An empty text means the walker has started; any other text is the reason why it could not.
    const QString error = walker->start();
    if (!error.isEmpty()) {
        qCWarning(lcShell).noquote() << error;
        delete walker;
        failLaunch();
    }
}

// What an error means depends on the moment: before the launcher exists it ends the launch,
// afterwards it is just logged.
void Quaylight::onWalkerError(Event &event)
{
    const QString why = static_cast<WalkerEvent &>(event).message();
    if (m_launcher) {
        // The game plays on; the channel's trouble is not the player's.
        qCWarning(lcShell).noquote() << "the launch channel failed during play:" << why;
        return;
    }
    failLaunch();
}

// The first usable announcement wins: it creates m_launcher, and while that is set the test below
// drops later ones.
void Quaylight::onWalkerLaunch(Event &event)
{
    if (m_launcher || m_exiting || !m_params) {
        qCInfo(lcShell) << "a further launch announcement is ignored";
        return;
    }
    auto &launch = static_cast<LaunchEvent &>(event);
    if (!isGameServerEndpoint(launch.endpoint())) {
        qCWarning(lcShell) << "the negotiated endpoint is not a WebSocket address";
        failLaunch();
        return;
    }
    // The negotiated values replace those in m_params. This has to come before createLauncher(),
    // which derives ServerUrl from EndpointUri.
    m_params->setValue(LaunchKeys::EndpointUri, launch.endpoint());
    m_params->setValue(LaunchKeys::SessionId, launch.sessionId());
    m_params->setValue(LaunchKeys::Sign, launch.signature());
    m_params->setValue(LaunchKeys::Content, launch.gamePath());
    // An announcement without a main SWF URL leaves the value m_params may already hold.
    if (!launch.mainSwfUrl().isEmpty())
        m_params->setValue(LaunchKeys::MainSwfUrl, launch.mainSwfUrl());
    createLauncher(m_params);
    if (m_launcher)
        m_launcher->start(m_params);
    else
        failLaunch();
}

// Makes and equips the launcher but does not start it; the callers do that once they see
// m_launcher set. They also make sure that no launcher exists yet, so each early return leaves
// m_launcher null.
void Quaylight::createLauncher(LauncherParams *params)
{
    const QString endpoint = LaunchValues::text(*params, LaunchKeys::EndpointUri);
    // Only the scheme, host and port of the endpoint go into the server URL; its path and query
    // are dropped. startKeepAlive() later uses the value as the lobby service's root URL.
    params->setValue(LaunchKeys::ServerUrl,
                     getHttpSchemeFromWs(PathUtils::getScheme(endpoint)) + PathUtils::getHostWithPort(endpoint));

    hidePreloader();
    m_screen->hideInfo();
    m_screen->hideError();

    const bool slotMachine = utils::isTruthy(appConfigOf(*params).value(LaunchKeys::IsSlotMachine));
    if (slotMachine && m_window)
        m_window->showFullScreen();

    // The unload listener shows whatever is stored here, so a failure left from an earlier launch
    // must not remain.
    m_errorWhileLoading = QVariant();
    if (!m_screen->launcherHost())
        return;
    // The cast also gives null when the window's component makes something other than a Launcher.
    m_launcher = qobject_cast<Launcher *>(m_screen->createLauncher());
    if (!m_launcher)
        return;
    // The listeners must be in place before the caller runs start(), or early events would go
    // unheard.
    wireLauncher();

    // The caching loader unless the lobby turned it off.
    const QVariant appConfig = params->value(LaunchKeys::AirAppConfig);
    // Without a config the cache is on; with one, the UseCache value in it decides.
    const bool useCache = !params->contains(LaunchKeys::AirAppConfig)
                          || utils::isTruthy(appConfig.toMap().value(LaunchKeys::UseCache));
    const BinaryLoaderFactory loader = useCache ? CachedUrlLoader::factory() : UrlBinaryLoader::factory();
    // The same factory goes to the resource loaders, the active content and the parameters, so
    // that all three load in the same way. The first two settings are static and outlast this
    // launcher.
    GameResourceLoaderBase::setLoaderClass(loader);
    ActiveContent::setLoaderClass(loader);
    params->setLoaderClass(loader);

    // The storage belongs to the shell, not to the launcher: destroyLauncher() leaves it alone,
    // and verifyCache() reads it through m_gameConfStorage.
    m_gameConfStorage = new Config(QString(), this);
    m_gameConfStorage->readAhead(); // read on the pool while the profile loads
    params->setGameConfStorage(m_gameConfStorage);
    // Announced last, so that whoever reacts finds the loaders and the settings storage already in
    // place.
    emit launcherChanged();
}

// Three of the listeners remove themselves when they run. A listener's id is known only after
// addEventListener() has returned, when the lambda is already made, so the lambda holds a shared
// pointer to the id that is filled in afterwards.
void Quaylight::wireLauncher()
{
    EventDispatcher *events = m_launcher->events();
    auto loadFailed = std::make_shared<EventDispatcher::ListenerId>(0);
    *loadFailed = events->addEventListener(GameResourceLoaderEvent::LOAD_FAILED, [this, events, loadFailed](Event &e) {
        // Just the first failure is kept; later ones often follow from it and would hide the
        // cause.
        events->removeEventListener(*loadFailed);
        if (!m_errorWhileLoading.isValid())
            m_errorWhileLoading = failureText(static_cast<GameResourceLoaderEvent &>(e).extra());
    }, 0, this);

    auto menuBar = std::make_shared<EventDispatcher::ListenerId>(0);
    *menuBar = events->addEventListener(Launcher::MENU_BAR_LOADED, [this, events, menuBar](Event &) {
        events->removeEventListener(*menuBar);
        const bool slotMachine = m_params
            && utils::isTruthy(appConfigOf(*m_params).value(LaunchKeys::IsSlotMachine));
        // The bar and its button are reached by property name, so a missing one at any step yields
        // null and the listener ends quietly.
        QObject *bar = m_launcher ? m_launcher->property("menuBarObj").value<QObject *>() : nullptr;
        QObject *button = bar ? bar->property("fullScreenButton").value<QObject *>() : nullptr;
        if (!button)
            return;
        // A slot machine game already runs full screen, set in createLauncher(), so its button to
        // switch is disabled, hidden and taken out of the layout.
        button->setProperty("enabled", !slotMachine);
        button->setProperty("visible", !slotMachine);
        button->setProperty("includeInLayout", !slotMachine);
    }, 0, this);

    auto unload = std::make_shared<EventDispatcher::ListenerId>(0);
    *unload = events->addEventListener(GameUnloadedEvent::UNLOADED, [this, events, unload, loadFailed](Event &e) {
        events->removeEventListener(*unload);
        // If no load failed, that listener is still registered; it goes now, so nothing can change
        // the stored error during the teardown.
        events->removeEventListener(*loadFailed);
        // The order counts: the status is noted and a load error shown first, then the launcher
        // goes, and the exit comes last.
        noteExitStatus(static_cast<GameUnloadedEvent &>(e).exitStatus());
        if (m_errorWhileLoading.isValid())
            showLaunchFailed(m_errorWhileLoading.toString());
        destroyLauncher();
        exitApp();
    }, 0, this);

    events->addEventListener(Launcher::LAUNCHER_READY, [](Event &) {
        qCInfo(lcShell).noquote() << "the launcher is ready after" << RuntimeFacts::current().uptimeMs() << "ms";
    }, 0, this);
    // Unlike the one-shot listeners this one stays, since the front end's folder and the games'
    // folder are verified by separate events.
    events->addEventListener(VerifyCacheEvent::VERIFY, [this](Event &e) { verifyCache(static_cast<VerifyCacheEvent &>(e)); }, 0, this);
}

void Quaylight::destroyLauncher()
{
    if (!m_launcher)
        return;
    Launcher *launcher = m_launcher;
    // Cleared before the teardown, so code that runs because of the steps below already finds no
    // launcher.
    m_launcher = nullptr;
    launcher->setVisible(false);
    launcher->setParentItem(nullptr);
    // Deletion is deferred because the unload listener calls this while the launcher's own event
    // is still being dispatched.
    launcher->deleteLater();
    emit launcherChanged();
}

// Compares the announced version with the stored one and clears the folder when they differ. With
// "1.4" stored for games and "1.5" announced, gameCacheVer becomes "1.5", the folder is emptied,
// and the URL copies of "1.4" go too unless flexFrontendCacheVer is still "1.4".
void Quaylight::verifyCache(VerifyCacheEvent &event)
{
    Config *config = m_gameConfStorage;
    if (!config)
        return;
    if (!config->isLoaded())
        config->loadMeLocal(); // no file yet, or an unreadable one: start empty
    // The launcher names its folders in the storage form.
    const QString path = Cache::localFolder(event.cachePath());
    const QString version = event.cacheVersion();
    // Only folders of our own cache are ever cleared.
    const bool ours = isInside(path, AppStorage::cacheDirectory());
    QString superseded;
    // The test order matters: a path that contains both names counts as the front end's.
    if (path.contains(QLatin1String("flex-frontend"))) {
        if (config->flexFrontendCacheVer() == version)
            return;
        // The old version must be read before the setter replaces it; the clean-up below needs it.
        superseded = config->flexFrontendCacheVer();
        config->setFlexFrontendCacheVer(version);
    } else if (path.contains(QLatin1String("games"))) {
        if (config->gameCacheVer() == version)
            return;
        superseded = config->gameCacheVer();
        config->setGameCacheVer(version);
    } else {
        // A folder of neither kind has no stored version to compare, so nothing is cleared or
        // saved.
        return;
    }
    if (ours) {
        Cache(path).clear();
        // The URL cache keeps its copies by host: those of the release just
        // left are never asked for again, unless the other folder still uses it.
        if (superseded != config->flexFrontendCacheVer() && superseded != config->gameCacheVer())
            Cache::removeVersionCopies(AppStorage::cacheDirectory(), superseded);
    } else
        qCWarning(lcShell) << "a cache folder outside the app's cache is left alone";
    // Reached only when a version changed. The new one is in the Config object even if saving
    // fails, so a repeat of the event in this run returns early.
    const QString error = config->saveMe();
    if (!error.isEmpty())
        qCWarning(lcShell).noquote() << "the settings file could not be saved:" << error;
}

// Does nothing without cookies or when the timer already exists. ServerUrl must be set by then,
// which createLauncher() does.
void Quaylight::startKeepAlive(LauncherParams *params)
{
    if (!params || !params->contains(LaunchKeys::Cookies) || m_keepAlive)
        return;
    LobbyService &lobby = LobbyService::casinoService2();
    lobby.setRootUrl(LaunchValues::text(*params, LaunchKeys::ServerUrl));
    // Set once on the service that sendPing() also uses, so the ping itself needs no cookie
    // argument.
    lobby.setPersistentHeaders({{QStringLiteral("Cookie"), LaunchValues::text(*params, LaunchKeys::Cookies)}});
    m_keepAlive = Scheduler::current().createTimer(this);
    // Single shot, because sendPing() restarts the timer when the reply arrives: a slow reply
    // delays the next ping instead of letting two overlap. The first ping goes out after one full
    // interval.
    m_keepAlive->setSingleShot(true);
    m_keepAlive->setInterval(KeepAliveIntervalMs);
    connect(m_keepAlive, &SchedulerTimer::timeout, this, &Quaylight::sendPing);
    m_keepAlive->start();
}

void Quaylight::sendPing()
{
    // The reply may arrive after the shell is gone; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<Quaylight> self(this);
    // Success or failure, the next ping follows.
    LobbyService::casinoService2().ping([self](const HttpResponse &) {
        if (self && self->m_keepAlive)
            self->m_keepAlive->start();
    });
}
