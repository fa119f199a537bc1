/*
 * Links the main screen's department and machine buttons and the order board to the terminal's
 * order desk. Touches flow out as desk or terminal calls with 1-based indexes. The desk's change
 * signals flow back and redraw button visibility, colours, machine names and order panels. The
 * area set by setCoveredArea also decides which machine buttons can show.
 */
#include "screens/board/MachineBoard.h"

#include "core/terminal/Terminal.h"
#include "platform/ThreeDButton.h"
#include "screens/board/BoardColours.h"
#include "screens/board/OrderBoardView.h"

MachineBoard::MachineBoard(Terminal& terminal, QVector<ThreeDButton*> departments,
                           QVector<ThreeDButton*> machines, OrderBoardView* view, QObject* parent)
    : QObject(parent), m_terminal(terminal), m_departments(std::move(departments)),
      m_machines(std::move(machines)), m_view(view)
{
    // Buttons report 1-based indexes: i is captured by value and i + 1 is sent, so the third
    // button chooses department 3.
    for (int i = 0; i < m_departments.size(); ++i) {
        connect(m_departments[i], &QAbstractButton::clicked, this, [this, i] { BTN_S_Click(i + 1); });
    }
    for (int i = 0; i < m_machines.size(); ++i) {
        connect(m_machines[i], &QAbstractButton::clicked, this, [this, i] { BTN_HO_Click(i + 1); });
    }
    connect(m_view, &OrderBoardView::orderClicked, this, &MachineBoard::BTNORD_Click);
    connect(m_view, &OrderBoardView::endClicked, this, &MachineBoard::BTNEND_Click);
    connect(m_view, &OrderBoardView::backClicked, this, &MachineBoard::Command2_Click);
    const OrderDesk* desk = &m_terminal.orders();
    connect(desk, &OrderDesk::choiceChanged, this, &MachineBoard::renderChoice);
    connect(desk, &OrderDesk::machinesChanged, this, &MachineBoard::renderMachines);
    connect(desk, &OrderDesk::ordersCleared, m_view, &OrderBoardView::resetPanels);
    connect(desk, &OrderDesk::ordersLoaded, this, &MachineBoard::renderOrders);
    // Draws the current desk state once, since the signals only report later changes.
    renderChoice();
    renderMachines();
}

void MachineBoard::BTN_S_Click(int index)
{
    m_terminal.orders().chooseDepartment(index);
}

void MachineBoard::BTN_HO_Click(int index)
{
    m_terminal.orders().chooseMachine(index);
}

void MachineBoard::BTNORD_Click(int p)
{
    m_terminal.takeOrder(p);
}

void MachineBoard::Command2_Click()
{
    m_terminal.orders().leaveBoard();
}

void MachineBoard::BTNEND_Click(int i)
{
    m_terminal.orders().closeOrder(i);
}

void MachineBoard::setCoveredArea(const QRect& area)
{
    m_covered = area;
    renderMachines();
}

void MachineBoard::renderChoice()
{
    const OrderDesk& desk = m_terminal.orders();
    for (int j = 1; j <= m_departments.size(); ++j) {
        // Only the chosen department's button is hidden; with chosenDepartment 2 the second button
        // goes and every other one shows.
        m_departments[j - 1]->setVisible(j != desk.chosenDepartment());
    }
    for (int j = 1; j <= m_machines.size(); ++j) {
        m_machines[j - 1]->setBackColor(j == desk.litMachine() ? BoardColours::machineChosen()
                                                               : BoardColours::machineNormal());
    }
    renderMachines();
}

void MachineBoard::renderMachines()
{
    const auto& machines = m_terminal.orders().machines();
    const int inUse = m_terminal.orders().machinesInUse();
    for (int k = 1; k <= m_machines.size(); ++k) {
        ThreeDButton* b = m_machines[k - 1];
        // Only buttons within both the in-use count and the machine list get a name and tag; with
        // three in use, buttons four onward are hidden and keep their earlier text.
        if (k <= inUse && k <= machines.size()) {
            b->setText(machines.at(k - 1).name);
            // The control keeps its machine's code as its tag; nothing reads it back.
            b->setTag(machines.at(k - 1).code);
        }
        // An empty covered area intersects nothing, so with no panel shown only the in-use count
        // decides.
        b->setVisible(k <= inUse && !m_covered.intersects(b->geometry()));
    }
}

void MachineBoard::renderOrders()
{
    const OrderRecord& orders = m_terminal.orders().orders();
    const int n = orders.rowCount();
    // At most kPanels panels are filled; later rows are not drawn, and n still tells each panel
    // how many orders exist.
    for (int r = 1; r <= n && r <= OrderBoardView::kPanels; ++r) {
        m_view->fillPanel(r, orders.at(r), n);
    }
}
