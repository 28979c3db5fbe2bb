#include "GameContainer.h"
#include "TicketModel.h"

#include "lobby/panels/QmlPart.h"

#include "GameXmlOverride.h"
#include "LoadingClipUrls.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "controls/media/ActiveContent.h"
#include "lobby/GameConfig.h"
#include "lobby/LobbyLogging.h"
#include "lobby/panels/ControlPanel.h"
#include "platform/ProgressEvent.h"
#include "platform/Scheduler.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoaderBase.h"
#include "resources/GameResourceLoaderEvent.h"
#include "utils/ResourceManager.h"

#include <QMatrix4x4>
#include <QQmlContext>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRandomGenerator>

#include <cmath>

// The game holder's scale: both axes alike when keeping the aspect ratio,
// each its own when stretching.
class HolderScale : public QQuickTransform
{
public:
    using QQuickTransform::QQuickTransform;
    void set(qreal sx, qreal sy)
    {
        if (sx == m_sx && sy == m_sy)
            return;
        m_sx = sx;
        m_sy = sy;
        update();
    }
    qreal sx() const { return m_sx; }
    qreal sy() const { return m_sy; }
    void applyTo(QMatrix4x4 *matrix) const override { matrix->scale(float(m_sx), float(m_sy)); }

private:
    qreal m_sx = 1;
    qreal m_sy = 1;
};

struct GameContainer::ClipSpec
{
    QString url;
    ActiveContent::Options options;
};

namespace {
constexpr qreal InnerSideMargin = 20;
constexpr qreal InnerBottomMargin = 100;

QQuickItem *makeGroup(QQuickItem *parent)
{
    auto *group = new QQuickItem(parent);
    group->setParent(parent);
    return group;
}

// A factor that cannot be applied (no reference size, a zero area) is 1.
qreal finiteOrOne(qreal factor)
{
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}
} // namespace

GameContainer::GameContainer(GameResourceLoaderBase *loader, const BinaryLoaderFactory &loaderClass,
                             CasinoAppConfig *profile, GameConfig *gameSettings, QQuickItem *parent)
    : QQuickItem(parent), m_events(new EventDispatcher(this)), m_profile(profile), m_gameSettings(gameSettings)
{
    setClip(false);
    if (loaderClass)
        ActiveContent::setLoaderClass(loaderClass);
    if (m_profile) {
        m_useTickets = m_profile->displayTickets();
        // The start panel reads the skins later through the profile, which
        // keeps these very objects: rewrite their paths once, in place.
        for (const QString &name : {QStringLiteral("startNormalButtonSkin"), QStringLiteral("startFullscreenButtonSkin")}) {
            if (QVariantMap *skin = m_profile->skinObject(name)) {
                for (auto it = skin->begin(); it != skin->end(); ++it) {
                    if (it.value().typeId() == QMetaType::QString && !it.value().toString().isEmpty())
                        it.value() = MvUrlUtils::makeResUrl(it.value().toString());
                }
            }
        }
    }
    if (loader)
        setLoader(loader);
    if (parentItem())
        createChildren();
}

GameContainer::~GameContainer()
{
    free();
}

void GameContainer::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged && value.item)
        createChildren();
}

void GameContainer::setLoader(GameResourceLoaderBase *loader)
{
    detachLoader();
    m_loader = loader;
    if (!loader)
        return;
    m_loaderListeners << loader->addEventListener(GameResourceLoaderEvent::LOAD_XML_COMPLETED,
                                                  [this](Event &) { onDescriptionLoaded(); }, 0, this);
    m_loaderListeners << loader->addEventListener(GameResourceLoaderEvent::LOAD_COMPLETED,
                                                  [this](Event &) { onLoadCompleted(); }, 0, this);
    m_loaderListeners << loader->addEventListener(GameResourceLoaderEvent::LOAD_FAILED,
                                                  [this](Event &) { onLoadFailed(); }, 0, this);
    m_loaderListeners << loader->addEventListener(ProgressEvent::PROGRESS, [this](Event &e) {
        const auto &progress = static_cast<ProgressEvent &>(e);
        onProgress(progress.bytesLoaded(), progress.bytesTotal());
    }, 0, this);
}

void GameContainer::detachLoader()
{
    if (m_loader) {
        for (quint64 id : std::as_const(m_loaderListeners))
            m_loader->removeEventListener(id);
    }
    m_loaderListeners.clear();
}

