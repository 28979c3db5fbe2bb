/*
 * Brings a game onto the stage and takes it off again. launchGame() sets up a resource loader and
 * a container; the container's GAME_LOADED event leads to onGameLoaded(), which wraps the game in
 * a game_module, gives it its contract step by step and then drops the loader. The game answers
 * through two callbacks, the second of which joins its settings and starts play. m_phase moves
 * forward only, and Released stops whatever is still under way. Hooks are optional, each being
 * tested before it is called.
 */
#include "GameHandOver.h"

#include "GameSettingsBinding.h"
#include "Launcher.h"
#include "LauncherLogging.h"

#include "amf/DecimalAmount.h"
#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "game/game_service/game_module.h"
#include "lobby/EngineMovieHost.h"
#include "lobby/GameConfig.h"
#include "platform/PageBridge.h"
#include "platform/RuntimeFacts.h"
#include "platform/gui/ImmediateFrame.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "utils/ErrorEvent.h"
#include "utils/Helpers.h"
#include "utils/LaunchKeys.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"
#include "utils/ResourceManager.h"

#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

GameHandOver::GameHandOver(QQuickItem *host, const ResourceManager *resources, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_resources(resources)
{
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
GameHandOver::~GameHandOver() = default;

void GameHandOver::setPage(PageBridge *page)
{
    m_page = page;
}

void GameHandOver::setProfile(CasinoAppConfig *profile)
{
    m_profile = profile;
}

void GameHandOver::setGroup(QQuickItem *group)
{
    m_group = group;
}

QVariant GameHandOver::param(const QString &name) const
{
    // Without the hook the value is an invalid QVariant, which reads as an empty text or a null
    // object further on.
    return m_hooks.param ? m_hooks.param(name) : QVariant();
}

QString GameHandOver::resourceText(const QString &key) const
{
    return utils::getResStr(m_resources, QStringLiteral("client"), key);
}

void GameHandOver::setBusy(bool visible)
{
    if (m_hooks.busy)
        m_hooks.busy(visible);
}

QString GameHandOver::makeGameUrl(const QString &path) const
{
    const QVariant location = param(LaunchKeys::GamesLocation);
    // Tests presence, not content: a location that is set but empty still counts as given. Without
    // one, the path goes under the platform's own games folder.
    if (location.isValid() && !location.isNull())
        return MvUrlUtils::makeResUrl(MvUrlUtils::makeUrl(location.toString(), path));
    return MvUrlUtils::makeResUrl(
        PathUtils::join(Platform::isIOS() ? QStringLiteral("games-ios") : QStringLiteral("games"), path));
}

// ---- the launch ------------------------------------------------------------

void GameHandOver::launchGame(const QString &contentPath)
{
    if (m_phase != Phase::NotLaunched)
        return; // at most once, and never after the end
    // Set before anything is created, so a launch call made from inside the steps below is turned
    // away.
    m_phase = Phase::Loading;

    // A launch value that is not a loader is ignored.
    GameResourceLoaderBase *loader = qobject_cast<GameResourceLoaderBase *>(
        param(LaunchKeys::GameResLoader).value<QObject *>());
    QString path = contentPath;
    // Only the first underscore becomes a slash: "slots_lucky_7" turns into "slots/lucky_7".
    const qsizetype underscore = path.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        path[underscore] = QLatin1Char('/');
    // The default loader is a child of this object, while one passed in as a launch value keeps
    // its own parent. dropLoader() uses that difference to decide whether to delete.
    if (!loader)
        loader = createDefaultLoader(path);
    m_loader = loader;
    // A cache loader is addressed by the bare content path, any other by the full game URL.
    loader->setGameUrl(loader->isCache() ? path : makeGameUrl(path));
    loader->setGamesLocation(param(LaunchKeys::GamesLocation).toString());
    loader->setUseAsyncDecrypt(m_profile && m_profile->useAsyncDecrypt() && !Platform::isFlashPlayerOutdated()
                               && RuntimeFacts::current().workersSupported());
    loader->setAppConfig(m_profile);
    if (m_movieEngine) {
        // The loader receives a bare pointer; ownership of the movie host stays here.
        m_movieHost = std::make_unique<EngineMovieHost>(m_movieEngine);
        loader->setMovieHost(m_movieHost.get());
    }

    // The resources-loaded step runs once, also when the game starts inside
    // the loader's completion and the hand-over detaches its listener.
    m_loaderListeners.append(loader->addEventListener(
        GameResourceLoaderEvent::LOAD_COMPLETED,
        [this](Event &) { m_resourcesState = std::max(m_resourcesState, Resources::Loaded); }, 1000, this));
    // The listener above notes Loaded at priority 1000, and this one announces it at -1000. If the
    // game starts between the two, onGameLoaded() removes this listener, finds Loaded noted and
    // makes the announcement itself.
    m_loaderListeners.append(loader->addEventListener(
        GameResourceLoaderEvent::LOAD_COMPLETED, [this](Event &) { onResourcesLoadComplete(); }, -1000, this));
    m_loaderListeners.append(loader->addEventListener(
        GameResourceLoaderEvent::LOAD_FAILED,
        [this](Event &event) {
            // An event of another type still fails the session, just without a payload.
            auto *failure = qobject_cast<GameResourceLoaderEvent *>(&event);
            onResourcesLoadFailed(failure ? failure->extra() : QVariant());
        },
        0, this));

    BinaryLoaderFactory loaderClass = m_hooks.loaderClass ? m_hooks.loaderClass() : BinaryLoaderFactory();
    // Covers both a missing hook and a hook that returned an empty factory.
    if (!loaderClass)
        loaderClass = GameResourceLoaderBase::loaderClass();
    GameConfig *settings = m_settings ? m_settings->settings() : nullptr;
    auto *container = new GameContainer(loader, loaderClass, m_profile, settings, m_group ? m_group.data() : m_host);
    m_container = container;
    container->setResources(m_resources);
    m_containerListeners.append(container->events()->addEventListener(
        GameContainer::GAME_LOADED, [this](Event &) { onGameLoaded(); }, 0, this));
    applyContainerSize();
    // The container's loading screen takes over from the busy indicator here.
    setBusy(false);
}

GameResourceLoaderBase *GameHandOver::createDefaultLoader(const QString &path)
{
    const QString version = m_hooks.version ? m_hooks.version() : QString();
    // The parent given last marks the loader as ours, to be deleted in dropLoader(). Without a
    // version hook the query ends at "?version=".
    return new GameResourceLoader(MvUrlUtils::rootUrl(), param(LaunchKeys::MainSwfUrl).toString(), makeGameUrl(path),
                                  QStringLiteral("?version=") + version, 3, this);
}

void GameHandOver::onResourcesLoadComplete()
{
    // Reached from the loader's completion and from the end of onGameLoaded(). The state changes
    // before the hook is called, so a nested call returns here as well.
    if (m_resourcesState == Resources::Announced)
        return;
    m_resourcesState = Resources::Announced;
    if (m_hooks.resourcesIn)
        m_hooks.resourcesIn();
}

void GameHandOver::onResourcesLoadFailed(const QVariant &extra)
{
    // The payload is copied: its owner goes with the loader.
    QVariant copy;
    // An ErrorEvent is rebuilt as a child of this object and a plain value is copied. Any other
    // object is left out, so the copy stays invalid and the detail text empty.
    if (auto *error = qobject_cast<ErrorEvent *>(extra.value<QObject *>()))
        copy = QVariant::fromValue<QObject *>(new ErrorEvent(error->type(), error->text(), error->errorId(), this));
    else if (!extra.value<QObject *>())
        copy = extra;
    QString detail;
    if (auto *error = qobject_cast<ErrorEvent *>(copy.value<QObject *>()))
        detail = error->text();
    else
        detail = copy.toString();
    // The host hears of the failure before failSession ends the session.
    if (m_hooks.loadFailed)
        m_hooks.loadFailed(copy);
    launchFailed(detail);
}

void GameHandOver::launchFailed(const QString &detail)
{
    if (m_hooks.failSession)
        m_hooks.failSession(QStringLiteral("GAME_LOAD_FAILED_TITLE"),
                            resourceText(QStringLiteral("GAME_LOAD_FAILED_MESSAGE")) + QLatin1Char('\n') + detail);
}

void GameHandOver::dropLoader()
{
    if (!m_loader)
        return;
    for (quint64 id : std::as_const(m_loaderListeners))
        m_loader->removeEventListener(id);
    m_loaderListeners.clear();
    // The member is cleared before the loader is let go, so later code sees no loader and a second
    // call returns early. A loader with another parent is left to its owner.
    GameResourceLoaderBase *loader = m_loader;
    m_loader = nullptr;
    if (loader->parent() == this)
        loader->deleteLater(); // never inside its own dispatch
}

// ---- the hand-over ---------------------------------------------------------

void GameHandOver::failHandOver(const std::exception &error)
{
    // The game cannot run: say so and end the session in order.
    qCWarning(lcLauncher) << "hand-over failed:" << error.what();
    // After the release there is no session left to end, so the log line is all that remains.
    if (m_phase == Phase::Released)
        return;
    setBusy(false);
    // The text has to be noted before unload is called, since unload ends the session.
    if (m_hooks.noteFailure)
        m_hooks.noteFailure(QStringLiteral("GAME_START_FAILED_TITLE"),
                            resourceText(QStringLiteral("GAME_START_FAILED_MESSAGE")) + QLatin1Char('\n')
                                + QString::fromUtf8(error.what()));
    if (m_hooks.unload)
        m_hooks.unload(Launcher::EXIT_ERR_COMMON);
}

void GameHandOver::onGameLoaded()
{
    if (m_phase == Phase::Released)
        return;
    setBusy(true);
    try {
        // m_game is assigned only once the constructor has succeeded; an exception from it takes
        // the same failure path as one from a set-up step.
        QObject *application = m_loader ? m_loader->gameApplication() : nullptr;
        m_game = std::make_unique<game_module>(application);
    } catch (const std::exception &error) {
        failHandOver(error);
        return;
    }
    // The game may end the session from inside any of these calls: the
    // wrapper stays valid until the call returns, and once the session is
    // gone no further step runs.
    game_module *game = m_game.get();
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("onLoadComplete"), {});
    // The game may keep these callbacks longer than this object lives, so they go through a
    // guarded pointer and do nothing once it is gone.
    QPointer<GameHandOver> self(this);
    // Both are read before the steps run, because a step that ends the session makes release()
    // clear m_loader.
    const QVariant modules = m_loader->getModules();
    const QVariant sounds = m_loader->getSounds();
    // Kept as a list so that the same error handling and session check follow each step. The order
    // is the contract: the unload handler comes first, so the game can already end the session
    // during the later steps, and the start-up callbacks come last, when transport, modules and
    // sounds are in place.
    const std::function<void()> setUp[] = {
        [&] {
            game->set_unload_handler(
                [self](int code) {
                    if (self && self->m_hooks.unload)
                        self->m_hooks.unload(code);
                },
                this);
        },
        [&] { game->set_transport(m_hooks.transport ? m_hooks.transport() : nullptr); },
        [&] { game->set_modules(modules); },
        [&] { game->set_sounds(sounds); },
        [&] {
            game->set_load_complete(
                [self] { return self ? self->onGameLoadComplete() : QVariant(); },
                [self](const QVariant &settings) { return self ? self->onGameInitialized(settings) : QVariant(); },
                this);
        },
    };
    for (const auto &step : setUp) {
        try {
            step();
        } catch (const std::exception &error) {
            failHandOver(error);
            return;
        }
        // release() moves the wrapper out of m_game, so a changed pointer also means the session
        // is over. If the game quits inside set_transport(), for instance, neither modules nor
        // sounds are set.
        if (m_phase == Phase::Released || m_game.get() != game)
            return;
    }
    if (m_container)
        m_container->forceActiveFocus();
    // Detached so that another GAME_LOADED cannot start a second hand-over.
    if (m_container) {
        for (quint64 id : std::as_const(m_containerListeners))
            m_container->events()->removeEventListener(id);
    }
    m_containerListeners.clear();
    // dropLoader() below removes the completion listeners, so this flag decides whether the
    // announcement is made at the end of this method.
    const bool completed = m_resourcesState >= Resources::Loaded;
    if (m_loader) {
        // The stage keeps the game's movie: it would go with the loader.
        GameMovie *main = m_loader->getMainSwf();
        // A movie that already has another parent is left where it is. If the container is gone,
        // this object adopts the movie instead.
        if (main && main->parent() == m_loader)
            main->setParent(m_container ? static_cast<QObject *>(m_container) : this);
        m_loader->cleanUp();
    }
    dropLoader();
    // The game may have initialised itself inside the set-up calls.
    m_phase = std::max(m_phase, Phase::HandedOver);
    if (m_hooks.handedOver)
        m_hooks.handedOver();
    // Makes the announcement in place of the removed listener, after the handedOver hook has run.
    // If it was already made, the call returns at once.
    if (completed)
        onResourcesLoadComplete();
}

QVariant GameHandOver::onGameLoadComplete()
{
    GameConfig *settings = m_settings ? m_settings->settings() : nullptr;
    // The game gets the default values here; its own settings come back later through
    // onGameInitialized().
    return settings ? settings->defaultValues() : QVariant();
}

QVariant GameHandOver::onGameInitialized(const QVariant &gameSettings)
{
    // Ends the busy state begun in onGameLoaded(), and does so before the early return so that the
    // indicator does not stay on.
    setBusy(false);
    GameConfig *settings = m_settings ? m_settings->settings() : nullptr;
    if (!settings || m_phase == Phase::Released)
        return QVariant();
    m_settings->joinGame(gameSettings);
    QQmlPropertyMap *bag = settings->properties();
    // Set before the joined hook runs, so code called from it already sees the game as playing.
    m_phase = Phase::Playing;
    if (m_hooks.joined)
        m_hooks.joined(bag);

    // The game finds this under env.currency. The format is a printf pattern with two decimals:
    // 12.5 prints as 12.50.
    const QVariantMap currency{{QStringLiteral("code"), param(LaunchKeys::Currency)},
                               {QStringLiteral("format"), QStringLiteral("%.2f")}};
    bag->insert(QStringLiteral("env"), QVariantMap{{QStringLiteral("currency"), currency}});
    bag->insert(QStringLiteral("replayMode"), false);
    if (m_container)
        m_container->setIsReadyForScale(true);
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("set_game_swf_focus"), {});
    // These act on the joined settings, so they have to stay after joinGame().
    m_settings->setStretch();
    m_settings->setSound();
    m_settings->setFullscreen();
    m_settings->setKeyboard();
    if (m_hooks.applyMenu)
        m_hooks.applyMenu();
    logFirstGameFrame();
    // The game in place is what the player waits for: drawn at once.
    ImmediateFrame::request(m_host ? m_host->window() : nullptr);
    // The game receives a pointer to the live settings object, not a copy of its values.
    return QVariant::fromValue<QObject *>(settings);
}

