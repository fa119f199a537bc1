/*
 * Registers the benchmark's operator actions with the harness and also drives the untimed day of
 * use. Each action pairs a timed program run, which touches the form and waits for painting, with
 * a floor that runs the same SQL text directly through a RawDatabase connection. Statement texts
 * are built once at registration from the terminal's current department, job date and shift, and
 * the lambdas capture them by value. The terminal and raw connections are captured by reference,
 * so the context's objects must outlive the harness run. The before variants swap a history
 * MAKE_JAN into the terminal's connection during setup and restore the current one in finish.
 */
#include "BenchActions.h"

#include "BenchHarness.h"
#include "BenchSteps.h"
#include "BenchTerminal.h"
#include "HistoryMakeJan.h"
#include "RawDatabase.h"

#include "core/board/BoardStatements.h"
#include "core/shift/ServerTime.h"
#include "core/shift/ShiftCalendar.h"
#include "core/terminal/Terminal.h"
#include "db/DbSession.h"
#include "db/embedded/EmbeddedDatabase.h"
#include "db/embedded/TsqlAdapter.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "screens/board/MachineBoard.h"
#include "screens/board/OrderBoardView.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QLabel>
#include <QTest>
#include <QTextStream>
#include <sqlite3.h>
#include <stdexcept>

using namespace BenchSteps;

