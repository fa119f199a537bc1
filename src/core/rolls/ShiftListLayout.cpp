/*
 * Lists the seven of the thirty list columns that the grid shows, each with its 1-based cellsOf
 * position, its header lines, width and alignment.
 */
#include "ShiftListLayout.h"

namespace ShiftListLayout {

const QVector<VisibleColumn>& visibleColumns()
{
    // Lot (21) has only an English header and the default width; the last three are right-aligned
    // figures.
    static const QVector<VisibleColumn> columns{
        {1, QStringLiteral("단번"), QStringLiteral("(Roll No)"), 12.5, false},
        {15, QStringLiteral("콤보명"), QStringLiteral("(Combo)"), 14, false},
        {17, QStringLiteral("작업자"), QStringLiteral("(Worker)"), 10.5, false},
        {21, QString(), QStringLiteral("LOT NO"), 0, false},
        {22, QString(), QStringLiteral("RPM"), 5.75, true},
        {23, QString(), QStringLiteral("COUNT"), 6.5, true},
        {24, QStringLiteral("중량 (Kg)"), QStringLiteral("(Weight    (Kg))"), 8.25, true},
    };
    return columns;
}

} // namespace ShiftListLayout
