/*
 * Keeps two animations in step with one condition, runs(): the repaint timer owned here and the
 * stripe scrolling of the bar part's fill. Changes of isAnimatedBar reach both through
 * commitProperties, changes of visibility through itemChange. Progress figures come in through the
 * subscription, which sets the range's value and maximum.
 */
#include "ProgressBar.h"

#include "PropertyChangeEvent.h"

#include "misc/HatchFill.h"

#include "platform/ProgressEvent.h"
#include "platform/Scheduler.h"

ProgressBar::ProgressBar(QQuickItem *parent)
    : RangeControl(parent)
    , m_repaintTimer(Scheduler::current().createTimer(this))
{
    m_repaintTimer->setInterval(RepaintMs);
    setStyle(QStringLiteral("trackAlpha"), 0.7);
}

void ProgressBar::setIsAnimatedBar(bool on)
{
    if (on == m_animated)
        return;
    const bool old = m_animated;
    m_animated = on;
    // Only marks the change; the timer and the fill follow in commitProperties.
    m_animatedChanged = true;
    invalidateProperties();
    Q_EMIT isAnimatedBarChanged(old, on);
    if (hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE)) {
        PropertyChangeEvent event(QStringLiteral("isAnimatedBar"), old, on);
        dispatchEvent(event);
    }
}

void ProgressBar::setEventSource(EventDispatcher *source)
{
    if (m_progress.setSource(source))
        Q_EMIT eventSourceChanged();
}

bool ProgressBar::isRepainting() const
{
    return m_repaintTimer->isActive();
}

void ProgressBar::componentComplete()
{
    RangeControl::componentComplete();
    connect(m_repaintTimer, &SchedulerTimer::timeout, this, [this] {
        // The part is looked up on each tick, so no pointer to it is held between ticks.
        if (auto *bar = qobject_cast<QQuickItem *>(skinPart(QStringLiteral("bar"))))
            bar->update();
    });
    // itemChange ignores visibility until the component is complete, so the timer gets its first
    // state here.
    syncRepaintTimer();
}

void ProgressBar::commitProperties()
{
    RangeControl::commitProperties();
    if (m_animatedChanged) {
        m_animatedChanged = false;
        syncRepaintTimer();
    }
    syncHatch();
}

void ProgressBar::itemChange(ItemChange change, const ItemChangeData &value)
{
    RangeControl::itemChange(change, value);
    if (change != ItemVisibleHasChanged || !isComponentComplete())
        return;
    syncRepaintTimer();
    syncHatch();
}

void ProgressBar::syncHatch()
{
    QObject *bar = skinPart(QStringLiteral("bar"));
    if (!bar)
        return;
    // The cast gives null for a fill of another type, which is then left alone.
    if (auto *fill = qobject_cast<HatchFill *>(bar->property("fill").value<QObject *>())) {
        if (runs())
            fill->startPlayingHatch();
        else
            fill->stopPlayingHatch();
    }
}

void ProgressBar::syncRepaintTimer()
{
    // Returning when nothing differs keeps repaintingChanged to real starts and stops.
    if (m_repaintTimer->isActive() == runs())
        return;
    if (runs())
        m_repaintTimer->start();
    else
        m_repaintTimer->stop();
    Q_EMIT repaintingChanged();
}
