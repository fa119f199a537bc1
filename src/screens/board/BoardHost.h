#pragma once

#include "core/state/Panel.h"

// What the order board asks of the main screen around it.
class BoardHost
{
public:
    virtual ~BoardHost() = default;

    virtual void ShowPanel(Panel panel) = 0;
    // Job date and shift from the server clock. Throws std::exception when the time cannot be
    // read, and ProgramEnding when the clock failure is ending the program.
    virtual void sbShowShift() = 0;
    // Whether the shown shift is still the shift of the server clock; throws like sbShowShift.
    virtual bool fnShiftIsCurrent() = 0;
    // Empties the exit-code box.
    virtual void clearExitCode() = 0;
};
