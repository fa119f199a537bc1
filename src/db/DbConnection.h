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
    bool beginTransaction(QString* error);
    bool commitTransaction(QString* error);
    bool rollbackTransaction(QString* error);
    bool inTransaction() const { return m_inTransaction; }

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

    QString m_name;
    Engine m_engine;
    bool m_adapt;
    TimeLimits m_limits;
    bool m_inTransaction = false;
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
