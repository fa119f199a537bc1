#pragma once

#include "DbEngineOptions.h"
#include "DbError.h"

#include <QString>

class QSqlError;
struct FreeTdsEntry;

// Who the sqlserver engine tried to log in as, and where.
struct SqlServerLogin
{
    QString server;
    QString user;
    QString database;
    QString driver;
    QString serverLabel; // "server (port n)"
};

// Why the sqlserver engine could not open its connection, as a start-up reason that begins with
// what went wrong. From the driver's diagnostics (reason: their text, the password taken out)
// and, where those say only that the connection failed, from the terminal's own look at the
// server's encryption with the settings' trust (the certificate, its dates, its names, a server
// that will not encrypt).
DbError sqlServerRefusal(const QSqlError& error, const QString& reason, const SqlServerLogin& login,
                         const FreeTdsEntry& entry, const DbEngineOptions& options);
