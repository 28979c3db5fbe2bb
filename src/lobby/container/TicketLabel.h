#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// One ticket number shown beside the game: plain text in one colour and
// size, measured to its own width and height; right-aligned labels are
// placed by their right edge.
class TicketLabel : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    TicketLabel(const QColor &color, int pixelSize, bool rightAligned, QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool rightAligned() const { return m_rightAligned; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    void measure();

    QString m_text;
    QColor m_color;
    int m_pixelSize = 0;
    bool m_rightAligned = false;
};
