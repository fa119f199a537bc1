// The roll-recording actions: saving a roll with its label, the shift's production list, a
// correction, and the lot and worker panels over the roll entry.
#include "BenchActions.h"

#include "BenchHarness.h"
#include "BenchSteps.h"
#include "BenchTerminal.h"
#include "RawDatabase.h"

#include "core/rolls/LotList.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollListTexts.h"
#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftList.h"
#include "core/shift/ShiftCalendar.h"
#include "core/terminal/Terminal.h"
#include "core/workers/WorkerList.h"
#include "core/workers/WorkerTeams.h"
#include "db/DbSession.h"
#include "db/SqlLiteral.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/TouchGrid.h"
#include "screens/board/OrderBoardView.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/LotPanel.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/ShiftListPanel.h"
#include "screens/workers/WorkerPanel.h"

#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace BenchSteps;

namespace {

// The roll a save wrote, by its whole key.
QByteArray deleteSavedRoll(const RollSave::Inputs& in)
{
    // Each text key is passed through SqlLiteral::quoted and wrapped in single quotes. ORD_SERL is
    // appended bare, so it is compared as a number. Matching all six columns limits the delete to
    // the one roll that the save wrote.
    const auto q = [](const QString& v) { return "'" + SqlLiteral::quoted(v).toUtf8() + "'"; };
    return "DELETE FROM MK_DAYMAKE WHERE JOB_DATE = " + q(in.jobDate) + " AND MACH_CODE = " + q(in.machCode) +
           " AND DAY_GUBUN = " + q(in.dayGubun) + " AND ORD_SERL = " + in.ordSerl.toUtf8() +
           " AND ROLL_NUM = " + q(in.rollNo) + " AND LOT_NO = " + q(in.lotNo);
}

// Used both between runs and after the floor, so the table returns to the state it had before the
// action.
void removeRoll(RawDatabase& raw, const QByteArray& remove, const char* whose)
{
    raw.run(remove);
    // Exactly one row must go. Zero means the save never wrote the roll, and more means the key
    // matched other rows; either way the next run would not start from the same table, so it
    // throws.
    if (raw.changes() != 1)
        throw std::runtime_error(std::string("the roll of the ") + whose + " save was not there to remove");
}

// The writes of a plan as one transaction through the C API.
QList<QByteArray> transactionTexts(const WritePlan& plan)
{
    // A plan with two writes becomes four texts: BEGIN, the two writes and COMMIT. The floor then
    // commits the same writes once, as the session does.
    QList<QByteArray> texts{"BEGIN"};
    for (const PlannedWrite& w : plan.writes)
        texts << sqliteText(w.sql);
    texts << "COMMIT";
    return texts;
}

void runAll(RawDatabase& raw, const QList<QByteArray>& texts)
{
    for (const QByteArray& s : texts)
        raw.run(s);
}

// Weighed and counted: the entry is ready to save.
void fillEntry(FRMFAC& frm)
{
    // A reading is given and the counter touched, then the digits 1, 3 and 0 are keyed one at a
    // time through the numeric pad, as digitValue turns each character into its number.
    frm.terminal().rolls().scaleReading(QStringLiteral("12.31kg"));
    frm.terminal().rolls().touchRollCounter();
    for (const QChar c : QStringLiteral("130")) {
        frm.terminal().keyPress(KeypadRules::Pad::Numeric, c.digitValue());
    }
}

ShiftListPanel* shiftList(FRMFAC& frm)
{
    return frm.findChild<ShiftListPanel*>();
}

void touchCell(TouchGrid* grid, int column, int row)
{
    // Column and row are 1-based here, so they are converted to the model's 0-based index. The
    // cell must lie inside the viewport, because a click on a cell scrolled out of view would land
    // on another cell.
    const QRect r = grid->visualRect(grid->model()->index(row - 1, column - 1));
    if (!r.isValid() || !grid->viewport()->rect().contains(r.center()))
        throw std::runtime_error("the grid cell to touch is not shown");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// The machine's rolls of the shift before the current one, listed.
void listPreviousShift(BenchTerminal& t, const QString& machineCode)
{
    chooseMachine(t, machineCode);
    // The board's previous-shift button opens the shift list for the chosen machine.
    touch(boardView(t.frm())->BTNSBEFORE());
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("the shift list"));
    // An empty list would leave nothing to open or correct, so the later steps are stopped here.
    if (shiftList(t.frm())->rollCount() == 0)
        throw std::runtime_error(
            ("no rolls in the shift before the current one on " + machineCode).toStdString());
}

// The first listed roll opened for correction.
void openFirstListedRoll(BenchTerminal& t, const QString& machineCode)
{
    listPreviousShift(t, machineCode);
    // Touches the first cell of the first row, which is the roll that roll(1) returns later.
    touchCell(shiftList(t.frm())->SS1(), 1, 1);
    BenchTerminal::settle();
    // The SPUP part of the entry shows only in correction mode, so it being hidden means the touch
    // did not open the roll.
    if (rollEntry(t.frm())->findChild<ThreeDPanel*>(QStringLiteral("SPUP"))->isHidden())
        throw std::runtime_error("the listed roll did not open for correction");
}

QWidget* homePanel(FRMFAC& frm)
{
    return frm.findChild<QWidget*>(QStringLiteral("SP1"));
}

void closeWorkerPanel(BenchTerminal& t)
{
    auto* workers = t.frm().findChild<WorkerPanel*>();
    // Checking visibility first lets this run as a setup step even before the panel has ever been
    // opened.
    if (workers && workers->isVisible()) {
        touch(workers->findChild<ThreeDButton*>(QStringLiteral("BTNCLOSE")));
        BenchTerminal::settle();
    }
}

// A correction answered Yes ends with the completion message and nothing else after the question.
void expectUpdateDone()
{
    // The Yes answer leaves two records, the question and then the completion message. A different
    // count, or any other last text, means the correction stopped or raised something more.
    const QList<MessageBox::Record> records = MessageBox::takeRecords();
    if (records.size() != 2 || records.last().text != RollListTexts::kUpdateDone)
        throw std::runtime_error(
            ("the correction did not complete: " + (records.isEmpty() ? QString() : records.last().text))
                .toStdString());
}

// The production list's statement for the shift before the current one.
QString shiftListStatement(BenchTerminal& t, const QString& machineCode)
{
    listPreviousShift(t, machineCode);
    const Terminal& term = t.frm().terminal();
    // Uses the same date and shift label the clock shows, so the statement asks for the same shift
    // the panel just listed.
    const auto shift = ShiftList::previousShift(term.clock().slashedDate(), term.clock().shiftLabel());
    return ShiftList::statement(
        {shift->jobDate, shift->shiftCode, term.orders().departmentCode(), machineCode});
}

QString lotStatement(BenchTerminal& t, const QString& machineCode)
{
    takeFirstOrder(t, machineCode);
    FRMFAC& frm = t.frm();
    // The key is built from the order row the terminal has taken, the row that takeFirstOrder
    // chose.
    const LotList::QueryKey key =
        LotList::QueryKey::fromOrder(frm.terminal().orders().orders().at(frm.terminal().orders().takenRow()));
    return LotList::statement(key, ShiftCalendar::slashedDate(frm.terminal().clock().jobDate()), QString());
}

QString workerStatement(BenchTerminal& t, const QString& machineCode, QString* team)
{
    takeFirstOrder(t, machineCode);
    *team = WorkerTeams::fnDeptTeamCode(t.frm().terminal().orders().departmentCode()).teamCode;
    return WorkerList::statement(*team);
}

// The save's write plan for the entry on the panel, and the statement that takes its roll out.
WritePlan savePlanOnPanel(BenchTerminal& t, const QString& machineCode, RollSave::Inputs* in)
{
    takeFirstOrder(t, machineCode);
    fillEntry(t.frm());
    *in = t.frm().terminal().rolls().saveInputs();
    const auto plan = RollSave::savePlan(*in);
    // An entry the save would not accept yields no plan, so there is nothing to time.
    if (!plan)
        throw std::runtime_error("the entry does not make a roll");
    return *plan;
}

// The correction of the first listed roll to the values it has.
WritePlan correctionPlanOnPanel(BenchTerminal& t, const QString& machineCode)
{
    openFirstListedRoll(t, machineCode);
    const RollEntry& e = t.frm().terminal().rolls().entry();
    // The entry is built from the values already on the panel, so the correction writes what the
    // roll already holds.
    const RollCorrection::Entry entry{e.lotNo, e.passCom, e.rollCount.trimmed(), e.iptIndex};
    const auto plan = RollCorrection::modifyPlan(t.frm().terminal().rolls().listed().roll(1), entry);
    if (!plan)
        throw std::runtime_error("the listed roll makes no correction");
    return *plan;
}

// A write plan through the program's session against the same transaction through the C API.
void addSessionWrites(BenchContext& ctx, const QString& name, const WritePlan& plan,
                      const std::function<void()>& undo)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    const QList<QByteArray> texts = transactionTexts(plan);
    BenchAction a;
    a.name = name;
    a.iterations = ctx.iterations;
    // The session is shared by the lambda's copies and uses the terminal's connection, so its
    // writes land in the same file that the raw handle reads.
    auto session = std::make_shared<DbSession>();
    session->SetConnection(t.connection());
    // A plan that does not complete throws with its reason, so a failed write is never timed as a
    // success.
    a.program = [session, plan] {
        const WriteOutcome outcome = runWritePlan(*session, plan);
        if (!outcome.done)
            throw std::runtime_error(outcome.reason.toStdString());
    };
    // undo runs between program runs and again after the floor runs. Each time it removes what the
    // last run wrote; an empty undo is used for writes that change nothing.
    a.between = undo;
    a.floor = [&raw, texts] { runAll(raw, texts); };
    a.after = undo;
    ctx.harness->add(std::move(a));
}

} // namespace

