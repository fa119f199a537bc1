/*
 * Runs the order board's queries, built by BoardStatements, on a DbSession and turns the rows into
 * plain structs. A read opens a query, walks the rows with FieldText and MoveNext, and closes the
 * query after reading. A refused open is reported through the refused flag, so it can be told
 * apart from an empty result. closeOrder is the one write and wraps its update in a transaction.
 */
#include "core/board/BoardReads.h"

#include "db/DbSession.h"

#include <exception>

namespace BoardReads {

Machines machines(DbSession& session, const QString& departmentNumber, int limit)
{
    Machines out;
    if (!session.OpenQuery(BoardStatements::machineQuery(departmentNumber))) {
        out.refused = true;
        return out;
    }
    // RecordCount is read only when there is a row; with none, total stays 0.
    if (!session.IsEof()) {
        out.total = session.RecordCount();
        // Rows past limit count towards total but are not read. For example, 30 rows with a limit
        // of 24 keep the first 24 and report a total of 30.
        for (int k = 1; k <= out.total && k <= limit; ++k) {
            out.machines.append({session.FieldText(0), session.FieldText(1)});
            session.MoveNext();
        }
    }
    session.CloseQuery();
    return out;
}

WorkOrders workOrders(DbSession& session, const BoardStatements::WorkOrderInputs& in)
{
    WorkOrders out;
    if (!session.OpenQuery(BoardStatements::workOrderQuery(in))) {
        out.refused = true;
        return out;
    }
    if (session.IsEof()) {
        session.CloseQuery();
        return out;
    }
    // Reads from the first row, RecordCount rows in all. Each row is taken as text in select order
    // and decoded by workOrderOf.
    session.MoveFirst();
    const int n = session.RecordCount();
    for (int r = 1; r <= n; ++r) {
        QStringList row;
        for (int j = 0; j < BoardStatements::kWorkOrderColumns; ++j) {
            row.append(session.FieldText(j));
        }
        out.orders.append(BoardStatements::workOrderOf(row));
        session.MoveNext();
    }
    session.CloseQuery();
    return out;
}

QString highestRollNo(DbSession& session, const QString& machineCode, const QString& orderDate)
{
    QString highest;
    // A refused open and an empty result both give an empty string, which BoardRules::nextRollNo
    // turns into the first roll, "01". CloseQuery runs in both cases.
    if (session.OpenQuery(BoardStatements::nextRollNoQuery(machineCode, orderDate)) && !session.IsEof()) {
        highest = session.FieldText(0);
    }
    session.CloseQuery();
    return highest;
}

bool closeOrder(DbSession& session, const BoardStatements::OrderKey& key)
{
    try {
        // When the transaction cannot start, the function returns false with nothing to roll back.
        if (!session.BeginTrans()) {
            return false;
        }
        // No statement is built when WS_SERL or NAME_NO is not a number, and that case also ends
        // in the rollback.
        const auto sql = BoardStatements::closeOrderStatement(key);
        // An update that matches no row closed nothing, and one without a count is unconfirmed:
        // a failure, not a success.
        if (sql && session.Execute(*sql) && session.RowsAffected() > 0 && session.CommitTrans()) {
            return true;
        }
    } catch (const std::exception&) {
        // Rolled back below; the caller tells the operator the close did not happen.
    }
    // Reached on every failure after BeginTrans, including an exception thrown inside the try.
    session.RollbackTrans();
    return false;
}

QString departmentOf(DbSession& session, const QString& comCode, const QString& styleNo,
                     const QString& wsName)
{
    // The department code is the first column of the row the query leaves current.
    session.OpenQuery(BoardStatements::findDeptQuery(comCode, styleNo, wsName));
    const QString dept = session.FieldText(0);
    session.CloseQuery();
    return dept;
}

} // namespace BoardReads
