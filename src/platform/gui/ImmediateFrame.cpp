#include "ImmediateFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

void ImmediateFrame::request(QQuickWindow *window)
{
    if (!window)
        return;
    // Marks the scene for drawing (a render loop draws on an update request
    // only what is pending) and hands the request over without the wait.
    window->update();
    QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest));
}
