#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rectangle whose top and bottom corners have radii of their own, filled
// with a vertical two-stop gradient (alpha included). Qt Quick's Rectangle
// has one radius for all four corners.
class RoundedGradientRect : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY shapeChanged)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY shapeChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY shapeChanged)
    QML_ELEMENT

public:
    explicit RoundedGradientRect(QQuickItem *parent = nullptr);

    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);
    qreal bottomRadius() const { return m_bottomRadius; }
    void setBottomRadius(qreal radius);
    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor &color);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor &color);

    // The outline: each radius is cut to half the smaller side, as a corner
    // can take no more.
    static QPainterPath outline(const QSizeF &size, qreal topRadius, qreal bottomRadius);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void shapeChanged();

private:
    void changed();

    qreal m_topRadius = 0;
    qreal m_bottomRadius = 0;
    QColor m_topColor = Qt::white;
    QColor m_bottomColor = Qt::white;
};
