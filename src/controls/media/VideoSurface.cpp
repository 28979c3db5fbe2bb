/*
 * Holds one picture for display: a new frame or smoothing choice only schedules a repaint, and
 * paint() later draws whichever frame is current then, or nothing while it is null.
 */
#include "VideoSurface.h"

#include "PictureItem.h"

#include <QPainter>

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setClip(true);
}

void VideoSurface::setFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

void VideoSurface::setSmoothing(bool on)
{
    m_smooth = on;
    update();
}

void VideoSurface::paint(QPainter *painter)
{
    if (m_frame.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    painter->drawImage(PictureItem::pictureRect(size(), m_frame.size(), PictureItem::Mode::Fit, QString()), m_frame);
}
