#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class BenchHarness;
class BenchTerminal;
class RawDatabase;
class QTextStream;

// Everything an action needs: the terminal on the database, our own connection to the same file
// for the floor, and the harness to add itself to. Each operator action is one add... function;
// a new action (roll save, lists, lot or worker panel, requirement query) is one more.
struct BenchContext
{
    QString databaseFile;
    QDateTime serverNow;
    BenchTerminal* terminal = nullptr;
    RawDatabase* raw = nullptr;
    // A second connection for the "before" runs, so their long reads do not empty the page cache
    // that the current runs use.
    RawDatabase* rawBefore = nullptr;
    BenchHarness* harness = nullptr;
    int iterations = 200;
};

// A department button: the job date read, the department's machines listed, the buttons painted.
void addDepartmentTouch(BenchContext& ctx, int department);
// A machine button: the work-order query and the order board filled and painted. With before set,
// as the program was before: MAKE_JAN summed from every roll and each statement rewritten anew.
void addMachineTouch(BenchContext& ctx, const QString& machineCode, const QString& label, bool before);
// Taking the first order of a machine's board: the shift check, the next roll number, the roll
// entry painted.
void addTakeOrder(BenchContext& ctx, const QString& machineCode);
// The database part of an action alone: its statements through the program's session (the T-SQL
// adapter, Qt's driver, the rows read into memory) against the same statements through the C API.
void addSessionStatements(BenchContext& ctx, const QString& name, const QStringList& statements);
// The statements of a department touch, a machine touch and taking a machine's first order.
QStringList departmentTouchStatements(int department);
QStringList machineTouchStatements(BenchContext& ctx, const QString& machineCode);
QStringList takeOrderStatements(BenchContext& ctx, const QString& machineCode);
// One clock tick (no idle return): the server clock read.
void addClockTick(BenchContext& ctx);

// Saving a roll of the machine's first order: the insert through the triggers, the commit and the
// label written as PDF (the form's deliberate wait after the label is not timed). What the program
// and the floor write is taken out again untimed, so every run sees the same year.
void addRollSave(BenchContext& ctx, const QString& machineCode);
// The machine's production list of the shift before the current one, painted.
void addShiftList(BenchContext& ctx, const QString& machineCode);
// Correcting the first roll of that list to the values it has: both updates, the commit, the
// messages, the home panel painted.
void addCorrection(BenchContext& ctx, const QString& machineCode);
// The lot panel over the roll entry of the machine's first order, painted.
void addLotPanel(BenchContext& ctx, const QString& machineCode);
// The worker panel of the machine's department, painted.
void addWorkerPanel(BenchContext& ctx, const QString& machineCode);
// The requirement log's query on the year's last date: every line into the grid with its totals.
void addRequirementQuery(BenchContext& ctx);
// The database part of the roll actions alone, as addSessionStatements: the list, lot and worker
// statements, and the save's and the correction's transactions.
void addRollDatabaseParts(BenchContext& ctx, const QString& machineCode);
// The requirement query through the program's session.
void addRequirementDatabasePart(BenchContext& ctx);

// The same operations once, untimed, for the day of use.
void saveRoll(BenchTerminal& t, const QString& machineCode);
void correctFirstListedRoll(BenchTerminal& t, const QString& machineCode);
void openLotAndWorkerPanels(BenchTerminal& t, const QString& machineCode);
void queryRequirements(BenchTerminal& t, const QDate& date);

// The history-bound pieces alone, as they are now and as they were: MAKE_JAN, the work-order
// statement and the adapter's rewrite of it, on a long-running and a short line.
void addHistoryComparisons(BenchContext& ctx, const QString& longMachine, const QString& shortMachine);

// A day at one terminal of a department: every operator action many times over its machines
// (orderCycles rolls saved with their lot and worker panels; a list and a correction every tenth
// roll; the requirement log every fiftieth) and a day of clock ticks; afterwards the process's
// peak memory tells the day's use.
struct DayCounts
{
    int rolls = 0;
    int lists = 0;
    int corrections = 0;
    int requirementQueries = 0;
    int ticks = 0;
};
DayCounts runDay(BenchContext& ctx, int department, int orderCycles, int ticks, QTextStream& progress);

// Rolls and machines of the order line that a machine's first order belongs to.
QString describeLine(RawDatabase& raw, const QString& machineCode);
