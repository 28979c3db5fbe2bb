/*
 * Collects writes to value and range, then settles them together in commitProperties(). Value 50
 * and maximum 100 may thus be set in either order before a pass without 50 being cut to the old
 * maximum.
 */
#include "RangeControl.h"

#include <cmath>

void RangeControl::setValue(qreal value)
{
    if (!std::isfinite(value))
        return;
    m_pendingValue = value;
    m_valuePending = true;
    invalidateProperties();
}

void RangeControl::setMinimum(qreal minimum)
{
    if (!std::isfinite(minimum) || minimum == m_minimum)
        return;
    m_minimum = minimum;
    // A write still waiting is kept; otherwise the committed value is queued again to be checked
    // against the new range.
    if (!m_valuePending) {
        m_pendingValue = m_value;
        m_valuePending = true;
    }
    Q_EMIT minimumChanged();
    invalidateProperties();
    invalidateDisplayList();
}

void RangeControl::setMaximum(qreal maximum)
{
    if (!std::isfinite(maximum) || maximum == m_maximum)
        return;
    m_maximum = maximum;
    if (!m_valuePending) {
        m_pendingValue = m_value;
        m_valuePending = true;
    }
    Q_EMIT maximumChanged();
    invalidateProperties();
    invalidateDisplayList();
}

void RangeControl::setSnapInterval(qreal interval)
{
    if (!std::isfinite(interval) || interval < 0 || interval == m_snapInterval)
        return;
    m_snapInterval = interval;
    Q_EMIT snapIntervalChanged();
}

void RangeControl::commitProperties()
{
    SkinnableComponent::commitProperties();
    if (!m_valuePending)
        return;
    m_valuePending = false;
    qreal v = m_pendingValue;
    if (m_snapInterval > 0)
        v = m_minimum + std::round((v - m_minimum) / m_snapInterval) * m_snapInterval;
    // Clamping follows snapping: with range 0 to 10 and interval 4, 10 snaps to 12 and is brought
    // back to 10. An inverted range yields the minimum.
    v = m_maximum >= m_minimum ? qBound(m_minimum, v, m_maximum) : m_minimum;
    if (v != m_value) {
        m_value = v;
        Q_EMIT valueChanged();
        invalidateDisplayList();
    }
}
