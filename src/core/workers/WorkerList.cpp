/*
 * Reads a team's active workers and places them on a grid of column pairs, each a hidden code
 * column followed by a name column. load runs the query, builds a Worker for each row up to the
 * limit and hands them to place, which marks the current worker's cell and the first page.
 * codeCell and indexOfCodeCell convert between a worker's index and its code cell in opposite
 * directions.
 */
#include "WorkerList.h"

#include "db/QueryRows.h"
#include "db/SqlLiteral.h"

#include <QStringList>

namespace WorkerList {

QString statement(const QString& teamCode)
{
    // The team code is passed through SqlLiteral::quoted before it is pasted between the quotes.
    return QStringList{
        QStringLiteral(" SELECT TEAM_CODE, EMP_CODE, EMP_KNAME "),
        QStringLiteral("\r\n"),
        QStringLiteral(" FROM TCFUSER A "),
        QStringLiteral("\r\n"),
        QStringLiteral(" WHERE USE_OX = '0' AND TEAM_CODE = '"),
        SqlLiteral::quoted(teamCode),
        QStringLiteral("' "),
        QStringLiteral("\r\n"),
        QStringLiteral(" ORDER BY TEAM_CODE, EMP_KNAME "),
    }
        .join(QString());
}

QString displayText(const QString& name, const QString& code)
{
    return name.trimmed() + QStringLiteral("\r\n") + QStringLiteral("(") + code.trimmed() +
           QStringLiteral(")");
}

Cell codeCell(int index)
{
    // With kRows at 10, index 23 lands in column 1 + 2·2 = 5, row 1 + 3 = 4.
    return {1 + 2 * (index / kRows), 1 + index % kRows};
}

namespace {
int indexOfCodeCell(int column, int row)
{
    if (column < 1 || column % 2 == 0 || row < 1 || row > kRows) {
        return -1;
    }
    // This is the inverse of codeCell: column 5, row 4 gives 2·10 + 3 = 23. Even columns are name
    // columns and give -1.
    return (column - 1) / 2 * kRows + (row - 1);
}
} // namespace

QString Listing::codeAt(int column, int row) const
{
    const int i = indexOfCodeCell(column, row);
    return i >= 0 && i < workers.size() ? workers.at(i).code : QString();
}

QString Listing::textAt(int column, int row) const
{
    // A name column is one to the right of its code column, so it steps back to find the worker.
    const int i = indexOfCodeCell(column - 1, row);
    return i >= 0 && i < workers.size() ? workers.at(i).display : QString();
}

Listing place(const QVector<Worker>& workers, int recordCount, const QString& currentWorker)
{
    Listing l;
    l.recordCount = recordCount;
    l.tooMany = recordCount > kMaxWorkers;
    l.workers = workers.mid(0, kMaxWorkers);
    const QString current = currentWorker.trimmed();
    // The loop does not stop at a match, so when several display texts equal the current worker,
    // the last one wins.
    for (int i = 0; i < l.workers.size(); ++i) {
        if (l.workers.at(i).display == current) {
            const Cell code = codeCell(i);
            l.active = {code.column + 1, code.row};
        }
    }
    l.paged = recordCount > kPerPage;
    // Worker 45 has its code in column 1 + 2·4 = 9 and its name in column 10, which is at least 9,
    // so a paged list opens on page 2.
    l.firstPage = l.paged && l.active.column >= kSecondPageColumn ? 2 : 1;
    return l;
}

Result load(DbSession& session, const QString& teamCode, const QString& currentWorker)
{
    Result r;
    // Column 0 (TEAM_CODE) is read but unused; column 1 is the code and column 2 the name.
    const QueryRows read = queryRows(session, statement(teamCode), 3);
    if (takeFailure(read, r)) {
        return r;
    }
    QVector<Worker> workers;
    // Rows past 80 are dropped here, but recordCount below still counts them all, which sets
    // tooMany.
    for (int i = 0; i < read.rows.size() && i < kMaxWorkers; ++i) {
        const QString code = read.rows.at(i).at(1);
        workers.append({code, displayText(read.rows.at(i).at(2), code)});
    }
    r.listing = place(workers, int(read.rows.size()), currentWorker);
    return r;
}

} // namespace WorkerList
