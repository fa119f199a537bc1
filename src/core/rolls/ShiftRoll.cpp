/*
 * Holds one roll's list cells, always padded or cut to ShiftRollColumn::kCount. Access is 1-based,
 * and out-of-range columns read empty or are ignored on write.
 */
#include "ShiftRoll.h"

ShiftRoll::ShiftRoll(const QStringList& values) : m_cells(values.mid(0, ShiftRollColumn::kCount))
{
    while (m_cells.size() < ShiftRollColumn::kCount) {
        m_cells.append(QString());
    }
    m_listedLot = cell(ShiftRollColumn::LOT_NO);
}

QString ShiftRoll::cell(int column) const
{
    if (column < 1 || column > ShiftRollColumn::kCount) {
        return {};
    }
    return m_cells.at(column - 1);
}

void ShiftRoll::setCell(int column, const QString& value)
{
    if (column < 1 || column > ShiftRollColumn::kCount) {
        return;
    }
    m_cells[column - 1] = value;
}
