/*
 * Builds ticket rows from the game's extra configuration and keeps their labels, visibility and
 * positions in a model that a QML layer displays. makeTickets() needs the game on stage; until it
 * has succeeded there is no model, and setupTickets() and placeTickets() return at once. Positions
 * depend on the area and on the stage's reference size, so the tickets must be placed again
 * whenever either of these or the scale changes.
 */
#include "GameTickets.h"

#include "GameStage.h"
#include "TicketModel.h"

#include "lobby/LobbyLogging.h"
#include "lobby/panels/QmlPart.h"
#include "utils/ResourceManager.h"

#include <QQuickItem>
#include <QRandomGenerator>

#include <cmath>

namespace {
// Decimal, or hexadecimal after "0x"; anything else is 0.
QRgb ticketColour(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    // "0xFF8000" is read as hexadecimal and "255" as decimal, which is pure blue. Text that does
    // not parse gives opaque black.
    const uint rgb = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                               : text.toUInt(&ok, 10);
    return ok ? QRgb(rgb | 0xFF000000u) : QRgb(0xFF000000u);
}
} // namespace

GameTickets::GameTickets(QQuickItem *area, const GameStage *stage, bool useTickets, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_stage(stage)
    , m_useTickets(useTickets)
{
}

GameTickets::~GameTickets() = default;

void GameTickets::makeTickets(const QVariant &extraConfig, QQmlContext *context)
{
    if (!m_useTickets || !m_stage->gameHolder())
        return;
    const QVariantMap tickets =
        extraConfig.toMap().value(QStringLiteral("config")).toMap().value(QStringLiteral("tickets")).toMap();
    const QVariant entries = tickets.value(QStringLiteral("ticket"));
    // A lone ticket may arrive as a bare value instead of a list; it is wrapped so that one loop
    // serves both. No entry gives an empty list.
    const QVariantList list = entries.typeId() == QMetaType::QVariantList ? entries.toList()
                              : entries.isValid()                         ? QVariantList{entries}
                                                                          : QVariantList();
    const QRgb colour = ticketColour(tickets.value(QStringLiteral("color")));
    const int size = tickets.value(QStringLiteral("fontsize")).toInt();
    // The tickets are QML items: they need the engine the container lives in.
    if (!context) {
        if (!list.isEmpty())
            qCInfo(lcLobby) << "No QML engine for the ticket labels; the game is shown without them";
        return;
    }
    auto *model = new TicketModel(int(colour & 0xFFFFFFu), size, this);
    for (const QVariant &entry : list) {
        const QVariantMap values = entry.toMap();
        const bool right = values.value(QStringLiteral("align")).toString() == QLatin1String("right");
        model->append(values.value(QStringLiteral("x")).toDouble(), values.value(QStringLiteral("y")).toDouble(), right,
                      ticketText());
    }
    QQuickItem *layer = lobby::makeQmlPart(context, QUrl(QStringLiteral("qrc:/Quaylight/Lobby/TicketLayer.qml")),
                                           m_area,
                                           {{QStringLiteral("tickets"), QVariant::fromValue<QObject *>(model)}});
    if (!layer) {
        delete model;
        return;
    }
    // Stored only once the layer exists, so a failed layer leaves this object without tickets, as
    // before the call.
    m_model = model;
    m_layer = layer;
}

void GameTickets::setupTickets(int count)
{
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    for (int i = 0; i < rows; ++i) {
        m_model->setLabel(i, ticketText());
        m_model->setShown(i, false);
    }
    // With 5 rows, a count of 3 shows rows 0 to 2, 0 shows none, and -1 or 9 shows all 5.
    const int shown = count < 0 || count > rows ? rows : count;
    for (int i = 0; i < shown; ++i) {
        m_model->setLabel(i, ticketText());
        m_model->setShown(i, true);
    }
    const QPointF scale = m_stage->gameScale();
    placeTickets(scale.x(), scale.y());
}

QString GameTickets::ticketText() const
{
    // generateDouble() stays below 1, so the number runs from 123 to 999998. Each draw is
    // independent, so two tickets can share a number.
    const int number = 123 + int(QRandomGenerator::global()->generateDouble() * 999876);
    return utils::getResStr(m_resources, QStringLiteral("client"), QStringLiteral("TICKET_LABEL"))
        .replace(QStringLiteral("{0}"), QString::number(number));
}

void GameTickets::placeTickets(qreal sx, qreal sy)
{
    if (!m_stage->gameHolder() || !m_model)
        return;
    const QSizeF reference = m_stage->referenceSize();
    // Only the offset is cut to whole pixels. In an area 1000 wide with a reference width of 800,
    // a ticket at x 50 lands at 150 for scale 1 (offset 100) and at 62.5 for scale 1.25 (offset
    // 0).
    const qreal offsetX = std::trunc((m_area->width() - reference.width() * sx) / 2);
    const qreal offsetY = std::trunc((m_area->height() - reference.height() * sy) / 2);
    for (int i = 0; i < m_model->rowCount(); ++i) {
        // Worked out from the origin rather than the last point, so repeated rescaling does not
        // add up.
        const QPointF origin = m_model->origin(i);
        m_model->setPoint(i, {origin.x() * sx + offsetX, origin.y() * sy + offsetY});
    }
}

// Deletion is deferred but the pointers are cleared now, so later calls find no model and do
// nothing.
void GameTickets::release()
{
    if (m_layer)
        m_layer->deleteLater();
    m_layer = nullptr;
    if (m_model)
        m_model->deleteLater();
    m_model = nullptr;
}
