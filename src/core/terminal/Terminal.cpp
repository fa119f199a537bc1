#include "core/terminal/Terminal.h"

#include "core/board/BoardRules.h"
#include "core/board/BoardStatements.h"
#include "core/board/BoardTexts.h"
#include "core/devices/ScaleLink.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollListTexts.h"
#include "core/rolls/RollSave.h"
#include "core/shift/IdleClock.h"
#include "core/shift/ProgramEnding.h"
#include "core/shift/ServerTime.h"
#include "core/state/LocalAddress.h"
#include "core/terminal/TerminalTexts.h"
#include "db/DbConnection.h"
#include "db/DbSession.h"

#include <stdexcept>

using Icon = OperatorDialog::Icon;

Terminal::Terminal(TerminalParts parts, QObject* parent)
    : QObject(parent), m_settings(std::move(parts.settings)), m_dialog(parts.dialog), m_labels(parts.labels),
      m_now(std::move(parts.now)), m_reprintLogPath(std::move(parts.reprintLogPath)),
      m_connection(std::move(parts.connection)), m_session(std::make_unique<DbSession>()),
      m_clock(m_connection)
{
    m_session->SetConnection(m_connection);
    if (m_connection) {
        m_connection->setWaitObserver(this, [this](bool waiting) { emit busyChanged(waiting); });
    }
    m_scale = new ScaleLink(m_settings.scaleDevice, this);
    m_scale->setObjectName(QStringLiteral("MSCommRoll"));
    // Readings that arrive while a listed roll is corrected must not overwrite its weight.
    m_scale->setCorrectionVisible([this] { return m_state.correctionMode; });
    // [Scale] SteadyOnly: an unsteady reading is shown greyed and refused by the save.
    m_scale->setReadMarks(m_settings.scaleSteadyOnly);
    connect(m_scale, &ScaleLink::weightAccepted, this, &Terminal::scaleWeighed);
    connect(m_scale, &ScaleLink::statusChanged, this, &Terminal::scaleStatusChanged);
    m_lots.setSession(m_session.get());
    m_workers.setSession(m_session.get());
    // Once lots are listed the keypads type into the lot search box.
    connect(&m_lots, &LotChoice::listed, this, [this] { m_state.activeField = KeypadTarget::LotSearch; });
}

Terminal::~Terminal()
{
    if (m_connection) {
        m_connection->clearWaitObserver(this);
    }
}

DbSession* Terminal::session() const
{
    return m_sessionReleased ? nullptr : m_session.get();
}

ShiftRoll Terminal::listedRoll(int row) const
{
    return row >= 1 && row <= m_listed.size() ? m_listed.at(row - 1) : ShiftRoll();
}

// --- panels ---

void Terminal::showPanel(Panel shown)
{
    for (Panel p : kAllPanels) {
        if (p != shown && p != Panel::Workers) {
            m_state.shown[int(p)] = false;
        }
    }
    m_state.shown[int(shown)] = true;
    emit panelsChanged();
}

void Terminal::showOnly(std::initializer_list<Panel> shown, std::initializer_list<Panel> hidden)
{
    for (Panel p : hidden) {
        m_state.shown[int(p)] = false;
    }
    for (Panel p : shown) {
        m_state.shown[int(p)] = true;
    }
    emit panelsChanged();
}

void Terminal::toggleExitPanel()
{
    acted();
    m_state.entryInProgress = false;
    resetMachineColours();
    m_state.activeField = KeypadTarget::None;
    if (isShown(Panel::Exit)) {
        showOnly({Panel::Home}, {Panel::ShiftList, Panel::Printing, Panel::RollEntry, Panel::Board,
                                 Panel::Exit, Panel::Lots});
        setExitCode(QString());
        return;
    }
    showOnly({Panel::Exit},
             {Panel::Home, Panel::Board, Panel::RollEntry, Panel::Printing, Panel::ShiftList, Panel::Lots});
    setExitCode(QString());
    emit keypadFocusWanted(KeypadTarget::Password);
}

// --- server clock, shift and idle return ---

QString Terminal::fnServerTime()
{
    if (m_ending) {
        return QString();
    }
    const ShiftClock::Reading reading = m_clock.read();
    if (reading.failed) {
        // One message, not one per tick while it is open.
        m_ending = true;
        m_dialog.tell(reading.error, TerminalTexts::kDataTitle, Icon::Exclamation);
        emit endRequested(1);
        return QString();
    }
    return reading.text;
}

void Terminal::setShift(const ShiftInfo& shift)
{
    m_state.jobDate = shift.jobDate;
    m_state.shiftLabel = shift.label;
    emit shiftChanged();
}

ShiftInfo Terminal::currentShiftInfo()
{
    const QString text = fnServerTime();
    if (m_ending) {
        throw ProgramEnding{};
    }
    const auto t = ServerTime::parse(text);
    if (!t) {
        throw std::runtime_error(TerminalTexts::kBadServerTime.arg(text).toStdString());
    }
    return ShiftCalendar::classify(*t);
}

void Terminal::sbShowShift()
{
    setShift(currentShiftInfo());
}

bool Terminal::fnShiftIsCurrent()
{
    return currentShiftInfo().label == m_state.shiftLabel;
}

