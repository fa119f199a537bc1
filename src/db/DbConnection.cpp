#include "DbConnection.h"

#include "db/embedded/TsqlAdapter.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace {
// How long the busy handler sleeps between looks at a locked database.
constexpr int kBusySleepMs = 10;
} // namespace

DbConnection::DbConnection(const QString& connectionName, Engine engine, bool adaptStatements,
                           TimeLimits limits)
    : m_name(connectionName), m_engine(engine), m_adapt(adaptStatements), m_limits(limits)
{
}

DbConnection::~DbConnection()
{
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

bool DbConnection::prepareStatement(const QString& sql, QString* out, QString* error) const
{
    if (!m_adapt) {
        *out = sql;
        return true;
    }
    const QSqlDatabase db = database();
    auto lookup = [&db](const QString& name) -> std::optional<TsqlProcedure> {
        // Bound, never pasted: the name comes from the statement text.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT PARAMS, BODY FROM KT_PROCEDURE WHERE NAME = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return std::nullopt;
        TsqlProcedure proc;
        const QString params = q.value(0).toString();
        for (const QString& p : params.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!p.trimmed().isEmpty())
                proc.params.append(p.trimmed());
        }
        proc.body = q.value(1).toString();
        return proc;
    };
    return TsqlAdapter::rewrite(sql, lookup, out, error);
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
    if (!db.commit()) {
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
    if (!ok)
        *error = db.lastError().text();
    // Whatever the driver answered, the transaction is over: SQLite ends it on a failed
    // rollback, and ODBC returns to autocommit.
    m_inTransaction = false;
    return ok;
}

void DbConnection::installTimeLimit(sqlite3* handle)
{
    // Checked every thousand virtual-machine steps: a few microseconds apart.
    sqlite3_progress_handler(handle, 1000, &DbConnection::progress, this);
    // Replaces Qt's own busy timeout, so a lock wait ends at the same deadline as the statement.
    sqlite3_busy_handler(handle, &DbConnection::busy, this);
}

void DbConnection::armDeadline(int seconds)
{
    m_armed = seconds > 0;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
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
