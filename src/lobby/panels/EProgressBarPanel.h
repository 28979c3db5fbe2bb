#pragma once

#include "ProgressBarPanelBase.h"

// "e-style": a fixed, self-running display for the whole of loading; the
// measured progress is not shown (the base's progress rules apply).
class EProgressBarPanel : public ProgressBarPanelBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EProgressBarPanel(QQuickItem *parent = nullptr);

protected:
    QUrl defaultSkinUrl() const override { return lobbyQml(QStringLiteral("EProgressBarPanelSkin.qml")); }
};