void GameHandOver::logFirstGameFrame()
{
    // The start-up milestone a player waits for: the game drawn in place.
    QQuickWindow *shown = m_host ? m_host->window() : nullptr;
    if (!shown)
        return;
    // The single-shot connection logs one frame and then removes itself. With this object as
    // context, the log call runs in its thread even if the signal comes from a render thread, and
    // it is dropped if the object goes first.
    connect(
        shown, &QQuickWindow::frameSwapped, this,
        [] {
            qCInfo(lcLauncher).noquote() << "the game's first frame is out after" << RuntimeFacts::current().uptimeMs()
                                         << "ms";
        },
        Qt::SingleShotConnection);
}

// ---- the stage -------------------------------------------------------------

void GameHandOver::applyContainerSize()
{
    // The hook hears of the size even while there is no container.
    if (m_group && m_hooks.groupResized)
        m_hooks.groupResized(m_group->size());
    // On phones too: nothing else gives the container its size, and a
    // container of no size shows the game cut off at its top left corner.
    if (!m_container || !m_group)
        return;
    m_container->setSize(m_group->size());
}

void GameHandOver::applyStretch(bool on)
{
    if (!m_container)
        return;
    m_container->setIsStretch(on);
    m_container->applyScale();
}

void GameHandOver::showGame(bool shown)
{
    if (m_container)
        utils::showElement(m_container, shown);
}

