/*
 * Builds the loading overlay from QML parts, positions them, and turns a button click or a key
 * release into a start event. create() does its work once, making the progress panel, the button
 * group and both buttons before it arms the key filter. setProgress() then passes values through
 * to the progress panel, until showControls() or finishLoading() reveals the buttons and sets
 * m_controlsShown, without which a key release starts nothing. layoutButtons() has to run before
 * placeElements(), because placement reads the group size that the layout sets.
 */
#include "ControlPanel.h"

#include "EProgressBarPanel.h"
#include "PanelPlacement.h"
#include "ProgressBar2Panel.h"
#include "ProgressBarPanel.h"
#include "QmlPart.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "controls/ImageButton.h"
#include "controls/ProgressBar.h"
#include "lobby/LobbyLogging.h"
#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/Scheduler.h"
#include "resources/GameResourceLoaderBase.h"
#include "utils/ResourceManager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {

constexpr qreal kButtonSpacing = 16;

// The panel's parts, declared in QML files of the module.
QUrl partUrl(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Quaylight/Lobby/") + QLatin1String(file));
}

} // namespace

ControlPanel::ControlPanel(QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
{
    // The panel paints nothing itself; its child items do the drawing.
    setFlag(ItemHasContents, false);
}

ControlPanel::~ControlPanel()
{
    // The window can outlive the panel, so the filter comes off while the panel's members still
    // exist.
    disarmShortcut();
}

// create() reads the config to choose and style the progress panel, so a config set afterwards
// leaves that panel as it is. Button visibility, labels and the default button are read afresh at
// each use.
void ControlPanel::setConfig(CasinoAppConfig *config)
{
    if (m_config == config)
        return;
    m_config = config;
    Q_EMIT configChanged();
}

// Setting a loader moves nothing by itself; its description takes effect at the next
// placeElements().
void ControlPanel::setResLoader(GameResourceLoaderBase *loader)
{
    if (m_resLoader == loader)
        return;
    m_resLoader = loader;
    Q_EMIT resLoaderChanged();
}

void ControlPanel::setAutoSwitchOnEnd(bool on)
{
    if (m_autoSwitchOnEnd == on)
        return;
    m_autoSwitchOnEnd = on;
    Q_EMIT autoSwitchOnEndChanged();
}

qreal ControlPanel::progress() const
{
    return m_progressPanel ? m_progressPanel->progress() : 0;
}

// Until the progress panel exists a value is dropped without a signal, and progress() reads 0.
void ControlPanel::setProgress(qreal percent)
{
    if (!m_progressPanel)
        return;
    m_progressPanel->setProgress(percent);
    Q_EMIT progressChanged();
}

QString ControlPanel::defaultButton() const
{
    return m_config ? m_config->defaultButton() : CasinoAppConfig::NORMAL_BUTTON;
}

// Without a config both buttons count as visible.
bool ControlPanel::buttonVisible(bool fullscreen) const
{
    if (!m_config)
        return true;
    return fullscreen ? m_config->startFullscreenButtonVisible() : m_config->startNormalButtonVisible();
}

void ControlPanel::componentComplete()
{
    QQuickItem::componentComplete();
    create();
}

void ControlPanel::create()
{
    if (m_created)
        return;
    // Set before anything is built, so a failed attempt is not repeated: later calls return at
    // once, and the missing parts stay null, which the layout and set-up methods check for.
    m_created = true;
    m_progressPanel = makeProgressPanel();
    if (!m_progressPanel) {
        qCWarning(lcLobby) << "The start panel needs a QML engine for its progress panel";
        return;
    }

    m_buttonsGroup = new QQuickItem(this);
    m_buttonsGroup->setObjectName(QStringLiteral("buttonsGroup"));
    // Both buttons come from the same QML file and differ only in name, event and later set-up.
    // The cast also gives null when the file's root item is of another type.
    m_normal = qobject_cast<ImageButton *>(createItem(partUrl("StartButton.qml"), m_buttonsGroup));
    m_fullscreen = qobject_cast<ImageButton *>(createItem(partUrl("StartButton.qml"), m_buttonsGroup));
    if (!m_normal || !m_fullscreen) {
        qCWarning(lcLobby) << "The start panel needs a QML engine for its buttons";
        return;
    }
    m_normal->setObjectName(QStringLiteral("startNormalButton"));
    m_fullscreen->setObjectName(QStringLiteral("startFullscreenButton"));
    connect(m_normal, &ImageButton::clicked, this, [this] { raiseStart(START_GAME); });
    connect(m_fullscreen, &ImageButton::clicked, this, [this] { raiseStart(START_GAME_FULL_SCR); });
    layoutButtons();
    placeElements();
    // itemChange() does not arm before m_created is set, so a panel that already stands in a
    // window is armed here.
    if (window())
        armShortcut(window());
}

// Chooses the panel by the profile's style. The last branch takes the default style used without a
// config as well as a style that neither test recognises.
ProgressBarPanelBase *ControlPanel::makeProgressPanel()
{
    const QString style = m_config ? m_config->controlPanelStyle() : CasinoAppConfig::PANEL_GC_STYLE;
    ProgressBarPanelBase *panel = nullptr;
    if (CasinoAppConfig::isTolvanePanel(style)) {
        panel = qobject_cast<EProgressBarPanel *>(createItem(partUrl("TolvaneProgressPanel.qml"), this));
    } else if (CasinoAppConfig::isEXPanel(style)) {
        auto *bar2 = qobject_cast<ProgressBar2Panel *>(createItem(partUrl("ExProgressPanel.qml"), this));
        if (bar2 && m_config) {
            // The panel stores sources and margins and hands them to its bar when the bar appears,
            // so they can be set whether or not the skin is loaded.
            bar2->setProgressBarTrackSource(MvUrlUtils::makeResUrl(m_config->progressBarTrackUrl()));
            bar2->setProgressBarTailSource(MvUrlUtils::makeResUrl(m_config->progressBarTailUrl()));
            bar2->setProgressBarHeadSource(MvUrlUtils::makeResUrl(m_config->progressBarHeadUrl()));
            bar2->setProgressBarMarginLeft(m_config->progressBarMarginLeft());
            bar2->setProgressBarMarginRight(m_config->progressBarMarginRight());
        }
        panel = bar2;
    } else {
        auto *gc = qobject_cast<ProgressBarPanel *>(createItem(partUrl("GcProgressPanel.qml"), this));
        if (gc && m_config) {
            // Styles hold colours as numbers, as the profile gives them.
            gc->setBarStyle(QStringLiteral("chromeColor"), m_config->progressBarChromeColor());
            gc->setBarStyle(QStringLiteral("headColor"), m_config->progressBarHeadColor());
            const QString background = m_config->progressBarBackgroundImageUrl();
            if (!background.isEmpty())
                gc->setBackgroundSource(QUrl(background));
        }
        panel = gc;
    }
    if (!panel)
        return nullptr;
    panel->setObjectName(QStringLiteral("progressPanel"));
    // Placement computes the position from the item's width and height, so the size must be set
    // before placeElements() runs.
    panel->setSize({360, 64});
    // First child, so the buttons draw over it.
    if (!childItems().isEmpty() && childItems().first() != panel)
        panel->stackBefore(childItems().first());
    return panel;
}

// Parts are made in the panel's own QML context. qmlContext() gives null for a panel that was
// created in C++ without one, the case the warnings in create() speak of.
QQuickItem *ControlPanel::createItem(const QUrl &source, QQuickItem *parent)
{
    return lobby::makeQmlPart(qmlContext(this), source, parent);
}

// Gives a visible button either its pictures or its text. A non-empty skin map from the profile
// selects the picture skin; otherwise the button gets the launcher skin and a label looked up in
// the resource bundle. Without a config the fullscreen button, for example, uses the key
// START_FULLSCREEN_LABEL.
void ControlPanel::setUpButton(ImageButton *button, bool fullscreen)
{
    if (!button || !buttonVisible(fullscreen))
        return;
    const QString skinKey = fullscreen ? QStringLiteral("startFullscreenButtonSkin") : QStringLiteral("startNormalButtonSkin");
    const QVariantMap skin = m_config ? m_config->value(skinKey).toMap() : QVariantMap();
    QQmlEngine *engine = qmlEngine(this);
    auto skinClass = [&](const QString &file) -> QQmlComponent * {
        if (!engine)
            return nullptr;
        // The button is the component's parent, so the component is freed along with it.
        return new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/Quaylight/Controls/") + file), button);
    };
    if (!skin.isEmpty()) {
        button->setProperty("styleName", QStringLiteral("startGameImageButton"));
        button->setIdleSource(skin.value(QStringLiteral("idle")));
        button->setOverSource(skin.value(QStringLiteral("over")));
        button->setDownSource(skin.value(QStringLiteral("down")));
        button->setDisabledSource(skin.value(QStringLiteral("disabled")));
        if (QQmlComponent *component = skinClass(QStringLiteral("ImageButtonSkin.qml")))
            button->setSkinClass(component);
        // Clears text that an earlier set-up with a label may have left.
        button->setLabel(QString());
    } else {
        button->setProperty("styleName", QStringLiteral("startGameButton"));
        if (QQmlComponent *component = skinClass(QStringLiteral("LauncherButtonSkin2.qml")))
            button->setSkinClass(component);
        const QString labelKey = m_config ? (fullscreen ? m_config->startFullscreenButtonLabel() : m_config->startNormalButtonLabel())
                                          : (fullscreen ? QStringLiteral("START_FULLSCREEN_LABEL") : QStringLiteral("START_NORMAL_LABEL"));
        button->setLabel(utils::getResStr(m_resources, BUNDLE, labelKey));
    }
}

// Sets up and shows the buttons in one pass. Unlike finishLoading(), it leaves the progress panel
// alone, ignores autoSwitchOnEnd, and also hides a button that the profile turns off.
void ControlPanel::showControls()
{
    if (!m_created)
        create();
    setUpButton(m_normal, false);
    setUpButton(m_fullscreen, true);
    // If a button could not be made, m_controlsShown stays false and key releases start nothing.
    if (!m_normal || !m_fullscreen)
        return;
    for (const bool fullscreen : {false, true}) {
        ImageButton *button = fullscreen ? m_fullscreen : m_normal;
        const bool show = buttonVisible(fullscreen);
        button->setVisible(show);
        // layoutButtons() goes by this flag, not by visibility, so the two are changed together.
        button->setIncludeInLayout(show);
    }
    m_controlsShown = true;
    layoutButtons();
    placeElements();
}

// Takes the progress panel away in either case, but brings up the buttons only with
// autoSwitchOnEnd; otherwise they wait for showControls().
void ControlPanel::finishLoading()
{
    if (m_progressPanel) {
        m_progressPanel->setVisible(false);
        m_progressPanel->setIncludeInLayout(false);
    }
    if (!m_autoSwitchOnEnd)
        return;
    // The buttons show now and are set up one layout pass later.
    for (const bool fullscreen : {false, true}) {
        ImageButton *button = fullscreen ? m_fullscreen : m_normal;
        if (!button || !buttonVisible(fullscreen))
            continue;
        button->setVisible(true);
        button->setIncludeInLayout(true);
    }
    m_controlsShown = true;
    layoutButtons();
    placeElements();
    Scheduler::callNextFrame(this, [this] {
        setUpButton(m_normal, false);
        setUpButton(m_fullscreen, true);
        // The skin and label just set can change a button's size, so the row is measured and
        // placed again.
        layoutButtons();
        placeElements();
    });
}

// Puts the included buttons in a row and fits the group around them. Widths of 120 and 150 give
// positions 0 and 136 and a group 286 wide; a button left out takes up neither width nor spacing.
void ControlPanel::layoutButtons()
{
    if (!m_buttonsGroup)
        return;
    qreal x = 0;
    qreal height = 0;
    for (ImageButton *button : {m_normal, m_fullscreen}) {
        if (!button || !button->includeInLayout())
            continue;
        if (x > 0)
            x += kButtonSpacing;
        button->setPosition({x, 0});
        x += button->width();
        height = std::max(height, button->height());
    }
    m_buttonsGroup->setSize({x, height});
}

// The extent that percentage offsets refer to: the parent's size, else the primary screen's, else
// the panel's own.
QSizeF ControlPanel::referenceSize() const
{
    if (QQuickItem *parent = parentItem())
        return parent->size();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return size();
}

void ControlPanel::placeElements()
{
    // A geometry change can arrive before create(), when there is nothing to place.
    if (!m_created)
        return;
    const GameDescription *description = m_resLoader ? &m_resLoader->description() : nullptr;
    // Reads one placement text from the description through a getter pointer, or uses the fallback
    // when no loader is set.
    auto param = [description](QString (GameDescription::*get)() const, const char *fallback) {
        return description ? (description->*get)() : QString::fromLatin1(fallback);
    };
    const QSizeF reference = referenceSize();
    // With the fallbacks, a 360 by 64 progress panel in an 800 by 600 overlay lands at x = (800 -
    // 360) / 2 = 220 and y = 600 - 64 - 30 = 506.
    PanelPlacement::place(m_progressPanel, param(&GameDescription::progressBarHAlign, "center"),
                          param(&GameDescription::progressBarVAlign, "bottom"),
                          param(&GameDescription::progressBarHOffset, "0px"),
                          param(&GameDescription::progressBarVOffset, "30px"), size(), reference);
    PanelPlacement::place(m_buttonsGroup, param(&GameDescription::buttonsPanelHAlign, "center"),
                          param(&GameDescription::buttonsPanelVAlign, "bottom"),
                          param(&GameDescription::buttonsPanelHOffset, "0px"),
                          param(&GameDescription::buttonsPanelVOffset, "20px"), size(), reference);
}

void ControlPanel::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Child positions are relative to the panel, so a mere move needs no new placement.
    if (newGeometry.size() != oldGeometry.size())
        placeElements();
}

