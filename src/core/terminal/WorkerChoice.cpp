/*
 * Lists one team's workers for the operator's choice and tells the operator when a list cannot be
 * read or is too long. open and chooseTeam both record the hidden team button first and then load
 * the team's workers; load reports to the panel through the cleared and listed signals. setSession
 * must be called first: without a session, load returns Failed and emits nothing.
 */
#include "core/terminal/WorkerChoice.h"

#include "core/state/OperatorDialog.h"
#include "core/terminal/ListFailure.h"
#include "core/workers/WorkerTeams.h"
#include "core/workers/WorkerTexts.h"

WorkerChoice::WorkerChoice(OperatorDialog& dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

void WorkerChoice::open(const QString& deptCode, const QString& currentWorker)
{
    m_currentWorker = currentWorker;
    const WorkerTeams::DeptTeam team = WorkerTeams::fnDeptTeamCode(deptCode);
    hideTeam(team.hiddenButton);
    load(team.teamCode);
}

void WorkerChoice::chooseTeam(int index)
{
    hideTeam(index);
    load(WorkerTeams::teamCode(index));
}

void WorkerChoice::hideTeam(int team)
{
    m_hiddenTeam = team;
    emit hiddenTeamChanged(team);
}

WorkerList::Result::Status WorkerChoice::load(const QString& teamCode)
{
    using Status = WorkerList::Result::Status;
    if (!m_session) {
        return Status::Failed;
    }
    const WorkerList::Result r = WorkerList::load(*m_session, teamCode, m_currentWorker);
    // A refused read is told but keeps the previous listing and emits no cleared signal, so the
    // panel keeps its cells.
    if (r.status == Status::Refused) {
        tellListFailure(m_dialog, r);
        return r.status;
    }
    // Any other outcome empties the listing and emits cleared before the failure check, so a
    // failed read leaves an empty panel.
    m_listing = {};
    emit cleared();
    if (tellListFailure(m_dialog, r)) {
        return r.status;
    }
    m_listing = r.listing;
    // The message is told, but the first 80 workers are still listed.
    if (m_listing.tooMany) {
        m_dialog.tell(WorkerTexts::kTooMany, WorkerTexts::kServerErrorTitle, OperatorDialog::Icon::Critical);
    }
    emit listed(m_listing);
    return r.status;
}
