#pragma once

#include "RequirementStatements.h"

#include <QString>
#include <QVector>
#include <functional>

class DbSession;

// The memos of the edited requirement rows and how they are written: every marked row in one
// transaction, all or nothing.
class MemoSavePlan
{
public:
    // A grid cell's text, 1-based column and row.
    using CellText = std::function<QString(int column, int row)>;

    // The rows whose change marker reads "1" (blanks around it do not count), with the memo from the
    // message column and the step from the step column, the cells that show them.
    static MemoSavePlan fromGrid(int rowCount, const CellText& cell);

    const QVector<RequirementStatements::MemoKey>& rows() const { return m_rows; }

    enum class Outcome { Saved, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Saved;
        // Failed: the index in rows() of the row whose statement was refused; the rows before it
        // were rolled back, the rows after it never sent.
        int failedRow = -1;
    };

    // BeginTrans, one statement per row, then CommitTrans, or RollbackTrans at the first refused
    // statement (a step that is not a number is refused here). A run-time error of the database
    // layer rolls back what was begun and goes on to the caller.
    Result run(DbSession& session) const;

private:
    QVector<RequirementStatements::MemoKey> m_rows;
};
