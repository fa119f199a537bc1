/*
 * Builds a shift report from rolls already listed, without reading the database again. Rolls are
 * grouped by trimmed machine code in order of first appearance. Each roll's visible cells are
 * copied through ShiftListLayout, and counts and kilograms are summed in the list's order, so the
 * totals equal the list's.
 */
#include "ShiftReport.h"

#include "ShiftListLayout.h"

#include <QLocale>

#include <algorithm>

namespace ShiftReport {

Report build(const ShiftList::Query& shown, const QVector<ShiftRoll>& rolls)
{
    Report r;
    r.jobDate = shown.jobDate.trimmed();
    r.shiftCode = shown.shiftCode;
    r.deptCode = shown.deptCode;
    for (const ShiftRoll& roll : rolls) {
        // One non-numeric weight discards everything gathered so far; only the shift key and the
        // error are returned.
        if (!roll.weight.number) {
            return Report{r.jobDate,
                          r.shiftCode,
                          r.deptCode,
                          {},
                          {},
                          0,
                          0,
                          QStringLiteral("The weight of roll %1 is not a number: '%2'.")
                              .arg(roll.rollNo.trimmed(), roll.weight.text)};
        }
        const double kg = *roll.weight.number;
        const QString code = roll.machCode.trimmed();
        // A linear search over the machines. Because codes are trimmed, "101" and "101 " count as
        // one machine.
        auto line = std::find_if(r.machines.begin(), r.machines.end(),
                                 [&code](const MachineLine& m) { return m.machineCode == code; });
        if (line == r.machines.end()) {
            r.machines.append({code, roll.machName.trimmed(), 0, 0});
            line = r.machines.end() - 1;
        }
        line->rolls += 1;
        line->kg += kg;
        const QStringList listed = ShiftList::cellsOf(roll);
        QStringList cells;
        for (const auto& column : ShiftListLayout::visibleColumns()) {
            // Layout positions are 1-based, hence the -1; value() gives an empty cell for a short
            // row.
            cells << listed.value(column.column - 1).trimmed();
        }
        r.rolls.append(cells);
        r.totalRolls += 1;
        // In list order, in double: the sum the list's total shows.
        r.totalKg += kg;
    }
    return r;
}

QString shiftCaption(const QString& shiftCode)
{
    if (shiftCode == QStringLiteral("D")) {
        return QStringLiteral("(Day)");
    }
    if (shiftCode == QStringLiteral("N")) {
        return QStringLiteral("(Night)");
    }
    if (shiftCode == QStringLiteral("V")) {
        return QStringLiteral("(Evening)");
    }
    // Unknown codes pass through unchanged, and an empty code stays empty.
    return shiftCode;
}

QString kgText(double kg)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(kg, 'f', 2);
}

QString countText(int rolls)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(rolls);
}

} // namespace ShiftReport
