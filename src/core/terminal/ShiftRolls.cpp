/*
 * Keeps the last production list read and the query it was read for, so later edits and the report
 * work on the same rolls. load replaces both, tells any failure through the dialog and records
 * whether the read succeeded. setLot and setWorker change one row in memory and emit rollChanged.
 * report refuses when the last load failed.
 */
#include "core/terminal/ShiftRolls.h"

#include "core/rolls/ReprintReportTexts.h"
#include "core/rolls/RollListTexts.h"
#include "core/terminal/ListFailure.h"

using Icon = OperatorDialog::Icon;

ShiftRolls::ShiftRolls(DbSession& session, OperatorDialog& dialog, QObject* parent)
    : QObject(parent), m_session(session), m_dialog(dialog)
{
}

ShiftRoll ShiftRolls::roll(int row) const
{
    // For example, with 3 rolls row 3 reads index 2, while row 0 or row 4 gives a default
    // ShiftRoll.
    return row >= 1 && row <= m_rolls.size() ? m_rolls.at(row - 1) : ShiftRoll();
}

void ShiftRolls::load(const ShiftList::Query& query)
{
    using Status = ShiftList::Result::Status;
    m_query = query;
    const ShiftList::Result r = ShiftList::load(m_session, m_query);
    tellListFailure(m_dialog, r);
    m_rolls = r.rolls;
    // Only Listed and Empty count as read; any other status leaves m_read false, so report refuses
    // instead of reporting a shift without rolls.
    m_read = r.status == Status::Listed || r.status == Status::Empty;
    emit listed(r);
}

void ShiftRolls::change(int row, const std::function<void(ShiftRoll&)>& edit)
{
    if (row >= 1 && row <= m_rolls.size()) {
        edit(m_rolls[row - 1]);
        emit rollChanged(row, m_rolls.at(row - 1));
    }
}

void ShiftRolls::setLot(int row, const QString& lotNo, const QString& passCom)
{
    change(row, [&](ShiftRoll& roll) {
        roll.lotNo = lotNo;
        roll.passCom = passCom;
    });
}

void ShiftRolls::setWorker(int row, const QString& code)
{
    change(row, [&](ShiftRoll& roll) { roll.workerCode = code; });
}

std::optional<ShiftReport::Report> ShiftRolls::report()
{
    // An empty list that could not be read is no shift without rolls.
    if (!m_read) {
        m_dialog.tell(ReprintReportTexts::kReportListUnread, ReprintReportTexts::kReportTitle,
                      Icon::Exclamation);
        return std::nullopt;
    }
    ShiftReport::Report report = ShiftReport::build(m_query, m_rolls);
    // A report that was built but carries an error text is told and not returned.
    if (!report.error.isEmpty()) {
        m_dialog.tell(report.error, RollListTexts::kErrorTitle, Icon::Exclamation);
        return std::nullopt;
    }
    return report;
}
