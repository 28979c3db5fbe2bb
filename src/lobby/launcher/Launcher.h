#pragma once

#include "platform/EventDispatcher.h"
#include "utils/LauncherParams.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Runs one game session: start-up, the game-server session, the game's
// launch and hand-over, settings, page messages and the unload. Its view
// (labels, groups, windows) is QML; every event it raises goes out on
// events().
class Launcher : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EventDispatcher *events READ events CONSTANT)
    Q_PROPERTY(LauncherParams *appParams READ appParams NOTIFY appParamsChanged)
    QML_ELEMENT

public:
    static inline const QString MENU_BAR_LOADED = QStringLiteral("menuBarLoaded");
    static inline const QString GAME_CLOSE_REQUEST = QStringLiteral("gameCloseRequest");
    static inline const QString LAUNCHER_READY = QStringLiteral("launcherReady");
    static inline const QString LOAD_FAILED = QStringLiteral("loadFailed");
    static inline const QString DEFAULT_WEB_PROFILE = QStringLiteral("conf.xml");
    static inline const QString DEFAULT_AIR_PROFILE = QStringLiteral("conf.xml");

    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_ERR_COMMON = 1;
    static constexpr int EXIT_ERR_NO_CONFIG = 2;

    explicit Launcher(QQuickItem *parent = nullptr);
    ~Launcher() override;

    EventDispatcher *events() const { return m_events; }
    LauncherParams *appParams() const { return m_appParams; }

    // Begins the session; called once.
    Q_INVOKABLE void start(LauncherParams *params = nullptr);
    // Ends the session with exit code 0.
    Q_INVOKABLE void closeGame();

signals:
    void appParamsChanged();

private:
    EventDispatcher *m_events = nullptr;
    QPointer<LauncherParams> m_appParams;
};
