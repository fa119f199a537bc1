#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// One statement on an open ODBC connection with a time limit of its own.
//
// Qt's ODBC driver allocates its statement handle and executes in the same call, so there is no
// moment to set SQL_ATTR_QUERY_TIMEOUT on it, and preparing would send the text as sp_prepexec
// instead of as written. Statements whose limit differs from the connection's default therefore
// run here, on the same connection handle and as the same plain batch. Values come back as the Qt
// driver gives them: date-times as QDateTime, whole numbers as qlonglong, other numbers as double,
// text as QString, NULL as an invalid QVariant.
namespace OdbcStatement {

struct Result
{
    int columns = 0; // 0: the statement gave no rows
    QVector<QVector<QVariant>> rows;
    qint64 rowsAffected = -1;
};

// connectionHandle: the SQLHDBC of an open connection. False with the driver's diagnostics.
bool run(void* connectionHandle, const QString& sql, int timeoutSeconds, Result* out, QString* error);

} // namespace OdbcStatement
