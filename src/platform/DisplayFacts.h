#pragma once

#include <QSize>
#include <QSizeF>

// What only the window system knows (the screen, the window's size). The
// platform core links no GUI library, so a GUI program installs these facts
// at start (`GuiDisplayFacts`); a process without one reports no display.
class DisplayFacts
{
public:
    virtual ~DisplayFacts();

    virtual QSize screenResolution() const = 0;
    virtual double screenDpi() const = 0;
    // The application's current width and height.
    virtual QSizeF applicationSize() const = 0;

    // The installed facts, or nullptr when none were installed.
    static const DisplayFacts *current();
    // Installs facts (nullptr removes them); not owned.
    static void setCurrent(const DisplayFacts *facts);
};
