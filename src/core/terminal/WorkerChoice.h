#pragma once

#include "core/workers/WorkerList.h"

#include <QObject>

class DbSession;
class OperatorDialog;

// The workers offered for the roll: the department's team first, any other team on request, and
// the messages when a list cannot be read or is too long. The worker panel draws what it lists.
class WorkerChoice : public QObject
{
    Q_OBJECT

public:
    explicit WorkerChoice(OperatorDialog& dialog, QObject* parent = nullptr);

    // Nothing is listed without a session.
    void setSession(DbSession* session) { m_session = session; }

    // Opening: the chosen department's team ("01".."07") and its workers; currentWorker is the
    // entry's worker text, whose cell becomes active.
    void open(const QString& deptCode, const QString& currentWorker);
    // Team button 1..7: that team's workers.
    void chooseTeam(int index);
    // sbLoadWorkers: a refused query is told and leaves the list as it was; more than 80 workers
    // are told and the first 80 listed.
    WorkerList::Result::Status load(const QString& teamCode);

    const WorkerList::Listing& listing() const { return m_listing; }
    // The team button hidden: the team listed (0 when none is).
    int hiddenTeam() const { return m_hiddenTeam; }

signals:
    void hiddenTeamChanged(int team);
    // A read that was not refused starts from an empty list.
    void cleared();
    void listed(const WorkerList::Listing& listing);

private:
    void hideTeam(int team);

    OperatorDialog& m_dialog;
    DbSession* m_session = nullptr;
    QString m_currentWorker;
    int m_hiddenTeam = 0;
    WorkerList::Listing m_listing;
};
