#pragma once

#include <QString>
#include <QtGlobal>

// The main screen's form-level state that the panels of several folders share.
struct TerminalState
{
    // Keypad target: "", "TXTPW", "SPROLL_COUNT" or "FIND_LOT".
    QString activeField;
    // 1-based row of the order grid SS of the order taken.
    qint16 orderRow = 0;
    // 1-based row of the production list SS1 chosen for correction.
    qint16 editRow = 0;
    // Milliseconds without operator action; the idle return happens at 60000.
    qint32 idleMs = 0;
    // While non-zero idleMs does not advance (a roll entry is open).
    qint16 entryInProgress = 0;
    // Tag "01".."07" of the chosen department.
    QString deptCode;
    // Index of the chosen machine button.
    qint16 machineIndex = 0;
    // 1 while a listed roll is being corrected.
    qint16 correctionMode = 0;
    // The terminal's own IP address.
    QString localAddress;
};