void addRollSave(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    // These are shared because setup fills them and the later lambdas, copied into the action,
    // read the same objects.
    auto in = std::make_shared<RollSave::Inputs>();
    auto floor = std::make_shared<QList<QByteArray>>();
    auto labels = std::make_shared<int>(0);
    BenchAction a;
    a.name = QStringLiteral("roll save (%1: insert, commit, label to PDF)").arg(machineCode);
    a.iterations = ctx.iterations;
    a.setup = [&t, machineCode, in, floor, labels] {
        *floor = transactionTexts(savePlanOnPanel(t, machineCode, in.get()));
        *labels = t.labelsWritten();
    };
    // Only the touch is in the program; the timed part ends at the label printer's markEnd, when
    // the label file is written.
    a.program = [&t] { touch(rollEntry(t.frm())->BTNSAVE()); };
    // The save leaves the file as it found it: the next run and the next action see the same year.
    a.between = [&t, &raw, in, labels] {
        BenchTerminal::settle();
        t.failOnMessages(QStringLiteral("the roll save"));
        // Exactly one new label file must exist after each save.
        if (t.labelsWritten() != *labels + 1)
            throw std::runtime_error("the save wrote no label");
        removeRoll(raw, deleteSavedRoll(*in), "program's");
    };
    a.floor = [&raw, floor] { runAll(raw, *floor); };
    // The floor ran the same plan with the same inputs, so the same key removes the floor's roll.
    a.after = [&raw, in] { removeRoll(raw, deleteSavedRoll(*in), "floor's"); };
    ctx.harness->add(std::move(a));
}

