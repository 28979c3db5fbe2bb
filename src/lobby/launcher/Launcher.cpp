#include "Launcher.h"

#include "LauncherLayout.h"

#include "controls/ToolTipStyle.h"
#include "controls/media/ActiveContent.h"

#include "GameSettingsBinding.h"
#include "LauncherLogging.h"
#include "UnansweredCalls.h"
#include "VerifyCacheEvent.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "game/game_service/game_module.h"
#include "lobby/container/GameContainer.h"
#include "http/HttpClient.h"
#include "lobby/FormatterFactory.h"
#include "lobby/GameConfig.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/js/JsMessage.h"
#include "lobby/menubar/MenuBarHost.h"
#include "lobby/session/PlayStatistics.h"
#include "lobby/session/SessionTimeout.h"
#include "lobby/session/StatisticsTimer.h"
#include "platform/AppStorage.h"
#include "platform/LoadOrigins.h"
#include "platform/PageBridge.h"
#include "platform/SoundSystem.h"
#include "platform/gui/Stage.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoaderBase.h"
#include "rpc/PlayerRemotingService.h"
#include "sylvara/client/websocket/SylvaraClient.h"
#include "utils/ErrorEvent.h"
#include "utils/Helpers.h"
#include "utils/LauncherParams.h"
#include "utils/LaunchKeys.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"
#include "utils/ResourceManager.h"
#include "utils/UrlValue.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace {

const QString LauncherViewUrl = QStringLiteral("qrc:/Quaylight/Lobby/LauncherView.qml");

// The keys of the profile that hold resource paths, made absolute at start.
const QStringList &urlKeys()
{
    static const QStringList keys{
        QStringLiteral("barBackgroundImageUrl"), QStringLiteral("progressBarBackgroundImageUrl"),
        QStringLiteral("gameLoadFinishedSoundUrl"), QStringLiteral("gameLaunchedSoundUrl"),
        QStringLiteral("odoStripImageUrl"), QStringLiteral("extraFonts"),
    };
    return keys;
}

// The launcher's own English bundles close every chain, so a locale
// without a text shows English words rather than a key.
QStringList withBuiltInTexts(QStringList chain)
{
    const QString builtIn = QStringLiteral("en_US");
    if (!chain.contains(builtIn))
        chain.append(builtIn);
    return chain;
}

} // namespace

Launcher::Launcher(QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
    , m_resources(std::make_unique<ResourceManager>())
    , m_jackpots(new JackpotFeed(this))
    , m_sessionTimeout(new SessionTimeout(this))
    , m_statisticsTimer(new StatisticsTimer(this))
    , m_statistics(new PlayStatistics(this))
    , m_unanswered(new UnansweredCalls(UnansweredCallMs, this))
{
    setFlag(ItemIsFocusScope);
    connect(m_sessionTimeout, &SessionTimeout::expired, this, &Launcher::onSessionExpired);
    connect(m_sessionTimeout, &SessionTimeout::countdownTimeChanged, this, &Launcher::updateSessionExpiredBox);
    connect(m_sessionTimeout, &SessionTimeout::countdownFinished, this, &Launcher::closeGame);
    connect(m_statisticsTimer, &StatisticsTimer::due, this, &Launcher::showRealtyStat);
    connect(m_unanswered, &UnansweredCalls::overdue, this, &Launcher::onCallsOverdue);
    connect(m_unanswered, &UnansweredCalls::caughtUp, this, &Launcher::onCallsCaughtUp);
}

Launcher::~Launcher()
{
    // Whatever is still held goes without reporting to anyone.
    m_events->blockSignals(true);
    if (FormatterFactory::resources() == m_resources.get())
        FormatterFactory::setResources(nullptr);
    teardownSession();
    if (m_http)
        m_http->cancel();
}

void Launcher::componentComplete()
{
    QQuickItem::componentComplete();
    ensureView();
}

void Launcher::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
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
    if (m_started)
        applyContainerSize();
}

