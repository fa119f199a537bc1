/*
 * Sets up the requirement grid's headings, column widths, hidden columns and right-aligned
 * quantity columns, then fills it line by line from GridLines. Detail rows get an editable message
 * cell. Total rows take their level's colours from the label column to the last column, and a line
 * total also joins the message cells of the detail rows above it. Editing a message copies it onto
 * every row of its joined block and sets the hidden change marker there. memoSavePlan later reads
 * those markers.
 */
#include "RequirementGrid.h"

#include "Fjfq0107Texts.h"
#include "core/requirement_log/RequirementColumns.h"

namespace C = RequirementColumns;

namespace {
// Width of a column the program leaves at the grid's standard, in characters.
constexpr double kStandardWidth = 9.0;
} // namespace

RequirementGrid::RequirementGrid(QWidget* parent) : SpreadView(C::kGridColumns, parent)
{
    setObjectName(QStringLiteral("SS"));
    for (int c = 1; c <= C::kResultColumns; ++c) {
        // Column c takes heading c - 1 of the list. value() gives an empty heading for any column
        // past the list's end.
        setHeading(c, Fjfq0107Texts::kHeadings.value(c - 1));
    }
    const QList<QPair<int, double>> widths{
        {C::kCustomer, 6.0},     {C::kBuyer, 9.0},
        {C::kStyle, 9.0},        {C::kFabric, 16.0},
        {C::kStep, 2.5},         {C::kDelivery, 8.5},
        {C::kCombo, 13.08},      {C::kOrdered, 7.5},
        {C::kShippedToday, 7.5}, {C::kShippedSoFar, 7.5},
        {C::kRemaining, 7.5},    {C::kShipTo, kStandardWidth},
        {C::kMessage, 14.58},    {C::kNeedles, kStandardWidth},
    };
    for (const auto& [column, width] : widths) {
        setColumnWidthChars(column, width);
    }
    for (int c :
         {C::kCustomerCode, C::kNameNo, C::kSubCom, C::kOutCom, C::kPoNo, C::kWsSerl, C::kChangeMarker}) {
        setColumnHiddenAt(c, true);
    }
    for (int c = C::kOrdered; c <= C::kRemaining; ++c) {
        setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    setHeadingHeightPoints(20.45);
    setRowHeightPoints(20.4);
    connect(this, &SpreadView::cellEdited, this, &RequirementGrid::messageEdited);
}

void RequirementGrid::sbSpread_Clear()
{
    // Going to zero first removes every existing row, so the one row that follows starts empty.
    setRowCount(0);
    setRowCount(1);
}

void RequirementGrid::addLine(const GridLine& line)
{
    const int row = appendRow(line.cells);
    if (line.kind == GridLine::Kind::Detail) {
        setCellEditable(C::kMessage, row, true);
        return;
    }
    QColor back = kCustomerTotalBack;
    if (line.kind == GridLine::Kind::LineTotal) {
        back = kLineTotalBack;
        if (line.joinedRows > 0) {
            // For example, a line total appended as row 10 with joinedRows 3 joins the message
            // cells of rows 7 to 9 into one cell, one column wide and three rows tall.
            joinCells(C::kMessage, row - line.joinedRows, 1, line.joinedRows);
        }
    } else if (line.kind == GridLine::Kind::StyleTotal) {
        back = kStyleTotalBack;
    }
    // The colours run from the label column to the last column, and the cells from column 1 up to
    // the label column are centred.
    setBlockColours(line.labelColumn, row, C::kGridColumns, row, back, kTotalFore);
    setBlockAlignment(1, row, line.labelColumn, row, Qt::AlignCenter);
}

MemoSavePlan RequirementGrid::memoSavePlan() const
{
    return MemoSavePlan::fromGrid(rowCount(), [this](int column, int row) { return text(column, row); });
}

void RequirementGrid::messageEdited(int column, int row)
{
    if (column != C::kMessage) {
        return;
    }
    // The message stands once beside its line's rows: every row of the line takes it and is marked.
    const QString memo = text(column, row);
    // Every row from the edited row through row + joinedRows - 1 gets the memo. For a block of
    // three starting at row 7, that means rows 7, 8 and 9, each marked "1".
    const int rows = joinedRows(column, row);
    for (int r = row; r < row + rows; ++r) {
        setText(C::kMessage, r, memo);
        setText(C::kChangeMarker, r, QStringLiteral("1"));
    }
}
