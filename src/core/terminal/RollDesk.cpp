#include "core/terminal/RollDesk.h"

#include "core/devices/PrintOutcome.h"
#include "core/devices/ScaleLink.h"
#include "core/rolls/LabelReprint.h"
#include "core/rolls/ReprintLog.h"
#include "core/rolls/ReprintReportTexts.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollListTexts.h"
#include "core/rolls/SteadyWeightTexts.h"
#include "core/shift/ShiftCalendar.h"
#include "core/terminal/ListFailure.h"
#include "core/terminal/Terminal.h"
#include "db/DbSession.h"

#include <QDateTime>
#include <QSysInfo>

using Icon = OperatorDialog::Icon;

RollDesk::RollDesk(Terminal& terminal) : m_t(terminal) {}

// --- roll save ---

void RollDesk::save()
{
    // A second touch while the first is still saving or printing, or once the entry has gone,
    // must not write the roll twice.
    if (m_t.m_saving || !m_t.isShown(Panel::RollEntry) || m_t.m_state.correctionMode) {
        return;
    }
    const RollSave::Inputs in = saveInputs();
    const RollSave::EntryCheck check = RollSave::checkEntry(in.lotNo, in.weightCaption);
    if (check == RollSave::EntryCheck::NoLot) {
        m_t.m_dialog.tell(RollListTexts::kNoLot, RollListTexts::kSaveTitle, Icon::Exclamation);
        return;
    }
    // [Scale] SteadyOnly: the weight shown must come from a reading the scale marked stable. A
    // live reading refused for its mark is said so before its number is looked at: a mark not
    // understood leaves its text in the weight.
    const auto unsteady = [this] {
        m_t.m_dialog.tell(SteadyWeightTexts::kUnsteadyWeight, RollListTexts::kSaveTitle, Icon::Exclamation);
    };
    if (!m_t.m_entry.weightSteady) {
        unsteady();
        return;
    }
    if (check == RollSave::EntryCheck::BadWeight) {
        m_t.m_dialog.tell(RollListTexts::kBadWeight, RollListTexts::kSaveTitle, Icon::Exclamation);
        return;
    }
    if (!scaleWeightSavable(m_t.m_scale->lastStability(), m_t.m_settings.scaleSteadyOnly)) {
        unsteady();
        return;
    }
    m_t.acted();
    m_t.m_state.entryInProgress = false;
    m_t.m_saving = true;
    // A value that is not a number fails like a refused statement, before any SQL is sent.
    if (!m_t.runPlan(RollSave::savePlan(in), RollListTexts::kSaveFailed, RollListTexts::kSaveTitle)) {
        m_t.showPanel(Panel::Home);
        m_t.m_saving = false;
        return;
    }
    m_t.showPanel(Panel::Printing);
    RollSave::fillRecord(m_t.m_currentRoll, in);
    emit m_t.labelDue();
    m_t.resetMachineColours();
    m_t.m_state.machineIndex = 0;
    m_t.showPanel(Panel::Home);
    m_t.clearWeight();
    m_t.m_saving = false;
}

void RollDesk::cancelEntry()
{
    m_t.acted();
    m_t.m_state.entryInProgress = false;
    m_t.showPanel(Panel::Home);
    m_t.resetMachineColours();
    m_t.m_state.machineIndex = 0;
}

// --- production list ---

void RollDesk::loadShiftRolls(const ShiftList::ShiftKey& shift)
{
    using Status = ShiftList::Result::Status;
    ShiftList::Result r;
    r.status = Status::Failed;
    m_t.m_listedQuery = {shift.jobDate, shift.shiftCode, m_t.m_state.deptCode,
                         m_t.m_orderDesk.chosenMachineCode()};
    if (DbSession* session = m_t.session()) {
        r = ShiftList::load(*session, m_t.m_listedQuery);
        tellListFailure(m_t.m_dialog, r);
    }
    m_t.m_listed = r.rolls;
    m_t.m_listRead = r.status == Status::Listed || r.status == Status::Empty;
    emit m_t.shiftListed(r);
}

void RollDesk::listShift()
{
    m_t.acted();
    m_t.showPanel(Panel::ShiftList);
    loadShiftRolls(
        ShiftList::currentShift(ShiftCalendar::slashedDate(m_t.m_state.jobDate), m_t.m_state.shiftLabel));
}

void RollDesk::listPreviousShift()
{
    m_t.acted();
    const auto previous =
        ShiftList::previousShift(ShiftCalendar::slashedDate(m_t.m_state.jobDate), m_t.m_state.shiftLabel);
    m_t.showPanel(Panel::ShiftList);
    if (previous) {
        loadShiftRolls(*previous);
    }
}

void RollDesk::leaveShiftList()
{
    m_t.m_state.entryInProgress = false;
    m_t.acted();
    m_t.showPanel(Panel::Board);
}

// --- correction and deletion ---

