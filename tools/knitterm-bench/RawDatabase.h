#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// A connection of our own to the same file through the SQLite C API, with the database routines
// registered as the embedded engine registers them (and the earlier MAKE_JAN as MAKE_JAN_HISTORY):
// what the statements cost with nothing of the program around them.
class RawDatabase
{
public:
    explicit RawDatabase(const QString& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Prepares, steps through every row reading every column as text, finalizes. Returns the
    // number of rows; throws std::runtime_error when SQLite refuses the statement.
    int run(const QByteArray& sql);
    // First column of the first row as text.
    QByteArray value(const QByteArray& sql);
    // Rows the last write changed itself (not through triggers).
    int changes() const;

    sqlite3* handle() const { return m_db; }

    // The cost of opening the file as the terminal does at start: open, routines, the two probes.
    static void openLikeStartup(const QString& path);

private:
    sqlite3* m_db = nullptr;
};
