#include "LobbyWebView.h"

#include "utils/LaunchKeys.h"
#include "ShellLogging.h"

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

LobbyWebView::LobbyWebView(QQmlEngine *engine, QQuickItem *stage, QObject *parent)
    : QObject(parent)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quaylight/Shell/qml/LobbyPage.qml")));
    // The page asks this object what to do with each navigation and reports back to it.
    QObject *object = component.createWithInitialProperties({{QStringLiteral("gate"), QVariant::fromValue<QObject *>(this)}});
    m_view = qobject_cast<QQuickItem *>(object);
    if (!m_view) {
        m_error = component.errorString();
        delete object;
        qCWarning(lcShell).noquote() << "the lobby page's web view is not available:" << m_error;
        return;
    }
    m_view->setParentItem(stage);
    m_view->setZ(1000); // above the application's own display
    // The web engine hands links of schemes it does not know to the desktop's
    // URL handlers: ours is the one for the app's own scheme.
    QDesktopServices::setUrlHandler(LaunchKeys::UriScheme, this, "onSchemeUrl");
}

LobbyWebView::~LobbyWebView()
{
    if (m_view)
        QDesktopServices::unsetUrlHandler(LaunchKeys::UriScheme);
    if (m_view) {
        m_view->setVisible(false);
        m_view->setParentItem(nullptr);
        m_view->deleteLater();
    }
}

bool LobbyWebView::isAppLink(const QString &url)
{
    return QUrl(url).scheme() == LaunchKeys::UriScheme;
}

LobbyWebView::Navigation LobbyWebView::navigationFor(const QString &url)
{
    if (isAppLink(url))
        return Catch;
    static const QStringList web{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("about"),
                                 QStringLiteral("data"), QStringLiteral("blob")};
    return web.contains(QUrl(url).scheme()) ? Follow : Refuse;
}

void LobbyWebView::load(const QString &url)
{
    if (m_view)
        Q_EMIT loadRequested(QUrl(url));
}

void LobbyWebView::catchLink(const QString &url)
{
    Q_EMIT linkCaught(url);
}

void LobbyWebView::onSchemeUrl(const QUrl &url)
{
    Q_EMIT linkCaught(QString::fromUtf8(url.toEncoded()));
}

void LobbyWebView::reportLoad(bool ok, const QString &url)
{
    if (ok) {
        Q_EMIT loaded();
    } else if (navigationFor(url) == Refuse) {
        // The web engine reports the refused link as a failed load; the page itself is fine.
        qCWarning(lcShell) << "the lobby page asked for a link of a foreign scheme; refused";
    } else {
        Q_EMIT loadFailed(url);
    }
}
