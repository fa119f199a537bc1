#include "screens/board/MachineBoard.h"

#include "core/board/BoardRules.h"
#include "core/board/BoardStatements.h"
#include "core/board/BoardTexts.h"
#include "core/shift/ProgramEnding.h"
#include "core/shift/ShiftCalendar.h"
#include "core/state/OrderRecord.h"
#include "core/state/TerminalState.h"
#include "db/DbSession.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "screens/board/BoardColours.h"
#include "screens/board/BoardHost.h"
#include "screens/board/OrderBoardView.h"

#include <exception>

MachineBoard::MachineBoard(Parts parts, QObject* parent)
    : QObject(parent), m_host(parts.host), m_state(parts.state), m_db(parts.session), m_orders(parts.orders),
      m_departments(std::move(parts.departments)), m_machines(std::move(parts.machines)), m_view(parts.view)
{
    connectButtons();
}

void MachineBoard::connectButtons()
{
    for (int i = 0; i < m_departments.size(); ++i) {
        connect(m_departments[i], &QAbstractButton::clicked, this, [this, i] { BTN_S_Click(i + 1); });
    }
    for (int i = 0; i < m_machines.size(); ++i) {
        connect(m_machines[i], &QAbstractButton::clicked, this, [this, i] { BTN_HO_Click(i + 1); });
    }
    connect(m_view, &OrderBoardView::orderClicked, this, &MachineBoard::BTNORD_Click);
    connect(m_view, &OrderBoardView::endClicked, this, &MachineBoard::BTNEND_Click);
    connect(m_view, &OrderBoardView::backClicked, this, &MachineBoard::Command2_Click);
}

void MachineBoard::showError(const std::exception& e) const
{
    MessageBox::show(QString::fromStdString(e.what()), BoardTexts::errorTitle(), MessageBox::Exclamation);
}

void MachineBoard::resetMachineColours()
{
    for (ThreeDButton* b : m_machines) {
        b->setBackColor(BoardColours::machineNormal());
    }
}

void MachineBoard::showMachines()
{
    for (int k = 1; k <= m_machines.size(); ++k) {
        ThreeDButton* b = m_machines[k - 1];
        b->setVisible(k <= m_machinesInUse && !m_covered.intersects(b->geometry()));
    }
}

void MachineBoard::setCoveredArea(const QRect& area)
{
    m_covered = area;
    showMachines();
}

void MachineBoard::clearChoice()
{
    m_machinesInUse = 0;
    for (ThreeDButton* b : m_machines) {
        b->setBackColor(BoardColours::machineNormal());
    }
    showMachines();
    for (ThreeDButton* b : m_departments) {
        b->show();
    }
}

