#pragma once

#include "LobbyWebView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class LauncherParams;
class QQmlEngine;
class QQuickItem;
class ShellScreen;

// The phone's road through the built-in lobby page: the page in a web view,
// its connection screen, and the launch from the link of the app's scheme
// that the page navigates to. One view launches at most one game. What it
// asks of the app comes in as hooks.
class WebViewRoad : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Closed, // no view
        Loading, // the page loads behind the connection screen
        Shown, // the page is up
        Launched, // a game started from the page; the view is gone
    };
    Q_ENUM(State)

    static inline const QString ConnectionErrorText = QStringLiteral("Connection error");

    struct Hooks
    {
        std::function<QQuickItem *()> stage; // where the view goes
        std::function<void(const QString &)> showError;
        // The page's parameters: the phone road runs again with them.
        std::function<void(LauncherParams *params)> launch;
        // The first link is handled; a later invoke is no longer the start.
        std::function<void()> linkHandled;
    };

    // screen shows the connection state; not owned.
    explicit WebViewRoad(ShellScreen *screen, QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    State state() const { return m_state; }
    LobbyWebView *webView() const { return m_webView; }

    // The built-in lobby page of this version; a URL set here (a test's, a
    // demo's) stands in for the build's page, a null one restores it.
    static QString builtInLobbyUrl();
    static void setBuiltInLobbyUrl(const QString &url);

    void createWebView(const QString &url);
    void destroyWebView();
    // True when the link's parameters launched.
    bool launchOnGameFromOwnWebView(const QString &text);

private:
    void onLoadFailed(const QString &text);
    void onLinkCaught(const QString &text);

    ShellScreen *m_screen;
    Hooks m_hooks;
    State m_state = State::Closed;
    QQmlEngine *m_pageEngine = nullptr;
    QPointer<LobbyWebView> m_webView;
};
