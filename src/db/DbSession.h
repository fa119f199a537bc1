#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class DbConnection;

// Runs SQL text on the shared connection and holds at most one open result.
// Results are read completely when opened (forward-only on the wire), so RecordCount, MoveFirst
// and MoveNext work on the rows in memory. Cheap to create: it only holds the shared connection.
class DbSession
{
public:
    DbSession();
    ~DbSession();
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    void SetConnection(std::shared_ptr<DbConnection> connection);

    // False when the statement was refused; the result is then closed.
    bool OpenQuery(const QString& sql);
    bool IsEof() const;
    int RecordCount() const;
    void MoveFirst();
    void MoveNext();
    // Column value of the current row as text: numbers as plain decimal text, dates and times as
    // "yyyy-MM-dd HH:mm:ss", NULL as "" (details in FieldText.h). Throws DbError when there is no
    // current row or column.
    QString FieldText(int column) const;
    bool FieldIsNull(int column) const;
    int FieldCount() const;
    void CloseQuery();

    // False when the statement was refused.
    bool Execute(const QString& sql);
    // Rows the last Execute inserted, changed or deleted itself (not its triggers); -1 when the
    // database did not say or the statement was refused. On the sqlserver engine a write is sent
    // with SELECT @@ROWCOUNT after it in its batch, so the session's NOCOUNT does not matter, and
    // an error anywhere in that batch (a trigger's too) refuses the write.
    int RowsAffected() const { return m_rowsAffected; }

    // Seconds a statement of this session may run before it is stopped and refused; 0 (the
    // default) takes the connection's statement limit.
    void SetTimeLimit(int seconds) { m_timeLimit = seconds; }

    // BeginTrans and CommitTrans throw DbError when the connection refuses them, so a write is
    // never reported as saved when it was not; a refused commit is rolled back first.
    // RollbackTrans runs on error paths: it never throws, false means nothing was rolled back by
    // it; when the connection's state could not be confirmed afterwards, it is lost (DbConnection).
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();

    // The driver's text for the last refused statement (diagnostics only).
    QString LastError() const;

private:
    // The cell of the current row; throws DbError when there is none.
    const QVariant& currentCell(int column) const;

    std::shared_ptr<DbConnection> requireConnection() const;
    // Runs one statement; rows (if any) are read into memory when keepRows is set.
    bool run(const QString& sql, bool keepRows);
    bool runWithQt(DbConnection& connection, const QString& statement, bool keepRows);
    // The sqlserver engine's pending BEGIN TRANSACTION in a batch of its own, before a statement
    // that cannot carry it.
    bool beginAlone(DbConnection& connection, const QString& head, int limit);
    // The sqlserver engine with a limit other than the connection's (see OdbcStatement.h).
    bool runDirect(DbConnection& connection, const QString& statement, int limit, bool keepRows);

    std::shared_ptr<DbConnection> m_connection;
    // The result's cells row after row: one allocation for the whole result.
    QVector<QVariant> m_cells;
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_position = -1;
    bool m_open = false;
    QString m_lastError;
    int m_rowsAffected = -1;
    int m_timeLimit = 0;
};
