#pragma once

#include "DbEngineOptions.h"

#include <QString>
#include <memory>

class DbConnection;

// The one connection provider of the process. Connect() opens the shared connection that every
// DbSession of every screen uses.
class DbConnector
{
public:
    explicit DbConnector(DbEngineOptions options = {});
    ~DbConnector();

    void SetServer(const QString& server);
    void SetUser(const QString& user);
    void SetPassword(const QString& password);
    void SetDatabase(const QString& database);

    // Opens the connection; throws DbError when it cannot be opened (also for the Boolean-ignoring
    // caller at start-up), with a kind and a text that begins with the reason ("Login refused: ...").
    // Returns true on success.
    bool Connect();
    std::shared_ptr<DbConnection> Connection() const;

    // What Connect() opens: the ODBC connection string for the sqlserver engine as the driver gets
    // it (every configured value braced as it is; the password shown as "***" unless withPassword
    // is true), which names the server's FreeTDS entry for host, port and the certificate to trust;
    // the ODBC connection string or the database file path for the embedded engine.
    QString ConnectionString(bool withPassword = false) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
