#pragma once

#include <QByteArray>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

// One prepared INSERT on a raw SQLite connection, bound value by value in column order. A refused
// row throws std::runtime_error naming the table, which ends the whole generation.
class SqliteInsert
{
public:
    SqliteInsert(sqlite3* db, const char* table, std::initializer_list<const char*> columns);
    ~SqliteInsert();
    SqliteInsert(const SqliteInsert&) = delete;
    SqliteInsert& operator=(const SqliteInsert&) = delete;

    SqliteInsert& text(const QByteArray& value);
    SqliteInsert& text(const char* value);
    SqliteInsert& integer(qint64 value);
    SqliteInsert& real(double value);
    SqliteInsert& null();
    void exec();

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QByteArray m_table;
    int m_columns = 0;
    int m_next = 1;
};

// Runs one statement without results; throws std::runtime_error when it is refused.
void sqliteRun(sqlite3* db, const char* sql);
