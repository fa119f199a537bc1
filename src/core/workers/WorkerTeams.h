#pragma once

#include <QString>
#include <QStringList>

// The seven production teams: department button i and team button i both stand for team i.
namespace WorkerTeams {

constexpr int kTeams = 7;

// "3011", "3012", "3013", "3021", "3022", "3023", "3031" for index 1..7; empty outside.
QString teamCode(int index);

struct DeptTeam
{
    // Empty when no department is chosen.
    QString teamCode;
    // The team button that hides (the chosen department's); 0 when none does.
    int hiddenButton = 0;
};

// fnDeptTeamCode: the team of the chosen department ("01".."07"), whose team button hides while
// all others show.
DeptTeam fnDeptTeamCode(const QString& deptCode);

} // namespace WorkerTeams
