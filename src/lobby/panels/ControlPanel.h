#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include "config/CasinoAppConfig.h"
#include "platform/EventDispatcher.h"
#include "resources/GameResourceLoaderBase.h"

class ImageButton;
class ProgressBarPanelBase;
class ResourceManager;

// The loading screen's overlay: the progress panel of the profile's style
// and the two start buttons, placed where the game description says. A
// click, or a released key standing for the default button once the buttons
// are shown, raises "startGame" or "startGameFullScreen" on events().
class ControlPanel : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EventDispatcher *events READ events CONSTANT)
    Q_PROPERTY(CasinoAppConfig *config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(GameResourceLoaderBase *resLoader READ resLoader WRITE setResLoader NOTIFY resLoaderChanged)
    Q_PROPERTY(bool autoSwitchOnEnd READ autoSwitchOnEnd WRITE setAutoSwitchOnEnd NOTIFY autoSwitchOnEndChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool shortcutArmed READ isShortcutArmed NOTIFY shortcutArmedChanged)
    QML_ELEMENT

public:
    static inline const QString START_GAME = QStringLiteral("startGame");
    static inline const QString START_GAME_FULL_SCR = QStringLiteral("startGameFullScreen");
    static inline const QString BUNDLE = QStringLiteral("ControlPanel");

    explicit ControlPanel(QQuickItem *parent = nullptr);
    ~ControlPanel() override;

    EventDispatcher *events() const { return m_events; }
    CasinoAppConfig *config() const { return m_config; }
    void setConfig(CasinoAppConfig *config);
    GameResourceLoaderBase *resLoader() const { return m_resLoader; }
    void setResLoader(GameResourceLoaderBase *loader);
    bool autoSwitchOnEnd() const { return m_autoSwitchOnEnd; }
    void setAutoSwitchOnEnd(bool on);
    void setResources(const ResourceManager *resources) { m_resources = resources; }

    qreal progress() const;
    void setProgress(qreal percent);

    // Makes the progress panel and places both elements; the container calls
    // it once the profile and loader are set (componentComplete does too).
    Q_INVOKABLE void create();
    Q_INVOKABLE void finishLoading();
    Q_INVOKABLE void showControls();

    bool isShortcutArmed() const { return m_keyFilterWindow != nullptr; }
    ProgressBarPanelBase *progressPanel() const { return m_progressPanel; }
    QQuickItem *buttonsGroup() const { return m_buttonsGroup; }
    ImageButton *startNormalButton() const { return m_normal; }
    ImageButton *startFullscreenButton() const { return m_fullscreen; }
    // The default button as the profile derives it ("normal" without one).
    QString defaultButton() const;

Q_SIGNALS:
    void configChanged();
    void resLoaderChanged();
    void autoSwitchOnEndChanged();
    void progressChanged();
    void shortcutArmedChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickItem *createItem(const QUrl &source, QQuickItem *parent);
    ProgressBarPanelBase *makeProgressPanel();
    void setUpButton(ImageButton *button, bool fullscreen);
    void layoutButtons();
    void placeElements();
    void raiseStart(const QString &type);
    void armShortcut(QQuickWindow *window);
    void disarmShortcut();
    bool buttonVisible(bool fullscreen) const;
    QSizeF referenceSize() const;

    EventDispatcher *m_events = nullptr;
    QPointer<CasinoAppConfig> m_config;
    QPointer<GameResourceLoaderBase> m_resLoader;
    const ResourceManager *m_resources = nullptr;
    ProgressBarPanelBase *m_progressPanel = nullptr;
    QQuickItem *m_buttonsGroup = nullptr;
    ImageButton *m_normal = nullptr;
    ImageButton *m_fullscreen = nullptr;
    // A plain window pointer: the filter may be asked while the window is half destroyed.
    QPointer<QWindow> m_keyFilterWindow;
    bool m_autoSwitchOnEnd = false;
    bool m_created = false;
    bool m_controlsShown = false;
    bool m_started = false; // the first start disarms the shortcut for good
};
