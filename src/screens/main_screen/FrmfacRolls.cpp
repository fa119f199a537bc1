// Roll recording on the main screen: saving a new roll and printing its label, the shift
// production list, and correcting or deleting a listed roll.

#include "screens/main_screen/FRMFAC.h"

#include "core/devices/ScaleLink.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/WritePlan.h"
#include "core/shift/ShiftCalendar.h"
#include "db/DbSession.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "screens/board/MachineBoard.h"
#include "screens/board/OrderBoardView.h"
#include "screens/label/FRMPRT.h"
#include "screens/label/LabelPrinter.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/RollListTexts.h"
#include "screens/rolls/ShiftListPanel.h"
#include "screens/rolls/SteadyWeightTexts.h"

#include <QLabel>

using namespace RollListTexts;

// This wires the roll entry buttons, the shift list, and the now/before buttons of the order board
// view, which is found among this screen's children.
void FRMFAC::attachRolls()
{
    m_shiftList->setSession(m_session.get());
    connect(m_rollEntry->BTNSAVE(), &ThreeDButton::clicked, this, &FRMFAC::BTNSAVE_Click);
    connect(m_rollEntry->BTNCANCEL(), &ThreeDButton::clicked, this, &FRMFAC::BTNCANCEL_Click);
    connect(m_rollEntry->BTNMOD(), &ThreeDButton::clicked, this, &FRMFAC::BTNMOD_Click);
    connect(m_rollEntry->BTNDEL(), &ThreeDButton::clicked, this, &FRMFAC::BTNDEL_Click);
    connect(m_rollEntry->BTNCAN(), &ThreeDButton::clicked, this, &FRMFAC::BTNCAN_Click);
    auto* view = findChild<OrderBoardView*>();
    connect(view->BTNSNOW(), &ThreeDButton::clicked, this, &FRMFAC::BTNSNOW_Click);
    connect(view->BTNSBEFORE(), &ThreeDButton::clicked, this, &FRMFAC::BTNSBEFORE_Click);
    connect(m_shiftList, &ShiftListPanel::backRequested, this, &FRMFAC::BTNBEFORE_Click);
    connect(m_shiftList, &ShiftListPanel::rollChosen, this, &FRMFAC::SS1_Click);
}

// --- the label ---

void FRMFAC::setLabelComponent(LabelComponent* component)
{
    // The override replaces the settings-built printer in labelComponent.
    m_labelOverride = component;
    // The form holds the component it was made with.
    delete m_labelForm;
}

void FRMFAC::setLabelWaitClock(std::function<qint64()> nowMs)
{
    m_labelWaitClock = std::move(nowMs);
    // A form takes the clock only when printLabel builds it, so the existing form is deleted here
    // as well.
    delete m_labelForm;
}

LabelComponent& FRMFAC::labelComponent()
{
    // An override set by setLabelComponent wins; otherwise the printer is built from the settings
    // once and kept for later calls.
    if (m_labelOverride) {
        return *m_labelOverride;
    }
    if (!m_labelPrinter) {
        m_labelPrinter = std::make_unique<LabelPrinter>(LabelPrinterOptions::fromSettings(m_settings));
    }
    return *m_labelPrinter;
}

void FRMFAC::printLabel()
{
    // The form is built once with m_currentRoll and the label component, then reused; exec blocks
    // in a modal loop until printing ends.
    if (!m_labelForm) {
        m_labelForm = new FRMPRT(m_currentRoll, labelComponent(), this);
        if (m_labelWaitClock) {
            m_labelForm->setWaitClock(m_labelWaitClock);
        }
    }
    m_labelForm->exec();
}

// --- roll save ---

RollSave::Inputs FRMFAC::saveInputs() const
{
    const int r = m_state.orderRow;
    // Order cells are read from the current order row by column index and trimmed; the weight
    // caption is the only input that is left untrimmed.
    const auto cell = [this, r](int column) { return m_orders.text(column, r).trimmed(); };
    RollSave::Inputs in;
    in.jobDate = cell(24);
    in.machCode = cell(7);
    in.styleNo = cell(8);
    in.comCode = cell(9);
    in.wsName = cell(10);
    in.dayGubun = cell(12);
    in.ordSerl = cell(13);
    in.workerCode = cell(26);
    in.sname = cell(30);
    in.gubunName = cell(31);
    in.rollNo = m_rollEntry->LBLROLL_NO()->text().trimmed();
    in.lotNo = m_rollEntry->LBLLOT_NO()->text().trimmed();
    in.passCom = m_rollEntry->LBLPASS_COM()->text().trimmed();
    in.rpm = m_rollEntry->LBLRPM()->text().trimmed();
    in.rollCount = m_rollEntry->LBLROLL_COUNT()->text().trimmed();
    in.weightCaption = m_rollEntry->LBLWEIGHT()->text();
    in.iptIndex = m_rollEntry->iptIndex();
    return in;
}

