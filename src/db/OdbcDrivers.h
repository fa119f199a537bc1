#pragma once

#include <QString>

// What the ODBC driver manager (unixODBC) knows about installed drivers.
namespace OdbcDrivers {

// True when a driver of that name is registered (odbcinst.ini), so "DRIVER={name}" finds it.
bool isRegistered(const QString& name);

// The DRIVER value of a connection string: the name when it is registered or already a library
// path; otherwise the known library of that driver, so nothing has to be registered system-wide.
QString resolve(const QString& configured, const QString& fallbackLibrary);

} // namespace OdbcDrivers
