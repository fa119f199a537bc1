#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <list>
#include <memory>

class QSqlDatabase;

// Queries already prepared on one embedded connection, by statement text, the least recently used
// finalized first. The clock and the panels send the same text again and again; compiling it each
// time cost more than running it. Not safe across threads: it belongs to its connection.
class PreparedStatementCache
{
public:
    // Keeps at least one query.
    explicit PreparedStatementCache(int capacity);
    ~PreparedStatementCache();
    PreparedStatementCache(const PreparedStatementCache&) = delete;
    PreparedStatementCache& operator=(const PreparedStatementCache&) = delete;

    // The query prepared for text on db, kept from before or prepared now; null (with the
    // engine's reason) when the engine refuses to prepare it.
    QSqlQuery* acquire(const QSqlDatabase& db, const QString& text, QString* error);
    // Finalizes the query of text: a failed run leaves a statement that may not reset cleanly.
    void discard(const QString& text);
    // Finalizes every query; needed before the connection closes.
    void clear();

    int size() const { return int(m_order.size()); }

private:
    struct Entry
    {
        QString text;
        std::unique_ptr<QSqlQuery> query;
    };
    using List = std::list<Entry>;

    const int m_capacity;
    List m_order; // most recently used first
    QHash<QString, List::iterator> m_index;
};
