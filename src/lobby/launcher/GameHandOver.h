#pragma once

#include "lobby/container/GameContainer.h"
#include "platform/BinaryLoaderFactory.h"
#include "resources/GameResourceLoaderBase.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <functional>
#include <memory>

class CasinoAppConfig;
class DecimalAmount;
class GameMovieHost;
class GameSettingsBinding;
class MovieEngine;
class PageBridge;
class QQmlPropertyMap;
class QQuickItem;
class ResourceManager;
class game_module;

// The game's road onto the stage: the launch (the resource loader and the
// container that shows the loading screen), the resources' arrival, the
// hand-over of the game module contract in its order, the game's two
// start-up callbacks, the container's size and scaling, and the calls the
// launcher makes into the running game. The game may end the session from
// inside any call into it: the wrapper stays valid until the call returns,
// and once the session is released no further step runs. What it reports to
// (the busy indicator, the session's end, the launcher's other parts) comes
// in as hooks.
class GameHandOver : public QObject
{
    Q_OBJECT

public:
    // The game's road: not launched; loading (the loader and the container
    // exist); handed over (the game holds its contract, the loader dropped);
    // playing (the game initialised, its settings joined and applied);
    // released at the session's end (nothing is launched again).
    enum class Phase { NotLaunched, Loading, HandedOver, Playing, Released };
    Q_ENUM(Phase)

    struct Hooks
    {
        std::function<QVariant(const QString &)> param; // a launch value, read as the launcher reads them
        std::function<QString()> version; // the host application's version, for the default loader
        std::function<BinaryLoaderFactory()> loaderClass; // the loader of every download; empty: the platform's
        std::function<QObject *()> transport; // the game-server service the game calls
        std::function<void(bool)> busy; // the busy indicator
        std::function<void(const QVariant &)> loadFailed; // the host hears of a failed load, with its payload
        std::function<void(const QString &, const QString &)> failSession; // title key, text: the session ends now
        std::function<void(const QString &, const QString &)> noteFailure; // title key, text: the failure to read
        std::function<void(int)> unload; // the unload handler the game ends the session with
        std::function<void()> resourcesIn; // once: the loaded sound, the client information
        std::function<void()> handedOver; // the timers, the launched sound, the menu bar
        std::function<void(QQmlPropertyMap *)> joined; // the game's settings are in: the menu bar reads its flags
        std::function<void()> applyMenu; // the menu's visibility, where there is a bar
        std::function<void(const QSizeF &)> groupResized; // the win clip follows the game's group
    };

    GameHandOver(QQuickItem *host, const ResourceManager *resources, QObject *parent = nullptr);
    ~GameHandOver() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setPage(PageBridge *page);
    void setProfile(CasinoAppConfig *profile);
    void setSettings(GameSettingsBinding *settings) { m_settings = settings; }
    void setMovieEngine(MovieEngine *engine) { m_movieEngine = engine; }
    // The item the container goes into (the host item when there is none).
    void setGroup(QQuickItem *group);

    Phase phase() const { return m_phase; }
    GameContainer *container() const { return m_container; }
    GameResourceLoaderBase *loader() const { return m_loader; }
    bool hasGame() const { return m_game != nullptr; }

    // The game URL of a content path.
    QString makeGameUrl(const QString &path) const;
    // At most once: a second call, or one after the release, does nothing.
    void launchGame(const QString &contentPath);
    // The game's two start-up callbacks.
    QVariant onGameLoadComplete();
    QVariant onGameInitialized(const QVariant &settings);

    // The container follows its group; the win clip is told first.
    void applyContainerSize();
    void applyStretch(bool on);
    void showGame(bool shown);
    void focusGame();
    void setupTickets(int lines);

    // The calls into the running game; without one they do nothing, and an
    // error of the game's is logged, never passed on.
    bool canClose();
    void keyboardEnable(bool enabled);
    void setBalance(const DecimalAmount &amount);
    void close();

    // The session's end: listeners go at once, the game, the container and
    // the loader after the dispatch (or the call into the game) that got here.
    void release();

private:
    GameResourceLoaderBase *createDefaultLoader(const QString &path);
    void onResourcesLoadComplete();
    void onResourcesLoadFailed(const QVariant &extra);
    void launchFailed(const QString &detail);
    void onGameLoaded();
    void failHandOver(const std::exception &error);
    void dropLoader();
    void releaseGame();
    void logFirstGameFrame();
    void setBusy(bool visible);
    QVariant param(const QString &name) const;
    QString resourceText(const QString &key) const;

    QQuickItem *m_host = nullptr;
    const ResourceManager *m_resources = nullptr;
    Hooks m_hooks;
    QPointer<PageBridge> m_page;
    QPointer<CasinoAppConfig> m_profile;
    GameSettingsBinding *m_settings = nullptr; // the launcher's, as long-lived as this
    MovieEngine *m_movieEngine = nullptr;
    QPointer<QQuickItem> m_group;

    std::unique_ptr<game_module> m_game;
    QPointer<GameContainer> m_container;
    QList<quint64> m_containerListeners;
    QPointer<GameResourceLoaderBase> m_loader;
    std::unique_ptr<GameMovieHost> m_movieHost;
    QList<quint64> m_loaderListeners;
    Phase m_phase = Phase::NotLaunched;
    // The game's resources: loading; all in (the loader said so); announced
    // (the loaded sound played and the client information sent, once).
    enum class Resources { Loading, Loaded, Announced } m_resourcesState = Resources::Loading;
};
