// The game's launch, the hand-over of the game contract and the game's two
// start-up callbacks.
#include "Launcher.h"
#include "LauncherLayout.h"

#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherMenuBar.h"
#include "LauncherStartup.h"
#include "LauncherLogging.h"
#include "SessionUnload.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "game/game_service/game_module.h"
#include "lobby/EngineMovieHost.h"
#include "lobby/GameConfig.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "platform/PageBridge.h"
#include "platform/RuntimeFacts.h"
#include "platform/Scheduler.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/LooseValues.h"
#include "rpc/PlayerRemotingService.h"
#include "utils/BoolReads.h"
#include "utils/ErrorEvent.h"
#include "utils/LaunchKeys.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"

#include "lobby/container/GameContainer.h"

#include <QQmlPropertyMap>
#include <QQuickWindow>
#include <QQuickItem>

#include <algorithm>


// A games location from the launch values takes precedence; without one the path goes under
// "games", or "games-ios" on iOS. Both branches end in makeResUrl, so callers get a finished
// resource URL and must not pass the result through here again.
QString Launcher::makeGameUrl(const QString &path) const
{
    const QVariant location = getParam(LaunchKeys::GamesLocation);
    if (location.isValid() && !location.isNull())
        return MvUrlUtils::makeResUrl(MvUrlUtils::makeUrl(location.toString(), path));
    return MvUrlUtils::makeResUrl(
        PathUtils::join(Platform::isIOS() ? QStringLiteral("games-ios") : QStringLiteral("games"), path));
}

// Sets up the loader completely, listeners included, before the container receives it, so a
// completion raised from then on finds everything in place. The rest of the launch follows in
// onGameLoaded, or in onResourcesLoadFailed when the load fails.
void Launcher::launchGame(const QString &contentPath)
{
    // This relies on the declaration order of Life: Launching and the states after it, Gone
    // included, must compare as greater or equal.
    if (m_life >= Life::Launching)
        return; // at most once, and never after the end
    m_life = Life::Launching;

    // A launch value that is not a loader is ignored.
    GameResourceLoaderBase *loader
        = qobject_cast<GameResourceLoaderBase *>(getParam(LaunchKeys::GameResLoader).value<QObject *>());
    QString path = contentPath;
    // Only the first underscore becomes a slash: "abc_def_ghi" turns into "abc/def_ghi", and a
    // path without one stays as it is.
    const qsizetype underscore = path.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        path[underscore] = QLatin1Char('/');
    if (!loader)
        loader = createDefaultLoader(path);
    m_loader = loader;
    // A cache loader is addressed by the bare path, any other loader by the full URL.
    loader->setGameUrl(loader->isCache() ? path : makeGameUrl(path));
    loader->setGamesLocation(getParam(LaunchKeys::GamesLocation).toString());
    // Asynchronous decryption needs the profile's consent, a player that is not outdated and
    // worker support. Without a profile it stays off.
    loader->setUseAsyncDecrypt(m_config && m_config->useAsyncDecrypt() && !Platform::isFlashPlayerOutdated()
                               && RuntimeFacts::current().workersSupported());
    loader->setAppConfig(m_config);
    // The launcher owns the movie host and the loader gets a plain pointer, so the host has to
    // stay alive for as long as the loader uses it.
    if (m_movieEngine) {
        m_movieHost = std::make_unique<EngineMovieHost>(m_movieEngine);
        loader->setMovieHost(m_movieHost.get());
    }

    // The resources-loaded step runs once, also when the game starts inside
    // the loader's completion and the hand-over detaches its listener.
    m_loaderListeners.append(loader->addEventListener(
        GameResourceLoaderEvent::LOAD_COMPLETED, [this](Event &) { m_gameResources = std::max(m_gameResources, GameResources::Loaded); }, 1000, this));
    // The listener at 1000 only records that the resources are in; this one at -1000 makes the
    // announcement. If the hand-over happens between the two, dropLoader removes this listener,
    // and onGameLoaded sees the recorded state and announces in its place.
    m_loaderListeners.append(loader->addEventListener(
        GameResourceLoaderEvent::LOAD_COMPLETED, [this](Event &) { onResourcesLoadComplete(); }, -1000, this));
    m_loaderListeners.append(loader->addEventListener(
        GameResourceLoaderEvent::LOAD_FAILED,
        [this](Event &event) {
            // An event of another class still counts as a failure, just with an empty payload.
            auto *failure = qobject_cast<GameResourceLoaderEvent *>(&event);
            onResourcesLoadFailed(failure ? failure->extra() : QVariant());
        },
        0, this));

    // Without a view, or before the view has set its game group, the container goes directly into
    // the launcher.
    QQuickItem *group = m_view ? m_view->gameGroup() : nullptr;
    BinaryLoaderFactory loaderClass = GameResourceLoaderBase::loaderClass();
    // A loader class from the application parameters overrides the general one.
    if (m_appParams && m_appParams->loaderClass())
        loaderClass = m_appParams->loaderClass();
    auto *container = new GameContainer(loader, loaderClass, m_config, gameConfig(), group ? group : this);
    m_container = container;
    container->setResources(m_resources.get());
    // The id is kept so that onGameLoaded can detach the listener once the hand-over is done.
    m_containerListeners.append(
        container->events()->addEventListener(GameContainer::GAME_LOADED, [this](Event &) { onGameLoaded(); }, 0, this));
    applyContainerSize();
    setPreloader(false);
}

