#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the shell's window shows besides the launcher: the busy indicator,
// the lobby connection, the info, error and game-over screens. The window
// binds to it and hands over where a launcher goes and how one is made.
class ShellScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool connecting READ isConnecting NOTIFY changed)
    Q_PROPERTY(bool infoShown READ isInfoShown NOTIFY changed)
    Q_PROPERTY(QString infoText READ infoText NOTIFY changed)
    Q_PROPERTY(bool errorShown READ isErrorShown NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool gameOverShown READ isGameOverShown NOTIFY changed)
    Q_PROPERTY(QString gameOverText READ gameOverText NOTIFY changed)
    // Set by the window.
    Q_PROPERTY(QQuickItem *launcherHost MEMBER m_launcherHost NOTIFY launcherPlaceChanged)
    Q_PROPERTY(QQmlComponent *launcherComponent MEMBER m_launcherComponent NOTIFY launcherPlaceChanged)
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")

public:
    using QObject::QObject;

    bool isBusy() const { return m_busy; }
    void setBusy(bool on) { update(m_busy, on); }
    bool isConnecting() const { return m_connecting; }
    void setConnecting(bool on) { update(m_connecting, on); }
    bool isInfoShown() const { return m_infoShown; }
    QString infoText() const { return m_infoText; }
    void showInfo(const QString &text) { m_infoText = text; m_infoShown = true; Q_EMIT changed(); }
    void hideInfo() { update(m_infoShown, false); }
    bool isErrorShown() const { return m_errorShown; }
    QString errorText() const { return m_errorText; }
    void showError(const QString &text) { m_errorText = text; m_errorShown = true; Q_EMIT changed(); }
    void hideError() { update(m_errorShown, false); }
    bool isGameOverShown() const { return m_gameOverShown; }
    QString gameOverText() const { return m_gameOverText; }
    void showGameOver(const QString &text) { m_gameOverText = text; m_gameOverShown = true; Q_EMIT changed(); }

    QQuickItem *launcherHost() const { return m_launcherHost; }
    // A new object of the window's launcher component in the host, made in
    // the window's engine so that it shares its types (nullptr on failure).
    QObject *createLauncher() const;

Q_SIGNALS:
    void changed();
    void launcherPlaceChanged();

private:
    void update(bool &field, bool value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    bool m_busy = false;
    bool m_connecting = false;
    bool m_infoShown = false;
    QString m_infoText;
    bool m_errorShown = false;
    QString m_errorText;
    bool m_gameOverShown = false;
    QString m_gameOverText;
    QPointer<QQuickItem> m_launcherHost;
    QPointer<QQmlComponent> m_launcherComponent;
};
