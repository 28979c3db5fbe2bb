#pragma once

#include "platform/EventDispatcher.h"
#include "platform/movies/BinaryLoader.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ActiveContent;
class CasinoAppConfig;
class GameConfig;
class GameMovie;
class GameResourceLoaderBase;
class Scheduler;

// The stage of one game: drives the game's resource loader, shows the
// loading screen (preloading, background, loading and ready clips with the
// start panel) while it loads, then puts the game's display object on stage,
// scales it to the available area and raises "gameLoaded" on events().
class GameContainer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EventDispatcher *events READ events CONSTANT)
    Q_PROPERTY(bool isReadyForScale READ isReadyForScale WRITE setIsReadyForScale NOTIFY scaleModeChanged)
    Q_PROPERTY(bool isStretch READ isStretch WRITE setIsStretch NOTIFY scaleModeChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool gameShown READ isGameShown NOTIFY stateChanged)
    Q_PROPERTY(qreal lastScale READ lastScale NOTIFY stateChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the launcher")

public:
    static inline const QString GAME_LOADED = QStringLiteral("gameLoaded");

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
    Q_INVOKABLE void setupTickets(int count);
    Q_INVOKABLE void free();

    bool isLoaded() const { return m_loaded; }
    bool isGameShown() const { return m_gameShown; }
    qreal lastScale() const { return m_lastScale; }

Q_SIGNALS:
    void scaleModeChanged();
    void stateChanged();

private:
    EventDispatcher *m_events = nullptr;
    QPointer<GameResourceLoaderBase> m_loader;
    QPointer<CasinoAppConfig> m_profile;
    QPointer<GameConfig> m_gameSettings;
    bool m_readyForScale = false;
    bool m_stretch = false;
    bool m_loaded = false;
    bool m_gameShown = false;
    qreal m_lastScale = 0;
};
