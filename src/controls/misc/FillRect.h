#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "HatchFill.h"

// A rounded rectangle painted with a HatchFill (the bar of the hatch skin),
// clipped to its own corners, which makes it its own mask.
class FillRect : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(HatchFill *fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QVariant chromeColor READ chromeColor WRITE setChromeColor NOTIFY chromeColorChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)
    QML_ELEMENT

public:
    explicit FillRect(QQuickItem *parent = nullptr);

    HatchFill *fill() const { return m_fill; }
    void setFill(HatchFill *fill);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QVariant chromeColor() const { return m_chrome; }
    void setChromeColor(const QVariant &chrome);
    int paintCount() const { return m_paintCount; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void fillChanged();
    void radiusChanged();
    void chromeColorChanged();
    void painted();

private:
    QPointer<HatchFill> m_fill;
    qreal m_radius = 0;
    QVariant m_chrome;
    int m_paintCount = 0;
};