void Launcher::setStage(Stage *stage)
{
    if (m_stage)
        disconnect(m_stage, nullptr, this, nullptr);
    m_stage = stage;
    if (m_settings)
        m_settings->setStage(stage);
    if (m_started && stage)
        connect(stage, &Stage::resized, this, &Launcher::applyContainerSize);
}

void Launcher::ensureView()
{
    if (m_view)
        return;
    QQmlEngine *engine = m_engine ? m_engine.data() : qmlEngine(this);
    if (!engine)
        return;
    m_engine = engine;
    QQmlComponent component(engine, QUrl(LauncherViewUrl));
    QObject *object = component.create(qmlContext(this) ? qmlContext(this) : engine->rootContext());
    m_view = qobject_cast<LauncherLayout *>(object);
    if (!m_view) {
        qCWarning(lcLauncher) << "launcher view failed:" << component.errorString();
        delete object;
        return;
    }
    QQmlEngine::setObjectOwnership(m_view, QQmlEngine::CppOwnership);
    m_view->setParent(this);
    m_view->setParentItem(this);
    m_view->setSize(size());
    connect(m_view, &LauncherLayout::closeRequested, this, &Launcher::closeGame);
    connect(m_view->closeGameWindow(), &LauncherWindow::closed, this, &Launcher::onCloseGameWindowClosed);
    connectViewParts();
}

QQuickItem *Launcher::view() const
{
    return m_view;
}

void Launcher::setLabel(const QString &text, bool visible)
{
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
    setupRootUrl();
    emit appParamsChanged();
}

QString Launcher::sessionId() const
{
    return getParam(LaunchKeys::SessionId).toString();
}

bool Launcher::isDevelop() const
{
    const QVariant value = getParam(LaunchKeys::Development);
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
    if (GameConfig *settings = gameConfig())
        settings->setIsStretch(on);
}

GameConfig *Launcher::gameConfig() const
{
    return m_settings ? m_settings->settings() : nullptr;
}

bool Launcher::isJackpotHit(QObject *action)
{
    return action && action->property("name").toString() == QLatin1String("HIT");
}

bool Launcher::isJackpotUpdate(QObject *action)
{
    return action && action->property("name").toString() == QLatin1String("UPDATE");
}

