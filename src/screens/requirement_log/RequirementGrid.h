#pragma once

#include "core/requirement_log/MemoSavePlan.h"
#include "core/requirement_log/RequirementFill.h"
#include "platform/SpreadView.h"

// The requirement grid SS: twenty columns as the requirement procedure delivers them, total rows in
// their colours, one joined message cell per requirement line, and a hidden change marker that an
// edited message sets on every row of its line.
class RequirementGrid : public SpreadView
{
    Q_OBJECT

public:
    explicit RequirementGrid(QWidget* parent = nullptr);

    // Row count 0, then one empty row.
    void sbSpread_Clear();
    // Appends a line of the fill: a requirement row whose message can be edited, or a total row.
    void addLine(const GridLine& line);
    // The memos of the rows marked as changed.
    MemoSavePlan memoSavePlan() const;

    static inline const QColor kLineTotalBack{0xF0, 0xF0, 0xF0};
    static inline const QColor kStyleTotalBack{0xE6, 0xE6, 0xE6};
    static inline const QColor kCustomerTotalBack{0xDC, 0xDC, 0xDC};
    static inline const QColor kTotalFore{0x00, 0x00, 0xFA};

private:
    void messageEdited(int column, int row);
};