void RollDesk::chooseListedRoll(int row)
{
    m_t.acted();
    m_t.m_state.entryInProgress = true;
    m_t.showPanel(Panel::RollEntry);
    m_t.m_state.editRow = row;
    m_t.m_state.correctionMode = true;
    const RollCorrection::EntryView view = RollCorrection::entryView(m_t.listedRoll(row));
    m_t.m_entry.showCaptions(view);
    m_t.m_entry.rollNo = view.rollNo;
    m_t.m_entry.iptIndex = view.iptIndex;
    m_t.scaleReading(view.weight);
}

ShiftRoll RollDesk::listedRollIntoRecord()
{
    // The chosen roll's four key fields go into the roll record before it is changed or deleted.
    const ShiftRoll roll = m_t.listedRoll(m_t.m_state.editRow);
    const RollCorrection::RollKey key = RollCorrection::rollKey(roll);
    m_t.m_currentRoll.MACH_CODE = key.MACH_CODE;
    m_t.m_currentRoll.ORD_SERL = key.ORD_SERL;
    m_t.m_currentRoll.DAY_GUBUN = key.DAY_GUBUN;
    m_t.m_currentRoll.JOB_DATE = key.JOB_DATE;
    return roll;
}

void RollDesk::correct()
{
    // Both statements in one transaction; a roll changed or gone meanwhile is a failure.
    writeListedRoll(
        {RollListTexts::kUpdateQuestion, RollListTexts::kUpdateTitle, RollListTexts::kUpdateFailed,
         RollListTexts::kUpdateDone},
        [this](const ShiftRoll& roll) {
            const RollEntry& e = m_t.m_entry;
            return RollCorrection::modifyPlan(roll, {e.lotNo, e.passCom, e.rollCount.trimmed(), e.iptIndex});
        });
}

void RollDesk::remove()
{
    writeListedRoll({RollListTexts::kDeleteQuestion, RollListTexts::kDeleteTitle,
                     RollListTexts::kDeleteFailed, RollListTexts::kDeleteDone},
                    &RollCorrection::deletePlan);
}

void RollDesk::writeListedRoll(const WriteTexts& texts,
                               const std::function<std::optional<WritePlan>(const ShiftRoll&)>& planOf)
{
    m_t.acted();
    m_t.m_state.entryInProgress = false;
    if (!m_t.m_dialog.ask(texts.question, texts.title, Icon::Exclamation)) {
        return;
    }
    const ShiftRoll roll = listedRollIntoRecord();
    // Two rows under the roll's number show as too many rows changed, or, where a key takes in the
    // lot, as a refused duplicate: either way only the office can tell which row is meant.
    const auto heldTwice = [this, &roll](const WriteOutcome& outcome) {
        if (outcome.overMax) {
            return true;
        }
        DbSession* session = m_t.session();
        try {
            return session && ShiftList::loadStoredRoll(*session, roll).rolls.size() > 1;
        } catch (const std::exception&) {
            // The connection is gone too: the write's own failure is what the operator hears.
            return false;
        }
    };
    if (!m_t.runPlan(planOf(roll), texts.failed, texts.title, heldTwice)) {
        return;
    }
    m_t.m_dialog.tell(texts.done, texts.title, Icon::Information);
    m_t.clearWeight();
    m_t.showPanel(Panel::Home);
}

void RollDesk::cancelCorrection()
{
    m_t.acted();
    m_t.m_state.entryInProgress = false;
    m_t.showPanel(Panel::Board);
    m_t.clearWeight();
}

// --- reprint and report ---

void RollDesk::reprint()
{
    m_t.acted();
    // Like the other correction buttons: a panel left after the answer goes home after a minute.
    m_t.m_state.entryInProgress = false;
    if (!m_t.m_settings.labelReprint || !m_t.m_state.correctionMode) {
        return;
    }
    using namespace ReprintReportTexts;
    if (!m_t.m_dialog.ask(kReprintQuestion, kReprintTitle, Icon::Question)) {
        return;
    }
    // The label is what is stored now: another terminal may have corrected or deleted the roll,
    // and a lot chosen here but not yet saved is not the roll's.
    DbSession* session = m_t.session();
    if (!session) {
        return;
    }
    const ShiftList::Result stored = ShiftList::loadStoredRoll(*session, m_t.listedRoll(m_t.m_state.editRow));
    if (tellListFailure(m_t.m_dialog, stored)) {
        return;
    }
    if (stored.rolls.isEmpty()) {
        m_t.m_dialog.tell(kReprintGone, kReprintTitle, Icon::Exclamation);
        return;
    }
    if (stored.rolls.size() > 1) {
        m_t.m_dialog.tell(RollListTexts::kHeldTwice, kReprintTitle, Icon::Exclamation);
        return;
    }
    const ShiftRoll& roll = stored.rolls.first();
    const QDateTime now = m_t.m_now();
    ReprintLog log(m_t.m_reprintLogPath);
    const auto outcome = LabelReprint::run(
        m_t.m_labels, LabelReprint::itemsOf(roll, now),
        LabelReprint::recordOf(roll, now, m_t.m_state.localAddress, QSysInfo::machineHostName()), log);
    using Status = LabelReprint::Outcome::Status;
    switch (outcome.status) {
    case Status::NoPrinter:
        PrintOutcome::noPrinter(m_t.m_dialog);
        return;
    case Status::NotPrinted:
        m_t.m_dialog.tell(kReprintFailed + outcome.error, kReprintTitle, Icon::Exclamation);
        return;
    case Status::NotRecorded:
        m_t.m_dialog.tell(kReprintNotRecorded + outcome.error, kReprintTitle, Icon::Exclamation);
        break;
    case Status::Printed:
        break;
    }
    m_t.clearWeight();
    m_t.showPanel(Panel::Home);
}

