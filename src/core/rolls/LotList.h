#pragma once

#include "ShiftRoll.h"
#include "core/state/WorkOrder.h"

#include <QString>
#include <QVector>

class DbSession;

// The lot list of an order: which lots the database accepts for it, laid out ten to a column,
// two columns to a page.
namespace LotList {

constexpr int kRows = 10;
constexpr int kColumnsPerPage = 2;
// Grid width units of every lot column.
constexpr double kColumnWidth = 36;

// The order behind the roll, as the lot procedures take it (values trimmed).
struct QueryKey
{
    QString comCode;
    QString styleNo;
    QString nameNo;
    QString wsSerl;
    QString poNo;
    QString smpNo;
    QString bodyGubun;

    // A listed roll under correction.
    static QueryKey fromShiftRoll(const ShiftRoll& roll);
    // A new roll: the order taken.
    static QueryKey fromOrder(const WorkOrder& order);
};

// A sample order (style containing "샘플") passes its sample number and body code; any other
// order two empty texts. With a search text the search procedure runs and takes it as an
// eighth argument, exactly as typed.
QString statement(const QueryKey& key, const QString& jobDate, const QString& search);

// Grid columns for n lots: twice the number of 20-lot pages.
int columnCount(int lots);

struct Lot
{
    QString lotNo;
    QString passCom;
};

// The lots placed column by column, with the cell of the entry's current lot.
struct Listing
{
    QVector<Lot> lots;
    int columns = kColumnsPerPage;
    // The current lot's cell, (1, 1) when it is not listed (the last match when listed twice).
    int activeColumn = 1;
    int activeRow = 1;
    // More than one page: the page label and buttons show.
    bool paged = false;
    // First column of the page shown first: the page that holds the active cell.
    int firstColumn = 1;

    // Empty outside the placed lots.
    Lot at(int column, int row) const;
};

// Places the lots in the order returned; currentLot is LBLLOT_NO (trimmed here).
Listing place(const QVector<Lot>& lots, const QString& currentLot);

// What sbShowLotPage shows for a page that starts at a column.
struct Page
{
    int firstColumn = 1;
    QString label; // "2/3"
    bool previousEnabled = false;
    bool nextEnabled = true;
};
Page page(int firstColumn, int columns);

// First column after a page button: index 0 goes back, 1 forward; never past the last column
// or before column 1.
int moveTarget(int firstVisibleColumn, int index, int columns);

struct Result
{
    enum class Status { Listed, Empty, Refused, Failed };
    Status status = Status::Empty;
    Listing listing;
    QString error;
};

// sbLoadLotList's query and layout.
Result load(DbSession& session, const QueryKey& key, const QString& jobDate, const QString& search,
            const QString& currentLot);

} // namespace LotList
