#pragma once

#include "core/rolls/ShiftRoll.h"

#include <QDateTime>
#include <QString>

class DbSession;
class LabelComponent;
class OperatorDialog;

// A listed roll's label printed again as the roll is stored now: another terminal may have
// corrected or deleted it, and a lot chosen here but not yet saved is not the roll's.
namespace StoredReprint {

struct Means
{
    DbSession& session;
    OperatorDialog& dialog;
    LabelComponent& labels;
    QString recordPath;
};

// True once the label is out (a record that could not be written is told); false, and told,
// when the roll is gone, held twice, unreadable or the label could not be printed.
bool print(const Means& means, const ShiftRoll& listed, const QDateTime& now, const QString& terminalAddress);

} // namespace StoredReprint
