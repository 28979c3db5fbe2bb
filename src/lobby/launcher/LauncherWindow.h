#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What one of the launcher's windows shows, and what the player did with it.
// The view's panel binds to the texts, shows or hides itself when asked, and
// reports its shown state, its closing and its two buttons back here.
class LauncherWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString text READ text NOTIFY textsChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY textsChanged)
    Q_PROPERTY(QString counter READ counter NOTIFY textsChanged)
    Q_PROPERTY(QString acceptLabel READ acceptLabel NOTIFY textsChanged)
    Q_PROPERTY(QString declineLabel READ declineLabel NOTIFY textsChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    QML_ELEMENT
    QML_UNCREATABLE("made by the launcher's view")

public:
    using QObject::QObject;

    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString hint() const { return m_hint; }
    QString counter() const { return m_counter; }
    QString acceptLabel() const { return m_acceptLabel; }
    QString declineLabel() const { return m_declineLabel; }
    void setTitle(const QString &value) { update(m_title, value); }
    void setText(const QString &value) { update(m_text, value); }
    void setHint(const QString &value) { update(m_hint, value); }
    void setCounter(const QString &value) { update(m_counter, value); }
    void setAcceptLabel(const QString &value) { update(m_acceptLabel, value); }
    void setDeclineLabel(const QString &value) { update(m_declineLabel, value); }

    // Written by the panel: whether it is on the screen.
    bool isShown() const { return m_shown; }
    void setShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        Q_EMIT shownChanged();
    }

    void show() { Q_EMIT showRequested(); }
    // Hides the window as its close area does: closed() follows if it was shown.
    void hide() { Q_EMIT hideRequested(); }
    // Takes the window off the screen without a close.
    void drop() { Q_EMIT dropRequested(); }

Q_SIGNALS:
    void textsChanged();
    void shownChanged();
    void showRequested();
    void hideRequested();
    void dropRequested();
    // Raised by the panel: it was hidden, or one of its buttons was clicked.
    void closed();
    void accepted();
    void declined();

private:
    void update(QString &field, const QString &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT textsChanged();
    }

    QString m_title;
    QString m_text;
    QString m_hint;
    QString m_counter;
    QString m_acceptLabel;
    QString m_declineLabel;
    bool m_shown = false;
};
