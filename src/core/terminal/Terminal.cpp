/*
 * Builds the terminal's parts over one database session on the shared connection. The program end,
 * the shift clock, the order desk and the roll desk share that session, the dialog, the clock, the
 * panels, the keypads and the local address. The operator's actions here route keypad input by its
 * target, switch panels for the exit flow and turn the clock's idle return into a trip home. The
 * connection's wait observer is set in the constructor and removed in the destructor, keyed by
 * this object.
 */
#include "core/terminal/Terminal.h"

#include "core/board/BoardTexts.h"
#include "core/shift/ProgramEnding.h"
#include "core/state/LocalAddress.h"
#include "core/state/OperatorDialog.h"
#include "core/terminal/TerminalTexts.h"
#include "db/DbConnection.h"
#include "db/DbSession.h"

using Icon = OperatorDialog::Icon;

namespace {

std::unique_ptr<DbSession> sessionOn(const std::shared_ptr<DbConnection>& connection)
{
    auto session = std::make_unique<DbSession>();
    session->SetConnection(connection);
    return session;
}

} // namespace

Terminal::Terminal(TerminalParts parts, QObject* parent)
    : QObject(parent), m_settings(parts.settings), m_dialog(parts.dialog), m_connection(parts.connection),
      m_session(sessionOn(m_connection)), m_end(m_dialog), m_clock(m_connection, m_end),
      m_orders({*m_session, m_dialog, m_clock, m_panels, m_keypads, m_localAddress}),
      m_rolls({*m_session, m_dialog, m_clock, m_panels, m_keypads, m_localAddress}, m_orders,
              {m_connection, m_settings, parts.labels, std::move(parts.now), std::move(parts.reprintLogPath)})
{
    // A null connection means no busy signal is ever emitted.
    if (m_connection) {
        m_connection->setWaitObserver(this, [this](bool waiting) { emit busyChanged(waiting); });
    }
    // An idle minute seen on a clock tick sends the screen home.
    connect(&m_clock, &ShiftClock::idleReturned, this, &Terminal::returnHome);
}

Terminal::~Terminal()
{
    if (m_connection) {
        m_connection->clearWaitObserver(this);
    }
}

void Terminal::returnHome()
{
    // Going home drops the shown weight and the chosen order, and restarts the idle time so the
    // next tick does not return home again at once.
    m_rolls.clearWeight();
    m_panels.show(Panel::Home);
    m_clock.acted();
    m_orders.forgetChoice();
}

void Terminal::activate()
{
    m_clock.activate();
    m_rolls.openScale();
    // The local address is read anew from the configured setting each time the screen becomes
    // active.
    m_localAddress = LocalAddress::detect(m_settings.localAddress);
}

void Terminal::takeOrder(int row)
{
    try {
        // The roll's captions are shown before the operator confirms; its number is made only when
        // confirmTaken says yes.
        const OrderEntry taken = m_orders.takeOrder(row);
        m_rolls.startRoll(taken);
        if (m_orders.confirmTaken(taken)) {
            m_rolls.numberRoll();
        }
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        m_dialog.tell(QString::fromStdString(e.what()), BoardTexts::errorTitle(), Icon::Exclamation);
    }
}

void Terminal::keyPress(KeypadRules::Pad pad, int index)
{
    m_clock.acted();
    // Inert while only the home or the worker panel is shown.
    bool live = false;
    for (Panel p :
         {Panel::Exit, Panel::Board, Panel::RollEntry, Panel::Printing, Panel::ShiftList, Panel::Lots}) {
        live = live || m_panels.isShown(p);
    }
    if (!live) {
        return;
    }
    const KeypadTarget target = m_keypads.target();
    switch (target) {
    case KeypadTarget::Password:
        // The exit code is rebuilt from its current text, and the password box always asks for the
        // focus back, while the lot search asks only when the edit says so.
        m_keypads.setExitCode(KeypadRules::apply(target, pad, index, m_keypads.exitCode()).text);
        m_keypads.wantFocus(target);
        break;
    case KeypadTarget::RollCounter:
        m_rolls.typeRollCounter(pad, index);
        break;
    case KeypadTarget::LotSearch: {
        const auto edit = KeypadRules::apply(target, pad, index, m_rolls.lotSearch());
        m_rolls.setLotSearch(edit.text);
        if (edit.refocus) {
            m_keypads.wantFocus(target);
        }
        break;
    }
    case KeypadTarget::None:
        break;
    }
}

void Terminal::toggleExitPanel()
{
    m_clock.acted();
    // Toggling either way ends the entry for the idle count, clears the department and machine
    // choice and leaves the keypads without a target.
    m_clock.setEntryInProgress(false);
    m_orders.resetMachineColours();
    m_keypads.aim(KeypadTarget::None);
    // From the exit panel, every panel but home is hidden and the typed code is wiped. Otherwise
    // the exit panel is shown alone, with an empty code box that takes the focus.
    if (m_panels.isShown(Panel::Exit)) {
        m_panels.showOnly({Panel::Home}, {Panel::ShiftList, Panel::Printing, Panel::RollEntry, Panel::Board,
                                          Panel::Exit, Panel::Lots});
        m_keypads.setExitCode(QString());
        return;
    }
    m_panels.showOnly({Panel::Exit}, {Panel::Home, Panel::Board, Panel::RollEntry, Panel::Printing,
                                      Panel::ShiftList, Panel::Lots});
    m_keypads.setExitCode(QString());
    m_keypads.wantFocus(KeypadTarget::Password);
}

bool Terminal::submitExitCode()
{
    m_clock.acted();
    // Exact comparison: a blank before or after the code is a wrong code.
    if (!m_settings.exitCodeMatches(m_keypads.exitCode())) {
        // A wrong code goes home without wiping the typed code.
        m_panels.show(Panel::Home);
        m_orders.resetMachineColours();
        return false;
    }
    // Reaching the Ending stage is all this does; true tells the caller that the code matched.
    m_end.reach(ProgramEnd::Stage::Ending);
    return true;
}

bool Terminal::releaseSession()
{
    try {
        // The object stays until the terminal goes: a handler still on the stack may hold it.
        m_session->CloseQuery();
        m_session->SetConnection(nullptr);
        // Set only when both steps succeeded; a throw leaves it false and the failure is told.
        m_sessionReleased = true;
    } catch (const std::exception& e) {
        m_dialog.tell(QString::fromUtf8(e.what()), TerminalTexts::kDataTitle, Icon::Exclamation);
        return false;
    }
    return true;
}
