#pragma once

#include <QColor>
#include <QLineF>
#include <QObject>
#include <QPolygonF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QPainter;
class SchedulerTimer;

// The slanted stripes of the hatch progress bar. Each stripe is a
// quadrilateral 7 px wide on top whose foot lies 4 px further left, filled
// with a top-to-bottom grey gradient and edged with a faint black pen; the
// scroll moves the first stripe's start one pixel per 25 ms tick.
class HatchFill : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant hatchInterval READ hatchInterval WRITE setHatchInterval NOTIFY hatchIntervalChanged)
    Q_PROPERTY(int startOffset READ startOffset NOTIFY startOffsetChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    QML_ELEMENT

public:
    static constexpr int DefaultInterval = 10;
    static constexpr int TickMs = 25;
    static constexpr qreal TopWidth = 7;
    static constexpr qreal Slant = 4;
    static constexpr qreal Inset = 2;
    static inline const QColor TopColor = QColor(0xCC, 0xCC, 0xCC);
    static inline const QColor FootColor = QColor(0x80, 0x80, 0x80);
    static constexpr qreal FillAlpha = 0.9;
    static constexpr qreal EdgeAlpha = 0.12;

    struct Stripe
    {
        QPolygonF shape; // closed: (x,2) → top right → foot right → foot left → (x,2)
        QLineF leftEdge;
        QLineF rightEdge;
        bool outlined = false; // the pen is already set when this one is filled
    };

    explicit HatchFill(QObject *parent = nullptr);

    QVariant hatchInterval() const { return m_hatchInterval; }
    void setHatchInterval(const QVariant &interval);
    // hatchInterval when it is a number of at least 1, else 10.
    qreal effectiveInterval() const;
    static qreal effectiveInterval(const QVariant &interval);

    int startOffset() const { return m_startOffset; }
    void setStartOffset(int offset);
    bool isPlaying() const;

    Q_INVOKABLE void startPlayingHatch();
    Q_INVOKABLE void stopPlayingHatch();
    // One scroll step: below 1 the offset grows by one, else it jumps back
    // to -(interval - 2), so the pattern repeats without a jump.
    void tick();

    static QList<Stripe> stripes(qreal width, qreal height, int startOffset, qreal interval);
    // Clears target's area and draws the stripes, tinted by chrome (see SkinnableComponent::tinted).
    void paint(QPainter *painter, const QSizeF &size, const QVariant &chrome = QVariant()) const;

Q_SIGNALS:
    void hatchIntervalChanged();
    void startOffsetChanged();
    void playingChanged();

private:
    QVariant m_hatchInterval = DefaultInterval;
    int m_startOffset = 0;
    SchedulerTimer *m_timer = nullptr;
    QMetaObject::Connection m_tickConnection;
};
