#pragma once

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
};
