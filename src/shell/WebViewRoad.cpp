/*
 * Shows the lobby page in a web view and turns an app link from it into a game launch.
 * createWebView() starts the load; the view's signals then lead to the shown page, an error or
 * onLinkCaught(), which hands the parameters to the launch hook. m_state follows these steps and
 * stops a second launch from the same view. The hooks are called without a check, so setHooks()
 * must come before createWebView().
 */
#include "WebViewRoad.h"

#include "LaunchParamsReader.h"
#include "LobbyWebView.h"
#include "ShellLogging.h"
#include "ShellScreen.h"

#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/Platform.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace {
QString &lobbyUrlOverride()
{
    static QString url;
    return url;
}
} // namespace

WebViewRoad::WebViewRoad(ShellScreen *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
}

void WebViewRoad::setBuiltInLobbyUrl(const QString &url)
{
    lobbyUrlOverride() = url;
}

QString WebViewRoad::builtInLobbyUrl()
{
    // The test is for null, not for empty: an empty but non-null URL still replaces the built-in
    // page.
    if (!lobbyUrlOverride().isNull())
        return lobbyUrlOverride();
    QString url = QStringLiteral("https://" QUAYLIGHT_LOBBY_HOST "/mobile/content_{0}.html");
    // With application version "1.2.3" the page name becomes "content_1.2.3.html".
    return url.replace(QStringLiteral("{0}"), QCoreApplication::applicationVersion());
}

void WebViewRoad::createWebView(const QString &url)
{
    m_screen->setConnecting(true);
    destroyWebView();
    // The page is the shell's own, not a module: it lives outside the
    // modules' sandboxed engine, in an engine made for it.
    if (!m_pageEngine)
        m_pageEngine = new QQmlEngine(this);
    m_webView = new LobbyWebView(m_pageEngine, m_hooks.stage(), this);
    // Set after destroyWebView(), which would otherwise turn it back to Closed. It also clears an
    // earlier Launched, so the new view may launch.
    m_state = State::Loading;
    connect(m_webView, &LobbyWebView::loaded, this, [this] {
        m_state = State::Shown;
        m_screen->setConnecting(false);
    });
    connect(m_webView, &LobbyWebView::loadFailed, this, &WebViewRoad::onLoadFailed);
    connect(m_webView, &LobbyWebView::linkCaught, this, &WebViewRoad::onLinkCaught);
    if (!m_webView->isValid()) {
        // The URL serves as the failure text, so an app link launches even without a usable view.
        onLoadFailed(url);
        return;
    }
    m_webView->load(url);
}

void WebViewRoad::destroyWebView()
{
    if (!m_webView)
        return;
    LobbyWebView *view = m_webView;
    m_webView = nullptr;
    // Launched outlasts the view, so closing it again does not open the way for a second launch.
    if (m_state != State::Launched)
        m_state = State::Closed;
    // The view stays alive until the event loop deletes it, perhaps because one of its signals is
    // still running; disconnected, it can no longer change the state.
    view->disconnect(this);
    view->deleteLater();
}

void WebViewRoad::onLoadFailed(const QString &text)
{
    if (LobbyWebView::isAppLink(text)) {
        onLinkCaught(text);
        return;
    }
    m_screen->setConnecting(false);
    m_hooks.showError(ConnectionErrorText);
    destroyWebView();
}

void WebViewRoad::onLinkCaught(const QString &text)
{
    if (m_state == State::Launched || !(Platform::isAndroid() || Platform::isIOS()))
        return;
    // This comes after destroyWebView() has set Closed during the launch, so Launched is the state
    // that remains.
    if (launchOnGameFromOwnWebView(text))
        m_state = State::Launched;
    // Reported for an unusable link too, not just after a launch.
    m_hooks.linkHandled();
}

bool WebViewRoad::launchOnGameFromOwnWebView(const QString &text)
{
    // The parameters get this object's parent as their owner, so they can outlive the road.
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(text, parent());
    if (!result.ok()) {
        qCWarning(lcShell).noquote() << "the lobby page's link is unusable:" << result.error;
        m_hooks.showError(QStringLiteral(""));
        return false;
    }
    if (!result.value)
        return false;
    destroyWebView();
    // The callback target must be in place before the hook runs, since the launch starts from
    // there.
    result.value->setValue(LaunchKeys::CallbackTarget, builtInLobbyUrl());
    m_hooks.launch(result.value);
    return true;
}
