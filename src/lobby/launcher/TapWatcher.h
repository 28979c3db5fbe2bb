#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// Hears every tap (a press and its release close together, by mouse or one
// finger) that falls on an item, whoever handles it underneath: it watches
// the item's window and passes every event on.
class TapWatcher : public QObject
{
    Q_OBJECT

public:
    TapWatcher(QQuickItem *area, QObject *parent = nullptr);
    ~TapWatcher() override;

Q_SIGNALS:
    // Where the tap was, in scene coordinates.
    void tapped(QPointF scenePos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressed(QPointF scenePos);
    void released(QPointF scenePos);

    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
    QPointF m_pressAt;
    bool m_pressed = false;
};
