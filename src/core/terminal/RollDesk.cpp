#include "core/terminal/RollDesk.h"

#include "core/board/BoardReads.h"
#include "core/board/BoardRules.h"
#include "core/board/BoardTexts.h"
#include "core/devices/ScaleLink.h"
#include "core/rolls/ReprintReportTexts.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollListTexts.h"
#include "core/rolls/SteadyWeightTexts.h"
#include "core/state/OperatorDialog.h"
#include "core/terminal/Keypads.h"
#include "core/terminal/OrderDesk.h"
#include "core/terminal/PanelStack.h"
#include "core/terminal/ShiftClock.h"
#include "core/terminal/StoredReprint.h"
#include "db/DbConnection.h"

using Icon = OperatorDialog::Icon;

RollDesk::RollDesk(const DeskLinks& links, OrderDesk& orders, Parts parts, QObject* parent)
    : QObject(parent), m_links(links), m_orders(orders), m_parts(std::move(parts)),
      m_listed(links.session, links.dialog), m_lots(links.dialog), m_workers(links.dialog)
{
    m_scale = new ScaleLink(m_parts.settings.scaleDevice, this);
    m_scale->setObjectName(QStringLiteral("MSCommRoll"));
    // Readings that arrive while a listed roll is corrected must not overwrite its weight.
    m_scale->setCorrectionVisible([this] { return m_correcting; });
    // [Scale] SteadyOnly: an unsteady reading is shown greyed and refused by the save.
    m_scale->setReadMarks(m_parts.settings.scaleSteadyOnly);
    connect(m_scale, &ScaleLink::weightAccepted, this, &RollDesk::scaleWeighed);
    connect(m_scale, &ScaleLink::statusChanged, this, &RollDesk::scaleStatusChanged);
    connect(&m_listed, &ShiftRolls::listed, this, &RollDesk::shiftListed);
    connect(&m_listed, &ShiftRolls::rollChanged, this, &RollDesk::listedRollChanged);
    m_lots.setSession(&links.session);
    m_workers.setSession(&links.session);
    // Once lots are listed the keypads type into the lot search box.
    connect(&m_lots, &LotChoice::listed, this, [this] { m_links.keypads.aim(KeypadTarget::LotSearch); });
}

// --- a new roll ---

void RollDesk::startRoll(const OrderEntry& order)
{
    m_record.CHIM_SU = order.chimSu;
    m_correcting = false;
    m_entry.showCaptions(order);
    m_entry.look = RollEntry::Look{order.ownCompany, order.fabricNamePoints, order.smallLotFont};
    emit entryChanged();
}

void RollDesk::numberRoll()
{
    // A number that cannot be made leaves none, not the last roll's: the save refuses it.
    m_entry.rollNo.clear();
    try {
        const WorkOrder& order = m_orders.takenOrder();
        const QString highest = BoardReads::highestRollNo(m_links.session, order.machCode, order.orderDate);
        const QString prefix = BoardRules::rollNoPrefix(order.machName, m_links.clock.slashedDate());
        m_entry.rollNo = BoardRules::nextRollNo(prefix, highest);
    } catch (const std::exception& e) {
        m_links.dialog.tell(QString::fromStdString(e.what()), BoardTexts::errorTitle(), Icon::Exclamation);
    }
    m_entry.iptIndex = BoardRules::inspectionRoom(m_links.localAddress);
    emit entryChanged();
}

void RollDesk::touchRollCounter()
{
    m_links.clock.acted();
    m_links.keypads.touch(KeypadTarget::RollCounter);
    // A touched counter always starts blank.
    m_entry.rollCount.clear();
    emit entryChanged();
}

void RollDesk::typeRollCounter(KeypadRules::Pad pad, int index)
{
    m_entry.rollCount = KeypadRules::apply(KeypadTarget::RollCounter, pad, index, m_entry.rollCount).text;
    emit entryChanged();
}

void RollDesk::scaleReading(const QString& weight)
{
    showWeight(weight, true);
}

void RollDesk::showWeight(const QString& weight, bool steady)
{
    m_entry.weightText = weight;
    m_entry.weight = RollSave::weightOf(weight);
    // Only a live reading carries the scale's mark; a stored or cleared weight carries none.
    m_entry.weightSteady = steady;
    emit entryChanged();
}

void RollDesk::scaleWeighed(const QString& weight)
{
    showWeight(weight, scaleWeightSavable(m_scale->lastStability(), m_parts.settings.scaleSteadyOnly));
}

void RollDesk::clearWeight()
{
    scaleReading(QStringLiteral("0.0"));
}

void RollDesk::setInspectionRoom(int index)
{
    m_entry.iptIndex = index;
}

void RollDesk::openScale()
{
    m_scale->openPort();
}

