/*
 * Paints a fill object through a rounded clip; each setter ignores an unchanged value, otherwise
 * stores it, schedules a repaint and then notifies.
 */
#include "FillRect.h"

#include "HatchFill.h"

#include <QPainter>
#include <QPainterPath>

FillRect::FillRect(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FillRect::setFill(HatchFill *fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
    Q_EMIT fillChanged();
}

void FillRect::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void FillRect::setChromeColor(const QVariant &chrome)
{
    if (chrome == m_chrome)
        return;
    m_chrome = chrome;
    update();
    Q_EMIT chromeColorChanged();
}

void FillRect::paint(QPainter *painter)
{
    // Counted and signalled on every call, even with no fill to draw.
    ++m_paintCount;
    // The QPointer turns null once the fill is destroyed, so a deleted fill is skipped.
    if (m_fill) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
        painter->setClipPath(clip);
        m_fill->paint(painter, size(), m_chrome);
    }
    Q_EMIT painted();
}
