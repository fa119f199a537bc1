/*
 * Maps team indexes 1..7 to their team codes, and a department code to its team and to the team
 * button that hides.
 */
#include "WorkerTeams.h"

namespace WorkerTeams {

QString teamCode(int index)
{
    static const QStringList codes{QStringLiteral("3011"), QStringLiteral("3012"), QStringLiteral("3013"),
                                   QStringLiteral("3021"), QStringLiteral("3022"), QStringLiteral("3023"),
                                   QStringLiteral("3031")};
    if (index < 1 || index > kTeams) {
        return {};
    }
    return codes.at(index - 1);
}

DeptTeam fnDeptTeamCode(const QString& deptCode)
{
    bool ok = false;
    // The code is trimmed first, so "03 " gives 3; text that is not a number, or an index outside
    // 1..7, gives an empty team and button 0.
    const int index = deptCode.trimmed().toInt(&ok);
    if (!ok || index < 1 || index > kTeams) {
        return {};
    }
    return {teamCode(index), index};
}

} // namespace WorkerTeams