void RollDesk::save()
{
    // A second touch while the first is still saving or printing, or once the entry has gone,
    // must not write the roll twice.
    if (m_saving || !m_links.panels.isShown(Panel::RollEntry) || m_correcting) {
        return;
    }
    const RollSave::Inputs in = saveInputs();
    const RollSave::EntryCheck check = RollSave::checkEntry(in.rollNo, in.lotNo, in.weightCaption);
    if (check == RollSave::EntryCheck::NoRollNo) {
        m_links.dialog.tell(RollListTexts::kNoRollNo, RollListTexts::kSaveTitle, Icon::Exclamation);
        return;
    }
    if (check == RollSave::EntryCheck::NoLot) {
        m_links.dialog.tell(RollListTexts::kNoLot, RollListTexts::kSaveTitle, Icon::Exclamation);
        return;
    }
    // [Scale] SteadyOnly: the weight shown must come from a reading the scale marked stable. A
    // live reading refused for its mark is said so before its number is looked at: a mark not
    // understood leaves its text in the weight.
    const auto unsteady = [this] {
        m_links.dialog.tell(SteadyWeightTexts::kUnsteadyWeight, RollListTexts::kSaveTitle, Icon::Exclamation);
    };
    if (!m_entry.weightSteady) {
        unsteady();
        return;
    }
    if (check == RollSave::EntryCheck::BadWeight) {
        m_links.dialog.tell(RollListTexts::kBadWeight, RollListTexts::kSaveTitle, Icon::Exclamation);
        return;
    }
    if (!scaleWeightSavable(m_scale->lastStability(), m_parts.settings.scaleSteadyOnly)) {
        unsteady();
        return;
    }
    m_links.clock.acted();
    m_links.clock.setEntryInProgress(false);
    m_saving = true;
    // A value that is not a number fails like a refused statement, before any SQL is sent.
    if (!runPlan(RollSave::savePlan(in), RollListTexts::kSaveFailed, RollListTexts::kSaveTitle)) {
        m_links.panels.show(Panel::Home);
        m_saving = false;
        return;
    }
    m_links.panels.show(Panel::Printing);
    RollSave::fillRecord(m_record, in);
    emit labelDue();
    m_orders.releaseMachine();
    m_links.panels.show(Panel::Home);
    clearWeight();
    m_saving = false;
}

void RollDesk::cancelEntry()
{
    m_links.leaveEntry(Panel::Home);
    m_orders.releaseMachine();
}

bool RollDesk::runPlan(const std::optional<WritePlan>& plan, const QString& failed, const QString& title,
                       const HeldTwice& heldTwice)
{
    if (!plan) {
        m_links.dialog.tell(failed, title, Icon::Exclamation);
        return false;
    }
    const WriteOutcome outcome = runWritePlan(m_links.session, *plan);
    if (outcome.done) {
        return true;
    }
    m_links.dialog.tell(heldTwice && heldTwice(outcome) ? RollListTexts::kHeldTwice : failed, title,
                        Icon::Exclamation);
    // A write that left the connection lost ends the program as a lost server does: the clock
    // read fails and says why.
    if (m_parts.connection && m_parts.connection->lost()) {
        m_links.clock.serverTime();
    }
    return false;
}

RollSave::Inputs RollDesk::saveInputs() const
{
    return RollSave::inputsOf(m_orders.takenOrder(), m_entry);
}

// --- lots and workers: what they list comes from the row the roll came from, and a choice goes
// back into that row (the order taken for a new roll, the production list for a correction) ---

LotList::QueryKey RollDesk::lotKey() const
{
    return m_correcting ? LotList::QueryKey::fromShiftRoll(m_listed.roll(m_editRow))
                        : LotList::QueryKey::fromOrder(m_orders.takenOrder());
}

LotList::Result RollDesk::offeredLots()
{
    return LotList::load(m_links.session, lotKey(), m_links.clock.slashedDate(), QString(),
                         m_entry.lotNo.trimmed());
}

WorkerList::Result RollDesk::teamWorkers(const QString& teamCode)
{
    return WorkerList::load(m_links.session, teamCode, m_entry.worker.trimmed());
}

void RollDesk::openLots()
{
    m_links.clock.acted();
    const LotList::QueryKey key = lotKey();
    // The keypads do nothing until a list has been loaded.
    m_links.keypads.aim(KeypadTarget::None);
    m_lots.open(key, m_links.clock.slashedDate(), m_entry.lotNo.trimmed());
    m_links.panels.showOnly({Panel::Lots}, {Panel::RollEntry});
}

void RollDesk::setLotSearch(const QString& text)
{
    if (text == m_lotSearch) {
        return;
    }
    m_lotSearch = text;
    emit lotSearchChanged(text);
}

void RollDesk::chooseLot(const QString& lotNo, const QString& passCom)
{
    m_entry.lotNo = lotNo;
    m_entry.passCom = passCom;
    if (m_correcting) {
        m_listed.setLot(m_editRow, lotNo, passCom);
    } else {
        m_orders.setTakenLot(lotNo, passCom);
    }
    emit entryChanged();
}

