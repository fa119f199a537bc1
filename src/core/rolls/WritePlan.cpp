#include "WritePlan.h"

#include "db/DbError.h"
#include "db/DbSession.h"

WriteOutcome runWritePlan(DbSession& session, const WritePlan& plan)
{
    WriteOutcome out;
    bool begun = false;
    try {
        begun = session.BeginTrans();
        for (const PlannedWrite& w : plan.writes) {
            if (!session.Execute(w.sql)) {
                out.reason = session.LastError();
                session.RollbackTrans();
                return out;
            }
            const int rows = session.RowsAffected();
            if (rows < 0) {
                // No count, no proof that the write did what it should: never a success.
                out.reason = QStringLiteral("the database gave no row count");
                session.RollbackTrans();
                return out;
            }
            if (rows < w.minRows || (w.maxRows >= 0 && rows > w.maxRows)) {
                out.overMax = rows >= w.minRows;
                out.reason = QStringLiteral("%1 rows changed where %2 to %3 were expected")
                                 .arg(rows)
                                 .arg(w.minRows)
                                 .arg(w.maxRows < 0 ? QStringLiteral("any") : QString::number(w.maxRows));
                session.RollbackTrans();
                return out;
            }
        }
        session.CommitTrans();
    } catch (const DbError& e) {
        // A refused commit has already been rolled back; a refused begin left nothing to undo.
        out.reason = e.text();
        if (begun) {
            session.RollbackTrans();
        }
        return out;
    }
    out.done = true;
    return out;
}