// --- the loading screen ---------------------------------------------------

void GameContainer::createChildren()
{
    if (m_childrenMade || m_freed)
        return;
    m_childrenMade = true;
    m_outer = makeGroup(this);
    m_inner = makeGroup(this);
    setInnerFullScreen(false);

    QString error;
    ActiveContent *clip = makeClip({preloadingClipUrl(), {true, false, false, false, QStringLiteral("middle"), 1, true, true}}, &error);
    if (!clip) {
        qCInfo(lcLobby) << "No preloading clip:" << error;
        startLoader();
        return;
    }
    m_preloadingClip = clip;
    watchCompletion(clip, &GameContainer::startLoader, true);
    place(m_outer, clip, false);
}

ActiveContent *GameContainer::makeClip(const ClipSpec &spec, QString *error)
{
    // Clips come from where the game's files come from, never a local file.
    if (m_loader && !spec.url.isEmpty()) {
        if (const QString refused = m_loader->origins().refusal(QUrl(spec.url)); !refused.isEmpty()) {
            qCWarning(lcLobby).noquote() << "Clip refused:" << refused;
            if (error)
                *error = refused;
            return nullptr;
        }
    }
    return ActiveContent::load(spec.url, spec.options, nullptr, error);
}

void GameContainer::place(QQuickItem *group, ActiveContent *clip, bool start)
{
    // The group shows one clip: whatever it held goes, cleaned up.
    const QList<QQuickItem *> held = group->childItems();
    for (QQuickItem *item : held) {
        if (auto *old = qobject_cast<ActiveContent *>(item)) {
            old->disconnect(this);
            old->cleanup();
        }
        item->setParentItem(nullptr);
        item->deleteLater();
    }
    clip->setVisible(false);
    clip->setParent(group);
    clip->setParentItem(group);
    clip->setPosition({0, 0});
    clip->setSize(group->size());
    connect(group, &QQuickItem::widthChanged, clip, [clip, group] { clip->setWidth(group->width()); });
    connect(group, &QQuickItem::heightChanged, clip, [clip, group] { clip->setHeight(group->height()); });
    clip->setVisible(true);
    if (start)
        clip->play();
}

void GameContainer::watchCompletion(ActiveContent *clip, void (GameContainer::*onComplete)(), bool bounded)
{
    // Only the first completion counts; a clip that fails completes too.
    auto fired = std::make_shared<bool>(false);
    auto once = [this, fired, onComplete] {
        if (*fired || m_freed)
            return;
        *fired = true;
        (this->*onComplete)();
    };
    connect(clip, &ActiveContent::complete, this, once);
    if (!bounded)
        return;
    // A clip that never finishes (a movie without a timeline, a refused
    // fetch that never answers) must not hold the loading screen for ever.
    SchedulerTimer *wait = Scheduler::current().createTimer(this);
    wait->setSingleShot(true);
    wait->setInterval(ClipWaitMs);
    connect(wait, &SchedulerTimer::timeout, this, [once, clip = QPointer<ActiveContent>(clip)] {
        qCWarning(lcLobby) << "A loading-screen clip did not finish in time:" << (clip ? clip->url() : QString());
        once();
    });
    connect(clip, &ActiveContent::complete, wait, &SchedulerTimer::stop);
    wait->start();
    m_clipWaits << wait;
}

void GameContainer::startLoader()
{
    if (m_loaderStarted || m_freed)
        return;
    m_loaderStarted = true;
    if (m_loader)
        m_loader->load();
}

void GameContainer::onDescriptionLoaded()
{
    if (!m_loader)
        return;
    QString error;
    // The finished preloading clip stays as the background when both are one.
    if (!m_preloadingClip || preloadingClipUrl() != backgroundClipUrl()) {
        ActiveContent *clip = makeClip({backgroundClipUrl(), {false, true, false, true, QStringLiteral("bottom"), 1, false, false}}, &error);
        if (!clip) {
            failLoad(error);
            return;
        }
        m_backgroundClip = clip;
        place(m_outer, clip, true);
        m_preloadingClip = nullptr;
    }

    if (m_profile)
        GameXmlOverride::apply(m_profile->gameXmlOverride(), m_loader->gameXml());

    const QString loadingUrl = LoadingClipUrls::resolve(m_loader->loadingClipUrl(), m_loader->loadingClipOverriden(), m_loader->gameUrl());
    ActiveContent *loading = makeClip({loadingUrl, {true, m_loader->loadingClipLoop(), true, false, QStringLiteral("middle"),
                                                    m_loader->loadingClipMaxScale(), false, false}}, &error);
    if (!loading) {
        failLoad(error);
        return;
    }
    m_loadingClip = loading;
    // A looped clip never completes, by design: nothing waits on it.
    watchCompletion(loading, &GameContainer::onLoadingClipComplete, !loading->looped());
    place(m_inner, loading, false);
    makeControlPanel();
    // One layout pass later; a later step that sets the state itself wins.
    Scheduler::callNextFrame(this, [this] {
        if (!m_freed && !m_loaded && !m_gameShown && m_loader)
            setInnerFullScreen(m_loader->loadingClipFullscreen());
    });
}

