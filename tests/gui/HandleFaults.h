#pragma once

// Faults of the embedded engine's own database handle, put in through SQLite's hooks: the commit
// refused, or the link lost at a chosen point, from which on the handle refuses every statement
// (BEGIN, COMMIT and ROLLBACK included) the way a dropped server link does. Closing the handle
// then undoes whatever was left open, as the server does for a connection that went away.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

class HandleFaults
{
public:
    explicit HandleFaults(const QSqlDatabase& db) : m_db(db)
    {
        const QVariant h = m_db.driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") == 0) {
            m_handle = *static_cast<sqlite3* const*>(h.constData());
        }
        if (m_handle) {
            sqlite3_set_authorizer(m_handle, &HandleFaults::authorize, this);
            sqlite3_create_function_v2(m_handle, "fault_point", 0, SQLITE_UTF8, this, &HandleFaults::point,
                                       nullptr, nullptr, nullptr);
        }
    }
    ~HandleFaults() { release(); }
    HandleFaults(const HandleFaults&) = delete;
    HandleFaults& operator=(const HandleFaults&) = delete;

    bool ok() const { return m_handle != nullptr; }

    // Every COMMIT fails; the engine turns it into a rollback.
    void refuseCommit() { sqlite3_commit_hook(m_handle, &HandleFaults::refuse, this); }
    // The link goes as soon as a transaction has begun.
    void dropAfterBegin() { m_dropAtBegin = true; }
    // The link goes once `op` ("INSERT", "UPDATE", "DELETE") has written its n-th row to `table`;
    // the statement that wrote it still completes. False when the trigger cannot be made.
    bool dropAfterWrite(const QString& op, const QString& table, int n)
    {
        m_rowsBeforeDrop = n;
        QSqlQuery q(m_db);
        return q.exec(QStringLiteral("CREATE TEMP TRIGGER fault_drop AFTER %1 ON main.%2 "
                                     "BEGIN SELECT fault_point(); END")
                          .arg(op, table));
    }
    bool dropped() const { return m_dropped; }
    // Whether the engine still holds a transaction open on this handle.
    bool inTransaction() const { return m_handle && sqlite3_get_autocommit(m_handle) == 0; }

    // Takes the hooks away and closes the handle.
    void close()
    {
        release();
        m_db.close();
    }

private:
    void release()
    {
        if (m_handle && m_db.isOpen()) {
            sqlite3_set_authorizer(m_handle, nullptr, nullptr);
            sqlite3_commit_hook(m_handle, nullptr, nullptr);
        }
        m_handle = nullptr;
    }

    static int authorize(void* self, int action, const char* what, const char*, const char*, const char*)
    {
        auto* f = static_cast<HandleFaults*>(self);
        if (f->m_dropped) {
            return SQLITE_DENY;
        }
        if (action == SQLITE_TRANSACTION && f->m_dropAtBegin && qstrcmp(what, "BEGIN") == 0) {
            // This BEGIN still runs; nothing after it does.
            f->m_dropped = true;
        }
        return SQLITE_OK;
    }
    static void point(sqlite3_context* ctx, int, sqlite3_value**)
    {
        auto* f = static_cast<HandleFaults*>(sqlite3_user_data(ctx));
        if (--f->m_rowsBeforeDrop == 0) {
            f->m_dropped = true;
        }
        sqlite3_result_null(ctx);
    }
    static int refuse(void*) { return 1; }

    QSqlDatabase m_db;
    sqlite3* m_handle = nullptr;
    bool m_dropAtBegin = false;
    bool m_dropped = false;
    int m_rowsBeforeDrop = 0;
};
