/*
 * Prints a listed roll's label again from the roll as the database holds it now, not from the
 * list's copy. It reloads the roll and insists on exactly one stored row. It then runs the reprint
 * with a record kept in the log at the given path, and turns each outcome into a dialog message
 * and a result.
 */
#include "core/terminal/StoredReprint.h"

#include "core/devices/PrintOutcome.h"
#include "core/rolls/LabelReprint.h"
#include "core/rolls/ReprintLog.h"
#include "core/rolls/ReprintReportTexts.h"
#include "core/rolls/RollListTexts.h"
#include "core/rolls/ShiftList.h"
#include "core/terminal/ListFailure.h"

#include <QSysInfo>

namespace StoredReprint {

bool print(const Means& means, const ShiftRoll& listed, const QDateTime& now, const QString& terminalAddress)
{
    using namespace ReprintReportTexts;
    using Icon = OperatorDialog::Icon;
    const ShiftList::Result stored = ShiftList::loadStoredRoll(means.session, listed);
    if (tellListFailure(means.dialog, stored)) {
        return false;
    }
    // Zero rows means the roll is gone; two or more means its key is held twice; either way no
    // label prints.
    if (stored.rolls.size() != 1) {
        means.dialog.tell(stored.rolls.isEmpty() ? kReprintGone : RollListTexts::kHeldTwice, kReprintTitle,
                          Icon::Exclamation);
        return false;
    }
    const ShiftRoll& roll = stored.rolls.first();
    ReprintLog log(means.recordPath);
    const auto outcome = LabelReprint::run(
        means.labels, LabelReprint::itemsOf(roll, now),
        LabelReprint::recordOf(roll, now, terminalAddress, QSysInfo::machineHostName()), log);
    using Status = LabelReprint::Outcome::Status;
    switch (outcome.status) {
    case Status::NoPrinter:
        PrintOutcome::noPrinter(means.dialog);
        return false;
    case Status::NotPrinted:
        means.dialog.tell(kReprintFailed + outcome.error, kReprintTitle, Icon::Exclamation);
        return false;
    case Status::NotRecorded:
        means.dialog.tell(kReprintNotRecorded + outcome.error, kReprintTitle, Icon::Exclamation);
        // The label is already out, so only the unwritten record is told and the reprint counts as
        // done.
        return true;
    case Status::Printed:
        return true;
    }
    return false;
}

} // namespace StoredReprint
