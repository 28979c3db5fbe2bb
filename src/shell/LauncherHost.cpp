/*
 * Puts a Launcher on the screen, listens to it while it lives and takes it down when the game
 * unloads. createLauncher also prepares the parameters (server URL, loader, settings storage), so
 * it has to run before Launcher::start. The listeners share m_errorWhileLoading, which keeps a
 * loading failure until the unload event shows it. m_gameConfStorage is handed to the parameters
 * and also used by verifyCache, which compares the stored cache versions with the launcher's and
 * clears what is out of date.
 */
#include "LauncherHost.h"

#include "LaunchValues.h"
#include "ShellLogging.h"
#include "ShellScreen.h"

#include "config/Config.h"
#include "controls/media/ActiveContent.h"
#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "lobby/launcher/VerifyCacheEvent.h"
#include "platform/AppStorage.h"
#include "platform/BinaryLoader.h"
#include "platform/RuntimeFacts.h"
#include "resources/Cache.h"
#include "resources/CachedUrlLoader.h"
#include "resources/GameResourceLoaderBase.h"
#include "resources/GameResourceLoaderEvent.h"
#include "utils/BoolReads.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/PathUtils.h"

#include <QDir>

#include <memory>

namespace {
QVariantMap appConfigOf(const LauncherParams &params)
{
    return params.value(LaunchKeys::AirAppConfig).toMap();
}

// The text form of a loading failure's payload.
QString failureText(const QVariant &extra)
{
    // An object payload is shown by its "text" property, or by its class name when it has no such
    // property, so that the message still says something.
    if (auto *object = extra.value<QObject *>()) {
        const QVariant text = object->property("text");
        return text.isValid() ? text.toString() : QString::fromLatin1(object->metaObject()->className());
    }
    return extra.toString();
}

// True when path lies inside folder (both made absolute and clean).
bool isInside(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(QDir(path).absolutePath());
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    // The added slash keeps a sibling out: "/data/cache2" starts with "/data/cache" but not with
    // "/data/cache/". The folder itself counts as inside, and cleanPath has already resolved ".."
    // parts.
    return p == f || p.startsWith(f + QLatin1Char('/'));
}
} // namespace

LauncherHost::LauncherHost(ShellScreen *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
}

LauncherHost::~LauncherHost()
{
    // m_launcher is null when the launcher was destroyed elsewhere or handed to deleteLater by
    // destroyLauncher, so it is not deleted twice.
    if (m_launcher)
        delete m_launcher.data();
}

QString LauncherHost::getHttpSchemeFromWs(const QString &scheme)
{
    return scheme == QLatin1String("wss") ? QStringLiteral("https://") : QStringLiteral("http://");
}

Launcher *LauncherHost::createLauncher(LauncherParams *params)
{
    const QString endpoint = LaunchValues::text(*params, LaunchKeys::EndpointUri);
    params->setValue(LaunchKeys::ServerUrl,
                     getHttpSchemeFromWs(PathUtils::getScheme(endpoint)) + PathUtils::getHostWithPort(endpoint));

    m_screen->setBusy(false);
    m_screen->hideInfo();
    m_screen->hideError();

    const bool slotMachine = utils::isTruthy(appConfigOf(*params).value(LaunchKeys::IsSlotMachine));
    if (slotMachine)
        m_hooks.showFullScreen();

    // Cleared for each launcher, or a failure of an earlier one would be shown when this one
    // unloads.
    m_errorWhileLoading = QVariant();
    // A null result makes LaunchRouter::startLauncher fail the launch.
    if (!m_screen->launcherHost())
        return nullptr;
    m_launcher = qobject_cast<Launcher *>(m_screen->createLauncher());
    if (!m_launcher)
        return nullptr;
    wireLauncher();

    // The caching loader unless the lobby turned it off.
    const QVariant appConfig = params->value(LaunchKeys::AirAppConfig);
    // Without an airAppConfig caching is on; with one, its useCache value decides.
    const bool useCache = !params->contains(LaunchKeys::AirAppConfig)
                          || utils::isTruthy(appConfig.toMap().value(LaunchKeys::UseCache));
    const BinaryLoaderFactory loader = useCache ? CachedUrlLoader::factory() : UrlBinaryLoader::factory();
    // The first two calls set the loader for the whole class, not for this launcher, so the choice
    // holds until the next createLauncher replaces it.
    GameResourceLoaderBase::setLoaderClass(loader);
    ActiveContent::setLoaderClass(loader);
    params->setLoaderClass(loader);

    m_gameConfStorage = new Config(QString(), this);
    m_gameConfStorage->readAhead(); // read on the pool while the profile loads
    params->setGameConfStorage(m_gameConfStorage);
    Q_EMIT launcherChanged();
    return m_launcher;
}

