#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A vector shape from path data ("M 0 0 L 10 10 Z": the M L H V C Q Z
// commands, absolute and relative), filled and/or stroked, scaled to fit the
// item when scaleToFit is on.
class VectorPath : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString data READ pathData WRITE setPathData NOTIFY pathDataChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY styleChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY styleChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY styleChanged)
    Q_PROPERTY(bool scaleToFit READ scaleToFit WRITE setScaleToFit NOTIFY styleChanged)
    QML_ELEMENT

public:
    explicit VectorPath(QQuickItem *parent = nullptr);

    QString pathData() const { return m_data; }
    void setPathData(const QString &data);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &c);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &c);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal w);
    bool scaleToFit() const { return m_scaleToFit; }
    void setScaleToFit(bool on);

    // An empty path for data it cannot read.
    static QPainterPath parse(const QString &data, bool *ok = nullptr);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void pathDataChanged();
    void styleChanged();

private:
    QString m_data;
    QPainterPath m_path;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::black;
    qreal m_strokeWidth = 1;
    bool m_scaleToFit = false;
};
