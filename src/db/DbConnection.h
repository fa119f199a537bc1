#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PreparedStatementCache;

struct sqlite3;

// Seconds a statement may run: the default of every session and the clock read's own.
struct DbTimeLimits
{
    int statement = 15;
    int clock = 3;
};

// The one shared database connection of the process, as DbConnector opened it. Every DbSession
// runs its statements here. On the embedded engine each statement first goes through the T-SQL
// adapter, which reads stored procedure bodies from this same database.
class DbConnection
{
public:
    enum class Engine { SqlServer, Sqlite };

    using TimeLimits = DbTimeLimits;

    DbConnection(const QString& connectionName, Engine engine, bool adaptStatements, TimeLimits limits = {});
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;
    Engine engine() const { return m_engine; }
    bool adaptsStatements() const { return m_adapt; }
    TimeLimits timeLimits() const { return m_limits; }

    // The statement as this engine runs it. False (with the reason) when the adapter does not know
    // one of its constructs; the statement must then be treated as refused.
    bool prepareStatement(const QString& sql, QString* out, QString* error);

    // Embedded engine on Qt's SQLite driver: statements kept compiled between runs. Null on the
    // other transports, where a prepared statement would live on the server or the ODBC driver.
    PreparedStatementCache* preparedStatements() { return m_prepared.get(); }

    // The one transaction of the shared connection. Tracked here because drivers differ on a
    // commit or rollback without a transaction (QODBC answers true); false with the reason.
    // On the sqlserver engine they are the server's own statements and the driver stays in
    // autocommit: BEGIN TRANSACTION goes in the batch of the transaction's first statement and
    // COMMIT in one of its own, so a write of one statement costs two round trips.
    bool beginTransaction(QString* error);
    bool commitTransaction(QString* error);
    // Afterwards the connection is out of any transaction, checked: when that cannot be confirmed
    // (the server still holds one, the link failed, the driver is not in autocommit) the
    // connection is closed and counts as lost, and every later statement fails with the reason.
    bool rollbackTransaction(QString* error);
    bool inTransaction() const { return m_inTransaction; }

    // sqlserver engine: what must go before the next statement in its batch (the pending
    // BEGIN TRANSACTION), once; empty when nothing must.
    QString takeBatchHead();

    // The connection was closed because its transaction state could not be confirmed.
    bool lost() const { return !m_lostReason.isEmpty(); }
    QString lostReason() const { return m_lostReason; }

    // Embedded engine on Qt's SQLite driver, once open: stops a statement that runs, or waits for
    // a lock, past its deadline, and keeps statements compiled. The deadline is set around each
    // statement (armDeadline/disarmDeadline); without one a lock is waited for up to the statement
    // limit.
    void attachSqlite(sqlite3* handle);
    void armDeadline(int seconds);
    void disarmDeadline();
    // True when the armed deadline has passed (the statement was stopped for it).
    bool deadlinePassed() const;

    // The ODBC connection handle (SQLHDBC) of an open ODBC connection, else null.
    void* odbcHandle() const;

    // Told true when a statement (or a commit) starts and false when it has ended, on the thread
    // that waits for it: the screen sets aside the touches that pile up meanwhile. One observer;
    // clearWaitObserver removes it only for the owner that set it.
    using WaitObserver = std::function<void(bool waiting)>;
    void setWaitObserver(const void* owner, WaitObserver observer);
    void clearWaitObserver(const void* owner);

private:
    // The file's data version as this connection last read the file; nullopt off the Qt SQLite
    // driver.
    std::optional<unsigned> dataVersion() const;
    static int progress(void* self);
    static int busy(void* self, int count);
    void waitStarted();
    void waitEnded();
    // One batch of the sqlserver engine's own; false with the reason.
    bool runOwnBatch(const QString& sql, QString* error, int* lastValue = nullptr);
    bool serverRollback(QString* error);
    bool embeddedRollback(QString* error);
    void markLost(const QString& reason);

    QString m_name;
    Engine m_engine;
    bool m_adapt;
    TimeLimits m_limits;
    bool m_inTransaction = false;
    bool m_beginPending = false;
    QString m_lostReason;
    bool m_armed = false;
    std::chrono::steady_clock::time_point m_deadline;
    WaitObserver m_waitObserver;
    const void* m_waitObserverOwner = nullptr;
    int m_waitDepth = 0;
    sqlite3* m_sqlite = nullptr;
    std::unique_ptr<PreparedStatementCache> m_prepared;
    // Procedure calls as rewritten, valid while the file's data version stays the same.
    QHash<QString, QString> m_procedureCalls;
    unsigned m_procedureCallsVersion = 0;
};
