/*
 * Ties each move into or out of the roll entry to an activity mark, the clock's entry flag and a
 * panel switch.
 */
#include "core/terminal/DeskLinks.h"

#include "core/terminal/PanelStack.h"
#include "core/terminal/ShiftClock.h"

void DeskLinks::openEntry() const
{
    clock.acted();
    clock.setEntryInProgress(true);
    panels.show(Panel::RollEntry);
}

void DeskLinks::leaveEntry(Panel panel) const
{
    clock.acted();
    clock.setEntryInProgress(false);
    panels.show(panel);
}
