#pragma once

#include <QDateTime>
#include <QSqlDatabase>

// The embedded database's server clock. GETDATE() answers from a row of KT_SERVER_CLOCK in the
// database file, so every connection to the file sees the same moment. Needs createSchema first.
namespace ServerClock {

// GETDATE() answers exactly this local moment until released.
bool pin(QSqlDatabase& db, const QDateTime& at);
// GETDATE() answers the real clock moved by seconds (and so runs on).
bool shift(QSqlDatabase& db, qint64 seconds);
// GETDATE() answers the real clock.
bool release(QSqlDatabase& db);

} // namespace ServerClock
