#pragma once

#include "WritePlan.h"
#include "core/state/CurrentRoll.h"
#include "core/state/RollEntry.h"
#include "core/state/WorkOrder.h"

#include <QString>
#include <optional>

// Saving a new roll: the checks before anything is written, the recorded weight, the MK_DAYMAKE
// insert and the values of the roll record the label prints from.
namespace RollSave {

// What the save refuses before starting a transaction. The roll number is checked first, then
// the lot, so with several missing only the first message shows.
enum class EntryCheck { Ok, NoRollNo, NoLot, BadWeight };

// The scale weight of a weight caption: every "kg" removed, blanks trimmed; empty reads as 0.
// nullopt when the rest is not a plain decimal number.
std::optional<float> weightOf(const QString& caption);
// 1.0 to 40.0 kg, both ends included.
bool weightInRange(float weight);
EntryCheck checkEntry(const QString& rollNo, const QString& lotCaption, const QString& weightCaption);

// The recorded weight: a 0.25 % allowance for customer "0002", then up to the next tenth of a
// kilogram, dropping an excess below 0.01 kg. Every step is kept in single precision, as the
// recorded figures have always been computed.
float recordedWeight(float weight, const QString& comCode);
// A number as the roll record holds it: shortest form, at most 7 significant digits, no
// grouping, no decimals for a whole number (20 -> "20", 12.31 -> "12.31").
QString numberText(float value);

// Inspection room code of the option chosen on the entry panel: 1..3 give "01".."03"; room 4
// or none chosen gives "04".
QString iptCode(int optionIndex);

// Everything the save reads: the order's grid row and the entry fields (all trimmed here).
struct Inputs
{
    // The order row.
    QString jobDate;    // column 24 (the day order's date)
    QString machCode;   // column 7
    QString styleNo;    // column 8
    QString comCode;    // column 9
    QString wsName;     // column 10
    QString dayGubun;   // column 12
    QString ordSerl;    // column 13
    QString workerCode; // column 26
    QString sname;      // column 30 (customer short name)
    QString gubunName;  // column 31
    // The entry fields.
    QString rollNo;        // LBLROLL_NO
    QString lotNo;         // LBLLOT_NO
    QString passCom;       // LBLPASS_COM
    QString rpm;           // LBLRPM
    QString rollCount;     // LBLROLL_COUNT
    QString weightCaption; // LBLWEIGHT
    int iptIndex = 0;      // OPTIPT index chosen, 0 (or -1) for none
};

// What the save reads from the order taken and the roll on the entry panel.
Inputs inputsOf(const WorkOrder& order, const RollEntry& entry);

// The roll record after a save, as the label form reads it; CHIM_SU is left empty.
CurrentRoll savedRoll(const Inputs& in);
// The saved roll into the roll record; CHIM_SU stays the order's, set when it was taken.
void fillRecord(CurrentRoll& record, const Inputs& in);

// The insert of one roll. nullopt when the order serial, RPM, roll counter or weight is not a
// number: such a value would be statement text, so the save fails before any SQL is sent.
// Checks of lot and weight range are the caller's (checkEntry).
std::optional<QString> insertStatement(const Inputs& in);

// The insert as a transaction that must add exactly one row; nullopt as insertStatement.
std::optional<WritePlan> savePlan(const Inputs& in);

} // namespace RollSave
