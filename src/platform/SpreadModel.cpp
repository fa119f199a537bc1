/*
 * A Qt table model that stores each row's cells as one concatenated string plus an array of end
 * offsets. Per-cell styles are allocated only for rows that get a colour or an alignment, and
 * editability is a bit mask per row. Views read through data, flags and headerData, while edits
 * arrive through setData and are announced with edited. Between beginBatch and endBatch all
 * changes happen silently inside one model reset, so a bulk fill costs one view refresh instead of
 * a signal per row or cell.
 */
#include "SpreadModel.h"

#include <QBrush>
#include <algorithm>

// Columns are clamped to 0..kMaxColumns; the assert reports an oversized count in debug builds,
// and release builds silently get kMaxColumns columns.
SpreadModel::SpreadModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::clamp(columns, 0, kMaxColumns)),
      m_headings(m_columns, QString()), m_columnAlignment(m_columns, Qt::AlignLeft | Qt::AlignVCenter)
{
    Q_ASSERT(columns <= kMaxColumns);
}

SpreadModel::~SpreadModel() = default;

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
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.column(), index.row());
    // A cell without a colour returns an empty variant, so the view keeps its own colours.
    case Qt::BackgroundRole: {
        const QColor c = back(index.column(), index.row());
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = fore(index.column(), index.row());
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column(), index.row()));
    default:
        return {};
    }
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only an EditRole write to a cell marked editable is accepted; text equal to the current
    // value returns true but emits neither dataChanged nor edited, so listeners see only real
    // changes.
    if (role != Qt::EditRole || !index.isValid() || !editable(index.column(), index.row())) {
        return false;
    }
    const QString text = value.toString();
    if (text == this->text(index.column(), index.row())) {
        return true;
    }
    setCellText(m_rows[size_t(index.row())], index.column(), text);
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
    // Row headings are 1-based numbers, so section 0 shows 1.
    return section + 1;
}

// make_unique value-initialises the offsets to zero, so every cell of a new row reads empty.
SpreadModel::Row SpreadModel::emptyRow() const
{
    Row row;
    row.ends = std::make_unique<quint32[]>(size_t(m_columns));
    return row;
}

// Column c spans from the previous column's end (0 for column 0) up to ends[c]; the cells "ab",
// "", "cde" give texts "abcde" and ends 2,2,5, so column 2 reads mid(2,3).
QString SpreadModel::cellText(const Row& row, int column) const
{
    const quint32 start = column > 0 ? row.ends[size_t(column - 1)] : 0;
    return row.texts.mid(start, row.ends[size_t(column)] - start);
}

// Replaces the span in place and moves this end and every later one by the change in length;
// writing "x" into column 0 of "abcde" with ends 2,2,5 gives "xcde" with ends 1,1,4.
void SpreadModel::setCellText(Row& row, int column, const QString& value)
{
    const quint32 start = column > 0 ? row.ends[size_t(column - 1)] : 0;
    const quint32 end = row.ends[size_t(column)];
    row.texts.replace(start, end - start, value);
    const qint64 shift = qint64(value.size()) - qint64(end - start);
    for (int c = column; c < m_columns; ++c) {
        row.ends[size_t(c)] = quint32(qint64(row.ends[size_t(c)]) + shift);
    }
}

// A negative count becomes zero. Outside a batch the growth or shrinkage is bracketed by the
// matching insert or remove calls so views stay in step; inside a batch the pending reset covers
// it. Shrinking drops rows from the end together with their styles.
void SpreadModel::setRows(int rows)
{
    rows = std::max(0, rows);
    const int old = int(m_rows.size());
    if (rows == old) {
        return;
    }
    const auto resize = [this, rows, old] {
        if (rows < old) {
            m_rows.resize(size_t(rows));
            return;
        }
        m_rows.reserve(size_t(rows));
        while (int(m_rows.size()) < rows) {
            m_rows.push_back(emptyRow());
        }
    };
    if (m_batch) {
        resize();
        return;
    }
    if (rows > old) {
        beginInsertRows(QModelIndex(), old, rows - 1);
        resize();
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, old - 1);
        resize();
        endRemoveRows();
    }
}

// Texts beyond the column count are ignored and missing ones leave empty cells; the whole length
// is reserved and the row assembled before it is inserted, and the 0-based index of the new row is
// returned.
int SpreadModel::appendRow(const QStringList& texts)
{
    const int row = int(m_rows.size());
    Row r = emptyRow();
    qsizetype length = 0;
    for (int c = 0; c < m_columns && c < texts.size(); ++c) {
        length += texts[c].size();
    }
    r.texts.reserve(length);
    for (int c = 0; c < m_columns; ++c) {
        if (c < texts.size()) {
            r.texts += texts[c];
        }
        r.ends[size_t(c)] = quint32(r.texts.size());
    }
    if (!m_batch) {
        beginInsertRows(QModelIndex(), row, row);
    }
    m_rows.push_back(std::move(r));
    if (!m_batch) {
        endInsertRows();
    }
    return row;
}

