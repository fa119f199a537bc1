// The order board inside the main screen: SP3 gets the board's view, the department and machine
// buttons get the board's handlers, a taken order goes to the roll entry.

#include "screens/main_screen/FRMFAC.h"

#include "platform/ThreeDPanel.h"
#include "platform/Twips.h"
#include "screens/board/MachineBoard.h"
#include "screens/board/OrderBoardView.h"
#include "screens/rolls/RollEntryPanel.h"

void FRMFAC::attachBoard()
{
    ThreeDPanel* content = m_contents[int(Panel::Board)];
    auto* view = new OrderBoardView(content);
    const QRect area = Twips::designRect(content);
    Twips::place(view, 0, 0, area.width(), area.height());

    m_board = new MachineBoard({*this, m_state, *m_session, m_orders, m_btnS, m_btnHo, view}, this);
    connect(m_board, &MachineBoard::orderTaken, this, [this](const OrderEntry& entry) {
        m_currentRoll.CHIM_SU = entry.chimSu;
        m_state.correctionMode = false;
        m_rollEntry->showOrder(entry);
    });
    connect(m_board, &MachineBoard::rollNumberMade, m_rollEntry, &RollEntryPanel::showRollNumber);
    connect(m_board, &MachineBoard::inspectionRoomPreset, m_rollEntry, &RollEntryPanel::setIptIndex);
}
