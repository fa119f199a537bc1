/*
 * Maps 1-based rows onto the vector with bounds checks; a read out of range gives a shared empty
 * order.
 */
#include "core/state/OrderRecord.h"

const WorkOrder& OrderRecord::at(int row) const
{
    static const WorkOrder none;
    return row >= 1 && row <= rowCount() ? m_rows[row - 1] : none;
}

void OrderRecord::replace(int row, const WorkOrder& order)
{
    if (row >= 1 && row <= rowCount()) {
        m_rows[row - 1] = order;
    }
}
