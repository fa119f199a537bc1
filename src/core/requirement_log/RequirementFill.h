#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// One line the grid receives from the fill: a requirement row as delivered, or a total row.
struct GridLine
{
    enum class Kind { Detail, LineTotal, StyleTotal, CustomerTotal };

    Kind kind = Kind::Detail;
    // Display texts of grid columns 1..20 (cells[c - 1]); quantities already in the number format.
    QStringList cells;
    // Total rows: the column that holds the label; the colours run from it to the last column.
    int labelColumn = 0;
    // Line totals: the message cells of this many rows directly above are one joined cell.
    int joinedRows = 0;
};

// The four grand totals (order quantity, shipped on the date, shipped so far, remaining).
using RequirementTotals = std::array<double, 4>;

// Turns the requirement procedure's rows, in the order delivered, into grid lines with the three
// total levels: a "계" row after each requirement line (fabric, step, delivery date and worksheet
// serial), a "소계" row after each style, a "합계" row after each customer. One pass; sums and keys
// live here, never read back from the grid.
class RequirementFill
{
public:
    using Sink = std::function<void(const GridLine&)>;

    explicit RequirementFill(Sink sink);

    // One result row (its first 20 columns are used). The total rows that close the previous
    // groups go out first, then the row itself. Throws std::runtime_error when a quantity is not a
    // number (the row itself has gone out by then) and std::overflow_error when an order-quantity
    // sum does not fit a total row.
    void add(const QStringList& row);
    // Closes all three levels after the last row; nothing when no row came.
    void finish();

    const RequirementTotals& grandTotals() const { return m_sums[GrandLevel]; }
    int rowsAdded() const { return m_rowsAdded; }

private:
    enum Level { LineLevel, StyleLevel, CustomerLevel, GrandLevel };

    void addTotal(GridLine::Kind kind);
    void emitLine(GridLine line);

    Sink m_sink;
    std::array<RequirementTotals, 4> m_sums{};
    // Detail rows since the last total row. Not a 16-bit count: a line of more than 32,767 rows
    // must still join its message cells and close with the right sums.
    int m_detailRows = 0;
    int m_rowsAdded = 0;
    // The row written last, for its group keys: customer (0, 1), style (3), requirement line
    // (4, 5, 6, 19).
    QStringList m_previousRow;
    QStringList m_lastCells;
};
