#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class BenchTerminal;
class DbConnection;
class FRMFAC;
class OrderBoardView;
class QWidget;
class RollEntryPanel;
class ThreeDButton;

// The operator's steps that set an action up, shared by the actions: touches on the real controls
// and the SQLite text of a statement as the embedded engine runs it.
namespace BenchSteps {

// The SQLite text the embedded engine runs for a statement of the program; a procedure call
// takes the procedure's body from the database file of the terminal's connection.
QByteArray sqliteText(const QString& tsql);
void setProcedureSource(const std::shared_ptr<DbConnection>& connection);
QByteArray clockStatement();

ThreeDButton* departmentButton(FRMFAC& frm, int i);
ThreeDButton* machineButton(FRMFAC& frm, int i);
OrderBoardView* boardView(FRMFAC& frm);
RollEntryPanel* rollEntry(FRMFAC& frm);

// A touch on a control, as the operator's finger gives it; throws when it is not shown.
void touch(QWidget* w);
int departmentOf(const QString& machineCode);
// The machine button of a machine in its department's list (after the department touch).
int buttonOf(FRMFAC& frm, const QString& machineCode);

// Back to the home panel with no department chosen, as the idle return leaves the terminal.
void idleReturn(BenchTerminal& t);
void chooseDepartment(BenchTerminal& t, int department);
void chooseMachine(BenchTerminal& t, const QString& machineCode);
// The machine's first order taken: the roll entry is open in new-roll mode.
void takeFirstOrder(BenchTerminal& t, const QString& machineCode);

} // namespace BenchSteps
