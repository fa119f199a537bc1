#include "core/state/OrderRecord.h"

QString OrderRecord::text(int column, int row) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > kColumns) {
        return QString();
    }
    return m_rows[row - 1][column - 1];
}

void OrderRecord::setText(int column, int row, const QString& value)
{
    if (row < 1 || row > rowCount() || column < 1 || column > kColumns) {
        return;
    }
    m_rows[row - 1][column - 1] = value;
}

void OrderRecord::appendRow(QStringList row)
{
    while (row.size() < kColumns) {
        row.append(QString());
    }
    m_rows.append(row.mid(0, kColumns));
}

QStringList OrderRecord::row(int row) const
{
    return row >= 1 && row <= rowCount() ? m_rows[row - 1] : QStringList();
}
