#pragma once

#include "core/state/WorkOrder.h"

#include <QVector>

// The machine's work orders in the order the query gave them, addressed 1-based like the
// board's order panels.
class OrderRecord
{
public:
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // An empty order outside the record.
    const WorkOrder& at(int row) const;
    // Replacing outside the record is ignored.
    void replace(int row, const WorkOrder& order);
    void append(const WorkOrder& order) { m_rows.append(order); }
    void clear() { m_rows.clear(); }

private:
    QVector<WorkOrder> m_rows;
};
