/*
 * Carries a session from a bare item through the sound check, the profile load and the service
 * check to the start-up chain that makes the menu bar and the game-server connection. start()
 * gives the parts their page, sound, movie engine and profile, then loads the profile; the two
 * profile signals lead to onConfigLoadComplete() or onConfigLoadError(). m_life is the state these
 * steps share: it admits a start, and late callbacks compare it with Gone before they touch the
 * session. Page, sound, stage and engine have to be set before start() to replace the defaults.
 */
#include "Launcher.h"

#include "LauncherLayout.h"

#include "controls/ToolTipStyle.h"
#include "controls/media/ActiveContent.h"

#include "GameHandOver.h"
#include "GameSettingsBinding.h"
#include "JackpotWinHold.h"
#include "LauncherLogging.h"
#include "LauncherMenuBar.h"
#include "LauncherStartup.h"
#include "SessionUnload.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "lobby/FormatterFactory.h"
#include "lobby/GameConfig.h"
#include "platform/AppStorage.h"
#include "platform/PageBridge.h"
#include "platform/SoundSystem.h"
#include "platform/gui/Stage.h"
#include "platform/movies/MovieEngine.h"
#include "utils/Helpers.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"
#include "utils/ResourceManager.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>

namespace {

const QString LauncherViewUrl = QStringLiteral("qrc:/Quaylight/Lobby/LauncherView.qml");

} // namespace

QList<QUrl> Launcher::firstScreenDocuments()
{
    return {
        QUrl(LauncherViewUrl),
        QUrl(QStringLiteral("qrc:/Quaylight/Controls/LauncherButtonSkin2.qml")),
        QUrl(QStringLiteral("qrc:/Quaylight/Controls/ProgressIndicatorDotSkin.qml")),
        QUrl(QStringLiteral("qrc:/Quaylight/Controls/ProgressIndicatorSkin.qml")),
        QUrl(QStringLiteral("qrc:/Quaylight/Lobby/GcProgressPanel.qml")),
        QUrl(QStringLiteral("qrc:/Quaylight/Lobby/ProgressBarPanelSkin.qml")),
        QUrl(QStringLiteral("qrc:/Quaylight/Controls/HatchProgressBarSkin.qml")),
        QUrl(QStringLiteral("qrc:/Quaylight/Lobby/StartButton.qml")),
    };
}

// Members are initialised in the order the header declares them, not in the order of this list.
// The windows, the unload and the hand-over take m_resources.get(), and the unload also takes
// m_events and m_windows, so those must stay declared earlier.
Launcher::Launcher(QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
    , m_startup(new LauncherStartup(m_events, this))
    , m_resources(std::make_unique<ResourceManager>())
    , m_jackpotHold(new JackpotWinHold(this))
    , m_session(new GameServerSession(this))
    , m_windows(new LauncherWindows(m_resources.get(), this))
    , m_unload(new SessionUnload(m_events, m_windows, m_resources.get(), this))
    , m_handOver(new GameHandOver(this, m_resources.get(), this))
{
    setFlag(ItemIsFocusScope);
    wireSession();
    wireWindowsAndUnload();
    wireHandOver();
}

Launcher::~Launcher()
{
    // Whatever is still held goes without reporting to anyone.
    m_events->blockSignals(true);
    // The factory's pointer is shared by the process, so it is cleared only while it still points
    // at this launcher's resources; another launcher may have put its own there.
    if (FormatterFactory::resources() == m_resources.get())
        FormatterFactory::setResources(nullptr);
    // The parts are child objects, deleted by the QObject base after m_resources is already freed.
    // The session therefore has to be torn down here, while both still exist.
    teardownSession();
    m_startup->cancel();
}

void Launcher::componentComplete()
{
    QQuickItem::componentComplete();
    // QML calls this once the item's properties are set. An item made from C++ may never get the
    // call, so start() ensures the view as well.
    ensureView();
}

void Launcher::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A stage given through setStage() wins over the window's own. The window is null when the
    // item leaves a scene, and then nothing changes.
    if (change == ItemSceneChange && value.window && !m_stage) {
        delete m_ownStage;
        m_ownStage = new WindowStage(value.window, this);
        setStage(m_ownStage);
    }
}

void Launcher::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_view) {
        m_view->setSize(newGeometry.size());
    }
    // Before start() the container needs no sizing, so earlier geometry changes reach just the
    // view.
    if (m_life != Life::Created)
        m_handOver->applyContainerSize();
}