void addShiftList(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    // Building the statement also drives the terminal to the shift list, so it runs once, when the
    // action is added.
    const QByteArray statement = sqliteText(shiftListStatement(t, machineCode));

    BenchAction a;
    a.name = QStringLiteral("shift list (%1, shift before the current, %2 rolls)")
                 .arg(machineCode)
                 .arg(raw.run(statement));
    a.iterations = ctx.iterations;
    // Setup chooses the machine again, so every program run starts from the machine's board.
    a.setup = [&t, machineCode] { chooseMachine(t, machineCode); };
    a.program = [&t] {
        touch(boardView(t.frm())->BTNSBEFORE());
        BenchHarness::markHandled();
        // The program ends when the list grid has painted, and it fails if a message was raised.
        t.waitPainted(shiftList(t.frm())->SS1()->viewport());
    };
    a.floor = [&raw, statement] { raw.run(statement); };
    ctx.harness->add(std::move(a));
}

void addCorrection(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    auto floor = std::make_shared<QList<QByteArray>>();
    BenchAction a;
    a.name = QStringLiteral("correction (%1, first listed roll: two updates, commit)").arg(machineCode);
    a.iterations = ctx.iterations;
    // The roll is corrected to the values it has: every run writes the same and the year stays.
    a.setup = [&t, machineCode, floor] { *floor = transactionTexts(correctionPlanOnPanel(t, machineCode)); };
    a.program = [&t] {
        touch(rollEntry(t.frm())->BTNMOD());
        BenchHarness::markHandled();
        // waitPaintedOnly leaves the messages in place, because the question and the completion
        // message are expected and are checked just below.
        BenchTerminal::waitPaintedOnly(homePanel(t.frm()));
        expectUpdateDone();
    };
    a.floor = [&raw, floor] { runAll(raw, *floor); };
    ctx.harness->add(std::move(a));
}

