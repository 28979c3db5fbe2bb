#pragma once

#include "SkinnableComponent.h"

// A value within [minimum, maximum]. Writes are committed in the next
// validation pass, where the value is clamped into the range and snapped to
// snapInterval when that is above 0; reads give the committed value.
class RangeControl : public SkinnableComponent
{
    Q_OBJECT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(qreal maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    Q_PROPERTY(qreal snapInterval READ snapInterval WRITE setSnapInterval NOTIFY snapIntervalChanged)
    QML_ELEMENT
    QML_UNCREATABLE("A base of the range controls")

public:
    using SkinnableComponent::SkinnableComponent;

    qreal value() const { return m_value; }
    virtual void setValue(qreal value);
    qreal minimum() const { return m_minimum; }
    void setMinimum(qreal minimum);
    qreal maximum() const { return m_maximum; }
    void setMaximum(qreal maximum);
    qreal snapInterval() const { return m_snapInterval; }
    void setSnapInterval(qreal interval);

Q_SIGNALS:
    void valueChanged();
    void minimumChanged();
    void maximumChanged();
    void snapIntervalChanged();

protected:
    void commitProperties() override;
    // The committed value and range, or the pending ones not yet committed.
    qreal pendingValue() const { return m_pendingValue; }

private:
    qreal m_value = 0;
    qreal m_pendingValue = 0;
    qreal m_minimum = 0;
    qreal m_maximum = 1;
    qreal m_snapInterval = 0;
    bool m_valuePending = false;
};
