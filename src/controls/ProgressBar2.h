#pragma once

#include "ProgressSubscription.h"
#include "RangeControl.h"

#include "platform/EventDispatcher.h"

class MovieView;

// The three-piece progress bar: a track movie that fixes the size, a tail
// movie whose group grows with the value and a head movie centred on the
// fill's end, kept marginLeft / marginRight away from the track's ends.
class ProgressBar2 : public RangeControl
{
    Q_OBJECT
    Q_PROPERTY(QUrl trackSource READ trackSource WRITE setTrackSource NOTIFY sourcesChanged)
    Q_PROPERTY(QUrl tailSource READ tailSource WRITE setTailSource NOTIFY sourcesChanged)
    Q_PROPERTY(QUrl headSource READ headSource WRITE setHeadSource NOTIFY sourcesChanged)
    Q_PROPERTY(EventDispatcher *eventSource READ eventSource WRITE setEventSource NOTIFY eventSourceChanged)
    QML_ELEMENT

public:
    struct Placement
    {
        bool placed = false;
        qreal headLeft = 0;
        qreal headTop = 0;
        qreal tailWidth = 0;
    };
    // Where the head and tail go; nothing is placed for a maximum of 0 (the
    // fraction would be infinite or not a number).
    static Placement place(qreal value, qreal maximum, qreal width, qreal marginLeft, qreal marginRight,
                           qreal headWidth, qreal trackHeight, qreal headHeight);

    explicit ProgressBar2(QQuickItem *parent = nullptr);

    QUrl trackSource() const { return m_trackSource; }
    void setTrackSource(const QUrl &source);
    QUrl tailSource() const { return m_tailSource; }
    void setTailSource(const QUrl &source);
    QUrl headSource() const { return m_headSource; }
    void setHeadSource(const QUrl &source);
    EventDispatcher *eventSource() const { return m_progress.source(); }
    void setEventSource(EventDispatcher *source);

    // Clamps a value above the maximum to it and places the head and tail at once.
    void setValue(qreal value) override;
    Q_INVOKABLE void cleanUp();

Q_SIGNALS:
    void sourcesChanged();
    void eventSourceChanged();
    void placed();

protected:
    QStringList skinPartNames() const override;
    QStringList requiredSkinParts() const override;
    void partAdded(const QString &name, QObject *part) override;
    QUrl defaultSkinUrl() const override { return controlsQml(QStringLiteral("ProgressBar2Skin.qml")); }

private:
    void refresh(const QString &part, const QUrl &source);
    void pieceLoaded(const QString &part);
    void placeHeadAndTail(qreal value);
    MovieView *view(const QString &part) const;

    QUrl m_trackSource;
    QUrl m_tailSource;
    QUrl m_headSource;
    ProgressSubscription m_progress{this, [this](double loaded, double total) {
        setMaximum(total);
        setValue(loaded);
    }};
};
