#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class DbConnection;

// The database server's clock: shifts and job dates follow it, never the terminal's own clock.
namespace ServerTime {

inline const QString kStatement = QStringLiteral(" SELECT GETDATE() ");

// Reads the clock with a short-lived session on the shared connection, within the connection's
// clock time limit. Empty text when it gives no row; a refused or timed-out read throws DbError.
QString read(const std::shared_ptr<DbConnection>& connection);

// "yyyy-MM-dd HH:mm:ss" with an optional fraction of a second, as both engines give it.
// The result holds the server's wall-clock time as read (no time-zone or daylight-saving
// shift); nullopt for anything else, empty text included.
std::optional<QDateTime> parse(const QString& text);

} // namespace ServerTime
