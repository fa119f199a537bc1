/*
 * Collects the marked grid rows into memo keys once, then replays them as statements on the
 * caller's session inside a single transaction.
 */
#include "MemoSavePlan.h"

#include "RequirementColumns.h"
#include "db/DbSession.h"

namespace C = RequirementColumns;

MemoSavePlan MemoSavePlan::fromGrid(int rowCount, const CellText& cell)
{
    MemoSavePlan plan;
    for (int row = 1; row <= rowCount; ++row) {
        // Rows are 1-based as the grid's are; a marker of " 1 " counts, while "11" or an empty
        // cell does not.
        if (cell(C::kChangeMarker, row).trimmed() != QStringLiteral("1")) {
            continue;
        }
        plan.m_rows.append({cell(C::kMessage, row), cell(C::kPoNo, row), cell(C::kCustomerCode, row),
                            cell(C::kWsSerl, row), cell(C::kStep, row)});
    }
    return plan;
}

MemoSavePlan::Result MemoSavePlan::run(DbSession& session) const
{
    session.BeginTrans();
    try {
        for (int i = 0; i < m_rows.size(); ++i) {
            const std::optional<QString> sql = RequirementStatements::memoSaveStatement(m_rows[i]);
            if (!sql || !session.Execute(*sql)) {
                session.RollbackTrans();
                // With three rows and the second refused, the result is Failed with failedRow 1,
                // and the first row's statement is undone.
                return {Outcome::Failed, i};
            }
        }
        session.CommitTrans();
    } catch (...) {
        // A refused commit has rolled back already; a second rollback does nothing.
        session.RollbackTrans();
        throw;
    }
    return {};
}
