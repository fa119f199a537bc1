/*
 * Wraps one prepared INSERT for loading many rows into one table. The constructor builds and
 * prepares the statement once. The bind methods fill its parameters left to right in column order
 * and return the object, so calls chain. exec checks that every column got a value, runs the
 * statement and readies it for the next row. Errors are thrown as std::runtime_error carrying the
 * table name and SQLite's message, and sqliteRun runs other SQL text the same way.
 */
#include "SqliteInsert.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

// The column names are joined as given, so the columns a and b give "INSERT INTO t (a, b) VALUES
// (?, ?)"; SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused for many rows.
SqliteInsert::SqliteInsert(sqlite3* db, const char* table, std::initializer_list<const char*> columns)
    : m_db(db), m_table(table), m_columns(int(columns.size()))
{
    QByteArray names;
    QByteArray marks;
    for (const char* c : columns) {
        if (!names.isEmpty()) {
            names += ", ";
            marks += ", ";
        }
        names += c;
        marks += '?';
    }
    const QByteArray sql = "INSERT INTO " + m_table + " (" + names + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK)
        fail("cannot prepare");
}

SqliteInsert::~SqliteInsert()
{
    sqlite3_finalize(m_stmt);
}

// Adds the table name and the connection's latest SQLite error message, as in "cannot prepare t:
// ...".
void SqliteInsert::fail(const char* what) const
{
    throw std::runtime_error(std::string(what) + " " + m_table.constData() + ": " + sqlite3_errmsg(m_db));
}

SqliteInsert& SqliteInsert::text(const QByteArray& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may be freed as soon as the call
    // returns; the explicit length keeps any zero bytes inside the value.
    sqlite3_bind_text(m_stmt, m_next++, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteInsert& SqliteInsert::text(const char* value)
{
    sqlite3_bind_text(m_stmt, m_next++, value, -1, SQLITE_TRANSIENT);
    return *this;
}

SqliteInsert& SqliteInsert::integer(qint64 value)
{
    sqlite3_bind_int64(m_stmt, m_next++, value);
    return *this;
}

SqliteInsert& SqliteInsert::real(double value)
{
    sqlite3_bind_double(m_stmt, m_next++, value);
    return *this;
}

SqliteInsert& SqliteInsert::null()
{
    sqlite3_bind_null(m_stmt, m_next++);
    return *this;
}

void SqliteInsert::exec()
{
    // SQLite numbers parameters from 1, so after one value per column m_next is m_columns + 1; too
    // few or too many values throw before the statement runs.
    if (m_next != m_columns + 1)
        throw std::runtime_error("row of " + std::string(m_table.constData()) + " has " +
                                 std::to_string(m_next - 1) + " values for " + std::to_string(m_columns) +
                                 " columns");
    // Reset before stepping, so the next row binds from 1 even if this insert throws.
    m_next = 1;
    const int rc = sqlite3_step(m_stmt);
    // The reset lets the same statement run again; the next row then replaces every binding.
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        fail("cannot insert into");
}

void sqliteRun(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    // sqlite3_exec allocates the error text, which has to be released with sqlite3_free; "refused"
    // is used when SQLite gives no text.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = std::string(sql) + ": " + (error ? error : "refused");
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}
