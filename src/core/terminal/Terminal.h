#pragma once

#include "core/rolls/KeypadRules.h"
#include "core/terminal/Keypads.h"
#include "core/terminal/OrderDesk.h"
#include "core/terminal/PanelStack.h"
#include "core/terminal/ProgramEnd.h"
#include "core/terminal/RollDesk.h"
#include "core/terminal/ShiftClock.h"
#include "core/terminal/TerminalParts.h"

#include <QObject>
#include <memory>

class DbConnection;
class DbSession;

// The terminal without its screen. It owns the database session, the end of the program and the
// desks the operator works at, ties them together and hands them to the screens: the order desk
// (departments, machines, orders), the roll desk (the roll entered, saved, listed, corrected) and
// the shift clock; the panels and keypads they share.
class Terminal : public QObject
{
    Q_OBJECT

public:
    explicit Terminal(TerminalParts parts, QObject* parent = nullptr);
    ~Terminal() override;

    OrderDesk& orders() { return m_orders; }
    const OrderDesk& orders() const { return m_orders; }
    RollDesk& rolls() { return m_rolls; }
    const RollDesk& rolls() const { return m_rolls; }
    ShiftClock& clock() { return m_clock; }
    const ShiftClock& clock() const { return m_clock; }
    const PanelStack& panels() const { return m_panels; }
    // The keypads' target is aimed by touches on the screen's boxes as well.
    Keypads& keypads() { return m_keypads; }
    const Keypads& keypads() const { return m_keypads; }
    ProgramEnd& end() { return m_end; }
    const ProgramEnd& end() const { return m_end; }
    // The terminal's own address, read when the screen becomes active.
    QString localAddress() const { return m_localAddress; }
    // False once the session has been let go.
    bool hasSession() const { return !m_sessionReleased; }

    // The screen became active: idle at its limit, the scale reopened, the own address read.
    void activate();
    // The order of a board row becomes the roll on the entry panel.
    void takeOrder(int row);
    void keyPress(KeypadRules::Pad pad, int index);
    // The hidden double touch: the exit panel, or back home from it.
    void toggleExitPanel();
    // True when the code is the exit code: the program ends. Otherwise back home.
    bool submitExitCode();
    // Closes the session's result and lets go of the connection; false (and told) when it fails.
    bool releaseSession();

signals:
    // A statement is waiting for the database (true) or has come back (false).
    void busyChanged(bool waiting);

private:
    void returnHome();

    DeploymentSettings m_settings;
    OperatorDialog& m_dialog;
    std::shared_ptr<DbConnection> m_connection;
    std::unique_ptr<DbSession> m_session;
    bool m_sessionReleased = false;
    QString m_localAddress;
    ProgramEnd m_end;
    PanelStack m_panels;
    Keypads m_keypads;
    ShiftClock m_clock;
    OrderDesk m_orders;
    RollDesk m_rolls;
};
