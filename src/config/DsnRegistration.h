#pragma once

#include <QString>

struct DeploymentSettings;

// The report data source HVCONF_VIET for report programs (the terminal itself does not use it):
// the unixODBC data source in the odbc.ini of the settings, and the FreeTDS entry of the configured
// server in their freetds.conf. Only these entries are touched; every other line of both files stays
// as it was, and a file whose entries already hold these values is not rewritten. The login password
// is never written.
//
// odbc.ini:      [HVCONF_VIET] Database, Description, Driver, LastUser, Server, Port, TDS_Version,
//                              Encryption
//                [ODBC Data Sources] HVCONF_VIET = SQL Server
// freetds.conf:  [<server>] the terminal's own FreeTDS entry (FreeTdsEntry): host, port, tds version,
//                encryption, ca file (taken out for TrustFile=none), check certificate hostname
// The values are those of knitterm.ini ([Database] Port, TdsVersion, Encryption, TrustFile,
// CheckHostName), so report programs reach the server as the terminal does.

inline constexpr const char* kDsnName = "HVCONF_VIET";

struct DsnFields
{
    QString server;   // configuration field 1
    QString user;     // configuration field 2
    QString database; // configuration field 4
};

// Reads the fields from the connection file and writes both files. Every failure (no connection
// file, a file that cannot be written) is silently skipped.
void sbRegisterDsn(const DeploymentSettings& settings);

// Writes the entries for the given fields; true when both files hold them afterwards.
bool fnRegisterDsnFiles(const DeploymentSettings& settings, const DsnFields& fields);
