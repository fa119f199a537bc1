/*
 * Builds the lot procedure call for an order, reads the lots it returns and lays them out in a
 * grid of ten-row columns, shown two columns to a page. load ties the steps together: statement
 * makes the call text, queryRows runs it, and place fixes each lot's cell, the column count and
 * the page that holds the entry's current lot. page and moveTarget then work only on column
 * numbers, so the page buttons need no further query.
 */
#include "LotList.h"

#include "db/QueryRows.h"
#include "db/SqlLiteral.h"

namespace LotList {

namespace {
// Every argument of the call goes in single quotes around the text SqlLiteral::quoted returns.
QString literal(const QString& value)
{
    return QStringLiteral("'") + SqlLiteral::quoted(value) + QStringLiteral("'");
}
} // namespace

QueryKey QueryKey::fromShiftRoll(const ShiftRoll& roll)
{
    return {roll.comCode.trimmed(), roll.styleNo.trimmed(), roll.nameNo.trimmed(),   roll.wsSerl.trimmed(),
            roll.poNo.trimmed(),    roll.smpNo.trimmed(),   roll.bodyGubun.trimmed()};
}

QueryKey QueryKey::fromOrder(const WorkOrder& order)
{
    return {order.comCode.trimmed(),  order.styleNo.trimmed(), order.nameNo.trimmed(),
            order.wsSerl.trimmed(),   order.poNo.trimmed(),    order.smpNo.trimmed(),
            order.bodyGubun.trimmed()};
}

QString statement(const QueryKey& key, const QString& jobDate, const QString& search)
{
    // The search procedure is chosen whenever search is non-empty; search is not trimmed, so a
    // lone blank still selects it.
    QString sql = search.isEmpty() ? QStringLiteral(" EXEC CHK_LOT_NO_PASS_COM_MULTI ")
                                   : QStringLiteral(" EXEC CHK_LOT_NO_PASS_COM_MULTI_FIND ");
    // The arguments go in the order the procedures take them: company, PO, WS serial, name number,
    // job date, then the two sample values.
    sql += literal(key.comCode) + QStringLiteral(", ");
    sql += literal(key.poNo) + QStringLiteral(", ");
    sql += literal(key.wsSerl) + QStringLiteral(", ");
    sql += literal(key.nameNo) + QStringLiteral(", ");
    sql += literal(jobDate.trimmed()) + QStringLiteral(", ");
    if (key.styleNo.contains(QStringLiteral("샘플"))) {
        sql += literal(key.smpNo) + QStringLiteral(", ") + literal(key.bodyGubun);
    } else {
        sql += QStringLiteral("'', ''");
    }
    if (!search.isEmpty()) {
        sql += QStringLiteral(", ") + literal(search);
    }
    return sql;
}

int columnCount(int lots)
{
    // k counts whole tens. With 15 lots k is 1, which is odd, giving 2 columns; with 25 lots k is
    // 2 and 25 % 20 is 5, giving 4; with 40 lots k is 4 and the remainder is 0, giving 4. Any
    // positive count gives an even number of columns, so pages are always whole; zero lots give 0.
    const int k = lots / 10;
    if (k % 2 == 1) {
        return k + 1;
    }
    return lots % 20 != 0 ? k + 2 : k;
}

Lot Listing::at(int column, int row) const
{
    if (column < 1 || row < 1 || row > kRows) {
        return {};
    }
    // Lots fill the grid column by column, so column 2, row 3 is index 13.
    const int index = (column - 1) * kRows + (row - 1);
    return index < lots.size() ? lots.at(index) : Lot{};
}

Listing place(const QVector<Lot>& lots, const QString& currentLot)
{
    Listing l;
    l.lots = lots;
    l.columns = columnCount(int(lots.size()));
    const QString current = currentLot.trimmed();
    // The loop does not stop at a match, so a lot listed twice leaves the cell of its last match.
    for (int i = 0; i < lots.size(); ++i) {
        if (lots.at(i).lotNo == current) {
            // For example, index 23 falls in column 3, row 4.
            l.activeColumn = 1 + i / kRows;
            l.activeRow = 1 + i % kRows;
        }
    }
    // A page holds 20 lots, so paging starts at 21.
    l.paged = lots.size() > kRows * kColumnsPerPage;
    if (l.paged) {
        // A page starts at the odd column of its pair: an active column of 4 gives a first column
        // of 3.
        l.firstColumn = l.activeColumn % 2 == 1 ? l.activeColumn : l.activeColumn - 1;
    }
    return l;
}

Page page(int firstColumn, int columns)
{
    Page p;
    p.firstColumn = firstColumn;
    // A first column of 3 with 6 columns gives the label "2/3".
    p.label = QString::number((firstColumn + 1) / 2) + QLatin1Char('/') + QString::number(columns / 2);
    if (firstColumn == 1) {
        p.previousEnabled = false;
        p.nextEnabled = true;
    } else if (columns != firstColumn + 1) {
        p.previousEnabled = true;
        p.nextEnabled = true;
    } else {
        p.previousEnabled = true;
        p.nextEnabled = false;
    }
    return p;
}

int moveTarget(int firstVisibleColumn, int index, int columns)
{
    // Index 0 steps back two columns; any other index steps forward two.
    int target = index == 0 ? firstVisibleColumn - 2 : firstVisibleColumn + 2;
    if (columns < target) {
        // For example, moving forward from first visible column 5 gives 7; with only 6 columns
        // this becomes 5, the last page. Moving back from column 1 gives -1, which is raised to 1.
        target = columns - 1;
    }
    return target <= 0 ? 1 : target;
}

Result load(DbSession& session, const QueryKey& key, const QString& jobDate, const QString& search,
            const QString& currentLot)
{
    Result r;
    const QueryRows read = queryRows(session, statement(key, jobDate, search), 2);
    // When the read fails, r holds what takeFailure put in it.
    if (takeFailure(read, r)) {
        return r;
    }
    // When no lots come back, the status is Empty and the listing keeps its defaults.
    if (read.rows.isEmpty()) {
        r.status = Result::Status::Empty;
        return r;
    }
    QVector<Lot> lots;
    lots.reserve(read.rows.size());
    for (const QStringList& row : read.rows) {
        // The first value of each row is the lot number; the second is its PASS_COM.
        lots.append({row.at(0), row.at(1)});
    }
    r.listing = place(lots, currentLot);
    r.status = Result::Status::Listed;
    return r;
}

} // namespace LotList
