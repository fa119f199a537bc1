/*
 * Reads the server's clock through the shared connection, turns it into the job date and shift
 * label kept here, and counts the operator's idle time on each timer tick. Every read first asks
 * ProgramEnd whether the program is ending, and a failed read is handed to it. setShift is the one
 * place the date and label change, and it emits shiftChanged.
 */
#include "core/terminal/ShiftClock.h"

#include "core/shift/IdleClock.h"
#include "core/shift/ProgramEnding.h"
#include "core/shift/ServerTime.h"
#include "core/terminal/ProgramEnd.h"
#include "core/terminal/TerminalTexts.h"

#include <stdexcept>

ShiftClock::ShiftClock(std::shared_ptr<DbConnection> connection, ProgramEnd& end, QObject* parent)
    : QObject(parent), m_server(std::move(connection)), m_end(end)
{
}

QString ShiftClock::serverTime()
{
    // Once ending, no statement is sent; the empty text is the same one a failed read returns.
    if (m_end.ending()) {
        return QString();
    }
    const ServerTimeReader::Reading reading = m_server.read();
    if (reading.failed) {
        m_end.fail(reading.error);
        return QString();
    }
    return reading.text;
}

void ShiftClock::setShift(const ShiftInfo& shift)
{
    m_jobDate = shift.jobDate;
    m_shiftLabel = shift.label;
    emit shiftChanged();
}

ShiftInfo ShiftClock::currentShift()
{
    const QString text = serverTime();
    // serverTime gives an empty text both when ending and when the clock gave nothing, so ending
    // is checked first to throw ProgramEnding rather than a parse error.
    if (m_end.ending()) {
        throw ProgramEnding{};
    }
    const auto t = ServerTime::parse(text);
    if (!t) {
        throw std::runtime_error(TerminalTexts::kBadServerTime.arg(text).toStdString());
    }
    return ShiftCalendar::classify(*t);
}

void ShiftClock::showShift()
{
    setShift(currentShift());
}

bool ShiftClock::isCurrent()
{
    return currentShift().label == m_shiftLabel;
}

void ShiftClock::tick(int intervalMs)
{
    const QString text = serverTime();
    if (m_end.ending()) {
        return;
    }
    const auto t = ServerTime::parse(text);
    // The shift is renewed only when IdleClock::tick returns true; it is told whether the server
    // time could be parsed.
    if (!IdleClock::tick(m_idleMs, m_entryInProgress, t.has_value(), intervalMs)) {
        return;
    }
    setShift(ShiftCalendar::classify(*t));
    emit idleReturned();
}

void ShiftClock::activate()
{
    m_idleMs = IdleClock::kIdleLimitMs;
    m_entryInProgress = false;
}