void ControlPanel::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The shortcut listens on the stage only while the panel stands on it.
    disarmShortcut();
    // The window is null when the panel leaves its scene, and the filter then stays off.
    if (value.window && m_created)
        armShortcut(value.window);
}

// Does nothing after the first start or when the same window is already watched, so the filter is
// not installed twice and repeated calls emit no signal.
void ControlPanel::armShortcut(QQuickWindow *window)
{
    if (m_started || !window || m_keyFilterWindow == window)
        return;
    disarmShortcut();
    m_keyFilterWindow = window;
    window->installEventFilter(this);
    Q_EMIT shortcutArmedChanged();
}

void ControlPanel::disarmShortcut()
{
    if (!m_keyFilterWindow)
        return;
    m_keyFilterWindow->removeEventFilter(this);
    m_keyFilterWindow = nullptr;
    Q_EMIT shortcutArmedChanged();
}

bool ControlPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Any key counts, but only a true release: a held key also sends auto-repeat releases. The
    // event is passed on afterwards, not consumed.
    if (watched == m_keyFilterWindow && event->type() == QEvent::KeyRelease && m_controlsShown
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        const QString button = defaultButton();
        if (button == CasinoAppConfig::NORMAL_BUTTON)
            raiseStart(START_GAME);
        else if (button == CasinoAppConfig::FULL_SCREEN_BUTTON)
            raiseStart(START_GAME_FULL_SCR);
    }
    return QQuickItem::eventFilter(watched, event);
}

void ControlPanel::raiseStart(const QString &type)
{
    // Disarming comes before the dispatch, so a key release handled during it cannot raise a
    // second start. Only the key route ends here; later button clicks still dispatch their event.
    if (!m_started) {
        m_started = true;
        disarmShortcut();
    }
    Event event(type);
    m_events->dispatchEvent(event);
}