// Only the fields listed here are replaced, so the label printed next shows the saved values
// together with what the record already held.
void FRMFAC::takeSavedRoll(const RollSave::SavedRoll& saved)
{
    // CHIM_SU is the order's, set when it was taken.
    m_currentRoll.JOB_DATE = saved.JOB_DATE;
    m_currentRoll.MACH_CODE = saved.MACH_CODE;
    m_currentRoll.ORD_SERL = saved.ORD_SERL;
    m_currentRoll.DAY_GUBUN = saved.DAY_GUBUN;
    m_currentRoll.LOT_NO = saved.LOT_NO;
    m_currentRoll.PASS_COM = saved.PASS_COM;
    m_currentRoll.WEIGHT = saved.WEIGHT;
    m_currentRoll.REAL_KG = saved.REAL_KG;
    m_currentRoll.WS_NAME = saved.WS_NAME;
    m_currentRoll.ORDER_DATE = saved.ORDER_DATE;
    m_currentRoll.ROLL_NUM = saved.ROLL_NUM;
    m_currentRoll.STYLE_NO = saved.STYLE_NO;
    m_currentRoll.SNAME = saved.SNAME;
    m_currentRoll.GUBUN_NAME = saved.GUBUN_NAME;
}

void FRMFAC::BTNSAVE_Click()
{
    // A second touch while the first is still saving or printing, or once the entry has gone,
    // must not write the roll twice.
    if (m_saving || !isShown(Panel::RollEntry) || m_rollEntry->SPINS()->isHidden()) {
        return;
    }
    // The checks run in order (lot, weight caption, then steadiness) and each one returns before
    // any state changes, so the entry stays open for another try.
    const RollSave::Inputs in = saveInputs();
    switch (RollSave::checkEntry(in.lotNo, in.weightCaption)) {
    case RollSave::EntryCheck::NoLot:
        MessageBox::show(kNoLot, kSaveTitle, MessageBox::Exclamation, MessageBox::Ok, this);
        return;
    case RollSave::EntryCheck::BadWeight:
        MessageBox::show(kBadWeight, kSaveTitle, MessageBox::Exclamation, MessageBox::Ok, this);
        return;
    case RollSave::EntryCheck::Ok:
        break;
    }
    // [Scale] SteadyOnly: the weight shown must come from a reading the scale marked stable.
    if (!scaleWeightSavable(m_scale->lastStability(), m_settings.scaleSteadyOnly)) {
        MessageBox::show(SteadyWeightTexts::kUnsteadyWeight, kSaveTitle, MessageBox::Exclamation,
                         MessageBox::Ok, this);
        return;
    }
    m_state.idleMs = 0;
    m_state.entryInProgress = false;
    // The flag is raised before the write and kept until the end, because printLabel's modal loop
    // still delivers touches to the save button.
    m_saving = true;
    // A value that is not a number fails like a refused statement, before any SQL is sent.
    const auto plan = RollSave::savePlan(in);
    const WriteOutcome outcome = plan ? runWritePlan(*m_session, *plan) : WriteOutcome{};
    if (!outcome.done) {
        MessageBox::show(kSaveFailed, kSaveTitle, MessageBox::Exclamation, MessageBox::Ok, this);
        // On failure the screen returns home and the flag is cleared; the weight caption is not
        // reset.
        ShowPanel(Panel::Home);
        m_saving = false;
        return;
    }
    // The roll record is filled before printLabel, so the label shows the roll that was just
    // saved.
    ShowPanel(Panel::Printing);
    takeSavedRoll(RollSave::savedRoll(in));
    printLabel();
    m_board->resetMachineColours();
    // Resetting machineIndex to 0 means no machine is chosen, so chosenMachineCode then returns an
    // empty string.
    m_state.machineIndex = 0;
    ShowPanel(Panel::Home);
    // The caption goes back to "0.0", so the next roll needs a fresh reading from the scale.
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
    m_saving = false;
}

void FRMFAC::BTNCANCEL_Click()
{
    m_state.idleMs = 0;
    m_state.entryInProgress = false;
    ShowPanel(Panel::Home);
    m_board->resetMachineColours();
    m_state.machineIndex = 0;
}

// --- production list ---

QString FRMFAC::chosenMachineCode() const
{
    const int i = m_state.machineIndex;
    // machineIndex counts from 1: for example, 3 reads m_btnHo[2]'s tag, while 0 or anything past
    // the button count gives an empty code.
    return i >= 1 && i <= m_btnHo.size() ? m_btnHo[i - 1]->tag().trimmed() : QString();
}

void FRMFAC::sbLoadShiftRolls(const ShiftList::ShiftKey& shift)
{
    // The list query joins the shift's date and code with the department and the chosen machine.
    m_shiftList->sbLoadShiftRolls({shift.jobDate, shift.shiftCode, m_state.deptCode, chosenMachineCode()});
}

