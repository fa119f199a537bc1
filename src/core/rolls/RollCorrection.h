#pragma once

#include "ShiftRoll.h"
#include "WritePlan.h"

#include <QString>
#include <optional>

// Correcting and deleting a listed roll.
namespace RollCorrection {

// The roll's key as the roll record takes it over for a correction or deletion.
struct RollKey
{
    QString JOB_DATE;
    QString MACH_CODE;
    QString ORD_SERL;
    QString DAY_GUBUN;
};
RollKey rollKey(const ShiftRoll& roll);

// What the roll-entry panel shows for a listed roll (every value trimmed).
struct EntryView
{
    QString fabricName; // LBLSNAME: the fabric name
    QString makeDate;   // LBLMAKEDATE: job date, a blank, shift caption ("2024/01/31 (Evening)")
    QString worker;     // LBLWORKER: the worker's name
    QString rpm;        // LBLRPM
    QString lotNo;      // LBLLOT_NO
    QString passCom;    // LBLPASS_COM
    QString rollCount;  // LBLROLL_COUNT: THIS_COUNT
    QString rollNo;     // LBLROLL_NO
    QString weight;     // LBLWEIGHT
    // OPTIPT: 1..3 for "01".."03", 4 for anything else.
    int iptIndex = 4;
};
EntryView entryView(const ShiftRoll& roll);

// The entry fields a correction writes (the worker is the roll's workerCode).
struct Entry
{
    QString lotNo;     // LBLLOT_NO
    QString passCom;   // LBLPASS_COM
    QString rollCount; // LBLROLL_COUNT
    int iptIndex = 0;  // OPTIPT chosen; 0 or -1 for none
};

// The roll's new lot, PASS_COM, counter, inspection room and worker. nullopt when the counter is
// not a number.
std::optional<QString> rollStatement(const ShiftRoll& roll, const Entry& entry);
// The same lot, PASS_COM, inspection room and worker for the roll's work order. nullopt when
// WS_SERL or NAME_NO is not a number.
std::optional<QString> orderStatement(const ShiftRoll& roll, const Entry& entry);
// Both in one transaction: exactly one roll must change. The work order may match no row (NULL
// keys on the server, a closed line) without undoing the roll's correction; a closed order of the
// same line on the same machine shares its key, so it may match several.
std::optional<WritePlan> modifyPlan(const ShiftRoll& roll, const Entry& entry);

// Removes the roll as listed (its lot as the list query gave it). nullopt when the order serial
// is not a number.
std::optional<QString> deleteStatement(const ShiftRoll& roll);
// Exactly one row must go.
std::optional<WritePlan> deletePlan(const ShiftRoll& roll);

} // namespace RollCorrection
