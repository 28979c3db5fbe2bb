#pragma once

#include "GameLoad.h"
#include "GameStage.h"
#include "GameTickets.h"
#include "LoadingScreen.h"
#include "StartPanel.h"

#include "controls/media/ActiveContent.h"
#include "platform/BinaryLoader.h"
#include "platform/EventDispatcher.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CasinoAppConfig;
class ControlPanel;
class GameConfig;
class GameResourceLoaderBase;
class QQmlContext;
class ResourceManager;
class TicketModel;

// The stage of one game: drives the game's load, shows the loading screen
// (preloading, background, loading and ready clips, and the start panel)
// while it loads, then puts the game's display object on stage, scales it to
// the available area and raises "gameLoaded" on events(). It decides when
// each step comes; the load, the clips, the start panel, the game on stage
// and the tickets each have their own collaborator.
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
    static constexpr int ClipWaitMs = LoadingScreen::ClipWaitMs;

    enum class Phase {
        Created, // no children yet
        Preloading, // the preloading clip plays; the loader is idle
        Loading, // description in: loading clip, start panel, progress
        Loaded, // every resource is in; the game may start
        Shown, // the game is on stage ("gameLoaded" raised)
        Freed,
    };
    Q_ENUM(Phase)

    GameContainer(GameResourceLoaderBase *loader, const BinaryLoaderFactory &loaderClass,
                  CasinoAppConfig *profile, GameConfig *gameSettings, QQuickItem *parent = nullptr);
    ~GameContainer() override;

    EventDispatcher *events() const { return m_events; }

    void setLoader(GameResourceLoaderBase *loader) { m_load->setLoader(loader); }
    GameResourceLoaderBase *loader() const { return m_load->loader(); }

    bool isReadyForScale() const { return m_stage->isReadyForScale(); }
    void setIsReadyForScale(bool ready) { m_stage->setIsReadyForScale(ready); }
    bool isStretch() const { return m_stage->isStretch(); }
    void setIsStretch(bool stretch) { m_stage->setIsStretch(stretch); }

    Q_INVOKABLE void applyScale() { m_stage->applyScale(); }
    Q_INVOKABLE void reScale() { m_stage->reScale(); }
    // Hides every ticket, then shows the first count (all when count is
    // negative or larger) with new numbers.
    Q_INVOKABLE void setupTickets(int count) { m_tickets->setupTickets(count); }
    Q_INVOKABLE void free();

    // The start panel's two buttons.
    Q_INVOKABLE void startGame();
    Q_INVOKABLE void startGameFullScreen();

    Phase phase() const { return m_phase; }
    bool isLoaded() const { return m_phase == Phase::Loaded || m_phase == Phase::Shown; }
    bool isGameShown() const { return m_phase == Phase::Shown; }
    bool startButtonsShown() const { return m_startPanel->startButtonsShown(); }
    // Where the start buttons would show and no start panel takes the
    // player's choice (no QML engine to make one), the game starts at once.
    bool startsWithoutButtons() const { return m_startPanel->startsWithoutButtons(); }
    void setStartsWithoutButtons(bool on) { m_startPanel->setStartsWithoutButtons(on); }
    int progress() const { return m_load->progress(); }
    qreal lastScale() const { return m_stage->lastScale(); }

    // The loading screen's parts, for the launcher's view and for tests.
    QQuickItem *outerGroup() const { return m_screen->outerGroup(); }
    QQuickItem *innerGroup() const { return m_screen->innerGroup(); }
    QQuickItem *gameHolder() const { return m_stage->gameHolder(); }
    ControlPanel *controlPanel() const { return m_startPanel->controlPanel(); }
    ActiveContent *preloadingClip() const { return m_screen->preloadingClip(); }
    ActiveContent *backgroundClip() const { return m_screen->backgroundClip(); }
    ActiveContent *loadingClip() const { return m_screen->loadingClip(); }
    ActiveContent *readyClip() const { return m_screen->readyClip(); }
    bool isInnerFullScreen() const { return m_screen->isInnerFullScreen(); }
    QVariant extraGameConfig() const { return m_extraConfig; }
    // The game holder's horizontal and vertical scale (1, 1 before any).
    QPointF gameScale() const { return m_stage->gameScale(); }
    // The ticket numbers, in the order of the extra configuration (nullptr
    // without tickets); a layer of the view shows them.
    TicketModel *ticketModel() const { return m_tickets->ticketModel(); }
    // Where the ticket texts come from (bundle "client", key "TICKET_LABEL").
    void setResources(const ResourceManager *resources);

Q_SIGNALS:
    void scaleModeChanged();
    void stateChanged();
    void progressChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void wireCollaborators();
    void createChildren();
    void onDescriptionLoaded();
    void onLoadCompleted();
    void onLoadingClipComplete();
    void onReadyClipComplete();
    void playReadyClip();
    void showStartButtons();
    void completeLoadGame();
    void failLoad(const QString &text);

    bool launchOnReadyComplete() const;
    bool hasSeparateReadyClip() const;
    QString preloadingClipUrl() const;
    QString backgroundClipUrl() const;
    QQmlContext *sceneContext() const;

    EventDispatcher *m_events = nullptr;
    QPointer<CasinoAppConfig> m_profile;
    const ResourceManager *m_resources = nullptr;
    GameLoad *m_load = nullptr;
    LoadingScreen *m_screen = nullptr;
    StartPanel *m_startPanel = nullptr;
    GameStage *m_stage = nullptr;
    GameTickets *m_tickets = nullptr;
    QVariant m_extraConfig;
    Phase m_phase = Phase::Created;
};
