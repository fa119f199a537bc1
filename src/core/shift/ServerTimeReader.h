#pragma once

#include "core/shift/ShiftCalendar.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class DbConnection;

// The server's clock as the terminal reads it: the job date and the shift follow it.
class ServerTimeReader
{
public:
    struct Reading
    {
        // The database layer failed: the program ends after showing error.
        bool failed = false;
        QString error;
        // The clock's text as the server gave it, and the time read from it.
        QString text;
        std::optional<QDateTime> time;
    };

    explicit ServerTimeReader(std::shared_ptr<DbConnection> connection);

    // Never throws: a failure is in the reading.
    Reading read() const;
    // The shift of a reading; nullopt when it holds no time.
    static std::optional<ShiftInfo> shiftOf(const Reading& reading);

private:
    std::shared_ptr<DbConnection> m_connection;
};
