/*
 * Filters the events of an item's window, pairs a press with its release and emits tapped when the
 * two lie close together and the release falls on the visible item. eventFilter feeds mouse and
 * single-finger touch into the same pair of methods; m_pressAt counts only while m_pressed is set.
 */
#include "TapWatcher.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTouchEvent>

// The window is read once: the item must already be in one, and a later move to another is not
// followed.
TapWatcher::TapWatcher(QQuickItem *area, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_window(area ? area->window() : nullptr)
{
    if (m_window)
        m_window->installEventFilter(this);
}

TapWatcher::~TapWatcher()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool TapWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pressed(mouse->scenePosition());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            released(mouse->scenePosition());
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->pointCount() != 1) {
            m_pressed = false; // several fingers make no tap
            break;
        }
        const QPointF at = touch->point(0).scenePosition();
        if (event->type() == QEvent::TouchBegin)
            pressed(at);
        else
            released(at);
        break;
    }
    case QEvent::TouchCancel:
        m_pressed = false;
        break;
    default:
        break;
    }
    return false; // heard, never taken
}

void TapWatcher::pressed(QPointF scenePos)
{
    m_pressed = true;
    m_pressAt = scenePos;
}

void TapWatcher::released(QPointF scenePos)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const int slop = QGuiApplication::styleHints()->startDragDistance();
    // The distance adds both axes: with a slop of 10, a move of 6 across and 5 down makes 11 and
    // is no tap.
    if ((scenePos - m_pressAt).manhattanLength() > slop || !m_area || !m_area->isVisible())
        return;
    if (!m_area->contains(m_area->mapFromScene(scenePos)))
        return;
    Q_EMIT tapped(scenePos);
}
