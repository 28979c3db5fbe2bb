/*
 * Draws one line of text in an item sized to fit it, measured again whenever the text changes.
 */
#include "TicketLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TicketLabel::TicketLabel(const QColor &color, int pixelSize, bool rightAligned, QQuickItem *parent)
    : QQuickPaintedItem(parent), m_color(color), m_pixelSize(pixelSize), m_rightAligned(rightAligned)
{
    setAntialiasing(true);
}

void TicketLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Measured before the signal, so a handler that places the label by its edge reads the new
    // size.
    measure();
    update();
    Q_EMIT textChanged();
}

void TicketLabel::measure()
{
    QFont font;
    // QFont rejects pixel sizes below 1; a label without a size becomes empty and paint() draws
    // nothing.
    font.setPixelSize(qMax(1, m_pixelSize));
    const QFontMetricsF metrics(font);
    setSize(m_pixelSize > 0 ? QSizeF(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height())) : QSizeF());
}

void TicketLabel::paint(QPainter *painter)
{
    if (m_pixelSize <= 0)
        return;
    QFont font;
    font.setPixelSize(m_pixelSize);
    painter->setFont(font);
    painter->setPen(m_color);
    painter->drawText(boundingRect(), (m_rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m_text);
}