namespace {

QByteArray workOrderText(FRMFAC& frm, const QString& machineCode)
{
    // Reads the terminal's current department code, job date (slashed) and shift label, so callers
    // must choose the machine's department first or the query filters on another department.
    return sqliteText(BoardStatements::workOrderQuery(
        {machineCode, frm.terminal().orders().departmentCode(),
         ShiftCalendar::slashedDate(frm.terminal().clock().jobDate()), frm.terminal().clock().shiftLabel()}));
}

void useHistoryMakeJan(sqlite3* db)
{
    // Registers the history function under the name MAKE_JAN, so the terminal's unchanged
    // statements call it. A non-OK result throws with the connection's own error message.
    if (bench_register_history_make_jan(db, "MAKE_JAN") != SQLITE_OK)
        throw std::runtime_error(std::string("cannot swap MAKE_JAN: ") + sqlite3_errmsg(db));
}

void useCurrentMakeJan(sqlite3* db)
{
    QString error;
    // Re-registers the program's own functions, which puts the current MAKE_JAN back on this
    // connection. The failure text comes back through error.
    if (!EmbeddedDatabase::registerFunctions(db, &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace

void addDepartmentTouch(BenchContext& ctx, int department)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    // Built once. Running it at registration returns a row count, which becomes the machine count
    // shown in the action's name, e.g. "department touch (dept 3, 12 machines)".
    const QByteArray machines = sqliteText(BoardStatements::machineQuery(QString::number(department)));
    const QByteArray clock = clockStatement();
    BenchAction a;
    a.name = QStringLiteral("department touch (dept %1, %2 machines)").arg(department).arg(raw.run(machines));
    a.iterations = ctx.iterations;
    // Each run starts from the home screen, so the touch always does the full department switch.
    a.setup = [&t] { idleReturn(t); };
    a.program = [&t, department] {
        touch(departmentButton(t.frm(), department));
        // Marks the point where the touch handler has returned, so the handler column excludes the
        // painting awaited next.
        BenchHarness::markHandled();
        t.waitPainted(machineButton(t.frm(), 1));
    };
    // Clock statement first, then the machine list, matching the order departmentTouchStatements
    // gives.
    a.floor = [&raw, machines, clock] {
        raw.run(clock);
        raw.run(machines);
    };
    ctx.harness->add(std::move(a));
}

void addMachineTouch(BenchContext& ctx, const QString& machineCode, const QString& label, bool before)
{
    BenchTerminal& t = *ctx.terminal;
    // The before runs read through their own connection so that they leave the current runs' page
    // cache alone.
    RawDatabase& raw = before ? *ctx.rawBefore : *ctx.raw;
    // The department must be current before workOrderText reads its code.
    chooseDepartment(t, departmentOf(machineCode));
    QByteArray statement = workOrderText(t.frm(), machineCode);
    // Renames the call in the floor's text only, so the floor on rawBefore calls the history
    // function by its own name. The terminal keeps calling MAKE_JAN, which setup re-registers.
    if (before)
        statement.replace("MAKE_JAN(", "MAKE_JAN_HISTORY(");
    const QByteArray clock = clockStatement();
    // Run once untimed, so the order count can go into the name.
    const int rows = raw.run(statement);

    BenchAction a;
    a.name = QStringLiteral("machine touch %1 (%2, %3 orders)%4")
                 .arg(machineCode, label)
                 .arg(rows)
                 .arg(before ? QStringLiteral(", before") : QString());
    a.iterations = ctx.iterations;
    // In before mode the swap is repeated in every setup. The cache is cleared again after
    // chooseDepartment, so the timed touch finds it empty and rewrites its statement anew.
    a.setup = [&t, machineCode, before] {
        if (before) {
            useHistoryMakeJan(t.handle());
            TsqlAdapter::statementCache().clear();
        }
        chooseDepartment(t, departmentOf(machineCode));
        if (before)
            TsqlAdapter::statementCache().clear();
    };
    a.program = [&t, machineCode] {
        touch(machineButton(t.frm(), buttonOf(t.frm(), machineCode)));
        BenchHarness::markHandled();
        // The timed part ends when the board's first order cell has painted.
        t.waitPainted(boardView(t.frm())->SPORD(1));
    };
    a.floor = [&raw, statement, clock] {
        raw.run(clock);
        raw.run(statement);
    };
    // Only the before variant restores the current MAKE_JAN, once after its last run, so later
    // actions see the current function.
    if (before)
        a.finish = [&t] { useCurrentMakeJan(t.handle()); };
    ctx.harness->add(std::move(a));
}

void addTakeOrder(BenchContext& ctx, const QString& machineCode)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    chooseMachine(t, machineCode);
    const OrderRecord& grid = t.frm().terminal().orders().orders();
    // Entry 1 of the order grid is the order behind BTNORD(1), the panel the program run touches.
    const QByteArray next =
        sqliteText(BoardStatements::nextRollNoQuery(grid.at(1).machCode, grid.at(1).orderDate));
    const QByteArray clock = clockStatement();

    BenchAction a;
    a.name = QStringLiteral("taking an order (%1, first panel)").arg(machineCode);
    a.iterations = ctx.iterations;
    // Re-chooses the machine every run, so each touch starts again from that machine's board.
    a.setup = [&t, machineCode] { chooseMachine(t, machineCode); };
    a.program = [&t] {
        touch(boardView(t.frm())->BTNORD(1));
        BenchHarness::markHandled();
        t.waitPainted(t.frm().findChild<QWidget*>(QStringLiteral("SP4_IN")));
    };
    a.floor = [&raw, next, clock] {
        raw.run(clock);
        raw.run(next);
    };
    ctx.harness->add(std::move(a));
}

void addSessionStatements(BenchContext& ctx, const QString& name, const QStringList& statements)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    QList<QByteArray> texts;
    // The floor gets the converted SQLite text, while the program passes the original T-SQL
    // through the session and its adapter.
    for (const QString& s : statements)
        texts << sqliteText(s);
    BenchAction a;
    a.name = name;
    a.iterations = ctx.iterations;
    // A session of its own on the terminal's connection, as the terminal's is its own.
    auto own = std::make_shared<DbSession>();
    // The session has no setup or finish and stays bound to the connection across all runs.
    own->SetConnection(t.connection());
    a.program = [own, statements] {
        DbSession& session = *own;
        for (const QString& s : statements) {
            // A failed open throws, which stops the harness.
            if (!session.OpenQuery(s))
                throw std::runtime_error(session.LastError().toStdString());
            for (; !session.IsEof(); session.MoveNext()) {
                // Every field of every row is read as text and discarded, so the timed run
                // includes fetching the rows.
                for (int c = 0; c < session.FieldCount(); ++c)
                    session.FieldText(c);
            }
            session.CloseQuery();
        }
    };
    a.floor = [&raw, texts] {
        for (const QByteArray& s : texts)
            raw.run(s);
    };
    ctx.harness->add(std::move(a));
}

QStringList machineTouchStatements(BenchContext& ctx, const QString& machineCode)
{
    // The work-order query reads the department code, so the department is chosen before building
    // it.
    chooseDepartment(*ctx.terminal, departmentOf(machineCode));
    FRMFAC& frm = ctx.terminal->frm();
    // Returns T-SQL, not SQLite text: addSessionStatements converts it for the floor itself.
    return {ServerTime::kStatement,
            BoardStatements::workOrderQuery({machineCode, frm.terminal().orders().departmentCode(),
                                             ShiftCalendar::slashedDate(frm.terminal().clock().jobDate()),
                                             frm.terminal().clock().shiftLabel()})};
}

QStringList departmentTouchStatements(int department)
{
    // Needs no terminal state, since the department number alone fills the machine query.
    return {ServerTime::kStatement, BoardStatements::machineQuery(QString::number(department))};
}

QStringList takeOrderStatements(BenchContext& ctx, const QString& machineCode)
{
    // Fills the order grid with this machine's orders before entry 1 is read.
    chooseMachine(*ctx.terminal, machineCode);
    const OrderRecord& grid = ctx.terminal->frm().terminal().orders().orders();
    return {ServerTime::kStatement,
            BoardStatements::nextRollNoQuery(grid.at(1).machCode, grid.at(1).orderDate)};
}

void addClockTick(BenchContext& ctx)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    const QByteArray clock = clockStatement();
    BenchAction a;
    a.name = QStringLiteral("clock tick (no idle return)");
    // Five times the context's runs, e.g. 1000 for the default 200.
    a.iterations = ctx.iterations * 5;
    // Before every tick the clock is marked as just acted on, with no entry in progress, so the
    // tick takes the path without an idle return.
    a.setup = [&t] {
        t.frm().terminal().clock().acted();
        t.frm().terminal().clock().setEntryInProgress(false);
    };
    a.program = [&t] { t.frm().Timer1_Timer(); };
    a.floor = [&raw, clock] { raw.run(clock); };
    // Messages are checked once, after all runs, not per tick.
    a.finish = [&t] { t.failOnMessages(QStringLiteral("clock tick")); };
    ctx.harness->add(std::move(a));
}

