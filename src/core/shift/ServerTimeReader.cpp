/*
 * Wraps ServerTime so callers get a Reading instead of an exception: a failure sets failed and
 * error, otherwise the reading holds the text and its parsed time, which shiftOf turns into a
 * shift.
 */
#include "core/shift/ServerTimeReader.h"

#include "core/shift/ServerTime.h"

#include <exception>

ServerTimeReader::ServerTimeReader(std::shared_ptr<DbConnection> connection)
    : m_connection(std::move(connection))
{
}

ServerTimeReader::Reading ServerTimeReader::read() const
{
    Reading r;
    try {
        r.text = ServerTime::read(m_connection);
    } catch (const std::exception& e) {
        r.failed = true;
        r.error = QString::fromUtf8(e.what());
        return r;
    }
    r.time = ServerTime::parse(r.text);
    return r;
}

std::optional<ShiftInfo> ServerTimeReader::shiftOf(const Reading& reading)
{
    if (!reading.time) {
        return std::nullopt;
    }
    return ShiftCalendar::classify(*reading.time);
}