void GameHandOver::focusGame()
{
    if (m_container)
        m_container->forceActiveFocus();
}

void GameHandOver::setupTickets(int lines)
{
    if (m_container)
        m_container->setupTickets(lines);
}

// ---- the running game ------------------------------------------------------

bool GameHandOver::canClose()
{
    // No game, or one that answers with a GameModuleError, counts as ready to close, so a broken
    // game does not hold the session open.
    if (!m_game)
        return true;
    try {
        return m_game->canClose();
    } catch (const GameModuleError &error) {
        qCWarning(lcLauncher) << error.what();
        return true;
    }
}

void GameHandOver::keyboardEnable(bool enabled)
{
    if (!m_game)
        return;
    try {
        m_game->keyboardEnable(enabled);
    } catch (const GameModuleError &error) {
        qCWarning(lcLauncher) << error.what();
    }
}

void GameHandOver::setBalance(const DecimalAmount &amount)
{
    // A balance that arrives before the game exists is dropped here, not kept for later.
    if (!m_game)
        return;
    try {
        m_game->setBalance(amount);
    } catch (const GameModuleError &error) {
        qCWarning(lcLauncher) << error.what();
    }
}

void GameHandOver::close()
{
    if (!m_game)
        return;
    // Valid for the whole call: a game that ends the session from inside
    // close() sees its wrapper go only on a later turn.
    game_module *game = m_game.get();
    // Catches every std::exception, which is wider than the GameModuleError handled by the other
    // calls, so a failing close does not interrupt the caller.
    try {
        game->close();
    } catch (const std::exception &error) {
        qCInfo(lcLauncher) << "game close failed:" << error.what();
    }
}

