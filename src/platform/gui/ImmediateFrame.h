#pragma once

class QQuickWindow;

// A frame drawn as soon as the loop is free, for the one change a player is
// waiting for. QQuickWindow::update() goes through the platform's update
// request, which where no display clock paces the window (offscreen, X11,
// Windows) first waits a short idle time (5 ms) for more changes to come;
// asking the render loop itself skips that wait. The platform's own request
// still arrives afterwards and finds nothing new to draw.
namespace ImmediateFrame {
void request(QQuickWindow *window);
}
