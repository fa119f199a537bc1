/*
 * Runs SQL on a raw ODBC connection handle through a statement handle of its own, so the query
 * time limit can be set before the statement executes. start sets the handle up and executes. run
 * reads one result; runBatch reads every result of a batch to the end and keeps the last one;
 * runWrite adds @@ROWCOUNT after a write and takes the count from that last result. readRows
 * describes the columns once, and readValue turns each cell into a QVariant according to its SQL
 * type. The handle is freed when StatementHandle leaves scope, which is after all results have
 * been read.
 */
#include "OdbcStatement.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

namespace OdbcStatement {

namespace {

// Collects each diagnostic record of the handle, numbered from 1 until SQLGetDiagRecW stops
// succeeding, and joins the messages with spaces.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList texts;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRecW(type, handle, i, state, &native, message,
                                           SQLSMALLINT(sizeof(message) / sizeof(SQLWCHAR)), &length);
        if (!SQL_SUCCEEDED(r)) {
            break;
        }
        // length is the full length of the message and may be larger than the buffer, so it is
        // capped at the buffer less its terminator to keep the copy inside the array.
        texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(message),
                                    qMin<qsizetype>(length, sizeof(message) / sizeof(SQLWCHAR) - 1));
    }
    return texts.isEmpty() ? QStringLiteral("The ODBC driver gave no reason.") : texts.join(QLatin1Char(' '));
}

// Owns one statement handle and frees it on scope exit, but only when allocation succeeded; ok()
// lets start fall back to the connection's diagnostics.
class StatementHandle
{
public:
    explicit StatementHandle(SQLHDBC dbc)
    {
        m_ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_handle));
    }
    ~StatementHandle()
    {
        if (m_ok) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
        }
    }
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    bool ok() const { return m_ok; }
    SQLHSTMT get() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
    bool m_ok = false;
};

// Reads a column as UTF-16 text through repeated SQLGetData calls, adding each piece until the
// driver reports the whole value delivered or no more data.
bool readText(SQLHSTMT st, SQLUSMALLINT column, QVariant* out)
{
    QString text;
    SQLWCHAR buffer[2048];
    for (;;) {
        SQLLEN indicator = 0;
        // The buffer length is passed in bytes, as SQLGetData expects for wide characters.
        const SQLRETURN r = SQLGetData(st, column, SQL_C_WCHAR, buffer, sizeof(buffer), &indicator);
        if (r == SQL_NO_DATA) {
            break;
        }
        if (!SQL_SUCCEEDED(r)) {
            return false;
        }
        // A NULL gives a typed null QString, which FieldText turns into "".
        if (indicator == SQL_NULL_DATA) {
            *out = QVariant(QMetaType::fromType<QString>());
            return true;
        }
        // A longer value comes in pieces, each but the last filling the buffer less its terminator.
        const qsizetype room = qsizetype(sizeof(buffer) / sizeof(SQLWCHAR)) - 1;
        // The buffer holds 2048 units, so room is 2047. A 5000-character value arrives as 2047 and
        // 2047 characters; the last piece's indicator of 1812 bytes gives the remaining 906.
        // SQL_NO_TOTAL also means a full buffer.
        const qsizetype chars = (indicator == SQL_NO_TOTAL || indicator / qsizetype(sizeof(SQLWCHAR)) > room)
                                    ? room
                                    : indicator / qsizetype(sizeof(SQLWCHAR));
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), chars);
        // SQL_SUCCESS marks the last piece; SQL_SUCCESS_WITH_INFO means the value was cut and more
        // pieces follow.
        if (r == SQL_SUCCESS) {
            break;
        }
    }
    *out = text;
    return true;
}

// Reads a fixed-size C type in one SQLGetData call and reports NULL through isNull; on NULL, value
// keeps what it held before the call.
template <typename T>
bool readFixed(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT cType, T* value, bool* isNull)
{
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(st, column, cType, value, sizeof(T), &indicator))) {
        return false;
    }
    *isNull = indicator == SQL_NULL_DATA;
    return true;
}

