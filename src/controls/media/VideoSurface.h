/*
 * Declares a painted item that stores one image plus a smoothing flag; C++ code creates it and
 * pushes frames through setFrame(), while QML may refer to the type without instantiating it.
 */
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Shows the latest video frame, uniformly fitted (letterboxed) into the item.
class VideoSurface : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the video clips")

public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    void setFrame(const QImage &frame);
    QImage frame() const { return m_frame; }
    void setSmoothing(bool on);
    bool smoothing() const { return m_smooth; }
    void paint(QPainter *painter) override;

private:
    QImage m_frame;
    bool m_smooth = false;
};
