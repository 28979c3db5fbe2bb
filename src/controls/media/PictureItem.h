#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Paints one bitmap: stretched over the item, fitted inside it (letterboxed,
// centred) or at its natural size, clipped to the item.
class PictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the picture clip")

public:
    enum class Mode { Stretch, Fit, Natural };

    explicit PictureItem(QQuickItem *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setVerticalAlign(const QString &valign);

    // Where the picture lands inside an area of the given size.
    static QRectF pictureRect(const QSizeF &area, const QSizeF &natural, Mode mode, const QString &valign);
    QRectF pictureRect() const;

    void paint(QPainter *painter) override;

private:
    QImage m_image;
    Mode m_mode = Mode::Stretch;
    QString m_valign = QStringLiteral("top");
};