void FRMFAC::BTNSNOW_Click()
{
    m_state.idleMs = 0;
    ShowPanel(Panel::ShiftList);
    sbLoadShiftRolls(
        ShiftList::currentShift(ShiftCalendar::slashedDate(m_state.jobDate), m_state.shiftLabel));
}

void FRMFAC::BTNSBEFORE_Click()
{
    m_state.idleMs = 0;
    const auto previous =
        ShiftList::previousShift(ShiftCalendar::slashedDate(m_state.jobDate), m_state.shiftLabel);
    ShowPanel(Panel::ShiftList);
    // With no previous shift, the list panel is still shown but no load is made.
    if (previous) {
        sbLoadShiftRolls(*previous);
    }
}

void FRMFAC::BTNBEFORE_Click()
{
    m_state.entryInProgress = false;
    m_state.idleMs = 0;
    ShowPanel(Panel::Board);
}

// --- correction and deletion ---

void FRMFAC::SS1_Click(int row)
{
    m_state.idleMs = 0;
    m_state.entryInProgress = true;
    ShowPanel(Panel::RollEntry);
    // editRow and correctionMode are set before the roll is shown; the lot and worker handlers and
    // the modify/delete handlers all read them.
    m_state.editRow = row;
    m_state.correctionMode = true;
    m_rollEntry->showListedRoll(RollCorrection::entryView(m_shiftList->roll(row)));
}

ShiftRoll FRMFAC::listedRollIntoRecord()
{
    // The chosen roll's four key fields go into the roll record before it is changed or deleted.
    const ShiftRoll roll = m_shiftList->roll(m_state.editRow);
    // Only the four key fields of m_currentRoll are overwritten; the rest keep whatever the last
    // save left.
    const RollCorrection::RollKey key = RollCorrection::rollKey(roll);
    m_currentRoll.MACH_CODE = key.MACH_CODE;
    m_currentRoll.ORD_SERL = key.ORD_SERL;
    m_currentRoll.DAY_GUBUN = key.DAY_GUBUN;
    m_currentRoll.JOB_DATE = key.JOB_DATE;
    return roll;
}

void FRMFAC::BTNMOD_Click()
{
    m_state.idleMs = 0;
    m_state.entryInProgress = false;
    // Declining leaves the roll untouched, although the idle count and entryInProgress have
    // already been reset.
    if (MessageBox::show(kUpdateQuestion, kUpdateTitle, MessageBox::Exclamation, MessageBox::YesNo, this) !=
        MessageBox::Yes) {
        return;
    }
    const ShiftRoll roll = listedRollIntoRecord();
    // The lot and PASS_COM captions go in untrimmed, while the roll count is trimmed.
    const RollCorrection::Entry entry{m_rollEntry->LBLLOT_NO()->text(), m_rollEntry->LBLPASS_COM()->text(),
                                      m_rollEntry->LBLROLL_COUNT()->text().trimmed(),
                                      m_rollEntry->iptIndex()};
    // Both statements in one transaction; a roll changed or gone meanwhile is a failure.
    const auto plan = RollCorrection::modifyPlan(roll, entry);
    // A missing plan and a failed run give the same message, and the roll entry stays shown.
    if (!plan || !runWritePlan(*m_session, *plan).done) {
        MessageBox::show(kUpdateFailed, kUpdateTitle, MessageBox::Exclamation, MessageBox::Ok, this);
        return;
    }
    MessageBox::show(kUpdateDone, kUpdateTitle, MessageBox::Information, MessageBox::Ok, this);
    // Only after success is the caption reset and the home panel shown.
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
    ShowPanel(Panel::Home);
}

void FRMFAC::BTNDEL_Click()
{
    m_state.idleMs = 0;
    m_state.entryInProgress = false;
    if (MessageBox::show(kDeleteQuestion, kDeleteTitle, MessageBox::Exclamation, MessageBox::YesNo, this) !=
        MessageBox::Yes) {
        return;
    }
    const ShiftRoll roll = listedRollIntoRecord();
    const auto plan = RollCorrection::deletePlan(roll);
    // As with the modification, a missing plan counts as a failure; the entry stays open after the
    // message.
    if (!plan || !runWritePlan(*m_session, *plan).done) {
        MessageBox::show(kDeleteFailed, kDeleteTitle, MessageBox::Exclamation, MessageBox::Ok, this);
        return;
    }
    MessageBox::show(kDeleteDone, kDeleteTitle, MessageBox::Information, MessageBox::Ok, this);
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
    ShowPanel(Panel::Home);
}

void FRMFAC::BTNCAN_Click()
{
    m_state.idleMs = 0;
    m_state.entryInProgress = false;
    // Unlike a save or a cancel of a new roll, this returns to the board rather than to the home
    // panel, and it also resets the weight caption.
    ShowPanel(Panel::Board);
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
}
