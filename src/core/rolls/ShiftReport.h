#pragma once

#include "ShiftList.h"
#include "ShiftRoll.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The report of one listed shift: per machine its rolls and kilograms, then the rolls as the
// list shows them, then the totals. Its totals are the list's: the same rows, summed the same way.
namespace ShiftReport {

struct MachineLine
{
    QString machineCode;
    QString machineName; // as listed, e.g. "101 호기"
    int rolls = 0;
    double kg = 0;
};

struct Report
{
    QString jobDate;   // YYYY/MM/DD
    QString shiftCode; // D, N or V
    QString deptCode;
    QVector<MachineLine> machines; // in order of first appearance in the list
    // The list's visible columns, in its order (ShiftListLayout).
    QVector<QStringList> rolls;
    int totalRolls = 0;
    double totalKg = 0;
    // Set when a roll's weight is not a number; the report is then not made.
    QString error;
};

// The rolls as the list holds them, for the shift it was listed for.
Report build(const ShiftList::Query& shown, const QVector<ShiftRoll>& rolls);

// "(Day)", "(Night)" or "(Evening)" for D, N, V; the code itself otherwise.
QString shiftCaption(const QString& shiftCode);
// Kilograms as the list shows its total: "#,###,##0.00".
QString kgText(double kg);
// A roll count as "#,##0".
QString countText(int rolls);

} // namespace ShiftReport
