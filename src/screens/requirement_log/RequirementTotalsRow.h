#pragma once

#include "core/requirement_log/RequirementFill.h"

#include <QColor>

class QLabel;
class QWidget;

// The four grand totals under the requirement grid (lblTALLOC, lblTDCHUL, lblTTCHUL, lblTJAN),
// each beside its title, placed on the window.
class RequirementTotalsRow
{
public:
    static inline const QColor kNegativeTotal{0xFF, 0x00, 0x00};

    explicit RequirementTotalsRow(QWidget* window);

    // Every total back to zero in black.
    void reset();
    // A total below zero shows in red.
    void show(const RequirementTotals& totals);

private:
    QLabel* m_totals[4] = {};
};