// ---- the end ---------------------------------------------------------------

void GameHandOver::releaseGame()
{
    if (!m_game)
        return;
    // m_game is empty from this line on, so hasGame() turns false at once although the wrapper
    // still lives. The shared pointer lets the callable below be copied.
    std::shared_ptr<game_module> game(std::move(m_game));
    // The queued callable does nothing itself; it holds the last reference, and the wrapper is
    // destroyed along with it. This keeps the wrapper alive while a call into the game is still on
    // the stack.
    QMetaObject::invokeMethod(
        this, [game] {}, Qt::QueuedConnection);
}

void GameHandOver::release()
{
    // Comes first, so that a hand-over step further up the stack finds the session over when
    // control returns to it. A second release finds the members empty and does no harm.
    m_phase = Phase::Released;
    releaseGame();
    if (m_container) {
        for (quint64 id : std::as_const(m_containerListeners))
            m_container->events()->removeEventListener(id);
        m_containerListeners.clear();
        GameContainer *container = m_container;
        // Cleared before free(), so a call that comes back in from there finds no container to
        // work on.
        m_container = nullptr;
        // Takes the container off the stage at once, while its deletion waits for the event loop.
        container->setParentItem(nullptr);
        container->free();
        container->deleteLater();
    }
    dropLoader();
}
