#include "core/terminal/OrderDesk.h"

#include "core/board/BoardReads.h"
#include "core/board/BoardRules.h"
#include "core/board/BoardTexts.h"
#include "core/shift/ProgramEnding.h"
#include "core/terminal/Terminal.h"

using Icon = OperatorDialog::Icon;

OrderDesk::OrderDesk(Terminal& terminal) : m_t(terminal) {}

void OrderDesk::chooseDepartment(int index)
{
    try {
        m_t.sbShowShift();
        m_t.acted();
        m_t.setExitCode(QString());
        m_t.showPanel(Panel::Home);
        m_t.resetMachineColours();
        m_t.m_state.chosenDepartment = index;
        emit m_t.choiceChanged();
        loadMachines(index);
        m_t.m_state.deptCode = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        m_t.tellError(e);
    }
}

void OrderDesk::loadMachines(int department)
{
    try {
        m_t.m_machinesInUse = 0;
        emit m_t.machinesChanged();
        const BoardReads::Machines read =
            BoardReads::machines(*m_t.m_session, QString::number(department), Terminal::kMachineButtons);
        if (read.refused) {
            m_t.m_dialog.tell(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), Icon::Critical);
            return;
        }
        // Names and codes stay with their buttons beyond the machines in use, as the buttons keep them.
        for (int k = 0; k < read.machines.size(); ++k) {
            m_t.m_machines[k] = read.machines.at(k);
        }
        m_t.m_machinesInUse = int(read.machines.size());
        emit m_t.machinesChanged();
        if (read.total > Terminal::kMachineButtons) {
            m_t.m_dialog.tell(BoardTexts::tooManyMachines(Terminal::kMachineButtons, read.total),
                              BoardTexts::warningTitle(), Icon::Exclamation);
        }
    } catch (const std::exception& e) {
        m_t.tellError(e);
    }
}

void OrderDesk::chooseMachine(int index)
{
    try {
        m_t.sbShowShift();
        m_t.m_state.entryInProgress = false;
        m_t.acted();
        m_t.showPanel(Panel::Board);
        m_t.m_state.machineIndex = index;
        m_t.m_state.litMachine = index;
        emit m_t.choiceChanged();
        loadOrders(chosenMachineCode());
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        m_t.tellError(e);
    }
}

void OrderDesk::loadOrders(const QString& machineCode)
{
    try {
        m_t.setExitCode(QString());
        m_t.showPanel(Panel::Board);
        emit m_t.ordersCleared();
        const BoardReads::WorkOrders read = BoardReads::workOrders(
            *m_t.m_session, {machineCode, m_t.m_state.deptCode,
                             ShiftCalendar::slashedDate(m_t.m_state.jobDate), m_t.m_state.shiftLabel});
        if (read.refused) {
            m_t.m_dialog.tell(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), Icon::Critical);
            return;
        }
        if (read.orders.isEmpty()) {
            m_t.m_dialog.tell(BoardTexts::noSchedule(), BoardTexts::warningTitle(), Icon::Exclamation);
            return;
        }
        m_t.m_orders.clear();
        for (const WorkOrder& order : read.orders) {
            m_t.m_orders.append(order);
        }
        emit m_t.ordersLoaded();
    } catch (const std::exception& e) {
        m_t.tellError(e);
    }
}

void OrderDesk::leaveBoard()
{
    m_t.acted();
    m_t.showPanel(Panel::Home);
}

void OrderDesk::takeOrder(int row)
{
    try {
        m_t.acted();
        m_t.m_state.entryInProgress = true;
        m_t.showPanel(Panel::RollEntry);
        m_t.m_state.orderRow = row;

        const OrderEntry order =
            OrderEntry::fromOrder(m_t.m_orders.at(row), ShiftCalendar::slashedDate(m_t.m_state.jobDate),
                                  ShiftCalendar::spacedDate(m_t.m_state.jobDate), m_t.m_state.shiftLabel);
        m_t.m_currentRoll.CHIM_SU = order.chimSu;
        m_t.m_state.correctionMode = false;
        m_t.m_entry.showCaptions(order);
        emit m_t.orderTaken(order);
        emit m_t.entryChanged();

        if (order.shortfall <= 0 || !m_t.fnShiftIsCurrent()) {
            if (!m_t.m_dialog.ask(order.question, BoardTexts::messageTitle(), Icon::Question)) {
                m_t.showPanel(Panel::Board);
                return;
            }
        }
        // The order's own figure decides, not the colour its button happens to show.
        if (BoardRules::overProduced(m_t.m_orders.at(row).balance)) {
            m_t.m_dialog.tell(BoardTexts::overProduction(), BoardTexts::warningTitle(), Icon::Exclamation);
            m_t.showPanel(Panel::Board);
            return;
        }
        makeNextRollNo(row);
        m_t.m_entry.iptIndex = BoardRules::inspectionRoom(m_t.m_state.localAddress);
        emit m_t.inspectionRoomPreset(m_t.m_entry.iptIndex);
        emit m_t.entryChanged();
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        m_t.tellError(e);
    }
}

void OrderDesk::makeNextRollNo(int row)
{
    try {
        const WorkOrder& order = m_t.m_orders.at(row);
        const QString highest = BoardReads::highestRollNo(*m_t.m_session, order.machCode, order.orderDate);
        const QString prefix =
            BoardRules::rollNoPrefix(order.machName, ShiftCalendar::slashedDate(m_t.m_state.jobDate));
        m_t.m_entry.rollNo = BoardRules::nextRollNo(prefix, highest);
        emit m_t.rollNumberMade(m_t.m_entry.rollNo);
        emit m_t.entryChanged();
    } catch (const std::exception& e) {
        m_t.tellError(e);
    }
}

void OrderDesk::closeOrder(int row)
{
    m_t.acted();
    if (!BoardRules::mayCloseOrders(m_t.m_state.localAddress)) {
        m_t.m_dialog.tell(BoardTexts::noClosePermission(), BoardTexts::warningTitle(), Icon::Exclamation);
        return;
    }
    if (!m_t.m_dialog.ask(BoardTexts::closeQuestion(), BoardTexts::questionTitle(), Icon::Question)) {
        return;
    }
    const WorkOrder& order = m_t.m_orders.at(row);
    const BoardStatements::OrderKey key{order.machCode, order.poNo,  order.comCode,  order.wsSerl,
                                        order.nameNo,   order.smpNo, order.bodyGubun};
    if (!BoardReads::closeOrder(*m_t.m_session, key)) {
        m_t.m_dialog.tell(BoardTexts::closeFailed(), BoardTexts::warningTitle(), Icon::Exclamation);
        return;
    }
    m_t.showPanel(Panel::Board);
    chooseMachine(m_t.m_state.machineIndex);
}

QString OrderDesk::departmentOf(const QString& comCode, const QString& styleNo, const QString& wsName)
{
    return BoardReads::departmentOf(*m_t.m_session, comCode, styleNo, wsName);
}

QString OrderDesk::chosenMachineCode() const
{
    const int i = m_t.m_state.machineIndex;
    return i >= 1 && i <= m_t.m_machines.size() ? m_t.m_machines.at(i - 1).code.trimmed() : QString();
}
