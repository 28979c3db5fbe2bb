#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "lobby/menubar/MenuBarHost.h"

// The jackpot updates on their way to the menu bar's display: straight to a
// bar that is set up, else kept in arrival order (duplicates too) and
// replayed when it is. The list also tells the bar's creation rule that a
// jackpot is waiting; it is kept only while a bar can still come.
class JackpotFeed : public QObject
{
    Q_OBJECT

public:
    struct Update
    {
        double id = 0;
        QString name;
        qint32 cents = 0;
    };

    explicit JackpotFeed(QObject *parent = nullptr);

    void setBar(MenuBarHost *bar) { m_bar = bar; }
    // No bar will ever be set up (barState "off", development, a bar that
    // failed to load): updates are no longer kept.
    void setBarImpossible(bool impossible);

    // One jackpot update record (id, name, amount). Returns true when it was
    // kept for later, so the caller runs the bar's creation rule.
    bool update(const QObject *jackpot);
    // At the bar's set-up: every kept update in arrival order.
    void replay();

    bool hasPending() const { return !m_pending.isEmpty(); }
    QList<Update> pending() const { return m_pending; }

private:
    void send(const Update &update) const;

    QPointer<MenuBarHost> m_bar;
    QList<Update> m_pending;
    bool m_barImpossible = false;
};
