#pragma once

#include <QString>

// How the shared connection reaches its database; filled from the deployment settings.
struct DbEngineOptions
{
    // "sqlserver" (production, QODBC + FreeTDS) or "sqlite" (embedded database file).
    QString engine = QStringLiteral("sqlite");
    // Embedded engine only: "qsqlite" (Qt's SQLite driver) or "odbc" (unixODBC + SQLite ODBC driver).
    QString transport = QStringLiteral("qsqlite");
    // Directory that a relative embedded database name is resolved against.
    QString baseDir;

    // sqlserver engine.
    QString odbcDriver = QStringLiteral("FreeTDS");
    int port = 1433;
    QString tdsVersion = QStringLiteral("7.4");
    QString encryption = QStringLiteral("request");
    int loginTimeoutSeconds = 5;

    // Embedded engine over ODBC: the SQLite ODBC driver library and our SQL-function extension.
    QString sqliteOdbcDriver;
    QString extensionPath;
};
