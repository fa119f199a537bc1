#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The embedded database: its schema (tables, indexes, triggers, stored procedure bodies) and the
// scalar routines that stand in for the server's (GETDATE, MAKE_JAN, KT_CONVERT).
namespace EmbeddedDatabase {

// Registers GETDATE(), MAKE_JAN(6 arguments) and KT_CONVERT(n, x[, style]) on one SQLite
// connection (for Qt's driver: db.driver()->handle() of type "sqlite3*"). GETDATE and MAKE_JAN keep
// their statements prepared and finalize them from the connection's trace callback when it closes
// (SQLITE_TRACE_CLOSE). That callback is theirs: replacing it makes sqlite3_close refuse the
// connection.
bool registerFunctions(sqlite3* handle, QString* error);

// Creates whatever is missing and refreshes the procedure bodies; harmless on an existing file.
// Runs in one transaction: on failure nothing of it stays and error names the statement.
bool createSchema(QSqlDatabase& db, QString* error);

// The loadable SQLite extension with the same routines (for connections held by the SQLite ODBC
// driver, which loads it through its LoadExt option). KNITTERM_SQLEXT_PATH overrides it.
QString extensionPath();

} // namespace EmbeddedDatabase
