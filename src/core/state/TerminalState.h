#pragma once

#include "core/state/KeypadTarget.h"

#include <QDate>
#include <QString>

// The main screen's form-level state that the panels of several folders share.
struct TerminalState
{
    KeypadTarget activeField = KeypadTarget::None;
    // 1-based row of the order record of the order taken; 0 = none.
    int orderRow = 0;
    // 1-based row of the production list SS1 chosen for correction; 0 = none.
    int editRow = 0;
    // Milliseconds without operator action; the idle return happens at 60000.
    int idleMs = 0;
    // While set, idleMs does not advance (a roll entry is open).
    bool entryInProgress = false;
    // Tag "01".."07" of the chosen department.
    QString deptCode;
    // 1-based index of the chosen machine button; 0 = none.
    int machineIndex = 0;
    // A listed roll is being corrected.
    bool correctionMode = false;
    // The terminal's own IP address.
    QString localAddress;
    // Job date and shift label as the server clock last gave them; the screen shows these. An
    // invalid date means the clock has not been read yet.
    QDate jobDate;
    QString shiftLabel;
};
