/*
 * Keeps one string list per row, each padded to the column count; cells are 1-based, out-of-range
 * reads give empty text and writes do nothing.
 */
#include "SpreadGrid.h"

void SpreadGrid::setRowCount(int rows)
{
    rows = qMax(0, rows);
    m_rows.resize(rows);
    for (auto& row : m_rows) {
        while (row.size() < m_columns) {
            row.append(QString());
        }
    }
}

QString SpreadGrid::text(int column, int row) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > m_columns) {
        return QString();
    }
    return m_rows[row - 1][column - 1];
}

void SpreadGrid::setText(int column, int row, const QString& value)
{
    if (row < 1 || row > rowCount() || column < 1 || column > m_columns) {
        return;
    }
    m_rows[row - 1][column - 1] = value;
}
