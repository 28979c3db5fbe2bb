#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The ticket numbers over the running game, one row each in the order of the
// extra configuration: the text, whether it shows, and the point it stands
// at in the container (its left end, or its right end for a right-aligned
// one, centred on it vertically). The view shows them with a Repeater.
class TicketModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    QML_ELEMENT
    QML_UNCREATABLE("made by the game container")

public:
    enum Role { LabelRole = Qt::UserRole + 1, ShownRole, PointXRole, PointYRole, RightAlignedRole, ColorRole, FontSizeRole };

    // colour is 0xRRGGBB; fontSize 0 or less takes the view's own.
    TicketModel(int color, int fontSize, QObject *parent = nullptr);

    int color() const { return m_color; }
    int fontSize() const { return m_fontSize; }

    void append(qreal x, qreal y, bool rightAligned, const QString &label);
    void clear();
    // The configured point of a ticket, before scaling.
    QPointF origin(int row) const { return {m_rows.at(row).x, m_rows.at(row).y}; }
    void setLabel(int row, const QString &label);
    void setShown(int row, bool shown);
    void setPoint(int row, QPointF point);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        qreal x = 0;
        qreal y = 0;
        bool rightAligned = false;
        QString label;
        bool shown = false;
        QPointF point;
    };
    void changed(int row, int role);

    int m_color;
    int m_fontSize;
    QList<Row> m_rows;
};
