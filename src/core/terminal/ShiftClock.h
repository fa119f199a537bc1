#pragma once

#include "core/shift/ServerTimeReader.h"
#include "core/shift/ShiftCalendar.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class DbConnection;
class ProgramEnd;

// The job date and shift as the server's clock gives them, and the operator's idle time. A clock
// the database cannot read ends the program.
class ShiftClock : public QObject
{
    Q_OBJECT

public:
    ShiftClock(std::shared_ptr<DbConnection> connection, ProgramEnd& end, QObject* parent = nullptr);

    // An invalid date until the clock has been read.
    QDate jobDate() const { return m_jobDate; }
    // The job date as YYYY/MM/DD.
    QString slashedDate() const { return ShiftCalendar::slashedDate(m_jobDate); }
    QString shiftLabel() const { return m_shiftLabel; }
    // Milliseconds without operator action; the idle return happens at a minute.
    int idleMs() const { return m_idleMs; }
    // While a roll entry is open the idle time stands still.
    bool entryInProgress() const { return m_entryInProgress; }

    // fnServerTime: the server's date and time as text; empty when the clock gives nothing. A
    // database error is told and ends the program.
    QString serverTime();
    // sbShowShift: job date and shift for the server's time. Throws std::runtime_error when the
    // time cannot be read as a date, and ProgramEnding when the program is ending.
    void showShift();
    // fnShiftIsCurrent: whether the shown shift is still the shift of the server's time; throws
    // like showShift.
    bool isCurrent();
    // One tick of the screen's timer: at a minute idle, the shift is shown anew and idleReturned.
    void tick(int intervalMs);
    // Any touch of the operator restarts the idle time.
    void acted() { m_idleMs = 0; }
    void setEntryInProgress(bool open) { m_entryInProgress = open; }
    // The screen became active: the next tick returns home.
    void activate();

signals:
    void shiftChanged();
    // The operator left the terminal alone for a minute.
    void idleReturned();

private:
    ShiftInfo currentShift();
    void setShift(const ShiftInfo& shift);

    ServerTimeReader m_server;
    ProgramEnd& m_end;
    QDate m_jobDate;
    QString m_shiftLabel;
    int m_idleMs = 0;
    bool m_entryInProgress = false;
};
