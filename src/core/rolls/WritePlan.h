#pragma once

#include <QString>
#include <QVector>

class DbSession;

// One write of a transaction and how many rows it must change. A write that changes fewer rows
// than that (the roll was deleted or changed meanwhile at another terminal) or more (it would
// rewrite rows it was not meant for) undoes the whole transaction.
struct PlannedWrite
{
    QString sql;
    int minRows = 1;
    // -1: no upper bound.
    int maxRows = 1;
};

// The writes of one operator action, run in one transaction.
struct WritePlan
{
    QVector<PlannedWrite> writes;
};

struct WriteOutcome
{
    bool done = false;
    // Why it was undone (diagnostics; the operator sees the operation's own failure message).
    QString reason;
    // Undone because a write changed more rows than it may: its key names more than one row.
    bool overMax = false;
};

// Begins a transaction, runs every write in order and commits; at the first refused write, a row
// count out of bounds or missing (-1), or a refused begin or commit, everything is rolled back.
WriteOutcome runWritePlan(DbSession& session, const WritePlan& plan);
