#include "DbSession.h"

#include "DbConnection.h"
#include "DbError.h"
#include "FieldText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

DbSession::DbSession() = default;
DbSession::~DbSession() = default;

void DbSession::SetConnection(std::shared_ptr<DbConnection> connection)
{
    m_connection = std::move(connection);
}

std::shared_ptr<DbConnection> DbSession::requireConnection() const
{
    if (!m_connection || !m_connection->database().isOpen())
        throw DbError(QStringLiteral("The database connection is not open."));
    return m_connection;
}

bool DbSession::run(const QString& sql, bool keepRows)
{
    m_rowsAffected = -1;
    const auto connection = requireConnection();
    QString statement;
    QString error;
    if (!connection->prepareStatement(sql, &statement, &error)) {
        m_lastError = error;
        return false;
    }
    QSqlQuery query(connection->database());
    // Forward-only: over ODBC a scrollable query would become a server-side cursor.
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        m_lastError = query.lastError().text();
        return false;
    }
    m_lastError.clear();
    if (!query.isSelect())
        m_rowsAffected = query.numRowsAffected();
    if (keepRows && query.isSelect()) {
        m_columnCount = query.record().count();
        while (query.next()) {
            QVector<QVariant> row;
            row.reserve(m_columnCount);
            for (int c = 0; c < m_columnCount; ++c)
                row.append(query.value(c));
            m_rows.append(row);
        }
        if (query.lastError().isValid()) {
            // A failure while fetching is a refused statement too: no partial result.
            m_lastError = query.lastError().text();
            m_rows.clear();
            m_columnCount = 0;
            return false;
        }
    }
    query.finish();
    return true;
}

bool DbSession::OpenQuery(const QString& sql, int cursorType, int lockType)
{
    Q_UNUSED(cursorType);
    Q_UNUSED(lockType);
    CloseQuery();
    if (!run(sql, true))
        return false;
    m_open = true;
    m_position = m_rows.isEmpty() ? -1 : 0;
    return true;
}

bool DbSession::IsEof() const
{
    return !m_open || m_position < 0 || m_position >= m_rows.size();
}

int DbSession::RecordCount() const
{
    return m_open ? int(m_rows.size()) : 0;
}

void DbSession::MoveFirst()
{
    if (m_open)
        m_position = m_rows.isEmpty() ? -1 : 0;
}

void DbSession::MoveNext()
{
    if (m_open && m_position >= 0 && m_position < m_rows.size())
        ++m_position;
}

const QVariant& DbSession::currentCell(int column) const
{
    if (IsEof())
        throw DbError(QStringLiteral("No current row: the result is empty or at its end."));
    const auto& row = m_rows.at(m_position);
    if (column < 0 || column >= row.size())
        throw DbError(QStringLiteral("Column %1 does not exist (the result has %2 columns).")
                          .arg(column)
                          .arg(row.size()));
    return row.at(column);
}

QString DbSession::FieldText(int column) const
{
    const QVariant& cell = currentCell(column);
    const bool embedded = m_connection && m_connection->engine() == DbConnection::Engine::Sqlite;
    return FieldText::fromValue(cell, embedded);
}

bool DbSession::FieldIsNull(int column) const
{
    return currentCell(column).isNull();
}

int DbSession::FieldCount() const
{
    return m_open ? m_columnCount : 0;
}

void DbSession::CloseQuery()
{
    m_rows.clear();
    m_columnCount = 0;
    m_position = -1;
    m_open = false;
}

bool DbSession::Execute(const QString& sql)
{
    return run(sql, false);
}

bool DbSession::BeginTrans()
{
    if (!requireConnection()->beginTransaction(&m_lastError))
        throw DbError(QStringLiteral("Cannot start a transaction: %1").arg(m_lastError));
    return true;
}

bool DbSession::CommitTrans()
{
    const auto connection = requireConnection();
    if (!connection->commitTransaction(&m_lastError)) {
        const QString reason = m_lastError;
        QString ignored;
        connection->rollbackTransaction(&ignored);
        throw DbError(QStringLiteral("The changes could not be saved and were rolled back: %1").arg(reason));
    }
    return true;
}

bool DbSession::RollbackTrans()
{
    if (!m_connection || !m_connection->database().isOpen()) {
        m_lastError = QStringLiteral("The database connection is not open.");
        return false;
    }
    return m_connection->rollbackTransaction(&m_lastError);
}

QString DbSession::LastError() const
{
    return m_lastError;
}
