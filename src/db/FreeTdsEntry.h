#pragma once

#include "DbEngineOptions.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The FreeTDS server entry of the sqlserver engine: a freetds.conf section named after the server
// as the connection file gives it. The ODBC connection string can carry neither the certificate to
// trust nor the host-name check, so the terminal connects by this entry (SERVERNAME=) from a file
// of its own, and the report data source's freetds.conf gets the same entry.
//
//   [<server>]  host, port, tds version, encryption,
//               ca file (unless TrustFile is "none"), check certificate hostname
struct FreeTdsEntry
{
    QString section;
    // The server up to a "\instance" or a ",port" (FreeTDS's own reading of SERVER=).
    QString host;
    int port = 0;
    QList<std::pair<QString, QString>> values;

    // "[section]" and one "\tkey = value" line per value.
    QString text() const;
};

// The entry for a server, or nullopt with the reason when one of its values cannot stand in a
// freetds.conf line as it is.
std::optional<FreeTdsEntry> freeTdsEntry(const QString& server, const DbEngineOptions& options,
                                         QString* error);

// Why a value cannot be read back from a freetds.conf line as written, or "": FreeTDS ends a value
// at ';' or '#', joins runs of blanks into one, drops blanks at either end and reads lines of at
// most 255 characters.
QString freeTdsValueProblem(const QString& value);

// The same for a section name, which also ends at ']' and must not hold '[' or '='.
QString freeTdsSectionProblem(const QString& name);