void Launcher::setStage(Stage *stage)
{
    // Links to the old stage go from both receivers, else its resizes would still size the
    // container.
    if (m_stage) {
        disconnect(m_stage, nullptr, this, nullptr);
        disconnect(m_stage, nullptr, m_handOver, nullptr);
    }
    m_stage = stage;
    if (m_settings)
        m_settings->setStage(stage);
    // Before the start no link is made here, because start() connects the stage it finds. Either
    // order of the two calls gives one connection.
    if (m_life != Life::Created && stage)
        connect(stage, &Stage::resized, m_handOver, &GameHandOver::applyContainerSize);
}

void Launcher::ensureView()
{
    // Called from componentComplete() and from start(); the first call that succeeds makes the
    // view, and one without an engine leaves it to a later call.
    if (m_view)
        return;
    QQmlEngine *engine = m_engine ? m_engine.data() : qmlEngine(this);
    if (!engine)
        return;
    m_engine = engine;
    QQmlComponent component(engine, QUrl(LauncherViewUrl));
    QObject *object = component.create(qmlContext(this) ? qmlContext(this) : engine->rootContext());
    m_view = qobject_cast<LauncherLayout *>(object);
    // Either the document failed to load or its root is not a LauncherLayout. In the second case
    // object is set and has to be deleted here.
    if (!m_view) {
        qCWarning(lcLauncher) << "launcher view failed:" << component.errorString();
        delete object;
        return;
    }
    // Without this the QML engine's garbage collector could claim the view. The QObject parent
    // then settles its lifetime, and the parent item puts it in the scene.
    QQmlEngine::setObjectOwnership(m_view, QQmlEngine::CppOwnership);
    m_view->setParent(this);
    m_view->setParentItem(this);
    m_view->setSize(size());
    connect(m_view, &LauncherLayout::closeRequested, this, &Launcher::closeGame);
    m_windows->setView(m_view);
    m_handOver->setGroup(m_view->gameGroup());
    // A bar made before the view gets it here.
    if (m_bar)
        m_bar->setView(m_view);
}

GameContainer *Launcher::gameContainer() const
{
    return m_handOver->container();
}

QQuickItem *Launcher::view() const
{
    return m_view;
}

void Launcher::setLabel(const QString &text, bool visible)
{
    // Before the view exists the text is dropped, not kept for later.
    if (m_view)
        m_view->setGameOver(text, visible);
}

void Launcher::setPreloader(bool visible)
{
    if (m_view)
        m_view->setBusy(visible);
}

// ---- launch parameters -------------------------------------------------

QVariant Launcher::getParam(const QString &name, const QVariant &fallback) const
{
    if (m_appParams && m_appParams->contains(name))
        return m_appParams->value(name);
    if (m_hostParameters.contains(name))
        return m_hostParameters.value(name);
    return fallback;
}

void Launcher::setAppParams(LauncherParams *params)
{
    m_appParams = params;
    // Done before the signal, so a listener that builds URLs already finds the new root.
    setupRootUrl();
    Q_EMIT appParamsChanged();
}

QString Launcher::sessionId() const
{
    return getParam(LaunchKeys::SessionId).toString();
}

bool Launcher::isDevelop() const
{
    const QVariant value = getParam(LaunchKeys::Development);
    // A real bool is taken as it is; other values, such as the text of a page variable, go through
    // parseBool().
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return utils::parseBool(value.toString());
}

bool Launcher::isStretch() const
{
    return gameConfig() && gameConfig()->isStretch();
}

void Launcher::setIsStretch(bool on)
{
    // Without settings the change is dropped.
    if (GameConfig *settings = gameConfig())
        settings->setIsStretch(on);
}

GameConfig *Launcher::gameConfig() const
{
    return m_settings ? m_settings->settings() : nullptr;
}

bool Launcher::isJackpotHit(QObject *action)
{
    return JackpotWinHold::isJackpotHit(action);
}

bool Launcher::isJackpotUpdate(QObject *action)
{
    return JackpotWinHold::isJackpotUpdate(action);
}

JackpotFeed *Launcher::jackpots() const
{
    return m_jackpotHold->feed();
}

WinClip *Launcher::winClip() const
{
    return m_jackpotHold->winClip();
}

