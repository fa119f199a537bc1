/*
 * Runs statements for one screen on the shared DbConnection and keeps their results in memory.
 * run() checks the connection, sets the embedded engine's deadline, has the connection adapt the
 * SQL, then picks a path. On the sqlserver engine over ODBC, a write goes through OdbcStatement
 * with any pending BEGIN in the same batch; a statement with its own time limit goes through
 * runDirect. Everything else goes through Qt, using the connection's kept compiled statements when
 * it has them. Rows are copied into one flat row-major cell vector, so the cursor methods read
 * memory after the query has ended. Transactions are handed on to the connection.
 */
#include "DbSession.h"

#include "DbConnection.h"
#include "DbError.h"
#include "FieldText.h"
#include "OdbcStatement.h"
#include "PreparedStatementCache.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <climits>
#include <optional>

DbSession::DbSession() = default;
DbSession::~DbSession() = default;

void DbSession::SetConnection(std::shared_ptr<DbConnection> connection)
{
    m_connection = std::move(connection);
}

// A lost connection is reported with its own reason before the open check, so its lost reason wins
// over the generic "not open" text.
std::shared_ptr<DbConnection> DbSession::requireConnection() const
{
    if (m_connection && m_connection->lost())
        throw DbError(m_connection->lostReason());
    if (!m_connection || !m_connection->database().isOpen())
        throw DbError(QStringLiteral("The database connection is not open."));
    return m_connection;
}

