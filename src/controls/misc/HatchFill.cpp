/*
 * Animates and draws slanted stripes. A scheduler timer calls tick(), which moves the start offset
 * through a cycle one interval long and signals each change; paint() reads that offset, asks
 * stripes() for the geometry and draws it. The fill itself requests no repaint, so whoever shows
 * it has to react to startOffsetChanged().
 */
#include "HatchFill.h"

#include "SkinnableComponent.h"

#include "platform/Scheduler.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

HatchFill::HatchFill(QObject *parent)
    : QObject(parent)
    , m_timer(Scheduler::current().createTimer(this))
{
    m_timer->setInterval(TickMs);
}

void HatchFill::setHatchInterval(const QVariant &interval)
{
    if (interval == m_hatchInterval)
        return;
    m_hatchInterval = interval;
    Q_EMIT hatchIntervalChanged();
}

qreal HatchFill::effectiveInterval() const
{
    return effectiveInterval(m_hatchInterval);
}

qreal HatchFill::effectiveInterval(const QVariant &interval)
{
    // Only real number types count: the string "20", 0.5 and NaN all give 10, while 12.5 is kept.
    const int type = interval.typeId();
    const bool numeric = type == QMetaType::Int || type == QMetaType::Double || type == QMetaType::Float
        || type == QMetaType::LongLong || type == QMetaType::UInt;
    const double v = numeric ? interval.toDouble() : 0;
    return numeric && std::isfinite(v) && v >= 1 ? v : DefaultInterval;
}

void HatchFill::setStartOffset(int offset)
{
    if (offset == m_startOffset)
        return;
    m_startOffset = offset;
    Q_EMIT startOffsetChanged();
}

bool HatchFill::isPlaying() const
{
    return m_timer->isActive();
}

void HatchFill::startPlayingHatch()
{
    if (m_timer->isActive())
        return;
    // Connected per run and dropped in stopPlayingHatch(); the guard above keeps a second start
    // from adding a second connection, which would move two pixels per tick.
    m_tickConnection = connect(m_timer, &SchedulerTimer::timeout, this, &HatchFill::tick);
    m_timer->start();
    Q_EMIT playingChanged();
}

void HatchFill::stopPlayingHatch()
{
    if (!m_timer->isActive())
        return;
    disconnect(m_tickConnection);
    m_timer->stop();
    Q_EMIT playingChanged();
}

void HatchFill::tick()
{
    // With interval 10 the offset runs from -8 up to 1 and back to -8, which is ten steps; stripes
    // starting at -8 also stand at 2, one pixel past 1.
    if (m_startOffset < 1)
        setStartOffset(m_startOffset + 1);
    else
        setStartOffset(int(std::trunc(-(effectiveInterval() - 2))));
}

QList<HatchFill::Stripe> HatchFill::stripes(qreal w, qreal h, int startOffset, qreal interval)
{
    QList<Stripe> out;
    if (w <= 0 || h <= 0 || interval < 1)
        return out;
    const qreal top = Inset;
    const qreal foot = h - Inset;
    // Truncation keeps stripes on whole pixels: interval 10.5 from 0 gives 0, 10, 20. The check
    // for an interval of at least 1 guarantees that x advances and the loop ends.
    for (qreal x = startOffset; x < w; x = std::trunc(x + interval)) {
        Stripe s;
        const QPointF a(x, top);
        // At x = 95 in a width of 100 the top right is cut from 102 to 100, while the foot runs
        // from 91 to 98.
        const QPointF b(qMin(x + TopWidth, w), top);
        const QPointF c(qMin(x + TopWidth - Slant, w), foot);
        const QPointF d(qMax(x - Slant, 0.0), foot);
        s.shape << a << b << c << d << a;
        s.leftEdge = QLineF(a, d);
        s.rightEdge = QLineF(b, c);
        s.outlined = !out.isEmpty();
        out << s;
    }
    return out;
}

void HatchFill::paint(QPainter *painter, const QSizeF &size, const QVariant &chrome) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    painter->save();
    // Clear mode erases to transparent within the caller's clip; source-over must return before
    // the stripes, or they would erase too.
    painter->setCompositionMode(QPainter::CompositionMode_Clear);
    painter->fillRect(QRectF(QPointF(0, 0), size), Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::Antialiasing);

    QColor topColor = SkinnableComponent::tinted(TopColor, chrome);
    QColor footColor = SkinnableComponent::tinted(FootColor, chrome);
    topColor.setAlphaF(FillAlpha);
    footColor.setAlphaF(FillAlpha);
    QColor edge(Qt::black);
    edge.setAlphaF(EdgeAlpha);
    const QPen edgePen(edge, 1);

    for (const Stripe &s : stripes(w, h, m_startOffset, effectiveInterval())) {
        // The gradient box is 7 wide and h - 4 high at (x - 4, 2), turned a quarter: it runs top to bottom.
        QLinearGradient gradient(QPointF(0, Inset), QPointF(0, h - Inset));
        gradient.setColorAt(0, topColor);
        gradient.setColorAt(1, footColor);
        painter->setPen(s.outlined ? edgePen : QPen(Qt::NoPen));
        painter->setBrush(gradient);
        painter->drawPolygon(s.shape);
        painter->setPen(edgePen);
        painter->drawLine(s.leftEdge);
        painter->drawLine(s.rightEdge);
    }
    painter->restore();
}
