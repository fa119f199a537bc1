#pragma once

#include "core/state/KeypadTarget.h"
#include "core/state/Panel.h"

#include <array>

#include <QDate>
#include <QString>

// The terminal's state that the screens render.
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
    // Which panels of the stack are switched on (the worker panel lies over the roll entry).
    std::array<bool, std::size(kAllPanels)> shown{true, false, false, false, false, false, false, false};
    // The department button hidden as chosen (1..7); 0 = every department shown.
    int chosenDepartment = 0;
    // The machine button shown in the chosen colour; 0 = none.
    int litMachine = 0;
    // The entry field painted as the keypads' target (changed only by a touch on it or on a
    // department or machine).
    KeypadTarget highlighted = KeypadTarget::None;
};
