#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class GameStage;
class QQmlContext;
class QQuickItem;
class ResourceManager;
class TicketModel;

// The ticket labels over the running game: made from the game's extra
// configuration when the game is shown, renumbered and shown on each
// started game, and placed with the game's scale.
class GameTickets : public QObject
{
    Q_OBJECT

public:
    GameTickets(QQuickItem *area, const GameStage *stage, bool useTickets, QObject *parent = nullptr);
    ~GameTickets() override;

    // Where the ticket texts come from (bundle "client", key "TICKET_LABEL").
    void setResources(const ResourceManager *resources) { m_resources = resources; }

    // The entries of "config"/"tickets" in the extra configuration, as QML
    // labels in context; nothing without tickets or with no game on stage.
    void makeTickets(const QVariant &extraConfig, QQmlContext *context);
    // Hides every ticket, then shows the first count (all when count is
    // negative or larger) with new numbers, placed with the game's scale.
    void setupTickets(int count);
    // Each ticket at its point scaled by sx and sy, offset as the game is.
    void placeTickets(qreal sx, qreal sy);
    void release();

    TicketModel *ticketModel() const { return m_model; }

private:
    QString ticketText() const;

    QQuickItem *m_area = nullptr;
    const GameStage *m_stage = nullptr;
    const ResourceManager *m_resources = nullptr;
    TicketModel *m_model = nullptr;
    QPointer<QQuickItem> m_layer;
    bool m_useTickets = false;
};
