/*
 * Turns align and offset texts into a position and moves an item there. place() gets each
 * coordinate from placeX() or placeY(), which read their offset through offsetValue(). Percentages
 * are taken of the reference size, while edges and centring use the panel's size.
 */
#include "PanelPlacement.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace PanelPlacement {

// Text without leading digits gives 0. "-12.5%" of 400 reads -12 and gives -48; "7%" of 150 is
// 10.5 and is cut to 10.
int offsetValue(const QString &text, qreal extent)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max(); // keep reading digits, but never overflow
    }
    if (negative)
        value = -value;
    if (!text.contains(u'%'))
        return int(value);
    // A share of a large extent can leave the integer range: it stays at the
    // range's end instead (the conversion itself would be undefined).
    const double share = std::trunc(double(value) * extent / 100.0);
    // A NaN extent would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(share))
        return 0;
    return int(std::clamp(share, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

qreal placeX(const QString &hAlign, const QString &hOffset, qreal elementWidth, qreal panelWidth, qreal referenceWidth)
{
    if (hAlign == QLatin1String("left"))
        return offsetValue(hOffset, referenceWidth);
    // A positive offset moves inward from the right edge: with panel 800, element 100 and "10%" of
    // a reference of 1000, x is 800 - 100 - 100 = 600.
    if (hAlign == QLatin1String("right"))
        return panelWidth - elementWidth - offsetValue(hOffset, referenceWidth);
    return (panelWidth - elementWidth) / 2; // "center" does not use the offset
}

qreal placeY(const QString &vAlign, const QString &vOffset, qreal elementHeight, qreal panelHeight, qreal referenceHeight)
{
    if (vAlign == QLatin1String("top"))
        return offsetValue(vOffset, referenceHeight);
    if (vAlign == QLatin1String("bottom"))
        return panelHeight - elementHeight - offsetValue(vOffset, referenceHeight);
    return (panelHeight - elementHeight) / 2; // "middle"
}

void place(QQuickItem *element, const QString &hAlign, const QString &vAlign, const QString &hOffset,
           const QString &vOffset, const QSizeF &panel, const QSizeF &reference)
{
    if (!element)
        return;
    element->setPosition({placeX(hAlign, hOffset, element->width(), panel.width(), reference.width()),
                          placeY(vAlign, vOffset, element->height(), panel.height(), reference.height())});
}

} // namespace PanelPlacement