void LauncherHost::wireLauncher()
{
    EventDispatcher *events = m_launcher->events();
    // A listener that removes itself needs its own id, which exists only once addEventListener has
    // returned. The shared holder starts at 0, is filled by the assignment below and is read when
    // the event comes; the other one-time listeners here do the same.
    auto loadFailed = std::make_shared<EventDispatcher::ListenerId>(0);
    *loadFailed = events->addEventListener(
        GameResourceLoaderEvent::LOAD_FAILED,
        [this, events, loadFailed](Event &e) {
            events->removeEventListener(*loadFailed);
            // The first failure is kept, as later ones are often its consequences. It is shown at
            // unload, not here.
            if (!m_errorWhileLoading.isValid())
                m_errorWhileLoading = failureText(static_cast<GameResourceLoaderEvent &>(e).extra());
        },
        0, this);

    auto menuBar = std::make_shared<EventDispatcher::ListenerId>(0);
    *menuBar = events->addEventListener(
        Launcher::MENU_BAR_LOADED,
        [this, events, menuBar](Event &) {
            events->removeEventListener(*menuBar);
            // Fetched when the event fires, not captured, so the listener does not hold a pointer
            // that may have gone stale.
            LauncherParams *params = m_hooks.params();
            const bool slotMachine = params && utils::isTruthy(appConfigOf(*params).value(LaunchKeys::IsSlotMachine));
            // The bar and its button are looked up by property name; a launcher without either is
            // left as it is.
            QObject *bar = m_launcher ? m_launcher->property("menuBarObj").value<QObject *>() : nullptr;
            QObject *button = bar ? bar->property("fullScreenButton").value<QObject *>() : nullptr;
            if (!button)
                return;
            // A slot machine was switched to full screen in createLauncher, so its menu bar loses
            // the button, including the space it takes in the layout.
            button->setProperty("enabled", !slotMachine);
            button->setProperty("visible", !slotMachine);
            button->setProperty("includeInLayout", !slotMachine);
        },
        0, this);

    auto unload = std::make_shared<EventDispatcher::ListenerId>(0);
    *unload = events->addEventListener(
        GameUnloadedEvent::UNLOADED,
        [this, events, unload, loadFailed](Event &e) {
            events->removeEventListener(*unload);
            events->removeEventListener(*loadFailed);
            // The status is read while the event is at hand. The failure is shown next, then the
            // launcher is taken down, and unloaded() comes last, so that its receiver finds no
            // launcher any more.
            const int status = static_cast<GameUnloadedEvent &>(e).exitStatus();
            if (m_errorWhileLoading.isValid())
                m_hooks.showLaunchFailed(m_errorWhileLoading.toString());
            destroyLauncher();
            m_hooks.unloaded(status);
        },
        0, this);

    events->addEventListener(
        Launcher::LAUNCHER_READY,
        [this](Event &) {
            qCInfo(lcShell).noquote() << "the launcher is ready after" << RuntimeFacts::current().uptimeMs() << "ms";
            // This hook is optional, hence the test.
            if (m_hooks.ready)
                m_hooks.ready();
        },
        0, this);
    events->addEventListener(
        VerifyCacheEvent::VERIFY, [this](Event &e) { verifyCache(static_cast<VerifyCacheEvent &>(e)); }, 0, this);
}

void LauncherHost::destroyLauncher()
{
    if (!m_launcher)
        return;
    Launcher *launcher = m_launcher;
    // Cleared before the teardown, so that a repeated call returns early and receivers of
    // launcherChanged no longer see the old launcher.
    m_launcher = nullptr;
    launcher->setVisible(false);
    launcher->setParentItem(nullptr);
    // The unload listener calls this from inside the launcher's own event dispatch. Deleting at
    // once would destroy the dispatcher while it is still running.
    launcher->deleteLater();
    Q_EMIT launcherChanged();
}

void LauncherHost::verifyCache(VerifyCacheEvent &event)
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
    // The version just replaced. Suppose both folders are at 5 and the front end moves to 6: 5
    // still equals the games' version, so its URL copies stay. When the games follow to 6, 5
    // matches neither and the copies are removed.
    QString superseded;
    // The front end is tested first, so a path that contains both words counts as front end. A
    // version that is unchanged returns without clearing or saving.
    if (path.contains(QLatin1String("flex-frontend"))) {
        if (config->flexFrontendCacheVer() == version)
            return;
        // Has to be read before the setter below overwrites it.
        superseded = config->flexFrontendCacheVer();
        config->setFlexFrontendCacheVer(version);
    } else if (path.contains(QLatin1String("games"))) {
        if (config->gameCacheVer() == version)
            return;
        superseded = config->gameCacheVer();
        config->setGameCacheVer(version);
    } else {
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
    // Also reached for a folder outside the cache: its version is recorded though nothing was
    // cleared. A failed save is logged and the game goes on.
    const QString error = config->saveMe();
    if (!error.isEmpty())
        qCWarning(lcShell).noquote() << "the settings file could not be saved:" << error;
}
