/*
 * Opens the database file straight through the SQLite C API, with the routines registered by
 * knitterm_sqlext_register and the history MAKE_JAN registered as MAKE_JAN_HISTORY, so the
 * benchmark can time statements alone. The constructor opens the file and registers the routines,
 * throwing std::runtime_error on any failure. run, value and changes all work on that one
 * connection. openLikeStartup opens a connection of its own that lasts only for the call.
 */
#include "RawDatabase.h"

#include "HistoryMakeJan.h"

#include "db/embedded/sqlext.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

sqlite3* openWithRoutines(const QString& path)
{
    sqlite3* db = nullptr;
    // A failed sqlite3_open_v2 may still return a handle that carries the message, so the message
    // is read before the handle is closed. Closing a null handle does nothing. SQLITE_OPEN_CREATE
    // is not passed, so a missing file fails here rather than turning into an empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string text = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw std::runtime_error(path.toStdString() + ": " + text);
    }
    char* error = nullptr;
    // On failure the message is freed with sqlite3_free and the handle is closed before the throw,
    // because the caller never receives the handle.
    if (knitterm_sqlext_register(db, &error) != SQLITE_OK) {
        const std::string text = error ? error : "cannot register the routines";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error(text);
    }
    return db;
}

} // namespace

RawDatabase::RawDatabase(const QString& path) : m_db(openWithRoutines(path))
{
    if (bench_register_history_make_jan(m_db, "MAKE_JAN_HISTORY") != SQLITE_OK)
        throw std::runtime_error("cannot register MAKE_JAN_HISTORY");
}

RawDatabase::~RawDatabase()
{
    sqlite3_close(m_db);
}

int RawDatabase::run(const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("refused: ") + sqlite3_errmsg(m_db) + "\n" + sql.constData());
    const int columns = sqlite3_column_count(stmt);
    int rows = 0;
    int rc;
    // Each column is fetched as text and thrown away, so the timing includes the conversion a
    // caller would pay for. rows counts the SQLITE_ROW steps.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(stmt, c);
        ++rows;
    }
    sqlite3_finalize(stmt);
    // The statement is finalized before the check, so it is released on the throwing path too. Any
    // result other than SQLITE_DONE ends the loop early and is reported together with the SQL.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("failed: ") + sqlite3_errmsg(m_db) + "\n" + sql.constData());
    return rows;
}

QByteArray RawDatabase::value(const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("refused: ") + sqlite3_errmsg(m_db) + "\n" + sql.constData());
    QByteArray out;
    // Only one step is taken. With no row, out stays empty.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

int RawDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

void RawDatabase::openLikeStartup(const QString& path)
{
    sqlite3* db = openWithRoutines(path);
    // The three probes are each stepped to the end and their rows ignored. A probe that fails to
    // prepare is skipped, and finalizing a null statement does nothing.
    for (const char* sql : {"SELECT COUNT(*) FROM sqlite_master", "SELECT GETDATE()", " SELECT GETDATE() "}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}
