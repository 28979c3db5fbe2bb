#include "ShellScreen.h"

#include <QQmlContext>

QObject *ShellScreen::createLauncher() const
{
    if (!m_launcherHost || !m_launcherComponent)
        return nullptr;
    QQmlContext *context = m_launcherComponent->creationContext();
    QObject *object = m_launcherComponent->beginCreate(context);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        // In its place before its bindings settle: it fills the host.
        item->setParentItem(m_launcherHost);
        item->setParent(m_launcherHost);
    }
    m_launcherComponent->completeCreate();
    return object;
}
