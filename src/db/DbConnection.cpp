#include "DbConnection.h"

#include "db/embedded/TsqlAdapter.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

DbConnection::DbConnection(const QString& connectionName, Engine engine, bool adaptStatements)
    : m_name(connectionName), m_engine(engine), m_adapt(adaptStatements)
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
