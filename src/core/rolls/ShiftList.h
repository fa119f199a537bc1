#pragma once

#include "ShiftRoll.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class DbSession;

// The shift production list: which shift a list button means, the list query, and the list
// with its totals.
namespace ShiftList {

struct ShiftKey
{
    QString jobDate;   // YYYY/MM/DD
    QString shiftCode; // "D", "N" or "V"
};

// The shift shown on the screen: LBLDATE trimmed, and "(Day)" D, "(Night)" N, anything else V.
ShiftKey currentShift(const QString& jobDateCaption, const QString& shiftCaption);
// The shift before it: "(Evening)" -> N and "(Night)" -> D of the same job date, "(Day)" -> V of
// the calendar day before. nullopt when the job date is not a date (YYYY/MM/DD, blanks around
// the slashes allowed).
std::optional<ShiftKey> previousShift(const QString& jobDateCaption, const QString& shiftCaption);

struct Query
{
    QString jobDate; // trimmed here
    QString shiftCode;
    QString deptCode;    // "01".."07"
    QString machineCode; // trimmed here; empty when no machine is chosen (the list comes back empty)
};

// Columns of the list query, and of the grid that shows its rolls.
constexpr int kColumns = 30;

// sbLoadShiftRolls: the rolls of one machine, department, job date and shift that have a lot
// summary row and a day order with a known style.
QString statement(const Query& q);

// A row of the list query as a roll: values past the row's end are empty, values past the 30th
// are dropped.
ShiftRoll rollOf(const QStringList& columns);
// The roll's 30 values in the query's column order, as the grid holds them.
QStringList cellsOf(const ShiftRoll& roll);

struct Result
{
    enum class Status {
        Listed,  // at least one roll
        Empty,   // no roll
        Refused, // the query was not accepted: the server message
        Failed,  // a value could not be read (error holds the text)
    };
    Status status = Status::Empty;
    QVector<ShiftRoll> rolls;
    // Sum of the recorded weights, in double.
    double totalKg = 0;
    QString error;
};

Result load(DbSession& session, const Query& q);

// A listed roll as it is stored now, read by the key a correction names (roll number, job date,
// machine, shift, order line) with the list's columns: its lot may have changed since, and no
// row means it was deleted. Two rows mean the roll number is held twice.
QString storedRollStatement(const ShiftRoll& listed);
Result loadStoredRoll(DbSession& session, const ShiftRoll& listed);

// SPCNT: the roll count as "#,##0".
QString countText(int rolls);
// SPKG: the total as "#,###,##0.00" followed by two blanks and "(Kg)".
QString totalKgText(double kg);

} // namespace ShiftList
