/*
 * Adds nothing to the shared panel base but a constructor that passes the parent on.
 */
#include "EProgressBarPanel.h"

EProgressBarPanel::EProgressBarPanel(QQuickItem *parent)
    : ProgressBarPanelBase(parent)
{
}
