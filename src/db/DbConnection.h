#pragma once

#include <QSqlDatabase>
#include <QString>

// The one shared database connection of the process, as DbConnector opened it. Every DbSession
// runs its statements here. On the embedded engine each statement first goes through the T-SQL
// adapter, which reads stored procedure bodies from this same database.
class DbConnection
{
public:
    enum class Engine { SqlServer, Sqlite };

    DbConnection(const QString& connectionName, Engine engine, bool adaptStatements);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;
    Engine engine() const { return m_engine; }
    bool adaptsStatements() const { return m_adapt; }

    // The statement as this engine runs it. False (with the reason) when the adapter does not know
    // one of its constructs; the statement must then be treated as refused.
    bool prepareStatement(const QString& sql, QString* out, QString* error) const;

    // The one transaction of the shared connection. Tracked here because drivers differ on a
    // commit or rollback without a transaction (QODBC answers true); false with the reason.
    bool beginTransaction(QString* error);
    bool commitTransaction(QString* error);
    bool rollbackTransaction(QString* error);
    bool inTransaction() const { return m_inTransaction; }

private:
    QString m_name;
    Engine m_engine;
    bool m_adapt;
    bool m_inTransaction = false;
};