void addLotPanel(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    const QByteArray statement = sqliteText(lotStatement(t, machineCode));

    BenchAction a;
    a.name = QStringLiteral("lot panel (%1, %2 lots)").arg(machineCode).arg(raw.run(statement));
    a.iterations = ctx.iterations;
    a.setup = [&t, machineCode] { takeFirstOrder(t, machineCode); };
    a.program = [&t] {
        // Touching the entry's lot label opens the lot panel, and its grid is what the program
        // waits to see painted.
        touch(rollEntry(t.frm())->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO")));
        BenchHarness::markHandled();
        t.waitPainted(
            t.frm().findChild<LotPanel*>()->findChild<TouchGrid*>(QStringLiteral("ssLot"))->viewport());
    };
    a.floor = [&raw, statement] { raw.run(statement); };
    ctx.harness->add(std::move(a));
}

void addWorkerPanel(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    QString team;
    const QByteArray statement = sqliteText(workerStatement(t, machineCode, &team));

    BenchAction a;
    a.name = QStringLiteral("worker panel (team %1, %2 workers)").arg(team).arg(raw.run(statement));
    a.iterations = ctx.iterations;
    a.setup = [&t, machineCode] {
        // The panel from the previous run may still be open over the entry, so it is closed before
        // the order is taken again.
        closeWorkerPanel(t);
        takeFirstOrder(t, machineCode);
    };
    a.program = [&t] {
        touch(rollEntry(t.frm())->findChild<TouchLabel*>(QStringLiteral("LBLWORKER")));
        BenchHarness::markHandled();
        t.waitPainted(
            t.frm().findChild<WorkerPanel*>()->findChild<TouchGrid*>(QStringLiteral("SS2"))->viewport());
    };
    a.floor = [&raw, statement] { raw.run(statement); };
    // Closes the panel left open by the last run, so later actions find the entry uncovered.
    a.finish = [&t] { closeWorkerPanel(t); };
    ctx.harness->add(std::move(a));
}

void saveRoll(BenchTerminal& t, const QString& machineCode)
{
    takeFirstOrder(t, machineCode);
    fillEntry(t.frm());
    touch(rollEntry(t.frm())->BTNSAVE());
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("a roll save"));
}

void correctFirstListedRoll(BenchTerminal& t, const QString& machineCode)
{
    openFirstListedRoll(t, machineCode);
    touch(rollEntry(t.frm())->BTNMOD());
    BenchTerminal::settle();
    expectUpdateDone();
}

void openLotAndWorkerPanels(BenchTerminal& t, const QString& machineCode)
{
    takeFirstOrder(t, machineCode);
    touch(rollEntry(t.frm())->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO")));
    BenchTerminal::settle();
    // The lot panel is closed with its own button, so the worker label on the entry can be touched
    // next.
    touch(t.frm().findChild<LotPanel*>()->findChild<ThreeDButton*>(QStringLiteral("btnLot_Close")));
    BenchTerminal::settle();
    touch(rollEntry(t.frm())->findChild<TouchLabel*>(QStringLiteral("LBLWORKER")));
    BenchTerminal::settle();
    closeWorkerPanel(t);
    t.failOnMessages(QStringLiteral("the lot and worker panels"));
}

void addRollDatabaseParts(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    // Each statement is produced by driving the terminal, so these calls also move the screen; the
    // plans below are built afterwards from the panel's state at that point.
    addSessionStatements(ctx, QStringLiteral("database part of the shift list (DbSession)"),
                         {shiftListStatement(t, machineCode)});
    addSessionStatements(ctx, QStringLiteral("database part of the lot panel (DbSession)"),
                         {lotStatement(t, machineCode)});
    QString team;
    addSessionStatements(ctx, QStringLiteral("database part of the worker panel (DbSession)"),
                         {workerStatement(t, machineCode, &team)});
    RollSave::Inputs in;
    const WritePlan save = savePlanOnPanel(t, machineCode, &in);
    const QByteArray remove = deleteSavedRoll(in);
    addSessionWrites(ctx, QStringLiteral("database part of the roll save (DbSession)"), save,
                     [&raw, remove] { removeRoll(raw, remove, "session's"); });
    addSessionWrites(ctx, QStringLiteral("database part of the correction (DbSession)"),
                     correctionPlanOnPanel(t, machineCode), {});
    // Returns the terminal home after the panels opened while building the plans.
    idleReturn(t);
}
