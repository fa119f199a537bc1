/*
 * Routes one scanner read to the action a touch would take on the panel shown. scan drops the read
 * while busy, records its text for messages, finds the place with ScanRules::placeOf, unframes and
 * cleans the code, then hands it to that place's chooser. Each chooser reads the desk lists
 * through Terminal, matches the code with ScanRules and calls the same desk action a touch would.
 * A miss goes through refuse, which quotes m_shown. An exception thrown by a chooser is shown as
 * an error, and the scan counts as refused.
 */
#include "core/scan/ScanDesk.h"

#include "core/board/BoardTexts.h"
#include "core/scan/DialogWatch.h"
#include "core/scan/ScanCode.h"
#include "core/scan/ScanRules.h"
#include "core/scan/ScanTexts.h"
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
    // The busy check from setBusyCheck is optional; while it is unset it adds nothing.
    return m_dialog.isOpen() || m_t.rolls().saving() || m_t.end().ending() || !m_t.hasSession() ||
           (m_busy && m_busy());
}

ScanDesk::Outcome ScanDesk::scan(const QString& read)
{
    // A scanner fires again at once; one message in front of the operator is enough.
    if (busy()) {
        return Outcome::Ignored;
    }
    // Kept before any refusal, since every refusal message quotes it as %1.
    m_shown = ScanCode::shown(read);
    const ScanRules::Place place = ScanRules::placeOf(m_t.panels().shown());
    if (place == ScanRules::Place::Elsewhere) {
        return refuse(ScanTexts::kNotHere);
    }
    const auto framed = ScanCode::unframe(read, m_prefix, m_suffix);
    // A failed unframe skips cleaning, and either step failing ends the scan as unreadable.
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
    OrderDesk& orders = m_t.orders();
    int department = 0;
    const int chosen = orders.chosenDepartment();
    // Only the first machinesInUse buttons count, so the code of a button past them is not taken
    // in the shown department.
    if (chosen > 0 && ScanRules::machineIndex(orders.machines(), orders.machinesInUse(), code) > 0) {
        department = chosen;
    }
    for (int d = 1; d <= WorkerTeams::kTeams && department == 0; ++d) {
        const BoardReads::Machines read = orders.machinesOf(d);
        // A refused machine list stops the whole search with the server error, even if a later
        // department would match.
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
    orders.chooseDepartment(department);
    // The department's own reading decides the button; a failure there has been told.
    const int index = ScanRules::machineIndex(orders.machines(), orders.machinesInUse(), code);
    if (index == 0 || orders.chosenDepartment() != department) {
        return Outcome::Refused;
    }
    orders.chooseMachine(index);
    return Outcome::Taken;
}

ScanDesk::Outcome ScanDesk::chooseLotOrWorker(const QString& code)
{
    RollDesk& rolls = m_t.rolls();
    const LotList::Result lots = rolls.offeredLots();
    if (tellListFailure(m_dialog, lots)) {
        return Outcome::Refused;
    }
    const ScanRules::LotMatch lot = ScanRules::lotOf(lots.listing.lots, code);
    // Lots are tried before workers, so a code that is both a lot number and a worker code chooses
    // the lot.
    if (lot.kind == ScanRules::LotMatch::Kind::One) {
        rolls.chooseLot(lot.lot.lotNo, lot.lot.passCom);
        return Outcome::Taken;
    }
    // Several PASS_COM values for one lot number refuse the scan without trying workers.
    if (lot.kind == ScanRules::LotMatch::Kind::Several) {
        return refuse(ScanTexts::kSeveralLots);
    }
    // The workers the worker panel opens with: the chosen department's team.
    const QString team = WorkerTeams::fnDeptTeamCode(m_t.orders().departmentCode()).teamCode;
    // With no team code, no workers are read and the message names the team as "-".
    if (!team.isEmpty()) {
        const WorkerList::Result workers = rolls.teamWorkers(team);
        if (tellListFailure(m_dialog, workers)) {
            return Outcome::Refused;
        }
        const int i = ScanRules::workerIndex(workers.listing.workers, code);
        if (i >= 0) {
            const WorkerList::Worker& w = workers.listing.workers.at(i);
            rolls.chooseWorker(w.code.trimmed(), w.display.trimmed());
            return Outcome::Taken;
        }
    }
    m_dialog.tell(ScanTexts::kNoLotOrWorker.arg(m_shown, team.isEmpty() ? QStringLiteral("-") : team),
                  ScanTexts::kTitle, Icon::Exclamation);
    return Outcome::Refused;
}

ScanDesk::Outcome ScanDesk::chooseListedRoll(const QString& code)
{
    const int row = ScanRules::listedRow(m_t.rolls().listed().rolls(), code);
    // listedRow is 1-based, so 0 alone means the number is not on the list.
    if (row == 0) {
        return refuse(ScanTexts::kNotListed);
    }
    m_t.rolls().chooseListedRoll(row);
    return Outcome::Taken;
}
