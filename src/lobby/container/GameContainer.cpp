/*
 * Takes one game from the preloading clip through the loading and ready clips onto the stage, as a
 * state machine over m_phase. The phase moves through Created, Preloading, Loading, Loaded and
 * Shown, and free() can end it in Freed from any of them. The collaborators for load, screen,
 * start panel and stage report back through the hooks set in wireCollaborators(). Many handlers
 * test m_phase first, because clips and downloads finish in no fixed order. completeLoadGame() is
 * the step where the loading screen gives way to the game.
 */
#include "GameContainer.h"

#include "GameXmlOverride.h"
#include "LoadingClipUrls.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "lobby/LobbyLogging.h"
#include "lobby/panels/ControlPanel.h"
#include "platform/Scheduler.h"
#include "resources/GameResourceLoaderBase.h"

#include <QQmlContext>

GameContainer::GameContainer(GameResourceLoaderBase *loader, const BinaryLoaderFactory &loaderClass,
                             CasinoAppConfig *profile, GameConfig *gameSettings, QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
    , m_profile(profile)
    , m_load(new GameLoad(this))
    , m_screen(new LoadingScreen(this, this))
    , m_startPanel(new StartPanel(this, gameSettings, this))
    , m_stage(new GameStage(this, this))
    , m_tickets(new GameTickets(this, m_stage, profile && profile->displayTickets(), this))
{
    setClip(false);
    if (loaderClass)
        ActiveContent::setLoaderClass(loaderClass);
    // The start panel reads the skins later through the profile.
    StartPanel::makeSkinsAbsolute(m_profile);
    // The hooks go in before the loader and the children, so that a callback raised by either
    // finds its handler.
    wireCollaborators();
    if (loader)
        setLoader(loader);
    // A parent passed to the constructor was set while only the QQuickItem part existed, so the
    // itemChange() override below could not see it; the start is made up for here.
    if (parentItem())
        createChildren();
}

GameContainer::~GameContainer()
{
    // Does nothing after an earlier free(); otherwise it lets go of the children before the base
    // destructors run.
    free();
}

void GameContainer::wireCollaborators()
{
    // A failed load frees the whole container, and createChildren() starts nothing once the phase
    // has left Created.
    m_load->setHooks({
        .described = [this] { onDescriptionLoaded(); },
        .completed = [this] { onLoadCompleted(); },
        .failed = [this] { free(); },
        .progressChanged =
            [this](int percent) {
                m_startPanel->setProgress(percent);
                Q_EMIT progressChanged();
            },
    });
    m_screen->setHooks({
        // Clips come from where the game's files come from, never a local file.
        .refusal = [this](const QUrl &url) { return loader() ? loader()->origins().refusal(url) : QString(); },
        .preloadingClipComplete = [this] { m_load->startLoader(); },
        .loadingClipComplete = [this] { onLoadingClipComplete(); },
        .readyClipReady = [this] { showStartButtons(); },
        .readyClipComplete = [this] { onReadyClipComplete(); },
    });
    m_startPanel->setHooks({
        .startGame = [this] { startGame(); },
        .startGameFullScreen = [this] { startGameFullScreen(); },
        .stateChanged = [this] { Q_EMIT stateChanged(); },
    });
    m_stage->setHooks({
        .scaled = [this](qreal sx, qreal sy) { m_tickets->placeTickets(sx, sy); },
        .lastScaleChanged = [this] { Q_EMIT stateChanged(); },
        .scaleModeChanged = [this] { Q_EMIT scaleModeChanged(); },
    });
}

void GameContainer::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // value.item is null when the container is taken out of its parent, which must not start
    // anything.
    if (change == ItemParentHasChanged && value.item)
        createChildren();
}

// --- the loading screen ---------------------------------------------------

void GameContainer::createChildren()
{
    // Only the first parent starts the load; moving the container to another parent later returns
    // here.
    if (m_phase != Phase::Created)
        return;
    m_phase = Phase::Preloading;
    m_screen->createGroups();
    // Its first completion starts the loader; without it the loader starts now.
    QString error;
    if (!m_screen->showPreloadingClip(preloadingClipUrl(), &error)) {
        qCInfo(lcLobby) << "No preloading clip:" << error;
        m_load->startLoader();
    }
}