// Chooses the C type from the described SQL type. Date-times, dates and times become Qt types; bit
// and whole numbers become qlonglong; floats, DECIMAL and NUMERIC become double; everything else
// is read as text.
bool readValue(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT sqlType, QVariant* out)
{
    bool isNull = false;
    switch (sqlType) {
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT ts{};
        if (!readFixed(st, column, SQL_C_TYPE_TIMESTAMP, &ts, &isNull)) {
            return false;
        }
        *out = isNull ? QVariant(QMetaType::fromType<QDateTime>())
                      : QVariant(QDateTime(QDate(ts.year, ts.month, ts.day),
                                           QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000))));
        return true;
    }
    case SQL_TYPE_DATE:
    case SQL_DATE: {
        SQL_DATE_STRUCT d{};
        if (!readFixed(st, column, SQL_C_TYPE_DATE, &d, &isNull)) {
            return false;
        }
        *out = isNull ? QVariant(QMetaType::fromType<QDate>()) : QVariant(QDate(d.year, d.month, d.day));
        return true;
    }
    case SQL_TYPE_TIME:
    case SQL_TIME: {
        SQL_TIME_STRUCT t{};
        if (!readFixed(st, column, SQL_C_TYPE_TIME, &t, &isNull)) {
            return false;
        }
        *out = isNull ? QVariant(QMetaType::fromType<QTime>()) : QVariant(QTime(t.hour, t.minute, t.second));
        return true;
    }
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
        SQLBIGINT n = 0;
        if (!readFixed(st, column, SQL_C_SBIGINT, &n, &isNull)) {
            return false;
        }
        *out = isNull ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(n));
        return true;
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        SQLDOUBLE d = 0;
        if (!readFixed(st, column, SQL_C_DOUBLE, &d, &isNull)) {
            return false;
        }
        *out = isNull ? QVariant(QMetaType::fromType<double>()) : QVariant(double(d));
        return true;
    }
    default:
        return readText(st, column, out);
    }
}

} // namespace

namespace {

// Sets the handle up (forward-only, the time limit) and executes sql; false with the driver's
// reason when the handle cannot be set up. *executed: what the execute returned.
bool start(StatementHandle& stmt, SQLHDBC dbc, int timeoutSeconds, const QString& sql, SQLRETURN* executed,
           QString* error)
{
    // The handle was never allocated, so the reason is in the connection's diagnostics, not in a
    // statement's.
    if (!stmt.ok()) {
        *error = diagnostics(SQL_HANDLE_DBC, dbc);
        return false;
    }
    const SQLHSTMT st = stmt.get();
    // The cursor type's result is not checked, so the statement still runs when a driver refuses
    // it.
    SQLSetStmtAttr(st, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY),
                   SQL_IS_UINTEGER);
    // qMax turns a negative limit into 0, which ODBC reads as no time limit.
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT,
                                      reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(timeoutSeconds, 0))),
                                      SQL_IS_UINTEGER))) {
        *error = diagnostics(SQL_HANDLE_STMT, st);
        return false;
    }
    // The UTF-16 copy lives until the call returns, and its count of units is passed as the
    // length.
    std::u16string text = sql.toStdU16String();
    *executed = SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(text.data()), SQLINTEGER(text.size()));
    return true;
}

// Reads every row of the current result (columns > 0) into out.
bool readRows(SQLHSTMT st, SQLSMALLINT columns, Result* out, QString* error)
{
    // Column types are described once per result and reused for every row.
    QVector<SQLSMALLINT> types(columns);
    QStringList names;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(st, c, name, SQLSMALLINT(sizeof(name) / sizeof(SQLWCHAR)),
                                           &nameLength, &types[c - 1], &size, &digits, &nullable))) {
            *error = diagnostics(SQL_HANDLE_STMT, st);
            return false;
        }
        // qBound keeps the reported name length between 0 and the buffer less its terminator.
        names << QString::fromUtf16(
            reinterpret_cast<const char16_t*>(name),
            qBound(qsizetype(0), qsizetype(nameLength), qsizetype(sizeof(name) / sizeof(SQLWCHAR)) - 1));
    }
    out->columns = columns;
    out->names = names;
    for (;;) {
        const SQLRETURN fetched = SQLFetch(st);
        if (fetched == SQL_NO_DATA) {
            break;
        }
        if (!SQL_SUCCEEDED(fetched)) {
            *error = diagnostics(SQL_HANDLE_STMT, st);
            // Rows read so far are dropped, so a failure never hands back part of a result.
            out->rows.clear();
            return false;
        }
        QVector<QVariant> row(columns);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            if (!readValue(st, c, types[c - 1], &row[c - 1])) {
                *error = diagnostics(SQL_HANDLE_STMT, st);
                out->rows.clear();
                return false;
            }
        }
        out->rows.append(row);
    }
    return true;
}

// The name the write's own count comes back under: nothing a trigger selects can pass for it.
const QString kOwnCount = QStringLiteral("OWN_ROWCOUNT");
// The batch that carries a write on the wire: the write, then its own row count.
QString withOwnCount(const QString& write)
{
    // Example: "DELETE FROM t" becomes "DELETE FROM t\nSELECT @@ROWCOUNT AS OWN_ROWCOUNT".
    return write + QStringLiteral("\nSELECT @@ROWCOUNT AS ") + kOwnCount;
}

