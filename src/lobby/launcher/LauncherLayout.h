#pragma once

#include "LauncherWindow.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The launcher's view as the launcher sees it: the groups its parts are put
// into (set by the view), the state the view binds to (the game-over label,
// the busy indicator, the bar's tab, the game area's top inset), the windows,
// and what the view reports (its close button, the bar's hover, the tab).
class LauncherLayout : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *gameGroup MEMBER m_gameGroup NOTIFY groupsChanged)
    Q_PROPERTY(QQuickItem *barGroup MEMBER m_barGroup NOTIFY groupsChanged)
    Q_PROPERTY(qreal gameTopInset READ gameTopInset NOTIFY gameTopInsetChanged)
    Q_PROPERTY(bool barTabShown READ isBarTabShown NOTIFY barTabShownChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString gameOverText READ gameOverText NOTIFY gameOverChanged)
    Q_PROPERTY(bool gameOverShown READ isGameOverShown NOTIFY gameOverChanged)
    Q_PROPERTY(LauncherWindow *closeGameWindow READ closeGameWindow CONSTANT)
    Q_PROPERTY(LauncherWindow *realtyStatWindow READ realtyStatWindow CONSTANT)
    Q_PROPERTY(LauncherWindow *sessionExpiredWindow READ sessionExpiredWindow CONSTANT)
    Q_PROPERTY(LauncherWindow *serverSlowWindow READ serverSlowWindow CONSTANT)
    QML_ELEMENT

public:
    explicit LauncherLayout(QQuickItem *parent = nullptr);

    QQuickItem *gameGroup() const { return m_gameGroup; }
    QQuickItem *barGroup() const { return m_barGroup; }

    qreal gameTopInset() const { return m_gameTopInset; }
    void setGameTopInset(qreal inset);
    bool isBarTabShown() const { return m_barTabShown; }
    void setBarTabShown(bool shown);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    QString gameOverText() const { return m_gameOverText; }
    bool isGameOverShown() const { return m_gameOverShown; }
    void setGameOver(const QString &text, bool shown);
    void setGameOverShown(bool shown) { setGameOver(m_gameOverText, shown); }

    LauncherWindow *closeGameWindow() const { return m_closeGameWindow; }
    LauncherWindow *realtyStatWindow() const { return m_realtyStatWindow; }
    LauncherWindow *sessionExpiredWindow() const { return m_sessionExpiredWindow; }
    LauncherWindow *serverSlowWindow() const { return m_serverSlowWindow; }

Q_SIGNALS:
    void groupsChanged();
    void gameTopInsetChanged();
    void barTabShownChanged();
    void busyChanged();
    void gameOverChanged();
    // Raised by the view.
    void closeRequested();
    void barHoverChanged(bool hovered);
    void menuRootClicked();

private:
    QQuickItem *m_gameGroup = nullptr;
    QQuickItem *m_barGroup = nullptr;
    qreal m_gameTopInset = 0;
    bool m_barTabShown = false;
    bool m_busy = false;
    QString m_gameOverText;
    bool m_gameOverShown = false;
    LauncherWindow *m_closeGameWindow;
    LauncherWindow *m_realtyStatWindow;
    LauncherWindow *m_sessionExpiredWindow;
    LauncherWindow *m_serverSlowWindow;
};
