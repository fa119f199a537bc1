#include "DbConnection.h"

#include "OdbcStatement.h"
#include "PreparedStatementCache.h"
#include "db/embedded/TsqlAdapter.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

#include <sql.h>
#include <sqlext.h>

namespace {
// How long the busy handler sleeps between looks at a locked database.
constexpr int kBusySleepMs = 10;
// Enough for the clock, the panels and the lists a terminal shows; the statements that carry a
// roll's values rarely come again and only pass through.
constexpr int kPreparedStatements = 32;
constexpr qsizetype kProcedureCalls = 64;
} // namespace

DbConnection::DbConnection(const QString& connectionName, Engine engine, bool adaptStatements,
                           TimeLimits limits)
    : m_name(connectionName), m_engine(engine), m_adapt(adaptStatements), m_limits(limits)
{
}

DbConnection::~DbConnection()
{
    // Finalized while the connection is still open.
    m_prepared.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool DbConnection::prepareStatement(const QString& sql, QString* out, QString* error)
{
    if (!m_adapt) {
        *out = sql;
        return true;
    }
    // A procedure call's rewrite holds the body stored in the file; it is kept until the file
    // changes. A body changed by another connection is seen once this one has read the file again,
    // at the latest one call later. Other statements (the clock's) never ask for the version.
    const auto call = m_procedureCalls.constFind(sql);
    if (call != m_procedureCalls.constEnd()) {
        if (dataVersion() == m_procedureCallsVersion) {
            *out = call.value();
            return true;
        }
        m_procedureCalls.clear();
    }
    auto lookup = [this](const QString& name) -> std::optional<TsqlProcedure> {
        static const QString kLookup = QStringLiteral("SELECT PARAMS, BODY FROM KT_PROCEDURE WHERE NAME = ?");
        std::optional<QSqlQuery> own;
        QSqlQuery* q = nullptr;
        QString ignored;
        PreparedStatementCache* kept = preparedStatements();
        if (kept) {
            q = kept->acquire(database(), kLookup, &ignored);
        } else {
            own.emplace(database());
            own->setForwardOnly(true);
            if (own->prepare(kLookup))
                q = &*own;
        }
        if (!q)
            return std::nullopt;
        // Bound, never pasted: the name comes from the statement text.
        q->bindValue(0, name);
        const bool found = q->exec() && q->next();
        if (!found) {
            if (kept && q->lastError().isValid())
                kept->discard(kLookup);
            else
                q->finish();
            return std::nullopt;
        }
        TsqlProcedure proc;
        const QString params = q->value(0).toString();
        for (const QString& p : params.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!p.trimmed().isEmpty())
                proc.params.append(p.trimmed());
        }
        proc.body = q->value(1).toString();
        q->finish();
        return proc;
    };
    bool runsProcedure = false;
    if (!TsqlAdapter::rewrite(sql, lookup, out, error, &runsProcedure))
        return false;
    if (runsProcedure && m_sqlite) {
        // The look-up may have read a newer file: what is kept belongs to the version now.
        const std::optional<unsigned> version = dataVersion();
        if (version != m_procedureCallsVersion || m_procedureCalls.size() >= kProcedureCalls)
            m_procedureCalls.clear();
        if (version) {
            m_procedureCallsVersion = *version;
            m_procedureCalls.insert(sql, *out);
        }
    }
    return true;
}

