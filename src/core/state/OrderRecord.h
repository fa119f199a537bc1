#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The machine's work orders as the work-order query gave them (the hidden grid SS): one row per
// order, 38 text columns, addressed 1-based by (column, row) like the grid.
class OrderRecord
{
public:
    static constexpr int kColumns = 38;

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Empty text for a cell outside the record.
    QString text(int column, int row) const;
    // The whole row; empty outside the record.
    QStringList row(int row) const;
    // Writes outside the record are ignored.
    void setText(int column, int row, const QString& value);
    // Shorter rows are padded with empty cells, longer ones cut to kColumns.
    void appendRow(QStringList row);
    void clear() { m_rows.clear(); }

private:
    QVector<QStringList> m_rows;
};