// Reached from the loader's completion and from the end of onGameLoaded, whichever comes first;
// the Announced state turns the second call into a no-op.
void Launcher::onResourcesLoadComplete()
{
    if (m_gameResources == GameResources::Announced)
        return;
    // Set before the calls below, so a nested call already finds the step done.
    m_gameResources = GameResources::Announced;
    m_startup->playSound(QStringLiteral("gameLoadedSound"));
    m_session->sendClientInfo();
}

// Takes the path with its slash already in place. The launcher becomes the loader's parent, which
// is how dropLoader recognises that it has to delete it. A missing version leaves the suffix as a
// bare "?version=".
GameResourceLoaderBase *Launcher::createDefaultLoader(const QString &path)
{
    const QString version = m_hostParameters.value(QStringLiteral("version")).toString();
    return new GameResourceLoader(MvUrlUtils::rootUrl(), getParam(LaunchKeys::MainSwfUrl).toString(),
                                  makeGameUrl(path), QStringLiteral("?version=") + version, 3, this);
}

void Launcher::onResourcesLoadFailed(const QVariant &extra)
{
    // The payload is copied: its owner goes with the loader.
    QVariant copy;
    // Three kinds of payload arrive here: an ErrorEvent is rebuilt as a child of the launcher, a
    // plain value is copied as it is, and any other object is left out, which leaves the copy
    // empty.
    if (auto *error = qobject_cast<ErrorEvent *>(extra.value<QObject *>()))
        copy = QVariant::fromValue<QObject *>(new ErrorEvent(error->type(), error->text(), error->errorId(), this));
    else if (!extra.value<QObject *>())
        copy = extra;
    QString detail;
    if (auto *error = qobject_cast<ErrorEvent *>(copy.value<QObject *>()))
        detail = error->text();
    else
        detail = copy.toString();
    // Listeners hear of the failure before the session is failed. The event lives on the stack, so
    // it is valid only during the dispatch.
    GameResourceLoaderEvent failed(LOAD_FAILED, copy);
    m_events->dispatchEvent(failed);
    launchFailed(detail);
}

void Launcher::launchFailed(const QString &detail)
{
    m_unload->failSession(QStringLiteral("GAME_LOAD_FAILED_TITLE"),
                          resourceText(QStringLiteral("GAME_LOAD_FAILED_MESSAGE")) + QLatin1Char('\n') + detail);
}

// Detaches the launcher from the loader. A second call does nothing, because m_loader is cleared
// by the first.
void Launcher::dropLoader()
{
    if (!m_loader)
        return;
    for (quint64 id : std::as_const(m_loaderListeners))
        m_loader->removeEventListener(id);
    m_loaderListeners.clear();
    GameResourceLoaderBase *loader = m_loader;
    m_loader = nullptr;
    // A loader from the launch values normally has another parent; it is only let go here and
    // remains its owner's.
    if (loader->parent() == this)
        loader->deleteLater(); // never inside its own dispatch
}

