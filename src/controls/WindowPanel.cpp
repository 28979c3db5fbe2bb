/*
 * Keeps a message window's title, content, footer and declared children apart from its skin, so
 * they can be set before the skin's parts exist: a setter stores the value and applies it if the
 * part is attached, and otherwise partAdded() applies it later. Visibility is tracked twice, as
 * m_ownVisible and as the published m_shown, which show(), hide(), itemChange() and
 * componentComplete() bring together through setShown(). hide() reports a close only on the change
 * from shown to hidden.
 */
#include "WindowPanel.h"

#include "utils/Helpers.h"

WindowPanel::WindowPanel(QQuickItem *parent)
    : SkinnableComponent(parent)
{
}

QStringList WindowPanel::skinPartNames() const
{
    return {QStringLiteral("messageBox"), QStringLiteral("mbHeaderGroup"), QStringLiteral("mbContentGroup"),
            QStringLiteral("mbFooterGroup"), QStringLiteral("mbTitleLabel"), QStringLiteral("contentGroup")};
}

void WindowPanel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    if (QObject *label = attachedPart(QStringLiteral("mbTitleLabel")))
        label->setProperty("text", title);
    Q_EMIT titleChanged();
}

void WindowPanel::setContent(QQuickItem *content)
{
    if (content == m_content)
        return;
    // m_content still holds the old element here, which swap() needs in order to detach it.
    swap(QStringLiteral("mbContentGroup"), m_content, content);
    m_content = content;
    Q_EMIT contentChanged();
}

void WindowPanel::setFooter(QQuickItem *footer)
{
    if (footer == m_footer)
        return;
    swap(QStringLiteral("mbFooterGroup"), m_footer, footer);
    m_footer = footer;
    Q_EMIT footerChanged();
}

void WindowPanel::swap(const QString &group, QQuickItem *previous, QQuickItem *next)
{
    auto *target = qobject_cast<QQuickItem *>(attachedPart(group));
    // Without an attached group nothing moves; partAdded() parents the stored element once the
    // group arrives.
    if (!target)
        return;
    // An element that has since been moved to another parent is left there.
    if (previous && previous->parentItem() == target)
        previous->setParentItem(nullptr);
    if (next)
        next->setParentItem(target);
}

void WindowPanel::setCloseToolTip(const QString &tip)
{
    if (tip == m_closeToolTip)
        return;
    m_closeToolTip = tip;
    invalidateDisplayList();
    Q_EMIT closeToolTipChanged();
}

void WindowPanel::show()
{
    skin(); // shown on request, in a window or not: its skin is there at once
    utils::showElement(this, true, true);
    // Under a hidden parent itemChange() returns before recording anything, so both flags are set
    // here by hand.
    m_ownVisible = true;
    setShown(true);
}

void WindowPanel::hide()
{
    // Hiding a window that is not shown is no new close: its listeners end
    // the game or reset the session, which must not happen twice.
    const bool wasShown = m_shown;
    // This can reach itemChange() and clear m_shown already, which is why wasShown is read
    // beforehand.
    utils::hideElement(this, true);
    m_ownVisible = false;
    setShown(false);
    if (!wasShown)
        return;
    Q_EMIT close();
    Event event(CLOSE);
    dispatchEvent(event);
}

void WindowPanel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void WindowPanel::componentComplete()
{
    SkinnableComponent::componentComplete();
    // A window declared hidden starts hidden, whatever its parent shows.
    setShown(m_ownVisible);
}

void WindowPanel::itemChange(ItemChange change, const ItemChangeData &value)
{
    SkinnableComponent::itemChange(change, value);
    // Follow visible written from outside show()/hide(), where it is the window's own.
    if (change != ItemVisibleHasChanged || (parentItem() && !parentItem()->isVisible()))
        return;
    // Effective visibility also drops when the parent hides, but that case has returned above, so
    // hiding a parent leaves m_shown as it was.
    m_ownVisible = value.boolValue;
    // Before completion the flag is only recorded; componentComplete() publishes it.
    if (isComponentComplete())
        setShown(value.boolValue);
}

void WindowPanel::partAdded(const QString &name, QObject *part)
{
    SkinnableComponent::partAdded(name, part);
    auto *group = qobject_cast<QQuickItem *>(part);
    if (name == QStringLiteral("mbTitleLabel")) {
        part->setProperty("text", m_title);
    } else if (name == QStringLiteral("mbContentGroup") && m_content) {
        m_content->setParentItem(group);
    } else if (name == QStringLiteral("mbFooterGroup") && m_footer) {
        m_footer->setParentItem(group);
    } else if (name == QStringLiteral("contentGroup") && group) {
        // Children appended before the group existed sit directly in the window and move over now;
        // a destroyed one reads as null and is skipped.
        for (const auto &object : std::as_const(m_mxmlContent)) {
            if (auto *item = qobject_cast<QQuickItem *>(object.data()))
                item->setParentItem(group);
        }
    }
}

QQmlListProperty<QObject> WindowPanel::mxmlContent()
{
    // The last argument is the clear function: with none given, QML can append, count and read
    // entries but not clear the list.
    return QQmlListProperty<QObject>(this, nullptr, &WindowPanel::appendContent, &WindowPanel::contentCount,
                                     &WindowPanel::contentAt, nullptr);
}

void WindowPanel::appendContent(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *self = static_cast<WindowPanel *>(list->object);
    self->m_mxmlContent << object;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        object->setParent(self); // timers, connections and the like just belong to the window
        return;
    }
    if (auto *group = qobject_cast<QQuickItem *>(self->attachedPart(QStringLiteral("contentGroup"))))
        item->setParentItem(group);
    else
        item->setParentItem(self);
}

qsizetype WindowPanel::contentCount(QQmlListProperty<QObject> *list)
{
    return static_cast<WindowPanel *>(list->object)->m_mxmlContent.size();
}

QObject *WindowPanel::contentAt(QQmlListProperty<QObject> *list, qsizetype index)
{
    return static_cast<WindowPanel *>(list->object)->m_mxmlContent.value(index);
}