ControlPanel *GameContainer::controlPanel() const
{
    return qobject_cast<ControlPanel *>(m_panel.data());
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

void GameContainer::makeControlPanel()
{
    // The panel builds its parts from QML: it needs the engine the
    // container lives in.
    QQmlContext *context = sceneContext();
    if (!context) {
        qCInfo(lcLobby) << "No QML engine for the start panel; the game starts where its buttons would show";
        return;
    }
    auto *panel = new ControlPanel();
    QQmlEngine::setContextForObject(panel, context);
    panel->setParent(this);
    panel->setParentItem(this);
    panel->setZ(2);
    panel->setPosition({0, 0});
    panel->setSize(size());
    connect(this, &QQuickItem::widthChanged, panel, [this, panel] { panel->setWidth(width()); });
    connect(this, &QQuickItem::heightChanged, panel, [this, panel] { panel->setHeight(height()); });
    panel->setConfig(m_profile);
    panel->setResLoader(m_loader);
    panel->setResources(m_resources);
    panel->create();
    m_panelListeners << panel->events()->addEventListener(ControlPanel::START_GAME, [this](Event &) { startGame(); }, 0, this);
    m_panelListeners << panel->events()->addEventListener(ControlPanel::START_GAME_FULL_SCR,
                                                          [this](Event &) { startGameFullScreen(); }, 0, this);
    m_panel = panel;
    m_startsWithoutButtons = false;
    panel->setProgress(m_progress);
}

void GameContainer::dropControlPanel()
{
    ControlPanel *panel = controlPanel();
    if (!panel)
        return;
    for (quint64 id : std::as_const(m_panelListeners))
        panel->events()->removeEventListener(id);
    m_panelListeners.clear();
    panel->setParentItem(nullptr);
    panel->deleteLater();
    m_panel = nullptr;
}

void GameContainer::failLoad(const QString &text)
{
    qCWarning(lcLobby) << "Loading screen cannot be shown:" << text;
    if (m_loader)
        m_loader->failLoad(text);
}

void GameContainer::onProgress(double loaded, double total)
{
    const double percent = loaded * 100 / total;
    const int value = std::isfinite(percent) ? int(percent) : 0;
    if (value == m_progress)
        return;
    m_progress = value;
    if (ControlPanel *panel = controlPanel())
        panel->setProgress(value);
    Q_EMIT progressChanged();
}

void GameContainer::onLoadCompleted()
{
    if (!m_loader || m_freed)
        return;
    m_loaded = true;
    Q_EMIT stateChanged();
    if (ControlPanel *panel = controlPanel())
        panel->finishLoading();
    if (hasSeparateReadyClip()) {
        playReadyClip();
        return;
    }
    if ((m_loadingClip && m_loadingClip->looped()) || m_loadingComplete) {
        if (launchOnReadyComplete()) {
            completeLoadGame();
            return;
        }
    }
    showStartButtons();
    if (m_loader)
        setInnerFullScreen(m_loader->readyClipFullscreen());
}

bool GameContainer::hasSeparateReadyClip() const
{
    if (!m_loader)
        return false;
    const QString ready = m_loader->readyClipUrl();
    return !ready.isEmpty() && ready != m_loader->loadingClipUrl();
}

bool GameContainer::launchOnReadyComplete() const
{
    const QString choice = m_profile ? m_profile->launchGameOnReadyComplete().toLower() : CasinoAppConfig::LAUNCH_ON_COMPLETE_DEFAULT;
    if (choice == CasinoAppConfig::LAUNCH_ON_COMPLETE_TRUE)
        return true;
    if (choice == CasinoAppConfig::LAUNCH_ON_COMPLETE_FALSE)
        return false;
    return m_loader && m_loader->launchGameOnReadyComplete();
}

void GameContainer::playReadyClip()
{
    const QString url = LoadingClipUrls::resolve(m_loader->readyClipUrl(), m_loader->readyClipOverriden(), m_loader->gameUrl());
    QString error;
    ActiveContent *clip = makeClip({url, {true, false, true, false, QStringLiteral("middle"), m_loader->readyClipMaxScale(), true, false}}, &error);
    const bool fullScreen = m_loader->readyClipFullscreen();
    if (!clip) {
        // Every resource is in by now: a ready clip that cannot be made
        // ends as one that failed, which counts as finished.
        qCWarning(lcLobby) << "Ready clip cannot be shown:" << error;
        onReadyClipComplete();
        return;
    }
    m_readyClip = clip;
    connect(clip, &ActiveContent::ready, this, &GameContainer::showStartButtons);
    watchCompletion(clip, &GameContainer::onReadyClipComplete, true);
    place(m_inner, clip, true);
    if (!m_freed && !m_gameShown)
        setInnerFullScreen(fullScreen);
}

void GameContainer::onReadyClipComplete()
{
    m_readyComplete = true;
    const bool hide = m_loader && m_loader->hideReadyOnComplete();
    const bool launch = launchOnReadyComplete();
    showStartButtons();
    if (hide && m_inner)
        m_inner->setVisible(false);
    if (launch)
        completeLoadGame();
}

void GameContainer::onLoadingClipComplete()
{
    m_loadingComplete = true;
    if (hasSeparateReadyClip() || !m_loader)
        return;
    if (m_loader->hideReadyOnComplete() && m_inner)
        m_inner->setVisible(false);
    if (launchOnReadyComplete() && m_loaded)
        completeLoadGame();
}

void GameContainer::showStartButtons()
{
    if (m_gameShown || m_freed)
        return;
    if (!m_startButtonsShown) {
        m_startButtonsShown = true;
        Q_EMIT stateChanged();
    }
    if (ControlPanel *panel = controlPanel()) {
        panel->showControls();
        return;
    }
    if (m_startsWithoutButtons)
        completeLoadGame();
}

void GameContainer::setStartsWithoutButtons(bool on)
{
    if (m_startsWithoutButtons == on)
        return;
    m_startsWithoutButtons = on;
    Q_EMIT stateChanged();
}

void GameContainer::startGame()
{
    if (m_gameShown || m_freed || !m_loaded)
        return;
    if (m_gameSettings)
        m_gameSettings->setIsFullscreen(false);
    completeLoadGame();
}

void GameContainer::startGameFullScreen()
{
    if (m_gameShown || m_freed || !m_loaded)
        return;
    if (m_gameSettings) {
        if (m_gameSettings->isFullscreen())
            m_gameSettings->dispatchPropertyChangedEvent(GameConfig::FullscreenKey);
        else
            m_gameSettings->setIsFullscreen(true);
    }
    completeLoadGame();
}

void GameContainer::dropClip(QPointer<ActiveContent> &clip)
{
    if (!clip)
        return;
    clip->disconnect(this);
    clip->cleanup();
    clip->setParentItem(nullptr);
    clip->deleteLater();
    clip = nullptr;
}

void GameContainer::setInnerFullScreen(bool on)
{
    m_innerFullScreen = on;
    if (!m_inner || !m_outer)
        return;
    m_outer->setVisible(!on);
    m_outer->setPosition({0, 0});
    m_outer->setSize(size());
    const qreal side = on ? 0 : InnerSideMargin;
    const qreal bottom = on ? 0 : InnerBottomMargin;
    m_inner->setPosition({side, side});
    m_inner->setSize({std::max<qreal>(0, width() - 2 * side), std::max<qreal>(0, height() - side - bottom)});
}

// --- the game on stage ------------------------------------------------------

void GameContainer::dropLoadingScreen()
{
    for (const QPointer<SchedulerTimer> &wait : std::as_const(m_clipWaits)) {
        if (wait)
            wait->stop();
    }
    m_clipWaits.clear();
    dropClip(m_preloadingClip);
    dropClip(m_backgroundClip);
    dropClip(m_loadingClip);
    dropClip(m_readyClip);
    dropControlPanel();
}

void GameContainer::completeLoadGame()
{
    if (m_gameShown || m_freed || !m_loader || !m_loaded)
        return;
    m_gameShown = true;
    dropLoadingScreen();
    for (QPointer<QQuickItem> *group : {&m_outer, &m_inner}) {
        if (*group) {
            (*group)->setParentItem(nullptr);
            (*group)->deleteLater();
            *group = nullptr;
        }
    }
    m_extraConfig = m_loader->extraGameConfig();
    m_paddingH = m_loader->paddingH();
    m_paddingV = m_loader->paddingV();
    putOnStage();
    Q_EMIT stateChanged();
    Event loaded(GAME_LOADED);
    m_events->dispatchEvent(loaded);
}

void GameContainer::putOnStage()
{
    QSizeF natural;
    QQuickItem *object = nullptr;
    if (GameMovie *movie = m_loader->getMainSwf()) {
        // The movie must outlive its loader, which the launcher drops next.
        movie->setParent(this);
        m_mainMovie = movie;
        object = qobject_cast<QQuickItem *>(movie->root());
        natural = movie->stageSize();
    } else if ((object = qobject_cast<QQuickItem *>(m_loader->gameApplication()))) {
        natural = QSizeF(std::trunc(object->width()), std::trunc(object->height()));
    }
    if (!object) {
        qCWarning(lcLobby) << "The game has no display object to put on stage";
        return;
    }
    m_gameObject = object;
    m_holder = new QQuickItem(this);
    m_holder->setParent(this);
    m_holder->setSize(natural);
    m_holderScale = new HolderScale(m_holder);
    m_holderScale->appendToItem(m_holder);
    object->setParentItem(m_holder);
    placeHolder(1, 1);
    makeTickets();
    applyScale();
}

// --- scaling ----------------------------------------------------------------

void GameContainer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_freed)
        return;
    if (m_inner)
        setInnerFullScreen(m_innerFullScreen);
    if (!m_holder)
        return;
    if (m_readyForScale)
        applyScale();
    else
        placeHolder(1, 1);
}