void GameContainer::onDescriptionLoaded()
{
    GameResourceLoaderBase *loader = this->loader();
    // A description that arrives again, or after free(), is ignored.
    if (!loader || m_phase != Phase::Preloading)
        return;
    m_phase = Phase::Loading;
    QString error;
    // The finished preloading clip stays as the background when both are one.
    if (!m_screen->preloadingClip() || preloadingClipUrl() != backgroundClipUrl()) {
        if (!m_screen->showBackgroundClip(backgroundClipUrl(), &error)) {
            failLoad(error);
            return;
        }
    }

    // The override changes the game's XML before the loader is asked for its clip settings below.
    if (m_profile)
        GameXmlOverride::apply(m_profile->gameXmlOverride(), loader->gameXml());

    const QString loadingUrl = LoadingClipUrls::resolve(loader->loadingClipUrl(), loader->loadingClipOverriden(),
                                                        loader->gameUrl());
    if (!m_screen->showLoadingClip(loadingUrl, loader->loadingClipLoop(), loader->loadingClipMaxScale(), &error)) {
        failLoad(error);
        return;
    }
    m_startPanel->makeControlPanel(sceneContext(), m_profile, loader, m_resources, m_load->progress());
    // One layout pass later; a later step that sets the state itself wins.
    Scheduler::callNextFrame(this, [this] {
        // By that frame the load may have completed or been freed, so phase and loader are read
        // afresh instead of being captured.
        if (m_phase == Phase::Loading && this->loader())
            m_screen->setInnerFullScreen(this->loader()->loadingClipFullscreen());
    });
}

QQmlContext *GameContainer::sceneContext() const
{
    // Found up the item tree: the container itself is made from C++.
    for (const QQuickItem *item = this; item; item = item->parentItem()) {
        if (QQmlContext *context = qmlContext(item))
            return context;
    }
    return nullptr;
}

void GameContainer::failLoad(const QString &text)
{
    // Only reports the error to the loader. The container is not freed here; that happens through
    // the failed hook of m_load.
    qCWarning(lcLobby) << "Loading screen cannot be shown:" << text;
    if (loader())
        loader()->failLoad(text);
}

void GameContainer::onLoadCompleted()
{
    if (!loader() || (m_phase != Phase::Loading && m_phase != Phase::Loaded))
        return;
    m_phase = Phase::Loaded;
    Q_EMIT stateChanged();
    m_startPanel->finishLoading();
    if (hasSeparateReadyClip()) {
        playReadyClip();
        return;
    }
    // The loading clip and the load can end in either order. If the clip ended first, its
    // completion could not launch the game, so that is done here; if it still runs,
    // onLoadingClipComplete() does it later.
    if (m_screen->loadingClipEnded() && launchOnReadyComplete()) {
        completeLoadGame();
        return;
    }
    showStartButtons();
    if (loader())
        m_screen->setInnerFullScreen(loader()->readyClipFullscreen());
}

bool GameContainer::hasSeparateReadyClip() const
{
    GameResourceLoaderBase *loader = this->loader();
    if (!loader)
        return false;
    const QString ready = loader->readyClipUrl();
    // With no ready clip, or the same address for both, the loading clip also serves as the ready
    // clip.
    return !ready.isEmpty() && ready != loader->loadingClipUrl();
}

bool GameContainer::launchOnReadyComplete() const
{
    // The profile's explicit true or false wins, in any letter case; any other text leaves the
    // choice to the loader.
    const QString choice = m_profile ? m_profile->launchGameOnReadyComplete().toLower() : CasinoAppConfig::LAUNCH_ON_COMPLETE_DEFAULT;
    if (choice == CasinoAppConfig::LAUNCH_ON_COMPLETE_TRUE)
        return true;
    if (choice == CasinoAppConfig::LAUNCH_ON_COMPLETE_FALSE)
        return false;
    return loader() && loader()->launchGameOnReadyComplete();
}

void GameContainer::playReadyClip()
{
    GameResourceLoaderBase *loader = this->loader();
    const QString url = LoadingClipUrls::resolve(loader->readyClipUrl(), loader->readyClipOverriden(),
                                                 loader->gameUrl());
    const bool fullScreen = loader->readyClipFullscreen();
    QString error;
    if (!m_screen->playReadyClip(url, loader->readyClipMaxScale(), &error)) {
        // Every resource is in by now: a ready clip that cannot be made
        // ends as one that failed, which counts as finished.
        qCWarning(lcLobby) << "Ready clip cannot be shown:" << error;
        onReadyClipComplete();
        return;
    }
    // Starting the clip may already have shown the game.
    if (m_phase == Phase::Loaded)
        m_screen->setInnerFullScreen(fullScreen);
}

