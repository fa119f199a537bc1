#include "core/scan/ScanDesk.h"

#include "core/board/BoardTexts.h"
#include "core/scan/DialogWatch.h"
#include "core/scan/ScanCode.h"
#include "core/scan/ScanRules.h"
#include "core/scan/ScanTexts.h"
#include "core/shift/ShiftCalendar.h"
#include "core/terminal/ListFailure.h"
#include "core/terminal/Terminal.h"
#include "core/workers/WorkerTeams.h"

#include <exception>

using Icon = OperatorDialog::Icon;

ScanDesk::ScanDesk(Terminal& terminal, DialogWatch& dialog, QObject* parent)
    : QObject(parent), m_t(terminal), m_dialog(dialog)
{
}

void ScanDesk::setFraming(const QString& prefix, const QString& suffix)
{
    m_prefix = prefix;
    m_suffix = suffix;
}

bool ScanDesk::busy() const
{
    return m_dialog.isOpen() || m_t.saving() || m_t.ending() || !m_t.session() || (m_busy && m_busy());
}

ScanDesk::Outcome ScanDesk::scan(const QString& read)
{
    // A scanner fires again at once; one message in front of the operator is enough.
    if (busy()) {
        return Outcome::Ignored;
    }
    m_shown = ScanCode::shown(read);
    const ScanRules::Place place = ScanRules::placeOf(m_t.state());
    if (place == ScanRules::Place::Elsewhere) {
        return refuse(ScanTexts::kNotHere);
    }
    const auto framed = ScanCode::unframe(read, m_prefix, m_suffix);
    const auto code = framed ? ScanCode::clean(*framed) : std::nullopt;
    if (!code) {
        return refuse(ScanTexts::kUnreadable);
    }
    try {
        switch (place) {
        case ScanRules::Place::Machine:
            return chooseMachine(*code);
        case ScanRules::Place::RollEntry:
            return chooseLotOrWorker(*code);
        case ScanRules::Place::ShiftList:
            return chooseListedRoll(*code);
        case ScanRules::Place::Elsewhere:
            break;
        }
    } catch (const std::exception& e) {
        m_dialog.tell(QString::fromStdString(e.what()), BoardTexts::errorTitle(), Icon::Exclamation);
    }
    return Outcome::Refused;
}

ScanDesk::Outcome ScanDesk::refuse(const QString& text)
{
    m_dialog.tell(text.arg(m_shown), ScanTexts::kTitle, Icon::Exclamation);
    return Outcome::Refused;
}

ScanDesk::Outcome ScanDesk::chooseMachine(const QString& code)
{
    // The department shown is looked at first; the others through the same machine list the
    // department buttons read.
    int department = 0;
    const int chosen = m_t.state().chosenDepartment;
    if (chosen > 0 && ScanRules::machineIndex(m_t.machines(), m_t.machinesInUse(), code) > 0) {
        department = chosen;
    }
    for (int d = 1; d <= WorkerTeams::kTeams && department == 0; ++d) {
        const BoardReads::Machines read =
            BoardReads::machines(*m_t.session(), QString::number(d), Terminal::kMachineButtons);
        if (read.refused) {
            m_dialog.tell(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), Icon::Critical);
            return Outcome::Refused;
        }
        if (ScanRules::machineIndex(read.machines, int(read.machines.size()), code) > 0) {
            department = d;
        }
    }
    if (department == 0) {
        return refuse(ScanTexts::kNoMachine);
    }
    m_t.chooseDepartment(department);
    // The department's own reading decides the button; a failure there has been told.
    const int index = ScanRules::machineIndex(m_t.machines(), m_t.machinesInUse(), code);
    if (index == 0 || m_t.state().chosenDepartment != department) {
        return Outcome::Refused;
    }
    m_t.chooseMachine(index);
    return Outcome::Taken;
}

ScanDesk::Outcome ScanDesk::chooseLotOrWorker(const QString& code)
{
    const TerminalState& s = m_t.state();
    // The lot list the lot panel would show for this roll, with the same key and job date.
    const LotList::QueryKey key = s.correctionMode
                                      ? LotList::QueryKey::fromShiftRoll(m_t.listedRoll(s.editRow))
                                      : LotList::QueryKey::fromOrder(m_t.orders().at(s.orderRow));
    const LotList::Result lots = LotList::load(*m_t.session(), key, ShiftCalendar::slashedDate(s.jobDate),
                                               QString(), m_t.entry().lotNo.trimmed());
    if (tellListFailure(m_dialog, lots)) {
        return Outcome::Refused;
    }
    const ScanRules::LotMatch lot = ScanRules::lotOf(lots.listing.lots, code);
    if (lot.kind == ScanRules::LotMatch::Kind::One) {
        m_t.chooseLot(lot.lot.lotNo, lot.lot.passCom);
        return Outcome::Taken;
    }
    if (lot.kind == ScanRules::LotMatch::Kind::Several) {
        return refuse(ScanTexts::kSeveralLots);
    }
    // The workers the worker panel opens with: the chosen department's team.
    const QString team = WorkerTeams::fnDeptTeamCode(s.deptCode).teamCode;
    if (!team.isEmpty()) {
        const WorkerList::Result workers =
            WorkerList::load(*m_t.session(), team, m_t.entry().worker.trimmed());
        if (tellListFailure(m_dialog, workers)) {
            return Outcome::Refused;
        }
        const int i = ScanRules::workerIndex(workers.listing.workers, code);
        if (i >= 0) {
            const WorkerList::Worker& w = workers.listing.workers.at(i);
            m_t.chooseWorker(w.code.trimmed(), w.display.trimmed());
            return Outcome::Taken;
        }
    }
    m_dialog.tell(ScanTexts::kNoLotOrWorker.arg(m_shown, team.isEmpty() ? QStringLiteral("-") : team),
                  ScanTexts::kTitle, Icon::Exclamation);
    return Outcome::Refused;
}

ScanDesk::Outcome ScanDesk::chooseListedRoll(const QString& code)
{
    const int row = ScanRules::listedRow(m_t.listedRolls(), code);
    if (row == 0) {
        return refuse(ScanTexts::kNotListed);
    }
    m_t.chooseListedRoll(row);
    return Outcome::Taken;
}