void Terminal::clockTick(int intervalMs)
{
    const QString text = fnServerTime();
    if (m_ending) {
        return;
    }
    const auto t = ServerTime::parse(text);
    if (!IdleClock::tick(m_state, t.has_value(), intervalMs)) {
        return;
    }
    setShift(ShiftCalendar::classify(*t));
    clearWeight();
    showPanel(Panel::Home);
    acted();
    m_machinesInUse = 0;
    m_state.litMachine = 0;
    m_state.chosenDepartment = 0;
    emit choiceChanged();
}

void Terminal::activate()
{
    m_state.idleMs = IdleClock::kIdleLimitMs;
    m_state.entryInProgress = false;
    m_scale->openPort();
    m_state.localAddress = LocalAddress::detect(m_settings.localAddress);
}

void Terminal::setExitCode(const QString& code)
{
    if (code == m_exitCode) {
        return;
    }
    m_exitCode = code;
    emit exitCodeChanged(code);
}

bool Terminal::submitExitCode()
{
    acted();
    // Exact comparison: a blank before or after the code is a wrong code.
    if (!m_settings.exitCodeMatches(m_exitCode)) {
        showPanel(Panel::Home);
        resetMachineColours();
        return false;
    }
    m_ending = true;
    return true;
}

bool Terminal::releaseSession()
{
    try {
        // The object stays until the terminal goes: a handler still on the stack may hold it.
        m_session->CloseQuery();
        m_session->SetConnection(nullptr);
        m_sessionReleased = true;
    } catch (const std::exception& e) {
        m_dialog.tell(QString::fromUtf8(e.what()), TerminalTexts::kDataTitle, Icon::Exclamation);
        return false;
    }
    return true;
}

// --- keypads and the roll counter ---

void Terminal::touchChoiceButton()
{
    acted();
    m_state.activeField = KeypadTarget::None;
    m_state.highlighted = KeypadTarget::None;
    emit highlightChanged();
}

void Terminal::touchRollCounter()
{
    acted();
    m_state.activeField = KeypadTarget::RollCounter;
    m_state.highlighted = KeypadTarget::RollCounter;
    // A touched counter always starts blank.
    m_entry.rollCount.clear();
    emit highlightChanged();
    emit entryChanged();
}

void Terminal::keyPress(KeypadRules::Pad pad, int index)
{
    acted();
    // Inert while only the home or the worker panel is shown.
    bool live = false;
    for (Panel p :
         {Panel::Exit, Panel::Board, Panel::RollEntry, Panel::Printing, Panel::ShiftList, Panel::Lots}) {
        live = live || isShown(p);
    }
    if (!live) {
        return;
    }
    const KeypadTarget target = m_state.activeField;
    switch (target) {
    case KeypadTarget::Password:
        setExitCode(KeypadRules::apply(target, pad, index, m_exitCode).text);
        emit keypadFocusWanted(target);
        break;
    case KeypadTarget::RollCounter:
        m_entry.rollCount = KeypadRules::apply(target, pad, index, m_entry.rollCount).text;
        emit entryChanged();
        break;
    case KeypadTarget::LotSearch: {
        const auto edit = KeypadRules::apply(target, pad, index, m_lotSearch);
        setLotSearch(edit.text);
        if (edit.refocus) {
            emit keypadFocusWanted(target);
        }
        break;
    }
    case KeypadTarget::None:
        break;
    }
}

// --- the scale ---

void Terminal::scaleReading(const QString& weight)
{
    showWeight(weight, true);
}

void Terminal::showWeight(const QString& weight, bool steady)
{
    m_entry.weightText = weight;
    m_entry.weight = RollSave::weightOf(weight);
    // Only a live reading carries the scale's mark; a stored or cleared weight carries none.
    m_entry.weightSteady = steady;
    emit entryChanged();
}

void Terminal::scaleWeighed(const QString& weight)
{
    showWeight(weight, scaleWeightSavable(m_scale->lastStability(), m_settings.scaleSteadyOnly));
}

void Terminal::clearWeight()
{
    scaleReading(QStringLiteral("0.0"));
}

void Terminal::setInspectionRoom(int index)
{
    m_entry.iptIndex = index;
}

void Terminal::tellError(const std::exception& e)
{
    m_dialog.tell(QString::fromStdString(e.what()), BoardTexts::errorTitle(), Icon::Exclamation);
}

bool Terminal::runPlan(const std::optional<WritePlan>& plan, const QString& failed, const QString& title,
                       const HeldTwice& heldTwice)
{
    if (!plan) {
        m_dialog.tell(failed, title, Icon::Exclamation);
        return false;
    }
    const WriteOutcome outcome = runWritePlan(*m_session, *plan);
    if (outcome.done) {
        return true;
    }
    m_dialog.tell(heldTwice && heldTwice(outcome) ? RollListTexts::kHeldTwice : failed, title,
                  Icon::Exclamation);
    // A write that left the connection lost ends the program as a lost server does: the clock
    // read fails and says why.
    if (m_connection && m_connection->lost()) {
        fnServerTime();
    }
    return false;
}

void Terminal::resetMachineColours()
{
    m_state.litMachine = 0;
    emit choiceChanged();
}

void Terminal::setLotSearch(const QString& text)
{
    if (text == m_lotSearch) {
        return;
    }
    m_lotSearch = text;
    emit lotSearchChanged(text);
}
