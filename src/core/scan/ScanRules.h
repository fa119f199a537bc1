#pragma once

#include "core/board/BoardReads.h"
#include "core/rolls/LotList.h"
#include "core/rolls/ShiftRoll.h"
#include "core/state/Panel.h"
#include "core/workers/WorkerList.h"

#include <QString>
#include <QVector>

// What a scanned code means where it is read. Codes are compared whole and exactly (after the
// blanks around them) with the rows the panels' own lists hold.
namespace ScanRules {

enum class Place {
    // The home panel or the order board: a machine's code (MK_MACHINE.MACH_CODE, as on its tag).
    Machine,
    // The roll entry, new roll or correction, with no lot or worker panel over it: a lot of the
    // order's lot list or a worker of the department's team.
    RollEntry,
    // The production list: a roll's number as its label carries it.
    ShiftList,
    // Anywhere else (exit code, label printing, the lot or worker panel): nothing is taken.
    Elsewhere
};

Place placeOf(const PanelsShown& shown);

// 1-based button of the machine with the code among the first inUse; 0 when none has it.
int machineIndex(const QVector<BoardReads::Machine>& machines, int inUse, const QString& code);

struct LotMatch
{
    enum class Kind { None, One, Several };
    Kind kind = Kind::None;
    // The lot (trimmed) when exactly one PASS_COM goes with the code.
    LotList::Lot lot;
};
// A lot number listed with two different PASS_COM values cannot be told apart by its bag's code.
LotMatch lotOf(const QVector<LotList::Lot>& lots, const QString& code);

// 0-based index of the worker with the code; -1 when none has it.
int workerIndex(const QVector<WorkerList::Worker>& workers, const QString& code);

// 1-based row of the listed roll with the number; 0 when the list does not hold it.
int listedRow(const QVector<ShiftRoll>& rolls, const QString& rollNumber);

} // namespace ScanRules
