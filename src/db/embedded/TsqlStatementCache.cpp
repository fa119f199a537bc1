/*
 * An LRU map from statement text to answer: a std::list keeps the entries most recently used
 * first, and a hash maps each key to its list node, so no lookup, promotion or removal searches
 * the list. Every public method takes the one mutex, and evict relies on its caller already
 * holding it.
 */
#include "TsqlStatementCache.h"

#include <QMutexLocker>

TsqlStatementCache::TsqlStatementCache(int maxEntries, qsizetype maxChars)
    : m_maxEntries(maxEntries), m_maxChars(maxChars)
{
}

std::optional<TsqlStatementCache::Answer> TsqlStatementCache::find(const QString& tsql)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_index.constFind(tsql);
    if (it == m_index.constEnd())
        return std::nullopt;
    // splice relinks the node to the front without invalidating the iterator stored in m_index.
    m_order.splice(m_order.begin(), m_order, it.value());
    return it.value()->answer;
}

void TsqlStatementCache::insert(const QString& tsql, const Answer& answer)
{
    const qsizetype cost = costOf(tsql, answer);
    QMutexLocker lock(&m_mutex);
    if (cost > m_maxChars || m_maxEntries <= 0)
        return;
    const auto it = m_index.find(tsql);
    if (it != m_index.end()) {
        // Replacing a key first removes the old entry and its cost, so each key is counted once in
        // m_chars.
        m_chars -= costOf(it.value()->key, it.value()->answer);
        m_order.erase(it.value());
        m_index.erase(it);
    }
    m_order.push_front({tsql, answer});
    m_index.insert(tsql, m_order.begin());
    m_chars += cost;
    evict();
}

void TsqlStatementCache::evict()
{
    while (!m_order.empty() && (int(m_order.size()) > m_maxEntries || m_chars > m_maxChars)) {
        const Entry& last = m_order.back();
        m_chars -= costOf(last.key, last.answer);
        m_index.remove(last.key);
        m_order.pop_back();
    }
}

void TsqlStatementCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_index.clear();
    m_order.clear();
    m_chars = 0;
}

int TsqlStatementCache::size() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_order.size());
}

qsizetype TsqlStatementCache::chars() const
{
    QMutexLocker lock(&m_mutex);
    return m_chars;
}
