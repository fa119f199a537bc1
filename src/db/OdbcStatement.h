#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One statement on an open ODBC connection with a time limit of its own.
//
// Qt's ODBC driver allocates its statement handle and executes in the same call, so there is no
// moment to set SQL_ATTR_QUERY_TIMEOUT on it, and preparing would send the text as sp_prepexec
// instead of as written. Statements whose limit differs from the connection's default therefore
// run here, on the same connection handle and as the same plain batch; so do writes, whose own row
// count needs the batch's later results (runWrite), and the sqlserver engine's transaction
// statements. Values come back as the Qt driver gives them: date-times as QDateTime, whole numbers
// as qlonglong, other numbers as double, text as QString, NULL as an invalid QVariant.
namespace OdbcStatement {

struct Result
{
    int columns = 0; // 0: the statement gave no rows
    QStringList names;
    QVector<QVector<QVariant>> rows;
    qint64 rowsAffected = -1;
};

// connectionHandle: the SQLHDBC of an open connection. False with the driver's diagnostics.
bool run(void* connectionHandle, const QString& sql, int timeoutSeconds, Result* out, QString* error);

// Every result of a batch, read to its end; *last is the batch's last result (columns 0 when that
// one had no rows). False with the driver's diagnostics when any statement of the batch raised an
// error, wherever in the batch it came.
bool runBatch(void* connectionHandle, const QString& sql, int timeoutSeconds, Result* last, QString* error);

// One INSERT, UPDATE or DELETE (after whatever must go before it in the same batch) with the count
// of rows it changed itself. The count the driver reports for a write is not that: a trigger
// without NOCOUNT sends its own counts, and FreeTDS keeps the trigger's last; a session with
// NOCOUNT on sends none; a trigger may even return rows. @@ROWCOUNT, read in the same batch, is the
// write's own whatever its triggers did, and NOCOUNT does not touch it; it comes back as the
// batch's last result, under a name of its own. rows: -1 when the batch ended without it. False
// with the driver's diagnostics when any statement of the batch, a trigger's included, failed.
bool runWrite(void* connectionHandle, const QString& write, int timeoutSeconds, qint64* rows, QString* error);

} // namespace OdbcStatement