namespace {

// The MAKE_JAN arguments of a machine's first order, as the work-order query passes them.
QByteArray makeJanArguments(RawDatabase& raw, const QString& machineCode)
{
    // Takes the machine's earliest roll order by INS_DATE. quote() wraps the text columns in SQL
    // quotes, while WS_SERL and NAME_NO go in bare, giving a comma-separated list that can be
    // pasted between MAKE_JAN's parentheses.
    const QByteArray args =
        raw.value("SELECT quote(COM_CODE) || ', ' || quote(PO_NO) || ', ' || WS_SERL || ', ' "
                  "|| NAME_NO || ', ' || quote(SMP_NO) || ', ' || quote(BODY_GUBUN) "
                  "FROM MK_ROLL_ORDER WHERE MACH_CODE = '" +
                  machineCode.toLatin1() + "' ORDER BY INS_DATE LIMIT 1");
    // An empty result means the machine has no roll order, and this throws.
    if (args.isEmpty())
        throw std::runtime_error(("no roll order on " + machineCode).toStdString());
    return args;
}

} // namespace

QString describeLine(RawDatabase& raw, const QString& machineCode)
{
    const QByteArray args = makeJanArguments(raw, machineCode);
    // Selects the roll orders that share the first order's COM_CODE/PO_NO pair and its
    // WS_SERL/NAME_NO pair. Each pair is compared as one joined string.
    const QByteArray where =
        "R.COM_CODE || ', ' || R.PO_NO IN (SELECT COM_CODE || ', ' || PO_NO FROM MK_ROLL_ORDER "
        "WHERE MACH_CODE = '" +
        machineCode.toLatin1() +
        "' ORDER BY INS_DATE LIMIT 1) AND R.WS_SERL || '/' || R.NAME_NO = (SELECT WS_SERL || '/' "
        "|| NAME_NO FROM MK_ROLL_ORDER WHERE MACH_CODE = '" +
        machineCode.toLatin1() + "' ORDER BY INS_DATE LIMIT 1)";
    // Sums ROLL_CNT of the made rows, matched on machine code and order serial, over those roll
    // orders.
    const QByteArray rolls =
        raw.value("SELECT SUM(T.ROLL_CNT) FROM MK_ROLL_ORDER R JOIN KT_ROLL_ORDER_MADE T ON "
                  "T.MACH_CODE = R.MACH_CODE AND T.ORD_SERL = R.SERL WHERE " +
                  where);
    // Counts the matching roll orders themselves, despite the variable's name.
    const QByteArray machines = raw.value("SELECT COUNT(*) FROM MK_ROLL_ORDER R WHERE " + where);
    return QStringLiteral("%1: line (%2) has %3 rolls on %4 roll orders")
        .arg(machineCode, QString::fromUtf8(args), QString::fromLatin1(rolls), QString::fromLatin1(machines));
}

