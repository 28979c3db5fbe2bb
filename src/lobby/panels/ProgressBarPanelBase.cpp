/*
 * Plain construction, plus the lookup of a panel's QML under one resource folder.
 */
#include "ProgressBarPanelBase.h"

ProgressBarPanelBase::ProgressBarPanelBase(QQuickItem *parent)
    : SkinnableComponent(parent)
{
}

QUrl ProgressBarPanelBase::lobbyQml(const QString &file)
{
    return QUrl(QStringLiteral("qrc:/Quaylight/Lobby/") + file);
}