void Launcher::setupRootUrl()
{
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
    // Every road takes the profile over http(s) from the root's origin; a
    // refused one is "", whose load fails into the profile-error road.
    const auto checked = [](const QString &name) {
        const Checked<QString> url = MvUrlUtils::profileUrl(name);
        if (!url.ok())
            qCWarning(lcLauncher).noquote() << url.error;
        return url.value;
    };
    if (Platform::isAir()) {
        const QString name = getParam(LaunchKeys::Profile, DEFAULT_AIR_PROFILE).toString();
        return checked(name.isEmpty() ? DEFAULT_AIR_PROFILE : name);
    }
    QString name = getProfileFromUrl();
    // A profile from the page's query names the code to run and receives the
    // session: it is taken only as a plain name under our own origin.
    if (!name.isEmpty() && !PathUtils::isRelativeUrl(name)) {
        qCWarning(lcLauncher) << "profile outside the application's origin refused";
        name.clear();
    }
    if (name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        name.clear();
    return checked(name.isEmpty() ? DEFAULT_WEB_PROFILE : name);
}

// ---- start-up ----------------------------------------------------------

bool Launcher::checkSoundSystem()
{
    try {
        return m_sound && m_sound->probeChannel();
    } catch (...) {
        return false;
    }
}

void Launcher::start(LauncherParams *params)
{
    if (m_started)
        return;
    ensureView();
    if (!m_page)
        m_page = &PageBridge::current();
    if (!m_sound)
        m_sound = &SoundSystem::current();
    if (!checkSoundSystem()) {
        setLabel(SoundInitFailedText, true);
        return;
    }
    m_started = true;
    // The movies' formatters read the bundles of the running session.
    FormatterFactory::setResources(m_resources.get());
    setAppParams(params);
    setPreloader(true);
    setupRootUrl();
    // Tooltips: black, opaque, white text of 14 px, corners of 2 px.
    ToolTipStyle::declare(Qt::black, 1, Qt::white, 2, 14);
    if (m_stage)
        connect(m_stage, &Stage::resized, this, &Launcher::applyContainerSize);
    // Qt delivers touch points as such: the mode is the launcher's word to the modules.
    if (Platform::isMobile() && m_multitouchInputMode != TOUCH_POINT) {
        m_multitouchInputMode = TOUCH_POINT;
        emit multitouchInputModeChanged();
    }

    m_settings = new GameSettingsBinding(params, m_page, m_sound, this);
    m_settings->setStage(m_stage);
    GameSettingsBinding::Hooks hooks;
    hooks.stretch = [this](bool on) {
        if (!m_container)
            return;
        m_container->setIsStretch(on);
        m_container->applyScale();
    };
    hooks.keyboard = [this](bool on) {
        if (!m_game)
            return;
        try {
            m_game->keyboardEnable(on);
        } catch (const GameModuleError &error) {
            qCWarning(lcLauncher) << error.what();
        }
    };
    hooks.menu = [this](bool on) { setupMenuVisibility(on); };
    hooks.creditsDisplay = [this](bool on) {
        if (m_menuBar)
            m_menuBar->setBarProperty("isMoney", on);
    };
    hooks.localeChain = [this](const QStringList &chain) { m_resources->setLocaleChain(withBuiltInTexts(chain)); };
    hooks.fullScreenReported = [this](bool state) { postJsMessage(JsMessages::fullScreen(state).toVariant()); };
    m_settings->setHooks(std::move(hooks));

    setupSandbox();
    createBarParts();

    // The profile's listeners are in place before its load can report.
    m_profileObject = new CasinoAppConfig(QString(), this);
    m_config = m_profileObject;
    m_profileObject->addEventListener(utils::Config::Complete, [this](Event &) { onConfigLoadComplete(); }, 0, this);
    m_profileObject->addEventListener(ErrorEvent::IoError, [this](Event &) { onConfigLoadError(); }, 0, this);
    m_profileObject->addEventListener(ErrorEvent::SecurityError, [this](Event &) { onConfigLoadError(); }, 0, this);
    const QString profileUrl = configUrl();
    m_profileObject->load(profileUrl);
    if (m_profileObject->isError())
        onConfigLoadError();

    if (m_page && m_page->available()) {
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
    if (!m_engine)
        return;
    m_movieEngine = MovieEngine::of(m_engine);
    if (!m_movieEngine)
        m_movieEngine = new MovieEngine(m_engine, this);
    // Loading-screen clips are made outside any QML context: they load here.
    ActiveContent::setDefaultMovieEngine(m_movieEngine);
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
    if (m_tornDown)
        return;
    m_profileSettled = true;
    checkService([this] { runStartupChain(); },
                 [this] {
                     setPreloader(false);
                     setLabel(ServiceCheckFailedText, true);
                 });
}

void Launcher::onConfigLoadError()
{
    if (m_tornDown || gameConfig())
        return;
    m_profileSettled = true;
    m_profileFailed = true;
    setupLocale(true);
    createGameConfig();
    tryCreateMenuBar();
    // Without its profile the session cannot go on: say so, and end it in
    // order when the player has read it.
    qCWarning(lcLauncher) << "the profile could not be loaded";
    setPreloader(false);
    showCloseGameWindow(resourceText(QStringLiteral("PROFILE_LOAD_FAILED_TITLE")),
                        resourceText(QStringLiteral("PROFILE_LOAD_FAILED_MESSAGE")), EXIT_ERR_COMMON, EXIT_ERR_COMMON);
}

void Launcher::checkService(const std::function<void()> &onSuccess, const std::function<void()> &onFailure)
{
    const QString url = m_config ? m_config->checkServiceUrl() : QString();
    if (Platform::isAir() || Platform::isMobile() || url.isEmpty()) {
        onSuccess();
        return;
    }
    // The session id goes into the URL encoded, and no log line shows it.
    const QString checkUrl = QString(url).replace(QLatin1String("{0}"), UrlValue::encode(sessionId()));
    if (!m_http)
        m_http = new HttpClient(this);
    QPointer<Launcher> self(this);
    m_http->get(checkUrl, {[self, onSuccess, onFailure](const HttpResponse &response) {
                    if (!self || self->m_tornDown)
                        return;
                    const bool ok = response.hasData() && response.statusCode >= 200 && response.statusCode < 400;
                    if (ok)
                        onSuccess();
                    else
                        onFailure();
                }},
                {}, {}, {sessionId()});
}

void Launcher::runStartupChain()
{
    CasinoAppConfig::setInstance(m_config);
    m_events->addEventListener(MENU_BAR_LOADED, [this](Event &) { clientReady(); }, 0, this);
    try {
        verifyCache();
        createGameConfig();
        setupLocale(false);
        adjustConfigPathes();
        loadExtraFonts();
        loadLauncherSounds();
        tryCreateMenuBar();
        createSylvaraImpl();
    } catch (const std::exception &error) {
        qCWarning(lcLauncher) << "start-up failed:" << error.what();
        failSession(QStringLiteral("GAME_START_FAILED_TITLE"),
                    resourceText(QStringLiteral("GAME_START_FAILED_MESSAGE")) + QLatin1Char('\n')
                        + QString::fromUtf8(error.what()));
    }
}

void Launcher::verifyCache()
{
    if (!Platform::isAir() || !m_config)
        return;
    const QString storage = PathUtils::StoragePrefix;
    VerifyCacheEvent frontend(PathUtils::join(storage, QStringLiteral("cache/flex-frontend")),
                              m_config->flexFrontendCacheVer());
    m_events->dispatchEvent(frontend);
    VerifyCacheEvent games(PathUtils::join(storage, QStringLiteral("cache/games")), m_config->gameCacheVer());
    m_events->dispatchEvent(games);
}

void Launcher::createGameConfig()
{
    if (m_settings && !m_settings->settings()) {
        m_settings->create(m_config);
        emit sessionChanged();
    }
}

void Launcher::setupLocale(bool profileFailed)
{
    try {
        m_resources->setLocaleChain(withBuiltInTexts(GameSettingsBinding::startupLocaleChain(
            m_config, getParam(LaunchKeys::AirAppConfig), Platform::isAir(), profileFailed)));
    } catch (...) {
        m_resources->setLocaleChain({QStringLiteral("en_US"), QStringLiteral("en_US")});
    }
}

void Launcher::adjustConfigPathes()
{
    for (const QString &key : urlKeys()) {
        const QString value = m_config->value(key).toString();
        if (!value.isEmpty())
            m_config->setAsStr(key, MvUrlUtils::makeResUrl(value));
    }
}

void Launcher::loadExtraFonts()
{
    const QString fonts = m_config->extraFonts();
    if (fonts.isEmpty() || !m_movieEngine)
        return;
    auto *loader = new MovieLoader(m_movieEngine, this);
    loader->load(QUrl(fonts)); // completion and failures are of no concern
}

void Launcher::loadLauncherSounds()
{
    if (!m_sound)
        return;
    // Sounds come from where game files come from: never a local file.
    const LoadOrigins origins({QUrl(MvUrlUtils::rootUrl()), QUrl(getParam(LaunchKeys::GamesLocation).toString())});
    const auto load = [this, &origins](const QString &name, const QString &url) {
        if (url.isEmpty())
            return;
        if (const QString refused = origins.refusal(QUrl(url)); !refused.isEmpty())
            qCWarning(lcLauncher).noquote() << "Sound not loaded:" << refused;
        else
            m_sound->load(name, QUrl(url));
    };
    load(QStringLiteral("gameLoadedSound"), m_config->gameLoadFinishedSoundUrl());
    load(QStringLiteral("gameLaunchedSound"), m_config->gameLaunchedSoundUrl());
}

void Launcher::playSound(const QString &name)
{
    if (m_sound && m_sound->has(name))
        m_sound->play(name);
}

void Launcher::clientReady()
{
    if (m_isClientReady)
        return;
    m_isClientReady = true;
    Event ready(LAUNCHER_READY);
    m_events->dispatchEvent(ready);
}

QString Launcher::resourceText(const QString &key) const
{
    return utils::getResStr(m_resources.get(), QStringLiteral("client"), key);
}