void GameContainer::onReadyClipComplete()
{
    // Both answers are taken before showStartButtons(), which may already put the game on stage.
    const bool hide = loader() && loader()->hideReadyOnComplete();
    const bool launch = launchOnReadyComplete();
    showStartButtons();
    if (hide)
        m_screen->hideInnerGroup();
    // Harmless if showStartButtons() has launched the game: the phase is then Shown and
    // completeLoadGame() returns at once.
    if (launch)
        completeLoadGame();
}

void GameContainer::onLoadingClipComplete()
{
    if (hasSeparateReadyClip() || !loader())
        return;
    if (loader()->hideReadyOnComplete())
        m_screen->hideInnerGroup();
    // While resources are still loading, the launch is left to onLoadCompleted(), which asks
    // whether this clip has ended.
    if (launchOnReadyComplete() && m_phase == Phase::Loaded)
        completeLoadGame();
}

void GameContainer::showStartButtons()
{
    if (m_phase == Phase::Shown || m_phase == Phase::Freed)
        return;
    // A true result means that the game starts now, without waiting for a button.
    if (m_startPanel->showStartButtons())
        completeLoadGame();
}

void GameContainer::startGame()
{
    if (m_phase != Phase::Loaded)
        return;
    // The choice is recorded first, because completeLoadGame() drops the control panel.
    m_startPanel->chooseNormalStart();
    completeLoadGame();
}

void GameContainer::startGameFullScreen()
{
    if (m_phase != Phase::Loaded)
        return;
    m_startPanel->chooseFullScreenStart();
    completeLoadGame();
}

// --- the game on stage ------------------------------------------------------

void GameContainer::completeLoadGame()
{
    GameResourceLoaderBase *loader = this->loader();
    if (m_phase != Phase::Loaded || !loader)
        return;
    // Set before the steps below, so that a callback from one of them cannot enter here a second
    // time.
    m_phase = Phase::Shown;
    m_screen->drop();
    m_startPanel->dropControlPanel();
    m_screen->removeGroups();
    m_extraConfig = loader->extraGameConfig();
    if (m_stage->putOnStage(loader)) {
        m_tickets->makeTickets(m_extraConfig, sceneContext());
        m_stage->applyScale();
    }
    // Sent last, so that listeners find the loading screen gone and the stage step done.
    Q_EMIT stateChanged();
    Event loaded(GAME_LOADED);
    m_events->dispatchEvent(loaded);
}

void GameContainer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_phase == Phase::Freed)
        return;
    m_screen->relayout();
    m_stage->relayout();
}

void GameContainer::setResources(const ResourceManager *resources)
{
    // The control panel takes this pointer when onDescriptionLoaded() makes it, so a later change
    // reaches the tickets but is not passed to an existing panel.
    m_resources = resources;
    m_tickets->setResources(resources);
}

// --- release ----------------------------------------------------------------

void GameContainer::free()
{
    if (m_phase == Phase::Freed)
        return;
    // Set first, so that a nested free(), such as one from the failed hook, returns at once.
    m_phase = Phase::Freed;
    m_load->release();
    // A clip finishing after this point must reach nothing of the container.
    m_screen->drop();
    m_startPanel->dropControlPanel();
    // A copy of the list is walked, because detaching a child changes the container's own list.
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        // The game holder is left for m_stage->release() below.
        if (child == m_stage->gameHolder())
            continue;
        // Detached at once, since deleteLater() only deletes when control is back in the event
        // loop and the item would stay in the scene until then.
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    m_stage->release();
    m_tickets->release();
}

QString GameContainer::preloadingClipUrl() const
{
    // Without a profile a fixed path is used. Both clip addresses pass through makeResUrl(), so
    // onDescriptionLoaded() can compare them as text.
    return MvUrlUtils::makeResUrl(m_profile ? m_profile->preloadingClipUrl() : QStringLiteral("assets/preloading-clip.swf"));
}

QString GameContainer::backgroundClipUrl() const
{
    return MvUrlUtils::makeResUrl(m_profile ? m_profile->backgroundClipUrl() : QStringLiteral("assets/background-clip.swf"));
}
