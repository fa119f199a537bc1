/*
 * Turns the program's T-SQL into the text the embedded SQLite engine runs, and drives the main
 * screen through the operator's steps with simulated clicks on its real controls. sqliteText reads
 * procedure bodies from the database through the connection given to setProcedureSource, which
 * must be set first for procedure calls to resolve. The screen steps build on each other:
 * takeFirstOrder calls chooseMachine, which calls chooseDepartment, which starts from idleReturn.
 * So every step begins from the home panel, and each step throws as soon as a control is missing
 * or a message is raised.
 */
#include "BenchSteps.h"

#include "BenchTerminal.h"

#include "core/shift/ServerTime.h"
#include "core/terminal/Terminal.h"
#include "db/DbConnection.h"
#include "db/embedded/TsqlAdapter.h"
#include "platform/ThreeDButton.h"
#include "screens/board/MachineBoard.h"
#include "screens/board/OrderBoardView.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QSqlQuery>
#include <QTest>
#include <stdexcept>

namespace BenchSteps {

namespace {
// Weak: the connection goes with the terminal, before the program's SQL plug-in is unloaded.
std::weak_ptr<DbConnection> g_procedures;
} // namespace

void setProcedureSource(const std::shared_ptr<DbConnection>& connection)
{
    // Only a weak reference is kept, so this never keeps the connection alive; once the terminal
    // drops it, lookups find nothing.
    g_procedures = connection;
}

QByteArray sqliteText(const QString& tsql)
{
    // The lookup answers the rewriter's question for one procedure name. With no live connection,
    // a failing query or no matching row, it returns nullopt. Otherwise PARAMS is split on commas,
    // with empty pieces dropped and each piece trimmed, so "a, b,," becomes the two parameters a
    // and b.
    const auto lookup = [](const QString& name) -> std::optional<TsqlProcedure> {
        const std::shared_ptr<DbConnection> connection = g_procedures.lock();
        if (!connection)
            return std::nullopt;
        QSqlQuery q(connection->database());
        q.prepare(QStringLiteral("SELECT PARAMS, BODY FROM KT_PROCEDURE WHERE NAME = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return std::nullopt;
        TsqlProcedure proc;
        for (const QString& p : q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            proc.params.append(p.trimmed());
        proc.body = q.value(1).toString();
        return proc;
    };
    QString out;
    QString error;
    // A statement the adapter cannot rewrite stops the caller with the adapter's own error text,
    // rather than producing text the engine would reject.
    if (!TsqlAdapter::rewriteFresh(tsql, lookup, &out, &error))
        throw std::runtime_error(error.toStdString());
    return out.toUtf8();
}

QByteArray clockStatement()
{
    return sqliteText(ServerTime::kStatement);
}

ThreeDButton* departmentButton(FRMFAC& frm, int i)
{
    return frm.findChild<ThreeDButton*>(QStringLiteral("BTN_S_%1").arg(i));
}

ThreeDButton* machineButton(FRMFAC& frm, int i)
{
    return frm.findChild<ThreeDButton*>(QStringLiteral("BTN_HO_%1").arg(i));
}

OrderBoardView* boardView(FRMFAC& frm)
{
    return frm.findChild<OrderBoardView*>();
}

RollEntryPanel* rollEntry(FRMFAC& frm)
{
    return frm.findChild<RollEntryPanel*>();
}

void touch(QWidget* w)
{
    // A missing or hidden control throws here, because QTest would otherwise click nothing and the
    // step would silently wait on a screen that never changes.
    if (!w || !w->isVisible())
        throw std::runtime_error("the control to touch is not shown");
    QTest::mouseClick(w, Qt::LeftButton);
}

int departmentOf(const QString& machineCode)
{
    // The department is taken from characters two and three of the code, so a code such as
    // "M05..." gives 5. Digits that don't parse give 0, because QString::toInt returns 0 on
    // failure.
    return machineCode.mid(1, 2).toInt();
}

int buttonOf(FRMFAC& frm, const QString& machineCode)
{
    // Buttons are numbered from 1 and button i stands for machines().at(i - 1). Hidden buttons are
    // skipped, so only a machine that is shown on the current department's board can match.
    for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
        if (!machineButton(frm, i)->isHidden() &&
            frm.terminal().orders().machines().at(i - 1).code == machineCode)
            return i;
    }
    throw std::runtime_error(("no button for machine " + machineCode).toStdString());
}

void idleReturn(BenchTerminal& t)
{
    // As after a return from another window: the next tick goes home.
    t.frm().terminal().clock().activate();
    // The tick is called directly because the constructor stopped the form's timer.
    t.frm().Timer1_Timer();
    BenchTerminal::settle();
}

void chooseDepartment(BenchTerminal& t, int department)
{
    // Each department choice first returns home, so the result doesn't depend on where the
    // previous step left the screen.
    idleReturn(t);
    touch(departmentButton(t.frm(), department));
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("department touch"));
}

void chooseMachine(BenchTerminal& t, const QString& machineCode)
{
    chooseDepartment(t, departmentOf(machineCode));
    touch(machineButton(t.frm(), buttonOf(t.frm(), machineCode)));
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("machine touch"));
}

void takeFirstOrder(BenchTerminal& t, const QString& machineCode)
{
    chooseMachine(t, machineCode);
    touch(boardView(t.frm())->BTNORD(1));
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("taking an order"));
    // The roll entry counts as open in new-roll mode only when both the panel and its SPINS part
    // are showing.
    if (rollEntry(t.frm())->isHidden() ||
        rollEntry(t.frm())->findChild<ThreeDPanel*>(QStringLiteral("SPINS"))->isHidden())
        throw std::runtime_error(("the roll entry did not open for " + machineCode).toStdString());
}

} // namespace BenchSteps