void GameContainer::setIsReadyForScale(bool ready)
{
    if (m_readyForScale == ready)
        return;
    m_readyForScale = ready;
    Q_EMIT scaleModeChanged();
}

void GameContainer::setIsStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    Q_EMIT scaleModeChanged();
}

void GameContainer::applyScale()
{
    if (!m_readyForScale || !m_holder)
        return;
    if (!m_stretch) {
        reScale();
        return;
    }
    const qreal refW = m_holder->width() + m_paddingH;
    const qreal refH = m_holder->height() + m_paddingV;
    const qreal sx = finiteOrOne(width() / refW);
    const qreal sy = finiteOrOne(height() / refH);
    placeHolder(sx, sy);
    placeTickets(sx, sy);
    m_lastScale = 0;
    Q_EMIT stateChanged();
}

void GameContainer::reScale()
{
    if (!m_holder)
        return;
    const qreal refW = m_holder->width() + m_paddingH;
    const qreal refH = m_holder->height() + m_paddingV;
    // A game that declares no stage size has nothing to scale against.
    const qreal factor = finiteOrOne(std::min(width() / refW, height() / refH));
    if (factor != m_lastScale) {
        m_lastScale = factor;
        Q_EMIT stateChanged();
    }
    placeHolder(m_lastScale, m_lastScale);
    placeTickets(m_lastScale, m_lastScale);
}

