// The order board inside the main screen: SP3 gets the board's view, the department and machine
// buttons get the board's handlers.

#include "FRMFAC.h"

#include "board/MachineBoard.h"
#include "board/OrderBoardView.h"
#include "devices/CurrentRoll.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/Twips.h"
#include "rolls/RollEntryPanel.h"

#include <QHash>
#include <QLineEdit>
#include <QRadioButton>

// Places the order board's view over the whole of SP3's content at its twips design size, then
// builds the board with a context of shared state, callbacks and controls before connecting the
// department and machine buttons. It reads panelContent(SP3), the button lists and m_rollEntry, so
// the panels, top controls, machine buttons and roll entry must exist first. A panel name missing
// from the table falls back to SP1, so "SP7" shows SP1. The button lists are copied as they stand,
// so buttons added afterwards never reach the board. setChimSu writes straight into the
// CurrentRoll singleton.
void FRMFAC::attachBoard()
{
    ThreeDPanel* content = panelContent(Panel::SP3);
    auto* view = new OrderBoardView(content);
    const QRect area = Twips::designRect(content);
    Twips::place(view, 0, 0, area.width(), area.height());

    BoardContext ctx;
    ctx.state = &m_state;
    ctx.session = m_session.get();
    ctx.showPanel = [this](const QString& name) {
        static const QHash<QString, Panel> panels{
            {"SP1", Panel::SP1}, {"SP2", Panel::SP2}, {"SP3", Panel::SP3},      {"SP4", Panel::SP4},
            {"SP5", Panel::SP5}, {"SP6", Panel::SP6}, {"sspLot", Panel::SspLot}};
        ShowPanel(panels.value(name, Panel::SP1));
    };
    ctx.resetMachineColours = [this] { resetMachineColours(); };
    ctx.sbShowShift = [this] { sbShowShift(); };
    ctx.fnShiftIsCurrent = [this] { return fnShiftIsCurrent(); };
    ctx.sbHighlightField = [this](const QString& name) { sbHighlightField(name); };
    ctx.setChimSu = [](const QString& value) { CurrentRoll::instance().CHIM_SU = value; };
    for (ThreeDButton* b : m_btnS) {
        ctx.BTN_S.append(b);
    }
    for (ThreeDButton* b : m_btnHo) {
        ctx.BTN_HO.append(b);
    }
    ctx.LBLDATE = m_lblDate;
    ctx.LBLDATE1 = m_lblDate1;
    ctx.LBLDN = m_lblDn;
    ctx.TXTPW = m_txtPw;
    RollEntryPanel* e = m_rollEntry;
    ctx.LBLSNAME = e->LBLSNAME();
    ctx.SSPanel23 = e->SSPanel23();
    ctx.LBLMAKEDATE = e->LBLMAKEDATE();
    ctx.LBLWORKER = e->LBLWORKER();
    ctx.LBLRPM = e->LBLRPM();
    ctx.LBLLOT_NO = e->LBLLOT_NO();
    ctx.LBLPASS_COM = e->LBLPASS_COM();
    ctx.LBLROLL_COUNT = e->LBLROLL_COUNT();
    ctx.LBLROLL_NO = e->LBLROLL_NO();
    for (int i = 1; i <= 4; ++i) {
        ctx.OPTIPT.append(e->OPTIPT(i));
    }
    ctx.SPINS = e->SPINS();
    ctx.SPUP = e->SPUP();

    m_board = new MachineBoard(std::move(ctx), view, this);
    m_board->connectButtons();
}
