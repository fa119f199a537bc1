#include "SpreadModel.h"

#include <QBrush>
#include <algorithm>

SpreadModel::SpreadModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_headings(columns, QString()),
      m_columnAlignment(columns, Qt::AlignLeft | Qt::AlignVCenter)
{
}

int SpreadModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SpreadModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !contains(index.column(), index.row())) {
        return {};
    }
    const Cell& c = m_rows[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c.text;
    case Qt::BackgroundRole:
        return c.hasBack ? QVariant(QBrush(QColor(c.back))) : QVariant();
    case Qt::ForegroundRole:
        return c.hasFore ? QVariant(QBrush(QColor(c.fore))) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column(), index.row()));
    default:
        return {};
    }
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !editable(index.column(), index.row())) {
        return false;
    }
    const QString text = value.toString();
    if (text == m_rows[index.row()][index.column()].text) {
        return true;
    }
    m_rows[index.row()][index.column()].text = text;
    emit dataChanged(index, index);
    emit edited(index.column(), index.row());
    return true;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(index.column(), index.row())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (orientation == Qt::Horizontal) {
        return m_headings.value(section);
    }
    return section + 1;
}

void SpreadModel::setRows(int rows)
{
    rows = std::max(0, rows);
    const int old = int(m_rows.size());
    if (rows == old) {
        return;
    }
    if (m_batch) {
        m_rows.resize(rows, QVector<Cell>(m_columns));
        return;
    }
    if (rows > old) {
        beginInsertRows(QModelIndex(), old, rows - 1);
        m_rows.resize(rows, QVector<Cell>(m_columns));
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, old - 1);
        m_rows.resize(rows);
        endRemoveRows();
    }
}

int SpreadModel::appendRow(const QStringList& texts)
{
    const int row = int(m_rows.size());
    QVector<Cell> cells(m_columns);
    for (int c = 0; c < m_columns && c < texts.size(); ++c) {
        cells[c].text = texts[c];
    }
    if (!m_batch) {
        beginInsertRows(QModelIndex(), row, row);
    }
    m_rows.append(std::move(cells));
    if (!m_batch) {
        endInsertRows();
    }
    return row;
}

bool SpreadModel::contains(int column, int row) const
{
    return column >= 0 && column < m_columns && row >= 0 && row < m_rows.size();
}

QString SpreadModel::text(int column, int row) const
{
    return contains(column, row) ? m_rows[row][column].text : QString();
}

void SpreadModel::setText(int column, int row, const QString& value)
{
    if (!contains(column, row)) {
        return;
    }
    m_rows[row][column].text = value;
    changed(column, row, column, row);
}

void SpreadModel::setHeading(int column, const QString& text)
{
    if (column >= 0 && column < m_columns) {
        m_headings[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
}

QString SpreadModel::heading(int column) const
{
    return m_headings.value(column);
}

void SpreadModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column >= 0 && column < m_columns) {
        m_columnAlignment[column] = alignment;
    }
}

void SpreadModel::setColours(int column1, int row1, int column2, int row2, const QColor& back,
                             const QColor& fore)
{
    for (int r = std::max(0, row1); r <= row2 && r < m_rows.size(); ++r) {
        for (int c = std::max(0, column1); c <= column2 && c < m_columns; ++c) {
            Cell& cell = m_rows[r][c];
            cell.hasBack = back.isValid();
            cell.back = back.rgb();
            cell.hasFore = fore.isValid();
            cell.fore = fore.rgb();
        }
    }
    changed(column1, row1, column2, row2);
}

void SpreadModel::setAlignment(int column1, int row1, int column2, int row2, Qt::Alignment alignment)
{
    for (int r = std::max(0, row1); r <= row2 && r < m_rows.size(); ++r) {
        for (int c = std::max(0, column1); c <= column2 && c < m_columns; ++c) {
            m_rows[r][c].alignment = quint16(alignment.toInt());
        }
    }
    changed(column1, row1, column2, row2);
}

QColor SpreadModel::back(int column, int row) const
{
    return contains(column, row) && m_rows[row][column].hasBack ? QColor(m_rows[row][column].back) : QColor();
}

QColor SpreadModel::fore(int column, int row) const
{
    return contains(column, row) && m_rows[row][column].hasFore ? QColor(m_rows[row][column].fore) : QColor();
}

Qt::Alignment SpreadModel::alignment(int column, int row) const
{
    if (contains(column, row) && m_rows[row][column].alignment != 0) {
        return Qt::Alignment::fromInt(m_rows[row][column].alignment);
    }
    return m_columnAlignment.value(column, Qt::AlignLeft | Qt::AlignVCenter);
}

void SpreadModel::setEditable(int column, int row, bool editable)
{
    if (contains(column, row)) {
        m_rows[row][column].editable = editable;
    }
}

bool SpreadModel::editable(int column, int row) const
{
    return contains(column, row) && m_rows[row][column].editable;
}

void SpreadModel::beginBatch()
{
    if (!m_batch) {
        beginResetModel();
        m_batch = true;
    }
}

void SpreadModel::endBatch()
{
    if (m_batch) {
        m_batch = false;
        endResetModel();
    }
}

void SpreadModel::changed(int column1, int row1, int column2, int row2)
{
    if (m_batch || m_rows.isEmpty()) {
        return;
    }
    const int r1 = std::clamp(row1, 0, int(m_rows.size()) - 1);
    const int r2 = std::clamp(row2, 0, int(m_rows.size()) - 1);
    const int c1 = std::clamp(column1, 0, m_columns - 1);
    const int c2 = std::clamp(column2, 0, m_columns - 1);
    emit dataChanged(index(r1, c1), index(r2, c2));
}