void GameContainer::placeHolder(qreal sx, qreal sy)
{
    if (!m_holder)
        return;
    m_holderScale->set(sx, sy);
    m_holder->setPosition({(width() - m_holder->width() * sx) / 2, (height() - m_holder->height() * sy) / 2});
}

QPointF GameContainer::gameScale() const
{
    return m_holderScale ? QPointF(m_holderScale->sx(), m_holderScale->sy()) : QPointF(1, 1);
}

void GameContainer::setupTickets(int count)
{
    if (!m_ticketModel)
        return;
    const int rows = m_ticketModel->rowCount();
    for (int i = 0; i < rows; ++i) {
        m_ticketModel->setLabel(i, ticketText());
        m_ticketModel->setShown(i, false);
    }
    const int shown = count < 0 || count > rows ? rows : count;
    for (int i = 0; i < shown; ++i) {
        m_ticketModel->setLabel(i, ticketText());
        m_ticketModel->setShown(i, true);
    }
    const QPointF scale = gameScale();
    placeTickets(scale.x(), scale.y());
}

QString GameContainer::ticketText() const
{
    const int number = 123 + int(QRandomGenerator::global()->generateDouble() * 999876);
    return utils::getResStr(m_resources, QStringLiteral("client"), QStringLiteral("TICKET_LABEL"))
        .replace(QStringLiteral("{0}"), QString::number(number));
}

