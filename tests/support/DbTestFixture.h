#pragma once

#include "db/DbConnection.h"
#include "db/DbConnector.h"
#include "db/DbSession.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// A fresh embedded database file (real schema and routines) in a temporary directory, with a
// DbConnector connected to it the way the terminal connects: transport "qsqlite" (Qt's SQLite
// driver) or "odbc" (unixODBC + the SQLite ODBC driver). Every statement of a session goes
// through the T-SQL adapter, as in the program.
class DbTestFixture
{
public:
    // demoDay valid: the database also holds the demo data made for that day.
    explicit DbTestFixture(const QString& transport = QStringLiteral("qsqlite"), const QDate& demoDay = {});
    ~DbTestFixture();
    DbTestFixture(const DbTestFixture&) = delete;
    DbTestFixture& operator=(const DbTestFixture&) = delete;

    // False when the database could not be made or connected; error() says why.
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString databasePath() const;

    DbConnector& connector() { return *m_connector; }
    std::shared_ptr<DbConnection> connection() const;
    // A session attached to the shared connection, as the screens make theirs.
    std::unique_ptr<DbSession> session() const;

    // The server clock of the embedded engine (GETDATE()).
    bool pinClock(const QDateTime& at);
    bool shiftClock(qint64 seconds);
    bool releaseClock();

    // Runs SQLite text directly on the shared connection, bypassing the adapter (for seeding
    // rows). Warns with the driver's text and returns false when it is refused.
    bool exec(const QString& sqliteSql);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DbConnector> m_connector;
    bool m_ok = false;
    QString m_error;
};
