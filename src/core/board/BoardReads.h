#pragma once

#include "core/board/BoardStatements.h"

#include <QString>
#include <QStringList>
#include <QVector>

class DbSession;

// The order board's reads and its one write on the session. Database errors (DbError) and a
// work-order statement that is too long (std::runtime_error) go to the caller.
namespace BoardReads {

struct Machine
{
    QString code;
    QString name;
};

struct Machines
{
    bool refused = false;
    // At most `limit`, in the order read.
    QVector<Machine> machines;
    // Rows the query returned (may exceed what is kept).
    int total = 0;
};
Machines machines(DbSession& session, const QString& departmentNumber, int limit);

struct WorkOrders
{
    bool refused = false;
    // In the order read; empty when there is no order.
    QVector<WorkOrder> orders;
};
WorkOrders workOrders(DbSession& session, const BoardStatements::WorkOrderInputs& in);

// The highest roll number so far on a machine and order date; empty when there is none or the
// query is refused.
QString highestRollNo(DbSession& session, const QString& machineCode, const QString& orderDate);

// Hides an order in one transaction; false (rolled back) when the statement cannot be built, is
// refused, changes no row, or the commit fails.
bool closeOrder(DbSession& session, const BoardStatements::OrderKey& key);

// Department code of a worksheet.
QString departmentOf(DbSession& session, const QString& comCode, const QString& styleNo,
                     const QString& wsName);

} // namespace BoardReads
