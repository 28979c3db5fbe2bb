/*
 * Draws a gradient-filled shape with separate top and bottom corner radii. The setters drop
 * unchanged values and otherwise go through changed(), which schedules a repaint and emits the one
 * signal shared by the four properties; paint() rebuilds the outline from the current size each
 * time.
 */
#include "RoundedGradientRect.h"

#include <QLinearGradient>
#include <QPainter>

RoundedGradientRect::RoundedGradientRect(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedGradientRect::changed()
{
    update();
    Q_EMIT shapeChanged();
}

void RoundedGradientRect::setTopRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_topRadius))
        return;
    m_topRadius = radius;
    changed();
}

void RoundedGradientRect::setBottomRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_bottomRadius))
        return;
    m_bottomRadius = radius;
    changed();
}

void RoundedGradientRect::setTopColor(const QColor &color)
{
    if (color == m_topColor)
        return;
    m_topColor = color;
    changed();
}

void RoundedGradientRect::setBottomColor(const QColor &color)
{
    if (color == m_bottomColor)
        return;
    m_bottomColor = color;
    changed();
}

QPainterPath RoundedGradientRect::outline(const QSizeF &size, qreal topRadius, qreal bottomRadius)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    if (w <= 0 || h <= 0)
        return path;
    // In a 40 by 10 item the limit is 5, so a radius of 8 becomes 5 and a negative one 0;
    // neighbouring corners then never overlap.
    const qreal limit = qMin(w, h) / 2;
    const qreal t = qBound<qreal>(0, topRadius, limit);
    const qreal b = qBound<qreal>(0, bottomRadius, limit);
    path.moveTo(t, 0);
    path.lineTo(w - t, 0);
    // Qt measures angles counterclockwise from three o'clock, so 90 with a sweep of -90 turns
    // clockwise from the top edge to the right one.
    path.arcTo(QRectF(w - 2 * t, 0, 2 * t, 2 * t), 90, -90);
    path.lineTo(w, h - b);
    path.arcTo(QRectF(w - 2 * b, h - 2 * b, 2 * b, 2 * b), 0, -90);
    path.lineTo(b, h);
    path.arcTo(QRectF(0, h - 2 * b, 2 * b, 2 * b), 270, -90);
    path.lineTo(0, t);
    path.arcTo(QRectF(0, 0, 2 * t, 2 * t), 180, -90);
    path.closeSubpath();
    return path;
}

void RoundedGradientRect::paint(QPainter *painter)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_topColor);
    gradient.setColorAt(1, m_bottomColor);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outline(size(), m_topRadius, m_bottomRadius), gradient);
}