namespace {
// Decimal, or hexadecimal after "0x"; anything else is 0.
QRgb ticketColour(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    const uint rgb = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    return ok ? QRgb(rgb | 0xFF000000u) : QRgb(0xFF000000u);
}
} // namespace

void GameContainer::makeTickets()
{
    if (!m_useTickets || !m_holder)
        return;
    const QVariantMap tickets = m_extraConfig.toMap().value(QStringLiteral("config")).toMap().value(QStringLiteral("tickets")).toMap();
    const QVariant entries = tickets.value(QStringLiteral("ticket"));
    const QVariantList list = entries.typeId() == QMetaType::QVariantList ? entries.toList()
        : entries.isValid() ? QVariantList{entries} : QVariantList();
    const QRgb colour = ticketColour(tickets.value(QStringLiteral("color")));
    const int size = tickets.value(QStringLiteral("fontsize")).toInt();
    // The tickets are QML items: they need the engine the container lives in.
    QQmlContext *context = sceneContext();
    if (!context) {
        if (!list.isEmpty())
            qCInfo(lcLobby) << "No QML engine for the ticket labels; the game is shown without them";
        return;
    }
    auto *model = new TicketModel(int(colour & 0xFFFFFFu), size, this);
    for (const QVariant &entry : list) {
        const QVariantMap values = entry.toMap();
        const bool right = values.value(QStringLiteral("align")).toString() == QLatin1String("right");
        model->append(values.value(QStringLiteral("x")).toDouble(), values.value(QStringLiteral("y")).toDouble(), right,
                      ticketText());
    }
    QQuickItem *layer = lobby::makeQmlPart(context, QUrl(QStringLiteral("qrc:/Quaylight/Lobby/TicketLayer.qml")), this,
                                           {{QStringLiteral("tickets"), QVariant::fromValue<QObject *>(model)}});
    if (!layer) {
        delete model;
        return;
    }
    m_ticketModel = model;
    m_ticketLayer = layer;
}

void GameContainer::placeTickets(qreal sx, qreal sy)
{
    if (!m_holder || !m_ticketModel)
        return;
    const qreal refW = m_holder->width() + m_paddingH;
    const qreal refH = m_holder->height() + m_paddingV;
    const qreal offsetX = std::trunc((width() - refW * sx) / 2);
    const qreal offsetY = std::trunc((height() - refH * sy) / 2);
    for (int i = 0; i < m_ticketModel->rowCount(); ++i) {
        const QPointF origin = m_ticketModel->origin(i);
        m_ticketModel->setPoint(i, {origin.x() * sx + offsetX, origin.y() * sy + offsetY});
    }
}

// --- release ----------------------------------------------------------------

void GameContainer::onLoadFailed()
{
    free();
}

void GameContainer::free()
{
    if (m_freed)
        return;
    m_freed = true;
    detachLoader();
    m_loader = nullptr;
    // A clip finishing after this point must reach nothing of the container.
    dropLoadingScreen();
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (child == m_holder)
            continue;
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    if (m_gameObject)
        m_gameObject->setParentItem(nullptr);
    if (m_mainMovie) {
        m_mainMovie->unload();
        m_mainMovie->deleteLater();
    }
    if (m_holder) {
        m_holder->setParentItem(nullptr);
        m_holder->deleteLater();
    }
    m_holder = nullptr;
    m_holderScale = nullptr;
    if (m_ticketLayer)
        m_ticketLayer->deleteLater();
    m_ticketLayer = nullptr;
    if (m_ticketModel)
        m_ticketModel->deleteLater();
    m_ticketModel = nullptr;
    m_mainMovie = nullptr;
    m_gameObject = nullptr;
}

QString GameContainer::preloadingClipUrl() const
{
    return MvUrlUtils::makeResUrl(m_profile ? m_profile->preloadingClipUrl() : QStringLiteral("assets/preloading-clip.swf"));
}

QString GameContainer::backgroundClipUrl() const
{
    return MvUrlUtils::makeResUrl(m_profile ? m_profile->backgroundClipUrl() : QStringLiteral("assets/background-clip.swf"));
}
