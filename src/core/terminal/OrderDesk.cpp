/*
 * Holds the chosen department, the chosen machine and that machine's work orders, read through the
 * shared session. A department choice fills the machine buttons, a machine choice reads its orders
 * for the clock's date and shift, and a board row is then taken into the roll entry, confirmed,
 * and later given its lot or worker. Each action catches and tells its own exceptions, but a
 * ProgramEnding from the clock is swallowed.
 */
#include "core/terminal/OrderDesk.h"

#include "core/board/BoardRules.h"
#include "core/board/BoardStatements.h"
#include "core/board/BoardTexts.h"
#include "core/shift/ProgramEnding.h"
#include "core/state/OperatorDialog.h"
#include "core/terminal/Keypads.h"
#include "core/terminal/PanelStack.h"
#include "core/terminal/ShiftClock.h"

using Icon = OperatorDialog::Icon;

// DeskLinks holds references, so the copy kept here works on the same session, clock, panels and
// keypads as every other desk.
OrderDesk::OrderDesk(const DeskLinks& links, QObject* parent) : QObject(parent), m_links(links) {}

void OrderDesk::tellError(const std::exception& e)
{
    m_links.dialog.tell(QString::fromStdString(e.what()), BoardTexts::errorTitle(), Icon::Exclamation);
}

void OrderDesk::chooseDepartment(int index)
{
    try {
        // A ProgramEnding thrown here skips every later step of the choice.
        m_links.clock.showShift();
        m_links.clock.acted();
        m_links.keypads.setExitCode(QString());
        m_links.panels.show(Panel::Home);
        resetMachineColours();
        m_chosenDepartment = index;
        emit choiceChanged();
        loadMachines(index);
        // The padded code is kept for the order reads, e.g. index 3 gives "03"; machinesOf reads
        // with the plain number.
        m_deptCode = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        tellError(e);
    }
}

void OrderDesk::loadMachines(int department)
{
    try {
        // Buttons go blank before the read, so a refused read leaves no machine in use rather than
        // the last department's.
        m_machinesInUse = 0;
        emit machinesChanged();
        const BoardReads::Machines read = machinesOf(department);
        if (read.refused) {
            m_links.dialog.tell(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), Icon::Critical);
            return;
        }
        // Names and codes stay with their buttons beyond the machines in use, as the buttons keep them.
        for (int k = 0; k < read.machines.size(); ++k) {
            m_machines[k] = read.machines.at(k);
        }
        m_machinesInUse = int(read.machines.size());
        emit machinesChanged();
        // The read can count more machines than the 70 buttons; the warning is given with both
        // numbers.
        if (read.total > kMachineButtons) {
            m_links.dialog.tell(BoardTexts::tooManyMachines(kMachineButtons, read.total),
                                BoardTexts::warningTitle(), Icon::Exclamation);
        }
    } catch (const std::exception& e) {
        tellError(e);
    }
}

void OrderDesk::chooseMachine(int index)
{
    try {
        m_links.clock.showShift();
        // Marks activity, ends the entry-in-progress state and shows the board before the orders
        // are read.
        m_links.leaveEntry(Panel::Board);
        m_machineIndex = index;
        m_litMachine = index;
        emit choiceChanged();
        // An index outside 1..70 gives an empty code, which is still sent as the query's machine.
        loadOrders(chosenMachineCode());
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        tellError(e);
    }
}

void OrderDesk::loadOrders(const QString& machineCode)
{
    try {
        m_links.keypads.setExitCode(QString());
        // The board is shown cleared before the read; a refused or empty read returns with
        // m_orders still holding the rows of the previous read.
        m_links.panels.show(Panel::Board);
        emit ordersCleared();
        const ShiftClock& clock = m_links.clock;
        const BoardReads::WorkOrders read = BoardReads::workOrders(
            m_links.session, {machineCode, m_deptCode, clock.slashedDate(), clock.shiftLabel()});
        if (read.refused) {
            m_links.dialog.tell(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), Icon::Critical);
            return;
        }
        if (read.orders.isEmpty()) {
            m_links.dialog.tell(BoardTexts::noSchedule(), BoardTexts::warningTitle(), Icon::Exclamation);
            return;
        }
        m_orders.clear();
        for (const WorkOrder& order : read.orders) {
            m_orders.append(order);
        }
        emit ordersLoaded();
    } catch (const std::exception& e) {
        tellError(e);
    }
}

void OrderDesk::leaveBoard()
{
    m_links.clock.acted();
    m_links.panels.show(Panel::Home);
}

