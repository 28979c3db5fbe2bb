#pragma once

#include <QSizeF>
#include <QString>

class QQuickItem;

// Places an element of the start panel by an align pair ("left", "center",
// "right"; "top", "middle", "bottom") and an offset pair. An offset is the
// integer at the start of its text ("30px" 30, "12.7px" 12); with "%"
// anywhere in it, that integer is a percentage of the reference extent.
namespace PanelPlacement {

int offsetValue(const QString &text, qreal extent);
// Top-left position of an element of the given size inside the panel.
qreal placeX(const QString &hAlign, const QString &hOffset, qreal elementWidth, qreal panelWidth, qreal referenceWidth);
qreal placeY(const QString &vAlign, const QString &vOffset, qreal elementHeight, qreal panelHeight, qreal referenceHeight);
void place(QQuickItem *element, const QString &hAlign, const QString &vAlign, const QString &hOffset,
           const QString &vOffset, const QSizeF &panel, const QSizeF &reference);

} // namespace PanelPlacement
