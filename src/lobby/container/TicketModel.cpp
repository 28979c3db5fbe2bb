/*
 * Holds the ticket rows as a flat list and announces changes so that a bound view can follow.
 * append() and clear() wrap their edits in the begin and end calls that QAbstractItemModel
 * requires, while the setters compare first and emit dataChanged for just the roles touched.
 * Colour and font size are shared by all rows and fixed at construction.
 */
#include "TicketModel.h"

TicketModel::TicketModel(int color, int fontSize, QObject *parent)
    : QAbstractListModel(parent)
    , m_color(color)
    , m_fontSize(fontSize)
{
}

void TicketModel::append(qreal x, qreal y, bool rightAligned, const QString &label)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    // A new row starts hidden with its point at 0,0; x and y keep the configured place for
    // origin().
    m_rows.append(Row{x, y, rightAligned, label, false, {}});
    endInsertRows();
    Q_EMIT countChanged();
}

void TicketModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    Q_EMIT countChanged();
}

// Here and in the other setters, row must lie between 0 and rowCount() - 1.
void TicketModel::setLabel(int row, const QString &label)
{
    if (m_rows.at(row).label == label)
        return;
    m_rows[row].label = label;
    changed(row, LabelRole);
}

void TicketModel::setShown(int row, bool shown)
{
    if (m_rows.at(row).shown == shown)
        return;
    m_rows[row].shown = shown;
    changed(row, ShownRole);
}

void TicketModel::setPoint(int row, QPointF point)
{
    if (m_rows.at(row).point == point)
        return;
    m_rows[row].point = point;
    Q_EMIT dataChanged(index(row), index(row), {PointXRole, PointYRole});
}

void TicketModel::changed(int row, int role)
{
    Q_EMIT dataChanged(index(row), index(row), {role});
}

int TicketModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TicketModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return row.label;
    case ShownRole:
        return row.shown;
    case PointXRole:
        return row.point.x();
    case PointYRole:
        return row.point.y();
    case RightAlignedRole:
        return row.rightAligned;
    case ColorRole:
        return m_color;
    case FontSizeRole:
        return m_fontSize;
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one here means renaming it there.
    return {{LabelRole, "labelText"},
            {ShownRole, "shown"},
            {PointXRole, "pointX"},
            {PointYRole, "pointY"},
            {RightAlignedRole, "rightAligned"},
            {ColorRole, "labelColor"},
            {FontSizeRole, "labelFontSize"}};
}
