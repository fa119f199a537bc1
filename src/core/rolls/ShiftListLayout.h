#pragma once

#include <QString>
#include <QVector>

// How the production list SS1 shows its 30 columns: seven are visible, each with a Korean and
// an English header line; the others carry what correction, lots and workers need.
namespace ShiftListLayout {

struct VisibleColumn
{
    int column;      // 1-based, in the order of ShiftList::cellsOf
    QString korean;  // first header line; empty for a one-line header
    QString english; // second header line (or the only one)
    // Grid width units; 0 = the grid's default width.
    double width;
    // Numbers are right-aligned.
    bool number;
};

// In column order: 1, 15, 17, 21, 22, 23, 24.
const QVector<VisibleColumn>& visibleColumns();

} // namespace ShiftListLayout
