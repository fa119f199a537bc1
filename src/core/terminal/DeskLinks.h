#pragma once

#include "core/state/Panel.h"

#include <QString>

class DbSession;
class Keypads;
class OperatorDialog;
class PanelStack;
class ShiftClock;

// What the terminal's desks share and the terminal owns: the database session, where messages and
// questions go, the server's shift clock, the panels, the keypads and the terminal's own address.
struct DeskLinks
{
    DbSession& session;
    OperatorDialog& dialog;
    ShiftClock& clock;
    PanelStack& panels;
    Keypads& keypads;
    // Read when the screen becomes active.
    const QString& localAddress;

    // An operator's touch that opens the roll entry: idle time stands still while it is open.
    void openEntry() const;
    // An operator's touch that leaves the roll entry for another panel.
    void leaveEntry(Panel panel) const;
};