void Launcher::setupRootUrl()
{
    // The app runtime is told its server by a launch parameter; a web page derives the root from
    // the application's own URL.
    if (Platform::isAir())
        MvUrlUtils::setRootUrl(getParam(LaunchKeys::ServerUrl).toString());
    else
        MvUrlUtils::setRootUrl(PathUtils::getRoot(MvUrlUtils::appUrl()));
}

QString Launcher::getProfileFromUrl() const
{
    if (!m_page || !m_page->available())
        return {};
    return m_page->call(PageBridge::GetUrlParameterSource, {QStringLiteral("profile")}).toString();
}

QString Launcher::configUrl() const
{
    // The default conf.xml applies when neither parameter source has the key. A key present with a
    // null value gives an empty name instead.
    if (Platform::isAir())
        return LauncherStartup::appProfileUrl(getParam(LaunchKeys::Profile, DEFAULT_AIR_PROFILE).toString());
    return LauncherStartup::webProfileUrl(getProfileFromUrl());
}

// ---- start-up ----------------------------------------------------------

bool Launcher::checkSoundSystem()
{
    // A missing sound system and an exception of whatever type both count as a failed check, so
    // start() stops with its label.
    try {
        return m_sound && m_sound->probeChannel();
    } catch (...) {
        return false;
    }
}

void Launcher::start(LauncherParams *params)
{
    // The life moves on after the sound check has passed, so a start refused for sound may be
    // tried again, while a second call on a running session does nothing.
    if (m_life != Life::Created)
        return;
    ensureView();
    if (!m_page)
        m_page = &PageBridge::current();
    if (!m_sound)
        m_sound = &SoundSystem::current();
    m_session->setPage(m_page);
    m_handOver->setPage(m_page);
    m_startup->setSoundSystem(m_sound);
    if (!checkSoundSystem()) {
        setLabel(SoundInitFailedText, true);
        return;
    }
    m_life = Life::LoadingProfile;
    // The movies' formatters read the bundles of the running session.
    FormatterFactory::setResources(m_resources.get());
    setAppParams(params);
    setPreloader(true);
    setupRootUrl();
    // Tooltips: black, opaque, white text of 14 px, corners of 2 px.
    ToolTipStyle::declare(Qt::black, 1, Qt::white, 2, 14);
    if (m_stage)
        connect(m_stage, &Stage::resized, m_handOver, &GameHandOver::applyContainerSize);
    // Qt delivers touch points as such: the mode is the launcher's word to the modules.
    if (Platform::isMobile() && m_multitouchInputMode != TOUCH_POINT) {
        m_multitouchInputMode = TOUCH_POINT;
        Q_EMIT multitouchInputModeChanged();
    }

    // The order matters from here: the parts come first, then the movie engine that the start-up
    // and the hand-over are given, then the bar parts, which receive the profile below.
    createParts(params);

    setupSandbox();
    m_startup->setMovieEngine(m_movieEngine);
    m_handOver->setMovieEngine(m_movieEngine);
    createBarParts();

    // Everyone holds the profile before its load can report.
    m_config = m_startup->createProfile();
    m_jackpotHold->setProfile(m_config);
    m_bar->setProfile(m_config);
    m_session->setProfile(m_config);
    m_handOver->setProfile(m_config);
    // Connected before loadProfile(), so a result reported during that call is not missed.
    connect(m_startup, &LauncherStartup::profileLoaded, this, &Launcher::onConfigLoadComplete);
    connect(m_startup, &LauncherStartup::profileFailed, this, &Launcher::onConfigLoadError);
    m_startup->loadProfile(configUrl());

    if (m_page && m_page->available()) {
        // The page may call back after the launcher is gone. The guarded pointer is null then, and
        // the callback returns an empty value.
        QPointer<Launcher> self(this);
        m_page->addCallback(QStringLiteral("exportScreenshot"), [self](const QVariantList &) {
            return self ? QVariant(self->exportScreenshot()) : QVariant();
        });
        m_page->addCallback(QStringLiteral("exitFullscreen"), [self](const QVariantList &) {
            if (self)
                self->exitFullScreen();
            return QVariant();
        });
    }
}

