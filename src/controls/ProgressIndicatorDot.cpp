/*
 * Runs a two-state dot whose state changes each start a single-shot timer; its timeout reports the
 * end as a Qt signal first and as a dispatched event second.
 */
#include "ProgressIndicatorDot.h"

#include "platform/Scheduler.h"

ProgressIndicatorDot::ProgressIndicatorDot(QQuickItem *parent)
    : SkinnableComponent(parent)
    , m_effect(Scheduler::current().createTimer(this))
{
    m_effect->setSingleShot(true);
    connect(m_effect, &SchedulerTimer::timeout, this, [this] {
        Q_EMIT effectEnd(this);
        Event event(EFFECT_END);
        dispatchEvent(event);
    });
}

int ProgressIndicatorDot::effectDuration() const
{
    // A negative style counts as 0 and fractions are cut off: 199.9 gives 199.
    return qMax(0, int(styleNumber(QStringLiteral("effectDuration"), DefaultEffectDuration)));
}

void ProgressIndicatorDot::highlight()
{
    // Repeating the current state must not restart the timer, or the pending end would be put off.
    if (!isHighlighted())
        enter(HIGHLIGHTED_STATE);
}

void ProgressIndicatorDot::normal()
{
    if (!isNormal())
        enter(NORMAL_STATE);
}

void ProgressIndicatorDot::switchState()
{
    enter(isHighlighted() ? NORMAL_STATE : HIGHLIGHTED_STATE);
}

void ProgressIndicatorDot::enter(const QString &state)
{
    m_state = state;
    Q_EMIT dotStateChanged();
    invalidateSkinState();
    invalidateDisplayList();
    // The transition restarts with every change, and so does its end.
    m_effect->start(effectDuration());
}
