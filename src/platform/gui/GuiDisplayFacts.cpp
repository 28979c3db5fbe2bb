/*
 * Reads screen and window measures from Qt GUI afresh at each call, and answers with an empty size
 * or 0 when there is nothing to measure.
 */
#include "GuiDisplayFacts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {
const QScreen *primaryScreen()
{
    // The cast also fails for a plain QCoreApplication, not only when no application exists.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}
} // namespace

QSize GuiDisplayFacts::screenResolution() const
{
    const QScreen *screen = primaryScreen();
    // Qt's size is in logical pixels: 1280x720 at ratio 2 gives 2560x1440.
    return screen ? screen->size() * screen->devicePixelRatio() : QSize();
}

double GuiDisplayFacts::screenDpi() const
{
    const QScreen *screen = primaryScreen();
    return screen ? screen->physicalDotsPerInch() : 0;
}

QSizeF GuiDisplayFacts::applicationSize() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            return window->size();
    }
    return {};
}
