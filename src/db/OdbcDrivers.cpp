/*
 * Lists the drivers registered with the unixODBC driver manager and uses that list to choose the
 * DRIVER value. resolve passes a path through unchanged, keeps a name that is registered, and
 * otherwise returns the library the caller gives.
 */
#include "OdbcDrivers.h"

#include <sql.h>
#include <sqlext.h>

namespace OdbcDrivers {

bool isRegistered(const QString& name)
{
    SQLHENV env = SQL_NULL_HENV;
    // Without an environment handle the drivers cannot be listed, so the name counts as not
    // registered.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    // The environment is set to ODBC 3 before it is used for any other call.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool found = false;
    SQLCHAR description[512];
    SQLCHAR attributes[2048];
    SQLSMALLINT descriptionLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env, direction, description, sizeof(description), &descriptionLength,
                                    attributes, sizeof(attributes), &attributesLength))) {
        // The first call starts the list and each later call moves to the next driver, until
        // SQLDrivers stops succeeding.
        direction = SQL_FETCH_NEXT;
        if (QString::fromUtf8(reinterpret_cast<const char*>(description))
                .compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

QString resolve(const QString& configured, const QString& fallbackLibrary)
{
    // A value that holds '/' is taken as a library path and is not looked up.
    if (configured.contains(QLatin1Char('/')))
        return configured;
    if (!configured.isEmpty() && isRegistered(configured))
        return configured;
    return fallbackLibrary;
}

} // namespace OdbcDrivers
