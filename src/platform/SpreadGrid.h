#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The hidden spreadsheet grids of the screens, reduced to what the program asks of them:
// a row count, a fixed number of text columns, and cells addressed 1-based by (column, row).
class SpreadGrid
{
public:
    explicit SpreadGrid(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // New rows are empty; rows beyond the count are dropped.
    void setRowCount(int rows);
    // Empty text for a cell outside the grid.
    QString text(int column, int row) const;
    // Writes outside the grid are ignored.
    void setText(int column, int row, const QString& value);
    void clear() { m_rows.clear(); }

private:
    int m_columns;
    QVector<QStringList> m_rows;
};
