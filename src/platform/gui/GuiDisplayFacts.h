#pragma once

#include "platform/DisplayFacts.h"

// The display facts as Qt GUI reports them: the primary screen and the first
// visible top-level window. Empty until a QGuiApplication exists.
class GuiDisplayFacts final : public DisplayFacts
{
public:
    QSize screenResolution() const override;
    double screenDpi() const override;
    QSizeF applicationSize() const override;
};
