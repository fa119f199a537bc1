/*
 * Builds grid lines from procedure rows in one forward pass. add compares each row's group keys
 * with the previous row's, emits the totals that those changes close, then emits the row and adds
 * its four quantities to the sums of every level. finish closes whatever is still open. Every line
 * goes through emitLine, which records its cells so that the next total row can copy its key texts
 * from it.
 */
#include "RequirementFill.h"

#include "RequirementColumns.h"
#include "RequirementRules.h"
#include "RequirementTexts.h"

#include <optional>
#include <stdexcept>

namespace {
namespace C = RequirementColumns;

// Result columns of the four summed quantities.
constexpr std::array<int, 4> kQuantityColumns{9, 10, 11, 12};

QString cell(const QStringList& cells, int gridColumn)
{
    // value() gives an empty text for a column the list does not have, so a short row yields empty
    // keys.
    return cells.value(gridColumn - 1);
}
} // namespace

RequirementFill::RequirementFill(Sink sink) : m_sink(std::move(sink)) {}

void RequirementFill::add(const QStringList& row)
{
    // The first row has nothing to close, and a change at an outer level closes the inner levels
    // too: a new style under the same customer gives a line total, then a style total, and both of
    // those sums restart.
    if (m_rowsAdded > 0) {
        const auto differs = [&row, this](int k) { return row.value(k) != m_previousRow.value(k); };
        // Exact comparison: case and blanks count.
        if (differs(0) || differs(1)) {
            addTotal(GridLine::Kind::LineTotal);
            addTotal(GridLine::Kind::StyleTotal);
            addTotal(GridLine::Kind::CustomerTotal);
            m_sums[LineLevel] = m_sums[StyleLevel] = m_sums[CustomerLevel] = {};
            m_detailRows = 0;
        } else if (differs(3)) {
            addTotal(GridLine::Kind::LineTotal);
            addTotal(GridLine::Kind::StyleTotal);
            m_sums[LineLevel] = m_sums[StyleLevel] = {};
            m_detailRows = 0;
        } else if (differs(4) || differs(5) || differs(6) || differs(19)) {
            addTotal(GridLine::Kind::LineTotal);
            m_sums[LineLevel] = {};
            m_detailRows = 0;
        }
    }

    // Counted before the quantities are checked, so a row that then throws still counts as added
    // and as part of its line.
    ++m_detailRows;
    ++m_rowsAdded;
    // Each quantity is read once, for its cell and for the sums.
    std::array<std::optional<double>, kQuantityColumns.size()> values;
    for (size_t i = 0; i < kQuantityColumns.size(); ++i) {
        values[i] = RequirementRules::quantityValue(row.value(kQuantityColumns[i]));
    }
    GridLine line;
    // Only the first 20 columns are kept, and a short row is padded with empty texts, so cells[c -
    // 1] exists for every grid column.
    line.cells = row.mid(0, C::kResultColumns);
    while (line.cells.size() < C::kResultColumns) {
        line.cells << QString();
    }
    // Grid columns 10 to 13 hold result columns 9 to 12, so values[c - kOrdered] is the value read
    // for that very cell.
    for (int c = C::kOrdered; c <= C::kRemaining; ++c) {
        line.cells[c - 1] =
            RequirementRules::quantityCellText(line.cells[c - 1], values[size_t(c - C::kOrdered)]);
    }
    // The row reaches the sink and becomes m_previousRow before its quantities are checked, so
    // after a throw the next add compares its keys with this row.
    emitLine(std::move(line));
    m_previousRow = row;

    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) {
            throw std::runtime_error(
                RequirementTexts::kNotAQuantity.arg(row.value(kQuantityColumns[i])).toStdString());
        }
    }
    // Every level, the grand total included, receives the row's values; a level is zeroed only
    // when its group closes.
    for (RequirementTotals& sums : m_sums) {
        for (size_t i = 0; i < values.size(); ++i) {
            sums[i] += *values[i];
        }
    }
}

void RequirementFill::finish()
{
    if (m_rowsAdded == 0) {
        return;
    }
    addTotal(GridLine::Kind::LineTotal);
    addTotal(GridLine::Kind::StyleTotal);
    addTotal(GridLine::Kind::CustomerTotal);
}

void RequirementFill::addTotal(GridLine::Kind kind)
{
    // Any kind other than a line or style total reads the customer-level sums.
    const RequirementTotals& sums = kind == GridLine::Kind::LineTotal    ? m_sums[LineLevel]
                                    : kind == GridLine::Kind::StyleTotal ? m_sums[StyleLevel]
                                                                         : m_sums[CustomerLevel];
    // The key texts come from the line just above: a total row copies from the total row before it.
    GridLine line;
    line.kind = kind;
    line.cells = QStringList(C::kResultColumns, QString());
    // Key texts are trimmed copies. The line total goes out first, so the style total takes the
    // customer code and customer from it, and the customer total takes the code from the style
    // total.
    auto copy = [&](int column) { line.cells[column - 1] = cell(m_lastCells, column).trimmed(); };
    switch (kind) {
    case GridLine::Kind::LineTotal:
        for (int c :
             {C::kCustomerCode, C::kCustomer, C::kStyle, C::kFabric, C::kWsSerl, C::kStep, C::kDelivery}) {
            copy(c);
        }
        line.labelColumn = C::kCombo;
        line.cells[C::kCombo - 1] = RequirementTexts::kLineTotal;
        // m_detailRows still holds the rows of the closing line, because add resets it only after
        // these totals have gone out.
        line.joinedRows = m_detailRows;
        break;
    case GridLine::Kind::StyleTotal:
        copy(C::kCustomerCode);
        copy(C::kCustomer);
        line.labelColumn = C::kBuyer;
        line.cells[C::kBuyer - 1] = RequirementTexts::kStyleTotal;
        break;
    case GridLine::Kind::CustomerTotal:
    case GridLine::Kind::Detail:
        copy(C::kCustomerCode);
        line.labelColumn = C::kCustomer;
        line.cells[C::kCustomer - 1] = RequirementTexts::kCustomerTotal;
        break;
    }
    // The order quantity goes in as the whole number the total row receives.
    line.cells[C::kOrdered - 1] = RequirementRules::formatQuantity(RequirementRules::wholeQuantity(sums[0]));
    // Only the order quantity passes through wholeQuantity; the other three sums are formatted as
    // summed.
    line.cells[C::kShippedToday - 1] = RequirementRules::formatQuantity(sums[1]);
    line.cells[C::kShippedSoFar - 1] = RequirementRules::formatQuantity(sums[2]);
    line.cells[C::kRemaining - 1] = RequirementRules::formatQuantity(sums[3]);
    emitLine(std::move(line));
}

void RequirementFill::emitLine(GridLine line)
{
    // Recorded for every line, detail or total, because addTotal copies its keys from whichever
    // line went out last.
    m_lastCells = line.cells;
    m_sink(line);
}