void Launcher::setupSandbox()
{
    if (!m_engine)
        m_engine = qmlEngine(this);
    // With no QML engine m_movieEngine stays null, and the parts are handed that null.
    if (!m_engine)
        return;
    // An engine that already has a movie engine keeps it; otherwise the new one belongs to this
    // launcher.
    m_movieEngine = MovieEngine::of(m_engine);
    if (!m_movieEngine)
        m_movieEngine = new MovieEngine(m_engine, this);
    // Loading-screen clips are made outside any QML context: they load here.
    ActiveContent::setDefaultMovieEngine(m_movieEngine);
    // Just remote addresses become network roots. If the site and the games both lie in local
    // folders, the list stays empty.
    QList<QUrl> roots;
    const QString root = MvUrlUtils::rootUrl();
    if (PathUtils::isRemoteUrl(root))
        roots.append(QUrl(root));
    const QString games = getParam(LaunchKeys::GamesLocation).toString();
    if (PathUtils::isRemoteUrl(games))
        roots.append(QUrl(PathUtils::getRoot(games)));
    m_movieEngine->setNetworkRoots(roots);
    m_movieEngine->setLocalRoots({AppStorage::cacheDirectory()});
}

void Launcher::onConfigLoadComplete()
{
    if (m_life == Life::Gone)
        return;
    // Takes the later of the two stages in enum order, so the life never steps back:
    // LoadingProfile becomes Connecting, but Playing would stay Playing.
    m_life = std::max(m_life, Life::Connecting);
    m_startup->checkService(
        sessionId(),
        [this] {
            // The service check answers later, and the session may have been torn down meanwhile,
            // so both callbacks look at the life again.
            if (m_life != Life::Gone)
                runStartupChain();
        },
        [this] {
            if (m_life == Life::Gone)
                return;
            setPreloader(false);
            setLabel(ServiceCheckFailedText, true);
        });
}

void Launcher::onConfigLoadError()
{
    // Once the settings exist the session is past needing this road, and a late error is ignored.
    if (m_life == Life::Gone || gameConfig())
        return;
    m_life = Life::ProfileFailed;
    // Here the locale comes before the settings, the reverse of runStartupChain(), and the window
    // texts below are looked up after it.
    setupLocale(true);
    createGameConfig();
    tryCreateMenuBar();
    // Without its profile the session cannot go on: say so, and end it in
    // order when the player has read it.
    qCWarning(lcLauncher) << "the profile could not be loaded";
    setPreloader(false);
    m_unload->showCloseGameWindow(resourceText(QStringLiteral("PROFILE_LOAD_FAILED_TITLE")),
                                  resourceText(QStringLiteral("PROFILE_LOAD_FAILED_MESSAGE")), EXIT_ERR_COMMON,
                                  EXIT_ERR_COMMON);
}

void Launcher::runStartupChain()
{
    CasinoAppConfig::setInstance(m_config);
    // Registered before tryCreateMenuBar(), so a bar that loads during that call still leads to
    // clientReady().
    m_events->addEventListener(MENU_BAR_LOADED, [this](Event &) { clientReady(); }, 0, this);
    // The steps run in order and the first exception skips the rest: if the fonts throw, neither
    // the menu bar nor the server connection is made, and the session fails with the error's text
    // on a second line.
    try {
        m_startup->verifyCache();
        createGameConfig();
        setupLocale(false);
        m_startup->adjustConfigPathes();
        m_startup->loadExtraFonts();
        m_startup->loadLauncherSounds(QUrl(MvUrlUtils::rootUrl()),
                                      QUrl(getParam(LaunchKeys::GamesLocation).toString()));
        tryCreateMenuBar();
        createSylvaraImpl();
    } catch (const std::exception &error) {
        qCWarning(lcLauncher) << "start-up failed:" << error.what();
        m_unload->failSession(QStringLiteral("GAME_START_FAILED_TITLE"),
                              resourceText(QStringLiteral("GAME_START_FAILED_MESSAGE")) + QLatin1Char('\n')
                                  + QString::fromUtf8(error.what()));
    }
}

void Launcher::createGameConfig()
{
    // Both the normal and the error road come here. The settings are created once, and a later
    // call neither replaces them nor emits sessionChanged again.
    if (m_settings && !m_settings->settings()) {
        m_settings->create(m_config);
        Q_EMIT sessionChanged();
    }
}

void Launcher::clientReady()
{
    // Further menu bar events are ignored, so LAUNCHER_READY goes out once.
    if (m_isClientReady)
        return;
    m_isClientReady = true;
    // The event lives on the stack for the length of the dispatch; a listener must not keep a
    // pointer to it.
    Event ready(LAUNCHER_READY);
    m_events->dispatchEvent(ready);
}

QString Launcher::resourceText(const QString &key) const
{
    return utils::getResStr(m_resources.get(), QStringLiteral("client"), key);
}
