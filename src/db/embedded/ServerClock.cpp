/*
 * Writes row ID 1 of KT_SERVER_CLOCK, which GETDATE() reads, with INSERT OR REPLACE. pin stores a
 * local timestamp and a zero offset, shift stores a null timestamp and an offset in milliseconds,
 * and release stores a null timestamp and zero.
 */
#include "ServerClock.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

bool store(QSqlDatabase& db, const QVariant& pinnedAt, qint64 offsetMs)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO KT_SERVER_CLOCK (ID, PINNED_AT, OFFSET_MS) "
                                  "VALUES (1, ?, ?)")))
        return false;
    q.addBindValue(pinnedAt);
    q.addBindValue(offsetMs);
    return q.exec();
}

} // namespace

namespace ServerClock {

bool pin(QSqlDatabase& db, const QDateTime& at)
{
    if (!at.isValid())
        return false;
    return store(db, at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), 0);
}

bool shift(QSqlDatabase& db, qint64 seconds)
{
    // For example, shift(db, 90) stores 90000.
    return store(db, QVariant(QMetaType::fromType<QString>()), seconds * 1000);
}

bool release(QSqlDatabase& db)
{
    return store(db, QVariant(QMetaType::fromType<QString>()), 0);
}

} // namespace ServerClock