void MachineBoard::BTN_S_Click(int index)
{
    try {
        m_host.sbShowShift();
        m_state.idleMs = 0;
        m_host.clearExitCode();
        m_host.ShowPanel(Panel::Home);
        resetMachineColours();
        for (int j = 1; j <= m_departments.size(); ++j) {
            if (j == index) {
                m_departments[j - 1]->hide();
                sbLoadMachines(QString::number(index));
            } else {
                m_departments[j - 1]->show();
            }
        }
        m_state.deptCode = m_departments[index - 1]->tag();
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::sbLoadMachines(const QString& department)
{
    try {
        m_machinesInUse = 0;
        showMachines();
        if (!m_db.OpenQuery(BoardStatements::machineQuery(department), 1, 3)) {
            MessageBox::show(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), MessageBox::Critical);
            return;
        }
        const int buttons = int(m_machines.size());
        int total = 0;
        if (!m_db.IsEof()) {
            total = m_db.RecordCount();
            for (int k = 1; k <= total && k <= buttons; ++k) {
                ThreeDButton* b = m_machines[k - 1];
                m_machinesInUse = k;
                b->setText(m_db.FieldText(1));
                b->setTag(m_db.FieldText(0));
                m_db.MoveNext();
            }
        }
        showMachines();
        m_db.CloseQuery();
        if (total > buttons) {
            MessageBox::show(BoardTexts::tooManyMachines(buttons, total), BoardTexts::warningTitle(),
                             MessageBox::Exclamation);
        }
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::BTN_HO_Click(int index)
{
    try {
        m_host.sbShowShift();
        m_state.entryInProgress = false;
        m_state.idleMs = 0;
        m_host.ShowPanel(Panel::Board);
        m_state.machineIndex = index;
        for (int j = 1; j <= m_machines.size(); ++j) {
            m_machines[j - 1]->setBackColor(j == index ? BoardColours::machineChosen()
                                                       : BoardColours::machineNormal());
        }
        sbLoadOrders(m_machines[index - 1]->tag());
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::sbLoadOrders(const QString& machineCode)
{
    try {
        m_host.clearExitCode();
        m_host.ShowPanel(Panel::Board);
        m_view->resetPanels();

        const QString sql = BoardStatements::workOrderQuery(
            {machineCode, m_state.deptCode, ShiftCalendar::slashedDate(m_state.jobDate), m_state.shiftLabel});
        if (!m_db.OpenQuery(sql, 1, 3)) {
            MessageBox::show(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), MessageBox::Critical);
            return;
        }
        if (m_db.IsEof()) {
            MessageBox::show(BoardTexts::noSchedule(), BoardTexts::warningTitle(), MessageBox::Exclamation);
            m_db.CloseQuery();
            return;
        }
        m_db.MoveFirst();
        const int n = m_db.RecordCount();
        m_orders.clear();
        for (int r = 1; r <= n; ++r) {
            QStringList row;
            for (int j = 1; j <= OrderRecord::kColumns; ++j) {
                row.append(m_db.FieldText(j - 1));
            }
            if (r <= OrderBoardView::kPanels) {
                m_view->fillPanel(r, row, n);
            }
            m_orders.appendRow(row);
            m_db.MoveNext();
        }
        m_db.CloseQuery();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::BTNORD_Click(int p)
{
    try {
        m_state.idleMs = 0;
        m_state.entryInProgress = true;
        m_host.ShowPanel(Panel::RollEntry);
        m_state.orderRow = p;

        const OrderEntry entry =
            OrderEntry::fromOrder(m_orders, p, ShiftCalendar::slashedDate(m_state.jobDate),
                                  ShiftCalendar::spacedDate(m_state.jobDate), m_state.shiftLabel);
        emit orderTaken(entry);

        if (entry.shortfall <= 0 || !m_host.fnShiftIsCurrent()) {
            if (MessageBox::show(entry.question, BoardTexts::messageTitle(), MessageBox::Question,
                                 MessageBox::YesNo) != MessageBox::Yes) {
                m_host.ShowPanel(Panel::Board);
                return;
            }
        }
        // The order's own figure decides, not the colour its button happens to show.
        if (BoardRules::overProduced(m_orders.text(32, p))) {
            MessageBox::show(BoardTexts::overProduction(), BoardTexts::warningTitle(),
                             MessageBox::Exclamation);
            m_host.ShowPanel(Panel::Board);
            return;
        }
        sbNextRollNo(p);
        emit inspectionRoomPreset(BoardRules::inspectionRoom(m_state.localAddress));
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::sbNextRollNo(int p)
{
    try {
        const QString sql = BoardStatements::nextRollNoQuery(m_orders.text(7, p), m_orders.text(24, p));
        const QString prefix =
            BoardRules::rollNoPrefix(m_orders.text(29, p), ShiftCalendar::slashedDate(m_state.jobDate));
        QString highest;
        if (m_db.OpenQuery(sql, 1, 3) && !m_db.IsEof()) {
            highest = m_db.FieldText(0);
        }
        const QString rollNo = BoardRules::nextRollNo(prefix, highest);
        m_db.CloseQuery();
        emit rollNumberMade(rollNo);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::Command2_Click()
{
    m_state.idleMs = 0;
    m_host.ShowPanel(Panel::Home);
}

void MachineBoard::closeFailed()
{
    try {
        m_db.RollbackTrans();
    } catch (const std::exception&) {
        // The message below already tells the operator the close did not happen.
    }
    MessageBox::show(BoardTexts::closeFailed(), BoardTexts::warningTitle(), MessageBox::Exclamation);
}

void MachineBoard::BTNEND_Click(int i)
{
    m_state.idleMs = 0;
    if (!BoardRules::mayCloseOrders(m_state.localAddress)) {
        MessageBox::show(BoardTexts::noClosePermission(), BoardTexts::warningTitle(),
                         MessageBox::Exclamation);
        return;
    }
    if (MessageBox::show(BoardTexts::closeQuestion(), BoardTexts::questionTitle(), MessageBox::Question,
                         MessageBox::YesNo) != MessageBox::Yes) {
        return;
    }
    try {
        if (!m_db.BeginTrans()) {
            MessageBox::show(BoardTexts::closeFailed(), BoardTexts::warningTitle(), MessageBox::Exclamation);
            return;
        }
        const auto sql = BoardStatements::closeOrderStatement(
            {m_orders.text(7, i), m_orders.text(34, i), m_orders.text(9, i), m_orders.text(35, i),
             m_orders.text(11, i), m_orders.text(36, i), m_orders.text(37, i)});
        // An update that matches no row closed nothing, and one without a count is unconfirmed:
        // a failure, not a success.
        if (!sql || !m_db.Execute(*sql) || m_db.RowsAffected() <= 0 || !m_db.CommitTrans()) {
            closeFailed();
            return;
        }
    } catch (const std::exception&) {
        closeFailed();
        return;
    }
    m_host.ShowPanel(Panel::Board);
    BTN_HO_Click(m_state.machineIndex);
}

QString MachineBoard::FNFind_Dept(const QString& comCode, const QString& styleNo, const QString& wsName)
{
    m_db.OpenQuery(BoardStatements::findDeptQuery(comCode, styleNo, wsName), 1, 3);
    const QString dept = m_db.FieldText(0);
    m_db.CloseQuery();
    return dept;
}