std::optional<ShiftReport::Report> RollDesk::shiftReport()
{
    m_t.acted();
    // An empty list that could not be read is no shift without rolls.
    if (!m_t.m_listRead) {
        m_t.m_dialog.tell(ReprintReportTexts::kReportListUnread, ReprintReportTexts::kReportTitle,
                          Icon::Exclamation);
        return std::nullopt;
    }
    ShiftReport::Report report = ShiftReport::build(m_t.m_listedQuery, m_t.m_listed);
    if (!report.error.isEmpty()) {
        m_t.m_dialog.tell(report.error, RollListTexts::kErrorTitle, Icon::Exclamation);
        return std::nullopt;
    }
    return report;
}

// --- lots and workers: what they list comes from the row the roll came from, and a choice goes
// back into that row (the order record for a new roll, the production list for a correction) ---

void RollDesk::openLots()
{
    m_t.acted();
    const LotList::QueryKey key = m_t.m_state.correctionMode
                                      ? LotList::QueryKey::fromShiftRoll(m_t.listedRoll(m_t.m_state.editRow))
                                      : LotList::QueryKey::fromOrder(m_t.m_orders.at(m_t.m_state.orderRow));
    // The keypads do nothing until a list has been loaded.
    m_t.m_state.activeField = KeypadTarget::None;
    m_t.m_lots.open(key, ShiftCalendar::slashedDate(m_t.m_state.jobDate), m_t.m_entry.lotNo.trimmed());
    m_t.showOnly({Panel::Lots}, {Panel::RollEntry});
}

void RollDesk::setListedRoll(const ShiftRoll& roll)
{
    const int row = m_t.m_state.editRow;
    if (row >= 1 && row <= m_t.m_listed.size()) {
        m_t.m_listed[row - 1] = roll;
        emit m_t.listedRollChanged(row, roll);
    }
}

void RollDesk::chooseLot(const QString& lotNo, const QString& passCom)
{
    m_t.m_entry.lotNo = lotNo;
    m_t.m_entry.passCom = passCom;
    if (m_t.m_state.correctionMode) {
        ShiftRoll roll = m_t.listedRoll(m_t.m_state.editRow);
        roll.lotNo = lotNo;
        roll.passCom = passCom;
        setListedRoll(roll);
    } else {
        WorkOrder order = m_t.m_orders.at(m_t.m_state.orderRow);
        order.lotNo = lotNo;
        order.passCom = passCom;
        m_t.m_orders.replace(m_t.m_state.orderRow, order);
    }
    emit m_t.entryChanged();
}

void RollDesk::closeLots()
{
    m_t.showOnly({Panel::RollEntry}, {Panel::Lots});
}

void RollDesk::openWorkers()
{
    m_t.m_workers.open(m_t.m_state.deptCode, m_t.m_entry.worker.trimmed());
    m_t.showOnly({Panel::Workers}, {Panel::RollEntry});
}

void RollDesk::chooseWorker(const QString& code, const QString& shownText)
{
    if (m_t.m_state.correctionMode) {
        ShiftRoll roll = m_t.listedRoll(m_t.m_state.editRow);
        roll.workerCode = code;
        setListedRoll(roll);
    } else {
        WorkOrder order = m_t.m_orders.at(m_t.m_state.orderRow);
        order.workerCode = code;
        m_t.m_orders.replace(m_t.m_state.orderRow, order);
    }
    m_t.m_entry.worker = shownText;
    emit m_t.entryChanged();
}

void RollDesk::closeWorkers()
{
    m_t.showOnly({Panel::RollEntry}, {Panel::Workers});
}

RollSave::Inputs RollDesk::saveInputs() const
{
    const WorkOrder& order = m_t.m_orders.at(m_t.m_state.orderRow);
    RollSave::Inputs in;
    in.jobDate = order.orderDate.trimmed();
    in.machCode = order.machCode.trimmed();
    in.styleNo = order.styleNo.trimmed();
    in.comCode = order.comCode.trimmed();
    in.wsName = order.wsName.trimmed();
    in.dayGubun = order.dayGubun.trimmed();
    in.ordSerl = order.serl.trimmed();
    in.workerCode = order.workerCode.trimmed();
    in.sname = order.companyName.trimmed();
    in.gubunName = order.gubunName.trimmed();
    in.rollNo = m_t.m_entry.rollNo.trimmed();
    in.lotNo = m_t.m_entry.lotNo.trimmed();
    in.passCom = m_t.m_entry.passCom.trimmed();
    in.rpm = m_t.m_entry.rpm.trimmed();
    in.rollCount = m_t.m_entry.rollCount.trimmed();
    in.weightCaption = m_t.m_entry.weightText;
    in.iptIndex = m_t.m_entry.iptIndex;
    return in;
}
