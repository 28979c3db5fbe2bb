#pragma once

#include "controls/media/ActiveContent.h"
#include "platform/BinaryLoader.h"
#include "platform/EventDispatcher.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class TicketModel;
class CasinoAppConfig;
class ControlPanel;
class GameConfig;
class QQmlContext;
class GameMovie;
class GameResourceLoaderBase;
class HolderScale;
class ResourceManager;
class SchedulerTimer;

// The stage of one game: drives the game's resource loader, shows the
// loading screen (preloading, background, loading and ready clips) while it
// loads, then puts the game's display object on stage, scales it to the
// available area and raises "gameLoaded" on events().
class GameContainer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EventDispatcher *events READ events CONSTANT)
    Q_PROPERTY(bool isReadyForScale READ isReadyForScale WRITE setIsReadyForScale NOTIFY scaleModeChanged)
    Q_PROPERTY(bool isStretch READ isStretch WRITE setIsStretch NOTIFY scaleModeChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool gameShown READ isGameShown NOTIFY stateChanged)
    Q_PROPERTY(bool startButtonsShown READ startButtonsShown NOTIFY stateChanged)
    Q_PROPERTY(bool startsWithoutButtons READ startsWithoutButtons WRITE setStartsWithoutButtons NOTIFY stateChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(qreal lastScale READ lastScale NOTIFY stateChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the launcher")

public:
    static inline const QString GAME_LOADED = QStringLiteral("gameLoaded");
    // How long the loading screen waits for a clip's completion before it
    // goes on as if the clip had finished.
    static constexpr int ClipWaitMs = 15000;

    GameContainer(GameResourceLoaderBase *loader, const BinaryLoaderFactory &loaderClass,
                  CasinoAppConfig *profile, GameConfig *gameSettings, QQuickItem *parent = nullptr);
    ~GameContainer() override;

    EventDispatcher *events() const { return m_events; }

    void setLoader(GameResourceLoaderBase *loader);
    GameResourceLoaderBase *loader() const { return m_loader; }

    bool isReadyForScale() const { return m_readyForScale; }
    void setIsReadyForScale(bool ready);
    bool isStretch() const { return m_stretch; }
    void setIsStretch(bool stretch);

    Q_INVOKABLE void applyScale();
    Q_INVOKABLE void reScale();
    // Hides every ticket, then shows the first count (all when count is
    // negative or larger) with new numbers.
    Q_INVOKABLE void setupTickets(int count);
    Q_INVOKABLE void free();

    // The start panel's two buttons.
    Q_INVOKABLE void startGame();
    Q_INVOKABLE void startGameFullScreen();

    bool isLoaded() const { return m_loaded; }
    bool isGameShown() const { return m_gameShown; }
    bool startButtonsShown() const { return m_startButtonsShown; }
    // Where the start buttons would show and no start panel takes the
    // player's choice (no QML engine to make one), the game starts at once.
    bool startsWithoutButtons() const { return m_startsWithoutButtons; }
    void setStartsWithoutButtons(bool on);
    int progress() const { return m_progress; }
    qreal lastScale() const { return m_lastScale; }

    // The loading screen's parts, for the launcher's view and for tests.
    QQuickItem *outerGroup() const { return m_outer; }
    QQuickItem *innerGroup() const { return m_inner; }
    QQuickItem *gameHolder() const { return m_holder; }
    ControlPanel *controlPanel() const;
    ActiveContent *preloadingClip() const { return m_preloadingClip; }
    ActiveContent *backgroundClip() const { return m_backgroundClip; }
    ActiveContent *loadingClip() const { return m_loadingClip; }
    ActiveContent *readyClip() const { return m_readyClip; }
    bool isInnerFullScreen() const { return m_innerFullScreen; }
    QVariant extraGameConfig() const { return m_extraConfig; }
    // The game holder's horizontal and vertical scale (1, 1 before any).
    QPointF gameScale() const;
    // The ticket numbers, in the order of the extra configuration (nullptr
    // without tickets); a layer of the view shows them.
    TicketModel *ticketModel() const { return m_ticketModel; }
    // Where the ticket texts come from (bundle "client", key "TICKET_LABEL").
    void setResources(const ResourceManager *resources) { m_resources = resources; }

Q_SIGNALS:
    void scaleModeChanged();
    void stateChanged();
    void progressChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct ClipSpec;

    void createChildren();
    void startLoader();
    void onDescriptionLoaded();
    void onProgress(double loaded, double total);
    void onLoadCompleted();
    void onLoadFailed();
    void onLoadingClipComplete();
    void onReadyClipComplete();
    void playReadyClip();
    void showStartButtons();
    void completeLoadGame();
    void putOnStage();

    ActiveContent *makeClip(const ClipSpec &spec, QString *error);
    void place(QQuickItem *group, ActiveContent *clip, bool start);
    void watchCompletion(ActiveContent *clip, void (GameContainer::*onComplete)(), bool bounded);
    void dropClip(QPointer<ActiveContent> &clip);
    void setInnerFullScreen(bool on);
    void failLoad(const QString &text);
    void makeControlPanel();
    void dropControlPanel();
    // The clips, their waits and the start panel.
    void dropLoadingScreen();

    bool launchOnReadyComplete() const;
    bool hasSeparateReadyClip() const;
    QString preloadingClipUrl() const;
    QString backgroundClipUrl() const;
    void placeHolder(qreal sx, qreal sy);
    void makeTickets();
    QQmlContext *sceneContext() const;
    void placeTickets(qreal sx, qreal sy);
    QString ticketText() const;
    void detachLoader();

    EventDispatcher *m_events = nullptr;
    QPointer<GameResourceLoaderBase> m_loader;
    QList<quint64> m_loaderListeners;
    QPointer<CasinoAppConfig> m_profile;
    QPointer<GameConfig> m_gameSettings;

    QPointer<QQuickItem> m_outer;
    QPointer<QQuickItem> m_inner;
    QPointer<ActiveContent> m_preloadingClip;
    QPointer<ActiveContent> m_backgroundClip;
    QPointer<ActiveContent> m_loadingClip;
    QPointer<ActiveContent> m_readyClip;
    QList<QPointer<SchedulerTimer>> m_clipWaits;

    QPointer<QQuickItem> m_panel;
    QList<quint64> m_panelListeners;
    QPointer<QQuickItem> m_holder;
    HolderScale *m_holderScale = nullptr;
    QPointer<GameMovie> m_mainMovie;
    QPointer<QQuickItem> m_gameObject;
    QVariant m_extraConfig;
    TicketModel *m_ticketModel = nullptr;
    QPointer<QQuickItem> m_ticketLayer;
    const ResourceManager *m_resources = nullptr;
    bool m_useTickets = false;
    qreal m_paddingH = 0;
    qreal m_paddingV = 0;

    bool m_childrenMade = false;
    bool m_loaderStarted = false;
    bool m_readyForScale = false;
    bool m_stretch = false;
    bool m_loaded = false;
    bool m_loadingComplete = false;
    bool m_readyComplete = false;
    bool m_gameShown = false;
    bool m_startButtonsShown = false;
    bool m_startsWithoutButtons = true;
    bool m_innerFullScreen = false;
    bool m_freed = false;
    int m_progress = 0;
    qreal m_lastScale = 0;
};
