// The lot and worker panels over the roll entry: what they list comes from the row the roll came
// from, and a choice goes back into that row (the order record for a new roll, the production
// list for a roll under correction).

#include "screens/main_screen/FRMFAC.h"

#include "core/rolls/LotList.h"
#include "core/rolls/ShiftRoll.h"
#include "core/shift/ShiftCalendar.h"
#include "platform/ThreeDPanel.h"
#include "screens/rolls/LotPanel.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/ShiftListPanel.h"
#include "screens/workers/WorkerPanel.h"

#include <QLineEdit>

namespace {
// The columns a chosen lot, its PASS_COM and a chosen worker go to.
constexpr int kOrderLot = 4;
// These are column indexes into m_orders at row m_state.orderRow; they are used only when no
// listed roll is under correction, and the worker column 26 is the same cell that saveInputs reads
// as the worker code.
constexpr int kOrderPassCom = 38;
constexpr int kOrderWorker = 26;
} // namespace

// A chosen lot or worker goes to row m_state.editRow of the shift list while correcting, and
// otherwise to the order row; in both cases the caption on the roll entry is updated too.
void FRMFAC::attachLotsAndWorkers()
{
    m_lotPanel->setSession(m_session.get());
    m_workerPanel->setSession(m_session.get());
    setLotSearchBox(m_lotPanel->TxtLot_Search());

    connect(m_rollEntry, &RollEntryPanel::lotFieldTouched, this, &FRMFAC::LBLLOT_NO_Click);
    connect(m_lotPanel, &LotPanel::lotsListed, this,
            [this] { m_state.activeField = KeypadTarget::LotSearch; });
    connect(m_lotPanel, &LotPanel::lotChosen, this, [this](const QString& lot, const QString& passCom) {
        m_rollEntry->LBLLOT_NO()->setText(lot);
        m_rollEntry->LBLPASS_COM()->setText(passCom);
        // The target row must already be set: SS1_Click sets editRow together with correctionMode.
        if (m_state.correctionMode) {
            m_shiftList->setRollCell(m_state.editRow, ShiftRollColumn::LOT_NO, lot);
            m_shiftList->setRollCell(m_state.editRow, ShiftRollColumn::PASS_COM, passCom);
        } else {
            m_orders.setText(kOrderLot, m_state.orderRow, lot);
            m_orders.setText(kOrderPassCom, m_state.orderRow, passCom);
        }
    });
    connect(m_lotPanel, &LotPanel::closeRequested, this, &FRMFAC::closeLotPanel);

    connect(m_rollEntry, &RollEntryPanel::workerFieldTouched, this, &FRMFAC::LBLWORKER_Click);
    connect(m_workerPanel, &WorkerPanel::workerChosen, this,
            [this](const QString& code, const QString& text) {
                if (m_state.correctionMode) {
                    m_shiftList->setRollCell(m_state.editRow, ShiftRollColumn::INS_SCODE, code);
                } else {
                    m_orders.setText(kOrderWorker, m_state.orderRow, code);
                }
                // The row gets the worker code, while the entry shows the worker's text.
                m_rollEntry->LBLWORKER()->setText(text);
            });
    connect(m_workerPanel, &WorkerPanel::closeRequested, this, &FRMFAC::closeWorkerPanel);
}

void FRMFAC::LBLLOT_NO_Click()
{
    m_state.idleMs = 0;
    // The lot query is keyed on the row the roll came from: the listed roll under correction, or
    // the cells of the current order row read one column at a time.
    const LotList::QueryKey key = m_state.correctionMode
                                      ? LotList::QueryKey::fromShiftRoll(m_shiftList->roll(m_state.editRow))
                                      : LotList::QueryKey::fromOrderRow([this](int column) {
                                            return m_orders.text(column, m_state.orderRow);
                                        });
    // The keypads do nothing until a list has been loaded.
    m_state.activeField = KeypadTarget::None;
    // The job date is passed in slashed form, and the lot already shown is passed trimmed.
    m_lotPanel->open(key, ShiftCalendar::slashedDate(m_state.jobDate),
                     m_rollEntry->LBLLOT_NO()->text().trimmed());
    // The lot panel replaces the roll entry rather than covering it, and updateCoveredMachines
    // runs after every such visibility change.
    m_panels[int(Panel::Lots)]->show();
    m_panels[int(Panel::RollEntry)]->hide();
    updateCoveredMachines();
}

void FRMFAC::closeLotPanel()
{
    m_panels[int(Panel::Lots)]->hide();
    m_panels[int(Panel::RollEntry)]->show();
    updateCoveredMachines();
}

void FRMFAC::LBLWORKER_Click()
{
    m_workerPanel->open(m_state.deptCode, m_rollEntry->LBLWORKER()->text().trimmed());
    ThreeDPanel* workers = m_panels[int(Panel::Workers)];
    workers->show();
    // The worker panel is raised so that it sits on top of the other panels.
    workers->raise();
    m_panels[int(Panel::RollEntry)]->hide();
    updateCoveredMachines();
}

// This reverses LBLWORKER_Click; the worker already chosen stays in the row.
void FRMFAC::closeWorkerPanel()
{
    m_panels[int(Panel::Workers)]->hide();
    m_panels[int(Panel::RollEntry)]->show();
    updateCoveredMachines();
}
