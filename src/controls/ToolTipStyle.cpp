/*
 * Keeps one tooltip declaration for the whole process and has each ToolTipStyle object emit
 * changed() when declare() replaces it, by way of a shared notifier object.
 */
#include "ToolTipStyle.h"

namespace {
ToolTipStyle::Declaration &current()
{
    static ToolTipStyle::Declaration declaration;
    return declaration;
}

// Tells every engine's singleton of a new declaration.
QObject &notifier()
{
    static QObject object;
    return object;
}
} // namespace

ToolTipStyle::ToolTipStyle(QObject *parent)
    : QObject(parent)
{
    connect(&notifier(), &QObject::objectNameChanged, this, &ToolTipStyle::changed);
}

ToolTipStyle::Declaration ToolTipStyle::declaration()
{
    return current();
}

void ToolTipStyle::declare(const QColor &background, qreal backgroundAlpha, const QColor &color, qreal cornerRadius,
                           int fontSize)
{
    current() = {true, background, backgroundAlpha, color, cornerRadius, fontSize};
    static int generation = 0;
    // objectNameChanged fires only when the name differs, so a growing number makes even an
    // identical declaration notify.
    notifier().setObjectName(QString::number(++generation));
}
