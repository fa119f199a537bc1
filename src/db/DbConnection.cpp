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

bool autocommitOn(void* dbc)
{
    SQLULEN mode = SQL_AUTOCOMMIT_OFF;
    return dbc &&
           SQL_SUCCEEDED(SQLGetConnectAttr(static_cast<SQLHDBC>(dbc), SQL_ATTR_AUTOCOMMIT, &mode,
                                           sizeof(mode), nullptr)) &&
           mode == SQL_AUTOCOMMIT_ON;
}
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
    if (lost()) {
        *error = m_lostReason;
        return false;
    }
    if (m_engine == Engine::SqlServer) {
        if (!odbcHandle()) {
            *error = QStringLiteral("The database connection is not open.");
            return false;
        }
        m_beginPending = true;
        m_inTransaction = true;
        return true;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    m_inTransaction = true;
    return true;
}

QString DbConnection::takeBatchHead()
{
    if (!m_beginPending) {
        return QString();
    }
    m_beginPending = false;
    return QStringLiteral("BEGIN TRANSACTION\n");
}

bool DbConnection::commitTransaction(QString* error)
{
    if (!m_inTransaction) {
        *error = QStringLiteral("No transaction is open.");
        return false;
    }
    if (m_engine == Engine::SqlServer) {
        // A transaction without a statement never reached the server.
        if (!m_beginPending && !runOwnBatch(QStringLiteral("COMMIT TRANSACTION"), error)) {
            return false;
        }
        m_beginPending = false;
        m_inTransaction = false;
        return true;
    }
    QSqlDatabase db = database();
    // A commit may wait for the file's lock like any statement, and within the same limit.
    const bool armed = m_armed;
    if (!armed)
        armDeadline(m_limits.statement);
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
    m_inTransaction = false;
    return m_engine == Engine::SqlServer ? serverRollback(error) : embeddedRollback(error);
}

bool DbConnection::serverRollback(QString* error)
{
    if (m_beginPending) {
        m_beginPending = false;
        return true;
    }
    // The server may have ended the transaction itself (deadlock victim, XACT_ABORT, an error in
    // a trigger), and a plain ROLLBACK would then be refused. What counts is that none is left.
    int open = -1;
    QString reason;
    if (runOwnBatch(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION\nSELECT @@TRANCOUNT"), &reason,
                    &open)) {
        if (open == 0 && autocommitOn(odbcHandle())) {
            return true;
        }
        reason = open > 0   ? QStringLiteral("the server still counts %1 open transactions").arg(open)
                 : open < 0 ? QStringLiteral("the server did not say how many transactions it holds")
                            : QStringLiteral("the ODBC driver is not in autocommit mode");
    }
    markLost(QStringLiteral("its transaction could not be confirmed as rolled back (%1).").arg(reason));
    *error = m_lostReason;
    return false;
}

bool DbConnection::embeddedRollback(QString* error)
{
    QSqlDatabase db = database();
    if (db.rollback()) {
        return true;
    }
    *error = db.lastError().text();
    // SQLite ends a transaction itself on some errors (an interrupted write, a full disk) and
    // then refuses the rollback; its handle tells whether it is in autocommit again. Over ODBC
    // nothing tells without another statement, and the driver may still count a transaction.
    if (m_sqlite && sqlite3_get_autocommit(m_sqlite)) {
        return false;
    }
    markLost(QStringLiteral("its transaction could not be confirmed as rolled back (%1).").arg(*error));
    return false;
}

bool DbConnection::runOwnBatch(const QString& sql, QString* error, int* lastValue)
{
    void* dbc = odbcHandle();
    if (!dbc) {
        *error = QStringLiteral("The database connection is not open.");
        return false;
    }
    OdbcStatement::Result last;
    armDeadline(0);
    const bool ran = OdbcStatement::runBatch(dbc, sql, m_limits.statement, &last, error);
    disarmDeadline();
    if (lastValue) {
        bool ok = false;
        const int value = last.rows.size() == 1 && last.columns == 1 ? last.rows.at(0).at(0).toInt(&ok) : -1;
        *lastValue = ok ? value : -1;
    }
    return ran;
}

void DbConnection::markLost(const QString& reason)
{
    m_lostReason = QStringLiteral("The connection to the database was closed: %1").arg(reason);
    m_inTransaction = false;
    m_beginPending = false;
    // Closed, the server ends whatever it still holds of the connection, and nothing more is
    // written on it.
    m_prepared.reset();
    m_sqlite = nullptr;
    QSqlDatabase db = database();
    if (db.isValid()) {
        db.close();
    }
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