std::optional<unsigned> DbConnection::dataVersion() const
{
    unsigned version = 0;
    if (!m_sqlite || sqlite3_file_control(m_sqlite, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}

bool DbConnection::beginTransaction(QString* error)
{
    if (m_inTransaction) {
        *error = QStringLiteral("A transaction is already open on this connection.");
        return false;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool DbConnection::commitTransaction(QString* error)
{
    if (!m_inTransaction) {
        *error = QStringLiteral("No transaction is open.");
        return false;
    }
    QSqlDatabase db = database();
    // A commit may wait for the file's lock like any statement, and within the same limit.
    const bool armed = m_armed;
    if (!armed)
        armDeadline(m_engine == Engine::Sqlite ? m_limits.statement : 0);
    const bool committed = db.commit();
    if (!armed)
        disarmDeadline();
    if (!committed) {
        *error = db.lastError().text();
        return false;
    }
    m_inTransaction = false;
    return true;
}

bool DbConnection::rollbackTransaction(QString* error)
{
    if (!m_inTransaction) {
        *error = QStringLiteral("No transaction is open.");
        return false;
    }
    QSqlDatabase db = database();
    const bool ok = db.rollback();
    if (!ok) {
        *error = db.lastError().text();
        // The server may have ended the transaction itself (deadlock victim, XACT_ABORT): it then
        // refuses the rollback, and the driver stays in manual-commit mode, so the next write
        // would run outside any transaction. A transaction opened only to be rolled back lets the
        // driver return to autocommit.
        if (void* dbc = odbcHandle()) {
            OdbcStatement::Result ignored;
            QString reason;
            if (OdbcStatement::run(dbc, QStringLiteral("BEGIN TRANSACTION"), m_limits.statement, &ignored,
                                   &reason)) {
                SQLSetConnectAttr(static_cast<SQLHDBC>(dbc), SQL_ATTR_AUTOCOMMIT,
                                  reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
            }
        }
    }
    // Whatever the driver answered, the transaction is over: SQLite ends it on a failed
    // rollback, and ODBC returns to autocommit.
    m_inTransaction = false;
    return ok;
}

void DbConnection::attachSqlite(sqlite3* handle)
{
    m_sqlite = handle;
    m_prepared = std::make_unique<PreparedStatementCache>(kPreparedStatements);
    // Checked every thousand virtual-machine steps: a few microseconds apart.
    sqlite3_progress_handler(handle, 1000, &DbConnection::progress, this);
    // Replaces Qt's own busy timeout, so a lock wait ends at the same deadline as the statement.
    sqlite3_busy_handler(handle, &DbConnection::busy, this);
}

void DbConnection::armDeadline(int seconds)
{
    m_armed = seconds > 0;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    waitStarted();
}

void DbConnection::disarmDeadline()
{
    m_armed = false;
    waitEnded();
}

void DbConnection::setWaitObserver(const void* owner, WaitObserver observer)
{
    m_waitObserverOwner = owner;
    m_waitObserver = std::move(observer);
}

void DbConnection::clearWaitObserver(const void* owner)
{
    if (m_waitObserverOwner != owner)
        return;
    m_waitObserverOwner = nullptr;
    m_waitObserver = nullptr;
}

void DbConnection::waitStarted()
{
    // Statements nest (the adapter's look-ups): one wait from the first start to the last end.
    if (m_waitDepth++ == 0 && m_waitObserver)
        m_waitObserver(true);
}

void DbConnection::waitEnded()
{
    if (m_waitDepth > 0 && --m_waitDepth == 0 && m_waitObserver)
        m_waitObserver(false);
}

bool DbConnection::deadlinePassed() const
{
    return m_armed && std::chrono::steady_clock::now() >= m_deadline;
}

int DbConnection::progress(void* self)
{
    // Non-zero interrupts the statement (SQLITE_INTERRUPT).
    return static_cast<DbConnection*>(self)->deadlinePassed() ? 1 : 0;
}

int DbConnection::busy(void* self, int count)
{
    const auto* c = static_cast<DbConnection*>(self);
    if (c->m_armed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              c->m_deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return 0;
        }
        sqlite3_sleep(int(qMin<qint64>(left, kBusySleepMs)));
        return 1;
    }
    if (qint64(count) * kBusySleepMs >= qint64(c->m_limits.statement) * 1000) {
        return 0;
    }
    sqlite3_sleep(kBusySleepMs);
    return 1;
}

void* DbConnection::odbcHandle() const
{
    const QSqlDatabase db = database();
    if (!db.isOpen() || db.driverName() != QLatin1String("QODBC")) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || !handle.constData()) {
        return nullptr;
    }
    return *static_cast<void* const*>(handle.constData());
}