OrderEntry OrderDesk::takeOrder(int row)
{
    // Entering the roll entry first holds idle time still until the entry is left or saved.
    m_links.openEntry();
    m_takenRow = row;
    const ShiftClock& clock = m_links.clock;
    // The entry gets the job date in its slashed form and in ShiftCalendar's spaced form, plus the
    // shift label.
    return OrderEntry::fromOrder(m_orders.at(row), clock.slashedDate(),
                                 ShiftCalendar::spacedDate(clock.jobDate()), clock.shiftLabel());
}

bool OrderDesk::confirmTaken(const OrderEntry& entry)
{
    // The question is skipped only for a positive shortfall on the current shift: shortfall 5 now
    // goes straight to the balance check, while shortfall 0 or an old shift asks.
    if (entry.shortfall <= 0 || !m_links.clock.isCurrent()) {
        if (!m_links.dialog.ask(entry.question, BoardTexts::messageTitle(), Icon::Question)) {
            m_links.panels.show(Panel::Board);
            return false;
        }
    }
    // The order's own figure decides, not the colour its button happens to show.
    if (BoardRules::overProduced(takenOrder().balance)) {
        m_links.dialog.tell(BoardTexts::overProduction(), BoardTexts::warningTitle(), Icon::Exclamation);
        m_links.panels.show(Panel::Board);
        return false;
    }
    return true;
}

void OrderDesk::closeOrder(int row)
{
    m_links.clock.acted();
    // Permission depends only on the terminal's own address and is checked before the operator is
    // asked.
    if (!BoardRules::mayCloseOrders(m_links.localAddress)) {
        m_links.dialog.tell(BoardTexts::noClosePermission(), BoardTexts::warningTitle(), Icon::Exclamation);
        return;
    }
    if (!m_links.dialog.ask(BoardTexts::closeQuestion(), BoardTexts::questionTitle(), Icon::Question)) {
        return;
    }
    const WorkOrder& order = m_orders.at(row);
    const BoardStatements::OrderKey key{order.machCode, order.poNo,  order.comCode,  order.wsSerl,
                                        order.nameNo,   order.smpNo, order.bodyGubun};
    if (!BoardReads::closeOrder(m_links.session, key)) {
        m_links.dialog.tell(BoardTexts::closeFailed(), BoardTexts::warningTitle(), Icon::Exclamation);
        return;
    }
    m_links.panels.show(Panel::Board);
    // Reloads the same machine's orders, which again reads the shift and goes through leaveEntry
    // to the board.
    chooseMachine(m_machineIndex);
}

BoardReads::Machines OrderDesk::machinesOf(int department)
{
    // The department goes as its plain number, e.g. 3 gives "3".
    return BoardReads::machines(m_links.session, QString::number(department), kMachineButtons);
}

QString OrderDesk::departmentOf(const QString& comCode, const QString& styleNo, const QString& wsName)
{
    return BoardReads::departmentOf(m_links.session, comCode, styleNo, wsName);
}

QString OrderDesk::chosenMachineCode() const
{
    const int i = m_machineIndex;
    // Button i maps to element i-1, so index 5 reads element 4. The check is against the 70 slots,
    // not machinesInUse, so a button beyond the in-use count still yields the code it keeps.
    return i >= 1 && i <= m_machines.size() ? m_machines.at(i - 1).code.trimmed() : QString();
}

void OrderDesk::setTakenLot(const QString& lotNo, const QString& passCom)
{
    // takenOrder is a const reference, so the row is copied, edited and put back at the same
    // index.
    WorkOrder order = takenOrder();
    order.lotNo = lotNo;
    order.passCom = passCom;
    m_orders.replace(m_takenRow, order);
}

void OrderDesk::setTakenWorker(const QString& code)
{
    WorkOrder order = takenOrder();
    order.workerCode = code;
    m_orders.replace(m_takenRow, order);
}

void OrderDesk::touchChoiceButton()
{
    m_links.clock.acted();
    // Touching None clears both the keypad target and the painted field.
    m_links.keypads.touch(KeypadTarget::None);
}

void OrderDesk::resetMachineColours()
{
    // m_machineIndex stays, so chosenMachineCode still gives the machine.
    m_litMachine = 0;
    emit choiceChanged();
}

void OrderDesk::releaseMachine()
{
    resetMachineColours();
    // Clearing the index too leaves chosenMachineCode empty until another machine is chosen.
    m_machineIndex = 0;
}

void OrderDesk::forgetChoice()
{
    // m_machineIndex and m_deptCode are left as they are.
    m_machinesInUse = 0;
    m_litMachine = 0;
    m_chosenDepartment = 0;
    emit choiceChanged();
}