bool SpreadModel::contains(int column, int row) const
{
    return column >= 0 && column < m_columns && row >= 0 && row < int(m_rows.size());
}

QString SpreadModel::text(int column, int row) const
{
    return contains(column, row) ? cellText(m_rows[size_t(row)], column) : QString();
}

// Writes without checking editability and signals only this one cell.
void SpreadModel::setText(int column, int row, const QString& value)
{
    if (!contains(column, row)) {
        return;
    }
    setCellText(m_rows[size_t(row)], column, value);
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

// The style array is allocated on first use, so a row that is never coloured or aligned costs only
// a null pointer.
SpreadModel::CellStyle* SpreadModel::styledCell(Row& row, int column)
{
    if (!row.styles) {
        row.styles = std::make_unique<CellStyle[]>(size_t(m_columns));
    }
    return &row.styles[size_t(column)];
}

const SpreadModel::CellStyle* SpreadModel::style(int column, int row) const
{
    if (!contains(column, row) || !m_rows[size_t(row)].styles) {
        return nullptr;
    }
    return &m_rows[size_t(row)].styles[size_t(column)];
}

// The rectangle is inclusive and clipped to the grid, so rows -1..2 on a two-row model touch rows
// 0 and 1; an invalid colour clears that part of the style but still allocates the array.
void SpreadModel::setColours(int column1, int row1, int column2, int row2, const QColor& back,
                             const QColor& fore)
{
    for (int r = std::max(0, row1); r <= row2 && r < int(m_rows.size()); ++r) {
        for (int c = std::max(0, column1); c <= column2 && c < m_columns; ++c) {
            CellStyle* cell = styledCell(m_rows[size_t(r)], c);
            cell->hasBack = back.isValid();
            cell->back = back.rgb();
            cell->hasFore = fore.isValid();
            cell->fore = fore.rgb();
        }
    }
    changed(column1, row1, column2, row2);
}

void SpreadModel::setAlignment(int column1, int row1, int column2, int row2, Qt::Alignment alignment)
{
    for (int r = std::max(0, row1); r <= row2 && r < int(m_rows.size()); ++r) {
        for (int c = std::max(0, column1); c <= column2 && c < m_columns; ++c) {
            styledCell(m_rows[size_t(r)], c)->alignment = quint16(alignment.toInt());
        }
    }
    changed(column1, row1, column2, row2);
}

QColor SpreadModel::back(int column, int row) const
{
    const CellStyle* s = style(column, row);
    return s && s->hasBack ? QColor(s->back) : QColor();
}

QColor SpreadModel::fore(int column, int row) const
{
    const CellStyle* s = style(column, row);
    return s && s->hasFore ? QColor(s->fore) : QColor();
}

// An alignment of 0 means none was set for the cell, so the column's alignment applies, or left
// and vertically centred for a column outside the list.
Qt::Alignment SpreadModel::alignment(int column, int row) const
{
    const CellStyle* s = style(column, row);
    if (s && s->alignment != 0) {
        return Qt::Alignment::fromInt(s->alignment);
    }
    return m_columnAlignment.value(column, Qt::AlignLeft | Qt::AlignVCenter);
}

// One bit per column in the row's mask, so column 3 is the value 8; cells outside the grid are
// ignored.
void SpreadModel::setEditable(int column, int row, bool editable)
{
    if (!contains(column, row)) {
        return;
    }
    const quint64 bit = quint64(1) << column;
    quint64& flags = m_rows[size_t(row)].editable;
    flags = editable ? flags | bit : flags & ~bit;
}

bool SpreadModel::editable(int column, int row) const
{
    return contains(column, row) && (m_rows[size_t(row)].editable >> column & 1) != 0;
}

// Nested calls are not counted: a second beginBatch does nothing, and the first endBatch ends the
// reset.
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

// Signals nothing during a batch or when there are no rows; otherwise the rectangle is clamped so
// both indexes exist, and rows 5..9 on a three-row model become 2..2.
void SpreadModel::changed(int column1, int row1, int column2, int row2)
{
    if (m_batch || m_rows.empty()) {
        return;
    }
    const int r1 = std::clamp(row1, 0, int(m_rows.size()) - 1);
    const int r2 = std::clamp(row2, 0, int(m_rows.size()) - 1);
    const int c1 = std::clamp(column1, 0, m_columns - 1);
    const int c2 = std::clamp(column2, 0, m_columns - 1);
    emit dataChanged(index(r1, c1), index(r2, c2));
}
