#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQmlEngine;
class QQuickItem;
class QUrl;

// The built-in lobby page in an embedded web view, made only when a phone
// road needs it. A navigation to a link of the app's own scheme is caught
// and handed over whole; only a failure of the page itself (the main frame)
// counts as a failed load, never a broken picture or inner frame.
class LobbyWebView : public QObject
{
    Q_OBJECT

public:
    LobbyWebView(QQmlEngine *engine, QQuickItem *stage, QObject *parent = nullptr);
    ~LobbyWebView() override;

    // False when the web engine is not available here.
    bool isValid() const { return m_view; }
    QString errorString() const { return m_error; }
    QQuickItem *item() const { return m_view; }

    void load(const QString &url);

    // True for a URL whose scheme is exactly the app's own.
    static bool isAppLink(const QString &url);

    // What becomes of a navigation the page asks for, from any frame, with
    // or without a tap: the web's own schemes load, the app's own scheme is
    // caught, and every other scheme is refused, never handed to the
    // desktop's handlers.
    enum Navigation { Follow = 0, Catch = 1, Refuse = 2 };
    Q_ENUM(Navigation)
    static Navigation navigationFor(const QString &url);
    Q_INVOKABLE int navigationVerdict(const QString &url) const { return navigationFor(url); }
    // What the page's view reports: a caught link of the app's scheme, and
    // the end of a main-frame load.
    Q_INVOKABLE void catchLink(const QString &url);
    Q_INVOKABLE void reportLoad(bool ok, const QString &url);

Q_SIGNALS:
    // The page's view loads url on it.
    void loadRequested(const QUrl &url);
    void loaded();
    // The page itself failed; text is the failing URL.
    void loadFailed(const QString &text);
    // The page navigated to a link of the app's scheme; text is the link.
    void linkCaught(const QString &text);

private Q_SLOTS:
    void onSchemeUrl(const QUrl &url);

private:
    QPointer<QQuickItem> m_view;
    QString m_error;
};
