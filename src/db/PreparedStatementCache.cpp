/*
 * Keeps prepared queries in a list ordered by last use, with a hash from statement text to each
 * list node, so a lookup finds the node and moves it to the front. acquire prepares unknown text
 * and evicts from the back past capacity; discard and clear finalize entries.
 */
#include "PreparedStatementCache.h"

#include <QSqlDatabase>
#include <QSqlError>

PreparedStatementCache::PreparedStatementCache(int capacity) : m_capacity(qMax(1, capacity)) {}

PreparedStatementCache::~PreparedStatementCache()
{
    clear();
}

QSqlQuery* PreparedStatementCache::acquire(const QSqlDatabase& db, const QString& text, QString* error)
{
    const auto it = m_index.constFind(text);
    if (it != m_index.constEnd()) {
        // splice moves the node without invalidating the iterator stored in m_index, so the hash
        // stays correct.
        m_order.splice(m_order.begin(), m_order, it.value());
        return m_order.front().query.get();
    }
    auto query = std::make_unique<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(text)) {
        *error = query->lastError().text();
        return nullptr;
    }
    m_order.push_front({text, std::move(query)});
    m_index.insert(text, m_order.begin());
    // With capacity 2 and texts A, B cached, acquiring C evicts whichever of A and B was used less
    // recently.
    while (int(m_order.size()) > m_capacity) {
        m_index.remove(m_order.back().text);
        m_order.pop_back();
    }
    return m_order.front().query.get();
}

void PreparedStatementCache::discard(const QString& text)
{
    const auto it = m_index.find(text);
    if (it == m_index.end())
        return;
    m_order.erase(it.value());
    m_index.erase(it);
}

void PreparedStatementCache::clear()
{
    m_index.clear();
    m_order.clear();
}
