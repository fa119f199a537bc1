#pragma once

#include <QString>

// How the shared connection reaches its database; filled from the deployment settings.
struct DbEngineOptions
{
    // "sqlserver" (production, QODBC + FreeTDS) or "sqlite" (embedded database file).
    QString engine = QStringLiteral("sqlserver");
    // Embedded engine only: "qsqlite" (Qt's SQLite driver) or "odbc" (unixODBC + SQLite ODBC driver).
    QString transport = QStringLiteral("qsqlite");
    // Directory that a relative embedded database name is resolved against.
    QString baseDir;

    // sqlserver engine.
    QString odbcDriver = QStringLiteral("FreeTDS");
    int port = 1433;
    QString tdsVersion = QStringLiteral("7.4");
    // off, request (the login packet only, and only where the server offers it), require (the
    // whole session, or no connection) or strict (TDS 8, where the driver knows it).
    QString encryption = QStringLiteral("require");
    // The certificates the server's must verify against before the login is sent: a PEM file (a
    // CA's certificate, or the server's own when it is self-signed), "system" (the system's CA
    // store) or "none" (not checked: anyone who answers in the server's place gets the login).
    QString trustFile = QStringLiteral("system");
    // Whether the certificate must name the server as the connection file gives it.
    bool checkHostName = true;
    int loginTimeoutSeconds = 5;

    // Time limits of a statement, both engines. Every statement runs on the screen's thread, so a
    // lock wait or a dead link would otherwise freeze the touch screen. The clock read, twice a
    // second, gets a short one of its own: it is the first to meet a lost server.
    int statementTimeoutSeconds = 15;
    int clockTimeoutSeconds = 3;

    // Embedded engine over ODBC: the SQLite ODBC driver library and our SQL-function extension.
    QString sqliteOdbcDriver;
    QString extensionPath;
};