// A batch has a few results; a driver that keeps answering past this is not reading the batch.
constexpr int kMaxResults = 256;

} // namespace

// Reads only the first result of sql; *out is reset first, so a failure leaves no earlier result
// behind.
bool run(void* connectionHandle, const QString& sql, int timeoutSeconds, Result* out, QString* error)
{
    *out = Result{};
    const auto dbc = static_cast<SQLHDBC>(connectionHandle);
    StatementHandle stmt(dbc);
    SQLRETURN executed = SQL_ERROR;
    if (!start(stmt, dbc, timeoutSeconds, sql, &executed, error)) {
        return false;
    }
    const SQLHSTMT st = stmt.get();
    // SQL_NO_DATA from execute means a write matched no row, so the count is 0.
    if (executed == SQL_NO_DATA) {
        out->rowsAffected = 0;
        return true;
    }
    if (!SQL_SUCCEEDED(executed)) {
        *error = diagnostics(SQL_HANDLE_STMT, st);
        return false;
    }

    SQLSMALLINT columns = 0;
    // Without columns the statement gave no rows, and only its row count is read.
    SQLNumResultCols(st, &columns);
    if (columns <= 0) {
        SQLLEN count = -1;
        // When the driver cannot give the count, rowsAffected stays -1.
        if (SQL_SUCCEEDED(SQLRowCount(st, &count))) {
            out->rowsAffected = count;
        }
        return true;
    }
    return readRows(st, columns, out, error);
}

// *last is reset first, so a refused start leaves an empty result.
bool runBatch(void* connectionHandle, const QString& sql, int timeoutSeconds, Result* last, QString* error)
{
    *last = Result{};
    const auto dbc = static_cast<SQLHDBC>(connectionHandle);
    StatementHandle stmt(dbc);
    SQLRETURN r = SQL_ERROR;
    if (!start(stmt, dbc, timeoutSeconds, sql, &r, error)) {
        return false;
    }
    const SQLHSTMT st = stmt.get();
    // Read to the end, past errors: an error may come after the rows, and a statement handle
    // freed before the end costs a cancel on the wire.
    QStringList errors;
    // The first pass handles what execute returned and each later pass what SQLMoreResults
    // returned, for at most kMaxResults results.
    for (int n = 0; n < kMaxResults; ++n, r = SQLMoreResults(st)) {
        if (r == SQL_NO_DATA) {
            // On the first result, SQL_NO_DATA only says that the first write touched no row; on
            // any later result it means the batch has ended.
            if (n == 0) {
                continue; // the first statement changed no row; the batch goes on
            }
            break;
        }
        // These codes leave the handle unable to move on, so reading stops and the batch counts as
        // failed.
        if (r == SQL_INVALID_HANDLE || r == SQL_STILL_EXECUTING || r == SQL_NEED_DATA) {
            errors << QStringLiteral("The ODBC driver did not read the batch to its end.");
            break;
        }
        // Each pass starts from an empty Result, so a failed or row-less last result leaves *last
        // with columns 0.
        Result result;
        if (!SQL_SUCCEEDED(r)) {
            const QString reason = diagnostics(SQL_HANDLE_STMT, st);
            // The same reason reported again by a later result is recorded only once.
            if (!errors.contains(reason)) {
                errors << reason;
            }
        } else {
            SQLSMALLINT columns = 0;
            QString reason;
            // readRows runs only for a result with columns; a write's result adds no rows.
            if (SQL_SUCCEEDED(SQLNumResultCols(st, &columns)) && columns > 0 &&
                !readRows(st, columns, &result, &reason)) {
                errors << reason;
            }
        }
        *last = result;
    }
    // Every result was read before reporting, so the error text holds each distinct reason in the
    // order it came.
    if (!errors.isEmpty()) {
        *error = errors.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

// *rows stays -1 unless the batch's last result is the write's own count.
bool runWrite(void* connectionHandle, const QString& write, int timeoutSeconds, qint64* rows, QString* error)
{
    *rows = -1;
    Result count;
    if (!runBatch(connectionHandle, withOwnCount(write), timeoutSeconds, &count, error)) {
        return false;
    }
    // The count is used only when the last result is a single column named OWN_ROWCOUNT with
    // exactly one row; a trigger's rows or any other ending leaves -1.
    if (count.names.size() == 1 && count.names.at(0).compare(kOwnCount, Qt::CaseInsensitive) == 0 &&
        count.rows.size() == 1) {
        bool ok = false;
        // A value that is not a number, or is negative, also gives -1.
        const qint64 n = count.rows.at(0).at(0).toLongLong(&ok);
        *rows = ok && n >= 0 ? n : -1;
    }
    return true;
}

} // namespace OdbcStatement
