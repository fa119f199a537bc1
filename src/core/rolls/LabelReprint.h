#pragma once

#include "ShiftRoll.h"
#include "core/devices/LabelItems.h"

#include <QDateTime>
#include <QString>

class LabelComponent;
class ReprintLog;

// A new label for a listed roll: the same nine items as its first label, read from the listed
// row and its order, plus a mark that tells the inspection room it is a reprint and when it was
// made. Nothing is written to the mill's tables; the terminal keeps its own record.
namespace LabelReprint {

// "재발행 REPRINT" and the time, to the minute.
QString mark(const QDateTime& madeAt);

// The label items of a listed roll. The weight is written as the save wrote it for the first
// label (the number's shortest form), so a stored 18.7 does not come back as 18.70000.
LabelItems itemsOf(const ShiftRoll& roll, const QDateTime& madeAt);

// Who reprinted which roll, and when.
struct Record
{
    QDateTime at;
    QString terminalAddress;
    QString hostName;
    QString rollNumber;
    QString machineCode;
    QString jobDate;
    QString shiftCode;
    QString orderLine;
    QString lot;
};

Record recordOf(const ShiftRoll& roll, const QDateTime& at, const QString& terminalAddress,
                const QString& hostName);
// One tab-separated line of the record file (no line end); tabs and line breaks inside values
// become blanks so that one reprint stays one line.
QString recordLine(const Record& r);
// The column names of the record file's first line. The order line and lot came later: they are
// last, so a reader of an older file finds the first seven columns where they were.
QString recordHeader();
// The line for standard error, which the kiosk's journal keeps.
QString journalLine(const Record& r);

struct Outcome
{
    enum class Status {
        Printed,     // printed and recorded
        NoPrinter,   // nothing printed, nothing recorded
        NotPrinted,  // the print failed otherwise; nothing recorded (error holds why)
        NotRecorded, // printed, but the record file could not be written (error holds why)
    };
    Status status = Status::NotPrinted;
    QString error;
};

// Prints the label, and only once it is out records the reprint: first on standard error, then
// in the record file.
Outcome run(LabelComponent& printer, const LabelItems& items, const Record& record, ReprintLog& log);

} // namespace LabelReprint