void RollDesk::closeLots()
{
    m_links.panels.showOnly({Panel::RollEntry}, {Panel::Lots});
}

void RollDesk::openWorkers()
{
    m_workers.open(m_orders.departmentCode(), m_entry.worker.trimmed());
    m_links.panels.showOnly({Panel::Workers}, {Panel::RollEntry});
}

void RollDesk::chooseWorker(const QString& code, const QString& shownText)
{
    if (m_correcting) {
        m_listed.setWorker(m_editRow, code);
    } else {
        m_orders.setTakenWorker(code);
    }
    m_entry.worker = shownText;
    emit entryChanged();
}

void RollDesk::closeWorkers()
{
    m_links.panels.showOnly({Panel::RollEntry}, {Panel::Workers});
}

// --- the production list: correction, deletion and reprint of a listed roll ---

void RollDesk::loadShiftRolls(const ShiftList::ShiftKey& shift)
{
    m_listed.load({shift.jobDate, shift.shiftCode, m_orders.departmentCode(), m_orders.chosenMachineCode()});
}

void RollDesk::listShift()
{
    m_links.clock.acted();
    m_links.panels.show(Panel::ShiftList);
    loadShiftRolls(ShiftList::currentShift(m_links.clock.slashedDate(), m_links.clock.shiftLabel()));
}

void RollDesk::listPreviousShift()
{
    m_links.clock.acted();
    const auto previous = ShiftList::previousShift(m_links.clock.slashedDate(), m_links.clock.shiftLabel());
    m_links.panels.show(Panel::ShiftList);
    if (previous) {
        loadShiftRolls(*previous);
    }
}

void RollDesk::leaveShiftList()
{
    m_links.leaveEntry(Panel::Board);
}

void RollDesk::chooseListedRoll(int row)
{
    m_links.openEntry();
    m_editRow = row;
    m_correcting = true;
    const RollCorrection::EntryView view = RollCorrection::entryView(m_listed.roll(row));
    m_entry.showCaptions(view);
    m_entry.rollNo = view.rollNo;
    m_entry.iptIndex = view.iptIndex;
    scaleReading(view.weight);
}

void RollDesk::correct()
{
    // Both statements in one transaction; a roll changed or gone meanwhile is a failure.
    writeListedRoll(
        {RollListTexts::kUpdateQuestion, RollListTexts::kUpdateTitle, RollListTexts::kUpdateFailed,
         RollListTexts::kUpdateDone},
        [this](const ShiftRoll& roll) {
            const RollEntry& e = m_entry;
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
    m_links.clock.acted();
    m_links.clock.setEntryInProgress(false);
    if (!m_links.dialog.ask(texts.question, texts.title, Icon::Exclamation)) {
        return;
    }
    // The chosen roll's four key fields go into the roll record before it is changed or deleted.
    const ShiftRoll roll = m_listed.roll(m_editRow);
    const RollCorrection::RollKey key = RollCorrection::rollKey(roll);
    m_record.MACH_CODE = key.MACH_CODE;
    m_record.ORD_SERL = key.ORD_SERL;
    m_record.DAY_GUBUN = key.DAY_GUBUN;
    m_record.JOB_DATE = key.JOB_DATE;
    // Two rows under the roll's number show as too many rows changed, or, where a key takes in the
    // lot, as a refused duplicate: either way only the office can tell which row is meant.
    const auto heldTwice = [this, &roll](const WriteOutcome& outcome) {
        if (outcome.overMax) {
            return true;
        }
        try {
            return ShiftList::loadStoredRoll(m_links.session, roll).rolls.size() > 1;
        } catch (const std::exception&) {
            // The connection is gone too: the write's own failure is what the operator hears.
            return false;
        }
    };
    if (!runPlan(planOf(roll), texts.failed, texts.title, heldTwice)) {
        return;
    }
    m_links.dialog.tell(texts.done, texts.title, Icon::Information);
    clearWeight();
    m_links.panels.show(Panel::Home);
}

void RollDesk::cancelCorrection()
{
    m_links.leaveEntry(Panel::Board);
    clearWeight();
}

void RollDesk::reprint()
{
    m_links.clock.acted();
    // Like the other correction buttons: a panel left after the answer goes home after a minute.
    m_links.clock.setEntryInProgress(false);
    if (!m_parts.settings.labelReprint || !m_correcting) {
        return;
    }
    if (!m_links.dialog.ask(ReprintReportTexts::kReprintQuestion, ReprintReportTexts::kReprintTitle,
                            Icon::Question)) {
        return;
    }
    const QDateTime now = m_parts.now();
    if (!StoredReprint::print({m_links.session, m_links.dialog, m_parts.labels, m_parts.reprintLogPath},
                              m_listed.roll(m_editRow), now, m_links.localAddress)) {
        return;
    }
    clearWeight();
    m_links.panels.show(Panel::Home);
}

std::optional<ShiftReport::Report> RollDesk::shiftReport()
{
    m_links.clock.acted();
    return m_listed.report();
}
