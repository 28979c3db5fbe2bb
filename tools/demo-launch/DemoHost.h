#pragma once

#include "lobby/launcher/Launcher.h"

#include <QObject>
#include <QPointer>
#include <QQuickView>

#include <memory>

class MovieEngine;

// A window that hosts one Launcher the way the application will: the
// launcher's QML engine is the view's, configured as the movie engine, and
// the launcher fills the window.
class DemoHost : public QObject
{
    Q_OBJECT

public:
    explicit DemoHost(QObject *parent = nullptr);
    ~DemoHost() override;

    // The QML modules and wire classes a launcher needs, once per process.
    static void registerTypes();

    QQuickView *view() const { return m_view.get(); }
    Launcher *launcher() const { return m_launcher; }

    // The launch values of a direct start against a game server whose web
    // root is root (its own files, the profile, the games) and whose
    // WebSocket endpoint is endpoint; root also becomes the root URL.
    static void fillLaunchValues(LauncherParams *params, QString root, const QString &endpoint, const QString &session,
                                 const QString &sign, const QString &content);

    void start(LauncherParams *params);
    // The running game's root object, found by its object name.
    QObject *findGame(const QString &objectName) const;

Q_SIGNALS:
    void unloaded(int exitCode);
    void loadFailed();

private:
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<MovieEngine> m_movies;
    QPointer<Launcher> m_launcher;
};
