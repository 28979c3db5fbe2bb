/*
 * Draws one image into the item's rectangle. The setters store their value and ask for a repaint;
 * paint() then works out the target with pictureRect(), whose static form depends on its arguments
 * alone and needs no item.
 */
#include "PictureItem.h"

#include "ActiveContent.h"

#include <QPainter>

PictureItem::PictureItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // A Natural picture may be larger than the item.
    setClip(true);
}

void PictureItem::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void PictureItem::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void PictureItem::setVerticalAlign(const QString &valign)
{
    m_valign = valign;
    update();
}

QRectF PictureItem::pictureRect(const QSizeF &area, const QSizeF &natural, Mode mode, const QString &valign)
{
    // Also keeps the Fit division away from zero.
    if (natural.isEmpty() || area.isEmpty())
        return {};
    switch (mode) {
    case Mode::Stretch:
        return QRectF(QPointF(0, 0), area);
    case Mode::Fit: {
        // The smaller ratio fits both axes: 800 x 400 in 400 x 300 gives 0.5, so 400 x 200 at (0,
        // 50). Small pictures are enlarged the same way.
        const qreal s = qMin(area.width() / natural.width(), area.height() / natural.height());
        const QSizeF size = natural * s;
        return QRectF(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    }
    // A picture 300 wide in an area of 200 starts at -50 and loses 50 on each side.
    case Mode::Natural:
        // Centred across; down the clip as the clip's vertical anchor says (top when it says nothing known).
        return QRectF(QPointF((area.width() - natural.width()) / 2,
                              ActiveContent::alignedY(valign, area.height(), natural.height(), 0)),
                      natural);
    }
    return {};
}

QRectF PictureItem::pictureRect() const
{
    return pictureRect(size(), m_image.size(), m_mode, m_valign);
}

void PictureItem::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(pictureRect(), m_image);
}