// Hands the game its contract: wrap the application, run the set-up steps, then release the loader
// and start the session's clocks. An exception from the wrapper or a step goes to failHandOver and
// skips the rest, so the loader is released here only after a full set-up.
void Launcher::onGameLoaded()
{
    if (m_life == Life::Gone)
        return;
    setPreloader(true);
    // The game cannot run: say so and end the session in order.
    const auto failHandOver = [this](const std::exception &error) {
        qCWarning(lcLauncher) << "hand-over failed:" << error.what();
        // Once the session is gone the error is only logged; there is nothing left to unload.
        if (m_life == Life::Gone)
            return;
        setPreloader(false);
        // The failure text is noted first, so it is already there when unloadHandler starts ending
        // the session.
        m_unload->noteFailure(QStringLiteral("GAME_START_FAILED_TITLE"),
                    resourceText(QStringLiteral("GAME_START_FAILED_MESSAGE")) + QLatin1Char('\n')
                        + QString::fromUtf8(error.what()));
        unloadHandler(EXIT_ERR_COMMON);
    };
    try {
        QObject *application = m_loader ? m_loader->gameApplication() : nullptr;
        // If the constructor throws, the assignment does not happen and m_game stays as it was.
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
    // The game keeps the callbacks and may call them after the launcher is destroyed; the guarded
    // pointer then turns them into no-ops or empty answers.
    QPointer<Launcher> self(this);
    // Modules and sounds are fetched before the steps run, so no step depends on m_loader still
    // being set.
    const QVariant modules = m_loader->getModules();
    const QVariant sounds = m_loader->getSounds();
    // The order matters: the unload handler goes in first, so the game can end the session from
    // any later step, and the load-complete callbacks go in last, when transport, modules and
    // sounds are set. The steps capture locals by reference and must run within this call; the
    // callbacks they register hold self by value.
    const std::function<void()> setUp[] = {
        [&] {
            game->set_unload_handler(
                [self](int code) {
                    if (self)
                        self->unloadHandler(code);
                },
                this);
        },
        [&] { game->set_transport(m_session->service()); },
        [&] { game->set_modules(modules); },
        [&] { game->set_sounds(sounds); },
        [&] {
            game->set_load_complete([self] { return self ? self->onGameLoadComplete() : QVariant(); },
                                    [self](const QVariant &settings) {
                                        return self ? self->onGameInitialized(settings) : QVariant();
                                    },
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
        // Checked after each step, since the step may have ended the session or replaced the
        // wrapper; game would then no longer be the one in use.
        if (m_life == Life::Gone || m_game.get() != game)
            return;
    }
    if (m_container)
        m_container->forceActiveFocus();
    if (m_container) {
        for (quint64 id : std::as_const(m_containerListeners))
            m_container->events()->removeEventListener(id);
    }
    m_containerListeners.clear();
    // Also true when the announcement was already made; onResourcesLoadComplete sorts that out at
    // the end.
    const bool completed = m_gameResources >= GameResources::Loaded;
    if (m_loader) {
        // The stage keeps the game's movie: it would go with the loader.
        GameMovie *main = m_loader->getMainSwf();
        // Only a movie the loader owns is moved, and this must precede cleanUp and dropLoader.
        // Without a container the launcher becomes its parent.
        if (main && main->parent() == m_loader)
            main->setParent(m_container ? static_cast<QObject *>(m_container) : this);
        m_loader->cleanUp();
    }
    dropLoader();
    // The game may have initialised itself inside the set-up calls.
    m_life = std::max(m_life, Life::HandedOver);
    m_session->statistics()->markGameLoaded();
    m_session->startRealtyTrack();
    m_session->startSessionTrack();
    m_startup->playSound(QStringLiteral("gameLaunchedSound"));
    // The bar starts one frame later, by which time the session may have ended, hence the second
    // check. startMenuBar itself does nothing if the bar is not set up by then.
    Scheduler::callNextFrame(this, [self] {
        if (self && self->m_life != Life::Gone)
            self->m_bar->startMenuBar();
    });
    if (completed)
        onResourcesLoadComplete();
}

QVariant Launcher::onGameLoadComplete()
{
    GameConfig *settings = gameConfig();
    return settings ? settings->defaultValues() : QVariant();
}

// The game's second callback, which may already run inside the set-up steps of onGameLoaded. The
// preloader goes off in any case; without settings, or after the end, the game gets an empty
// answer.
QVariant Launcher::onGameInitialized(const QVariant &gameSettings)
{
    setPreloader(false);
    GameConfig *settings = gameConfig();
    if (!settings || m_life == Life::Gone)
        return QVariant();
    m_settings->joinGame(gameSettings);
    QQmlPropertyMap *bag = settings->properties();
    // The flags must be read before setupMenuBarState below, which passes them to the bar; the
    // other way round the bar would get the earlier values.
    m_bar->readControlFlags(bag);
    m_life = Life::Playing;
    m_bar->setupMenuBarState();

    // With the currency "EUR" the game finds env.currency.code as "EUR" and env.currency.format as
    // "%.2f", a format that prints 12.5 as 12.50.
    const QVariantMap currency{{QStringLiteral("code"), getParam(LaunchKeys::Currency)},
                               {QStringLiteral("format"), QStringLiteral("%.2f")}};
    bag->insert(QStringLiteral("env"), QVariantMap{{QStringLiteral("currency"), currency}});
    bag->insert(QStringLiteral("replayMode"), false);
    if (m_container)
        m_container->setIsReadyForScale(true);
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("set_game_swf_focus"), {});
    m_settings->setStretch();
    m_settings->setSound();
    m_settings->setFullscreen();
    m_settings->setKeyboard();
    // The menu setting is applied only when there is a bar object to apply it to.
    if (menuBarObj())
        m_settings->setMenu();
    logFirstGameFrame();
    return QVariant::fromValue<QObject *>(settings);
}

void Launcher::logFirstGameFrame()
{
    // The start-up milestone a player waits for: the game drawn in place.
    QQuickWindow *shown = window();
    if (!shown)
        return;
    // The connection ends after one signal, so later frames log nothing. Qt may emit frameSwapped
    // from the render thread; with the launcher as context the lambda runs in the launcher's
    // thread.
    connect(shown, &QQuickWindow::frameSwapped, this, [] {
        qCInfo(lcLauncher).noquote() << "the game's first frame is out after" << RuntimeFacts::current().uptimeMs() << "ms";
    }, Qt::SingleShotConnection);
}

void Launcher::applyContainerSize()
{
    QQuickItem *group = m_view ? m_view->gameGroup() : nullptr;
    // The win clip is scaled even while there is no container, so this may run before a launch.
    if (group)
        m_jackpotHold->scaleWinClip(group->size());
    // On phones too: nothing else gives the container its size, and a
    // container of no size shows the game cut off at its top left corner.
    if (!m_container || !group)
        return;
    m_container->setSize(group->size());
}
