#include "core/shift/ServerTime.h"

#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbSession.h"

#include <QRegularExpression>

namespace ServerTime {

QString read(const std::shared_ptr<DbConnection>& connection)
{
    DbSession session;
    session.SetConnection(connection);
    if (connection) {
        session.SetTimeLimit(connection->timeLimits().clock);
    }
    // A clock read that fails is a lost server, whatever the driver says of the connection.
    if (!session.OpenQuery(kStatement)) {
        throw DbError(session.LastError());
    }
    return session.IsEof() ? QString() : session.FieldText(0);
}

std::optional<QDateTime> parse(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int ms =
        m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // UTC only as a container: the server's local wall clock must not move across a
    // daylight-saving gap of the terminal's own time zone.
    return QDateTime(date, time, Qt::UTC);
}

} // namespace ServerTime
