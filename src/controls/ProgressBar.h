#pragma once

#include "ProgressSubscription.h"
#include "RangeControl.h"

#include "platform/EventDispatcher.h"

class SchedulerTimer;

// The hatch progress bar: a range from 0 to 1 whose `bar` part is filled with
// scrolling stripes while isAnimatedBar is on (a 25 ms repaint timer here, the
// fill's own 25 ms scroll timer there), and only while it can be seen.
class ProgressBar : public RangeControl
{
    Q_OBJECT
    Q_PROPERTY(bool isAnimatedBar READ isAnimatedBar WRITE setIsAnimatedBar NOTIFY isAnimatedBarChanged)
    Q_PROPERTY(EventDispatcher *eventSource READ eventSource WRITE setEventSource NOTIFY eventSourceChanged)
    Q_PROPERTY(bool repainting READ isRepainting NOTIFY repaintingChanged)
    QML_ELEMENT

public:
    static constexpr int RepaintMs = 25;

    explicit ProgressBar(QQuickItem *parent = nullptr);

    bool isAnimatedBar() const { return m_animated; }
    void setIsAnimatedBar(bool on);
    EventDispatcher *eventSource() const { return m_progress.source(); }
    void setEventSource(EventDispatcher *source);
    bool isRepainting() const;

Q_SIGNALS:
    void isAnimatedBarChanged(bool oldValue, bool newValue);
    void eventSourceChanged();
    void repaintingChanged();

protected:
    QStringList skinPartNames() const override { return {QStringLiteral("bar")}; }
    QStringList requiredSkinParts() const override { return skinPartNames(); }
    void commitProperties() override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QUrl defaultSkinUrl() const override { return controlsQml(QStringLiteral("HatchProgressBarSkin.qml")); }

private:
    void syncRepaintTimer();
    void syncHatch();
    // Animated and visible: a hidden bar that scrolled would render for nothing.
    bool runs() const { return m_animated && isVisible(); }

    SchedulerTimer *m_repaintTimer = nullptr;
    ProgressSubscription m_progress{this, [this](double loaded, double total) {
        setValue(loaded);
        setMaximum(total);
    }};
    bool m_animated = false;
    bool m_animatedChanged = false;
};
