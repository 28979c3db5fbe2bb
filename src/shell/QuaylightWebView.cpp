// The built-in lobby page road of a phone.

#include "Quaylight.h"
#include "ShellScreen.h"

#include "LaunchParamsReader.h"
#include "LobbyWebView.h"
#include "ShellLogging.h"

#include "utils/Helpers.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/Platform.h"

#include <QQmlEngine>
#include <QQuickWindow>

// Replaces any earlier view. The connection screen turned on here goes when the page reports
// loaded or when onWebViewLoadFailed() gives up.
void Quaylight::createWebView(const QString &url)
{
    m_screen->setConnecting(true);
    destroyWebView();
    QQuickItem *stage = window() ? window()->contentItem() : nullptr;
    // The page is the shell's own, not a module: it lives outside the
    // modules' sandboxed engine, in an engine made for it.
    if (!m_pageEngine)
        m_pageEngine = new QQmlEngine(this);
    m_webView = new LobbyWebView(m_pageEngine, stage, this);
    // A new view may launch a game again, whatever the one before it did.
    m_launchedFromWebView = false;
    connect(m_webView, &LobbyWebView::loaded, this,
            [this] { m_screen->setConnecting(false); });
    connect(m_webView, &LobbyWebView::loadFailed, this, &Quaylight::onWebViewLoadFailed);
    connect(m_webView, &LobbyWebView::linkCaught, this, &Quaylight::onWebViewLinkCaught);
    // An unusable view takes the failure path with the URL as its text, so a URL that is itself an
    // app link still launches.
    if (!m_webView->isValid()) {
        onWebViewLoadFailed(url);
        return;
    }
    m_webView->load(url);
}

void Quaylight::destroyWebView()
{
    if (!m_webView)
        return;
    LobbyWebView *view = m_webView;
    m_webView = nullptr;
    // Cut off at once, since the view lives on until the event loop deletes it and could still
    // signal. Deletion is deferred because this can run inside one of the view's own signals.
    view->disconnect(this);
    view->deleteLater();
}

void Quaylight::onWebViewLoadFailed(const QString &text)
{
    // A link of the app's scheme can also arrive as a failed load; it is a launch then, not an
    // error.
    if (LobbyWebView::isAppLink(text)) {
        onWebViewLinkCaught(text);
        return;
    }
    m_screen->setConnecting(false);
    showError(ConnectionErrorText);
    destroyWebView();
}

void Quaylight::onWebViewLinkCaught(const QString &text)
{
    if (m_launchedFromWebView || !(Platform::isAndroid() || Platform::isIOS()))
        return;
    // Stays false when the link was unusable, so a later link from the same page gets another try.
    m_launchedFromWebView = launchOnGameFromOwnWebView(text);
    m_isFirstInvoke = false;
}

bool Quaylight::launchOnGameFromOwnWebView(const QString &text)
{
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(text, this);
    if (!result.ok()) {
        qCWarning(lcShell).noquote() << "the lobby page's link is unusable:" << result.error;
        showError(QStringLiteral(""));
        return false;
    }
    // No error and no parameters: the link is passed over without a message.
    if (!result.value)
        return false;
    destroyWebView();
    setParams(result.value);
    // Written after setParams(), because it must land in the new m_params.
    m_params->setValue(LaunchKeys::CallbackTarget, builtInLobbyUrl());
    launchGameOnAndroid();
    return true;
}