namespace {

// A capacity in cells, not rows. For example, 100 rows of 50 columns is 5000 cells, which is over
// the limit, so CloseQuery frees that room.
constexpr qsizetype kKeptCells = 4096;

// Arms the embedded engine's deadline for one statement, whatever way the statement ends.
class DeadlineScope
{
public:
    DeadlineScope(DbConnection& connection, int seconds) : m_connection(connection)
    {
        m_connection.armDeadline(seconds);
    }
    ~DeadlineScope() { m_connection.disarmDeadline(); }
    DeadlineScope(const DeadlineScope&) = delete;
    DeadlineScope& operator=(const DeadlineScope&) = delete;

private:
    DbConnection& m_connection;
};

// Only text that starts, after whitespace, with INSERT, UPDATE or DELETE counts. A statement that
// begins with a comment or WITH takes the read paths.
bool isWrite(const QString& statement)
{
    static const QRegularExpression kWrite(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return kWrite.match(statement).hasMatch();
}

} // namespace

// The session's own limit wins when positive. With the default at 15 s and m_timeLimit at 3, the
// statement gets 3 s. m_rowsAffected stays -1 for a select or a failure.
bool DbSession::run(const QString& sql, bool keepRows)
{
    const auto connection = requireConnection();
    m_rowsAffected = -1;
    const int defaultLimit = connection->timeLimits().statement;
    const int limit = m_timeLimit > 0 ? m_timeLimit : defaultLimit;
    // The adapter's own look-ups count against the statement's time too.
    DeadlineScope deadline(*connection, connection->engine() == DbConnection::Engine::Sqlite ? limit : 0);
    QString statement;
    QString error;
    if (!connection->prepareStatement(sql, &statement, &error)) {
        m_lastError = error;
        return false;
    }
    bool ok = false;
    // Needs both the sqlserver engine and an ODBC handle.
    const bool server = connection->engine() == DbConnection::Engine::SqlServer && connection->odbcHandle();
    // The transaction's BEGIN, when this is its first statement.
    const QString head = server ? connection->takeBatchHead() : QString();
    if (server && isWrite(statement)) {
        qint64 rows = -1;
        ok = OdbcStatement::runWrite(connection->odbcHandle(), head + statement, limit, &rows, &m_lastError);
        if (ok) {
            m_lastError.clear();
            m_rowsAffected = int(qMin(rows, qint64(INT_MAX)));
        }
    } else if (!head.isEmpty() && !beginAlone(*connection, head, limit)) {
        ok = false;
    } else if (server && limit != defaultLimit) {
        ok = runDirect(*connection, statement, limit, keepRows);
    } else {
        ok = runWithQt(*connection, statement, keepRows);
    }
    // Only a failure that came with a passed deadline gets the timeout text put in front of the
    // driver's reason.
    if (!ok && connection->deadlinePassed()) {
        m_lastError =
            QStringLiteral("Timeout expired: the statement ran longer than %1 s and was stopped. %2")
                .arg(limit)
                .arg(m_lastError);
    }
    return ok;
}

bool DbSession::beginAlone(DbConnection& connection, const QString& head, int limit)
{
    OdbcStatement::Result ignored;
    return OdbcStatement::runBatch(connection.odbcHandle(), head.trimmed(), limit, &ignored, &m_lastError);
}

// With the cache, the statement is prepared once and exec() runs it with no text. Without it, a
// fresh query runs the text. When keepRows is false, a select's rows are not fetched at all.
bool DbSession::runWithQt(DbConnection& connection, const QString& statement, bool keepRows)
{
    PreparedStatementCache* kept = connection.preparedStatements();
    std::optional<QSqlQuery> own;
    QSqlQuery* q = nullptr;
    bool ran = false;
    if (kept) {
        q = kept->acquire(connection.database(), statement, &m_lastError);
        if (!q)
            return false;
        ran = q->exec();
    } else {
        own.emplace(connection.database());
        // Forward-only: over ODBC a scrollable query would become a server-side cursor.
        own->setForwardOnly(true);
        q = &*own;
        ran = own->exec(statement);
    }
    // A statement that failed is not kept: should its reset fail too, Qt's driver finalizes it and
    // it would refuse every later run.
    auto refuse = [&](const QString& reason) {
        m_lastError = reason;
        if (kept)
            kept->discard(statement);
        return false;
    };
    QSqlQuery& query = *q;
    if (!ran)
        return refuse(query.lastError().text());
    m_lastError.clear();
    if (query.isSelect()) {
        if (keepRows) {
            m_columnCount = query.record().count();
            // OpenQuery has already cleared the cells, so the rows fill them from the start, one
            // row's columns after another.
            while (query.next()) {
                for (int c = 0; c < m_columnCount; ++c)
                    m_cells.append(query.value(c));
                ++m_rowCount;
            }
            if (query.lastError().isValid()) {
                // A failure while fetching is a refused statement too: no partial result.
                m_cells.clear();
                m_rowCount = 0;
                m_columnCount = 0;
                return refuse(query.lastError().text());
            }
        }
    } else {
        m_rowsAffected = query.numRowsAffected();
    }
    // Ends the active result, so a kept statement is reset before acquire hands it out again.
    query.finish();
    return true;
}

// A row shorter than the column count is padded with null values, so the flat index in currentCell
// stays aligned. The affected count is clamped to the range -1 to INT_MAX.
bool DbSession::runDirect(DbConnection& connection, const QString& statement, int limit, bool keepRows)
{
    OdbcStatement::Result result;
    if (!OdbcStatement::run(connection.odbcHandle(), statement, limit, &result, &m_lastError))
        return false;
    m_lastError.clear();
    if (result.columns > 0) {
        if (keepRows) {
            m_columnCount = result.columns;
            m_rowCount = int(result.rows.size());
            m_cells.reserve(qsizetype(m_rowCount) * m_columnCount);
            for (const QVector<QVariant>& row : std::as_const(result.rows)) {
                for (int c = 0; c < m_columnCount; ++c)
                    m_cells.append(c < row.size() ? row.at(c) : QVariant());
            }
        }
    } else {
        m_rowsAffected = int(qBound(qint64(-1), result.rowsAffected, qint64(INT_MAX)));
    }
    return true;
}

bool DbSession::OpenQuery(const QString& sql)
{
    CloseQuery();
    if (!run(sql, true))
        return false;
    m_open = true;
    // Position 0 is the first row. An empty result starts at -1, which IsEof reports as the end.
    m_position = m_rowCount == 0 ? -1 : 0;
    return true;
}

bool DbSession::IsEof() const
{
    return !m_open || m_position < 0 || m_position >= m_rowCount;
}

int DbSession::RecordCount() const
{
    return m_open ? m_rowCount : 0;
}

void DbSession::MoveFirst()
{
    if (m_open)
        m_position = m_rowCount == 0 ? -1 : 0;
}

// Stops at m_rowCount, which IsEof reads as past the end. It never wraps, and it does nothing on
// an empty result.
void DbSession::MoveNext()
{
    if (m_open && m_position >= 0 && m_position < m_rowCount)
        ++m_position;
}

// Cells are row-major. With 3 columns, row 2 column 1 is at 2*3+1 = 7.
const QVariant& DbSession::currentCell(int column) const
{
    if (IsEof())
        throw DbError(QStringLiteral("No current row: the result is empty or at its end."));
    if (column < 0 || column >= m_columnCount)
        throw DbError(QStringLiteral("Column %1 does not exist (the result has %2 columns).")
                          .arg(column)
                          .arg(m_columnCount));
    return m_cells.at(qsizetype(m_position) * m_columnCount + column);
}

// The engine flag lets FieldText format a value the way the embedded engine stores it, which
// differs from the server's.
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
    // A small result's room is kept for the next one; a long list's is given back.
    if (m_cells.capacity() > kKeptCells)
        m_cells = QVector<QVariant>();
    else
        m_cells.clear();
    m_rowCount = 0;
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

// The rollback's own outcome is ignored. rollbackTransaction itself closes the connection and
// marks it lost when it cannot confirm the state, so later statements fail with that reason.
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

// Unlike BeginTrans and CommitTrans, this returns false instead of throwing, and it does not test
// lost() before calling the connection.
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
