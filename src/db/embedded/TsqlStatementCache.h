#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <list>
#include <optional>

// The T-SQL adapter's answers by statement text, the least recently used dropped first. A machine
// touch sends the same long statement again and again; rewriting it costs more than the query.
// Bounded by entries and by the characters of keys and answers together. Safe across threads.
class TsqlStatementCache
{
public:
    struct Answer
    {
        bool ok = false;
        QString text; // the SQLite statement, or the reason it was refused
    };

    TsqlStatementCache(int maxEntries, qsizetype maxChars);

    std::optional<Answer> find(const QString& tsql);
    // An answer larger than the whole budget is not kept.
    void insert(const QString& tsql, const Answer& answer);
    void clear();

    int size() const;
    qsizetype chars() const;

private:
    struct Entry
    {
        QString key;
        Answer answer;
    };
    using List = std::list<Entry>;

    static qsizetype costOf(const QString& key, const Answer& answer)
    {
        return key.size() + answer.text.size();
    }
    void evict();

    const int m_maxEntries;
    const qsizetype m_maxChars;
    mutable QMutex m_mutex;
    List m_order; // most recently used first
    QHash<QString, List::iterator> m_index;
    qsizetype m_chars = 0;
};
