/*
 * Builds the panel of start buttons over the area, relays its two start events to the hooks and
 * writes the chosen mode into the game settings. The state and the starts-without-buttons flag are
 * kept apart from the panel, so showStartButtons() can answer whether or not one was made. The
 * panel is held weakly and looked up again for each use; progress is simply dropped while there is
 * none. The hooks are read when an event fires, so setHooks() may come after makeControlPanel().
 */
#include "StartPanel.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "lobby/GameConfig.h"
#include "lobby/LobbyLogging.h"
#include "lobby/panels/ControlPanel.h"

#include <QQmlContext>
#include <QQmlEngine>

StartPanel::StartPanel(QQuickItem *area, GameConfig *settings, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_settings(settings)
{
}

StartPanel::~StartPanel() = default;

void StartPanel::makeSkinsAbsolute(CasinoAppConfig *profile)
{
    if (!profile)
        return;
    for (const QString &name : {QStringLiteral("startNormalButtonSkin"), QStringLiteral("startFullscreenButtonSkin")}) {
        // The map is edited through the profile's own pointer, so the change lasts. Empty strings
        // and non-string values stay as they are.
        if (QVariantMap *skin = profile->skinObject(name)) {
            for (auto it = skin->begin(); it != skin->end(); ++it) {
                if (it.value().typeId() == QMetaType::QString && !it.value().toString().isEmpty())
                    it.value() = MvUrlUtils::makeResUrl(it.value().toString());
            }
        }
    }
}

ControlPanel *StartPanel::controlPanel() const
{
    return qobject_cast<ControlPanel *>(m_panel.data());
}

void StartPanel::makeControlPanel(QQmlContext *context, CasinoAppConfig *profile, GameResourceLoaderBase *loader,
                                  const ResourceManager *resources, int progress)
{
    // The panel builds its parts from QML: it needs the engine the
    // container lives in.
    if (!context) {
        qCInfo(lcLobby) << "No QML engine for the start panel; the game starts where its buttons would show";
        return;
    }
    auto *panel = new ControlPanel();
    QQmlEngine::setContextForObject(panel, context);
    panel->setParent(m_area);
    panel->setParentItem(m_area);
    panel->setZ(2);
    panel->setPosition({0, 0});
    panel->setSize(m_area->size());
    QQuickItem *area = m_area;
    // The panel is the context object, so both size connections end with it.
    connect(area, &QQuickItem::widthChanged, panel, [area, panel] { panel->setWidth(area->width()); });
    connect(area, &QQuickItem::heightChanged, panel, [area, panel] { panel->setHeight(area->height()); });
    panel->setConfig(profile);
    panel->setResLoader(loader);
    panel->setResources(resources);
    panel->create();
    // The ids are kept so that dropControlPanel() can take these listeners off again.
    m_listeners << panel->events()->addEventListener(
        ControlPanel::START_GAME,
        [this](Event &) {
            if (m_hooks.startGame)
                m_hooks.startGame();
        },
        0, this);
    m_listeners << panel->events()->addEventListener(
        ControlPanel::START_GAME_FULL_SCR,
        [this](Event &) {
            if (m_hooks.startGameFullScreen)
                m_hooks.startGameFullScreen();
        },
        0, this);
    m_panel = panel;
    m_state = State::Loading;
    // With a panel up the player decides, so showStartButtons() no longer asks for an immediate
    // start.
    m_startsWithoutButtons = false;
    panel->setProgress(progress);
}

void StartPanel::setProgress(int percent)
{
    if (ControlPanel *panel = controlPanel())
        panel->setProgress(percent);
}

void StartPanel::finishLoading()
{
    // Loading may end after the buttons were shown; the state then does not step back.
    if (m_state != State::ButtonsShown)
        m_state = State::LoadingFinished;
    if (ControlPanel *panel = controlPanel())
        panel->finishLoading();
}

bool StartPanel::showStartButtons()
{
    // A repeated call announces nothing new but still tells the panel to show its controls.
    if (m_state != State::ButtonsShown) {
        m_state = State::ButtonsShown;
        changed();
    }
    if (ControlPanel *panel = controlPanel()) {
        panel->showControls();
        return false;
    }
    return m_startsWithoutButtons;
}

void StartPanel::setStartsWithoutButtons(bool on)
{
    if (m_startsWithoutButtons == on)
        return;
    m_startsWithoutButtons = on;
    changed();
}

void StartPanel::chooseNormalStart()
{
    if (m_settings)
        m_settings->setIsFullscreen(false);
}

void StartPanel::chooseFullScreenStart()
{
    if (!m_settings)
        return;
    // Already full screen: the setting is announced again.
    if (m_settings->isFullscreen())
        m_settings->dispatchPropertyChangedEvent(GameConfig::FullscreenKey);
    else
        m_settings->setIsFullscreen(true);
}

// Listeners go first, and deleteLater() lets a call still running inside the panel return. m_panel
// is cleared at once, so controlPanel() gives null before the object is gone. The state and the
// starts-without-buttons flag keep their values.
void StartPanel::dropControlPanel()
{
    ControlPanel *panel = controlPanel();
    if (!panel)
        return;
    for (quint64 id : std::as_const(m_listeners))
        panel->events()->removeEventListener(id);
    m_listeners.clear();
    panel->setParentItem(nullptr);
    panel->deleteLater();
    m_panel = nullptr;
}

void StartPanel::changed()
{
    if (m_hooks.stateChanged)
        m_hooks.stateChanged();
}
