#pragma once

#include "core/state/WorkOrder.h"

#include <QString>
#include <QStringList>
#include <optional>

// The statements of the order board. Screen values enter only through SqlLiteral.
namespace BoardStatements {

// The work-order statement must fit the buffer the server side was sized for.
constexpr int kMaxWorkOrderLength = 10000;

// Machines in use of a department; t is the department number as text ("3" gives FT_CODE '03').
QString machineQuery(const QString& departmentNumber);

// The shift condition of the day-order join, from the shift label.
QString shiftPiece(const QString& shiftLabel);

struct WorkOrderInputs
{
    QString machineCode; // trimmed here
    QString deptCode;    // as stored
    QString jobDate;     // LBLDATE caption, trimmed here
    QString shiftLabel;  // LBLDN caption
};

// The roll orders of one machine with their day order; throws std::runtime_error when the text
// is longer than kMaxWorkOrderLength (cutting it would change what the query means).
QString workOrderQuery(const WorkOrderInputs& in);

// Columns of a work-order row.
constexpr int kWorkOrderColumns = 38;

// A row of the work-order query by name; a short row leaves the fields past its end empty.
WorkOrder workOrderOf(const QStringList& columns);

// Highest roll number of a machine on an order date.
QString nextRollNoQuery(const QString& machineCode, const QString& orderDate);

// Key of the roll order to close (grid row values, trimmed here).
struct OrderKey
{
    QString machCode;
    QString poNo;
    QString comCode;
    QString wsSerl;
    QString nameNo;
    QString smpNo;
    QString bodyGubun;
};

// Hides a roll order; nullopt when WS_SERL or NAME_NO is not a number (the statement would
// otherwise carry arbitrary text unquoted).
std::optional<QString> closeOrderStatement(const OrderKey& key);

// Department code of a worksheet.
QString findDeptQuery(const QString& comCode, const QString& styleNo, const QString& wsName);

} // namespace BoardStatements