void addHistoryComparisons(BenchContext& ctx, const QString& longMachine, const QString& shortMachine)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    RawDatabase& old = *ctx.rawBefore;
    // Wraps every comparison with three warmups and the context's runs times factor.
    auto add = [&ctx](const QString& name, std::function<void()> first, std::function<void()> second,
                      int factor = 1) {
        ctx.harness->add(
            BenchComparison{name, std::move(first), std::move(second), ctx.iterations * factor, 3});
    };
    QByteArray makeJan[2];
    QByteArray workOrder[2];
    const QString machines[2] = {longMachine, shortMachine};
    for (int i = 0; i < 2; ++i) {
        makeJan[i] = "SELECT MAKE_JAN(" + makeJanArguments(raw, machines[i]) + ")";
        QByteArray history = makeJan[i];
        history.replace("MAKE_JAN(", "MAKE_JAN_HISTORY(");
        // Both forms must return the same value before they are timed, so each comparison measures
        // equal results.
        if (raw.value(makeJan[i]) != old.value(history))
            throw std::runtime_error(
                ("MAKE_JAN differs from the history sum on " + machines[i]).toStdString());
        add(
            QStringLiteral("MAKE_JAN, one call on %1's line: now vs before").arg(machines[i]),
            [&raw, q = makeJan[i]] { raw.run(q); }, [&old, history] { old.run(history); });
    }
    // Switches department per machine because workOrderText reads the current department code.
    for (int i = 0; i < 2; ++i) {
        chooseDepartment(t, departmentOf(machines[i]));
        workOrder[i] = workOrderText(t.frm(), machines[i]);
        QByteArray history = workOrder[i];
        history.replace("MAKE_JAN(", "MAKE_JAN_HISTORY(");
        add(
            QStringLiteral("work-order statement alone on %1: now vs before").arg(machines[i]),
            [&raw, q = workOrder[i]] { raw.run(q); }, [&old, history] { old.run(history); });
    }
    // Nothing history-bound between them: the long line against the short one as they are now.
    add(
        QStringLiteral("MAKE_JAN, one call, now: %1's line vs %2's").arg(longMachine, shortMachine),
        [&raw, q = makeJan[0]] { raw.run(q); }, [&raw, q = makeJan[1]] { raw.run(q); });
    add(
        QStringLiteral("work-order statement alone, now: %1 vs %2").arg(longMachine, shortMachine),
        [&raw, q = workOrder[0]] { raw.run(q); }, [&raw, q = workOrder[1]] { raw.run(q); });

    // The loop left the short machine's department current, so the long machine's is chosen again
    // before the adapter statement is built.
    chooseDepartment(t, departmentOf(longMachine));
    const QString tsql =
        BoardStatements::workOrderQuery({longMachine, t.frm().terminal().orders().departmentCode(),
                                         ShiftCalendar::slashedDate(t.frm().terminal().clock().jobDate()),
                                         t.frm().terminal().clock().shiftLabel()});
    // Both branches discard the output. The only difference is TsqlAdapter::rewrite versus
    // rewriteFresh, and any failure throws.
    auto rewrite = [tsql](bool cached) {
        QString out;
        QString error;
        const bool ok = cached ? TsqlAdapter::rewrite(tsql, nullptr, &out, &error)
                               : TsqlAdapter::rewriteFresh(tsql, nullptr, &out, &error);
        if (!ok)
            throw std::runtime_error(error.toStdString());
    };
    add(
        QStringLiteral("adapter, the work-order statement (%1 characters): kept vs rewritten")
            .arg(tsql.size()),
        [rewrite] { rewrite(true); }, [rewrite] { rewrite(false); }, 5);
}

DayCounts runDay(BenchContext& ctx, int department, int orderCycles, int ticks, QTextStream& progress)
{
    BenchTerminal& t = *ctx.terminal;
    chooseDepartment(t, department);
    QStringList machines;
    // Button numbers start at 1, so button i maps to machines entry i - 1. Hidden buttons are
    // skipped.
    for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
        if (!machineButton(t.frm(), i)->isHidden())
            machines << t.frm().terminal().orders().machines().at(i - 1).code;
    }
    progress << "  a day at one terminal of department " << department << ": " << orderCycles
             << " rolls over " << machines.size() << " machines, " << ticks << " clock ticks ..." << Qt::endl;
    DayCounts day;
    for (int c = 0; c < orderCycles; ++c) {
        // Round robin over the visible machines, e.g. with 3 machines cycles 0 to 5 visit machines
        // 0, 1, 2, 0, 1, 2.
        const QString machine = machines.at(c % machines.size());
        try {
            openLotAndWorkerPanels(t, machine);
            saveRoll(t, machine);
            ++day.rolls;
        } catch (const std::exception&) {
            // An order that is over-produced or out of schedule asks first; a day has those too.
            t.discardMessages();
            // A failed cycle is not counted as a roll and skips its correction and requirement
            // query.
            continue;
        }
        // Includes cycle 0, so 25 successful cycles give 3 corrections (cycles 0, 10, 20). Each
        // correction also counts as one list.
        if (c % 10 == 0) {
            correctFirstListedRoll(t, machine);
            ++day.lists;
            ++day.corrections;
        }
        // Cycles 0, 50 and 100 of 120 give 3 queries.
        if (c % 50 == 0) {
            queryRequirements(t, ctx.serverNow.date());
            ++day.requirementQueries;
        }
    }
    // Ticks start from the home screen after the last roll.
    idleReturn(t);
    for (int k = 0; k < ticks; ++k) {
        t.frm().terminal().clock().acted();
        t.frm().Timer1_Timer();
    }
    day.ticks = ticks;
    t.failOnMessages(QStringLiteral("a day's clock ticks"));
    return day;
}
