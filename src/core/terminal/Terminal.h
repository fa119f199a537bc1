#pragma once

#include "config/DeploymentSettings.h"
#include "core/board/BoardReads.h"
#include "core/board/OrderEntry.h"
#include "core/rolls/KeypadRules.h"
#include "core/rolls/LotList.h"
#include "core/rolls/ShiftList.h"
#include "core/rolls/ShiftReport.h"
#include "core/shift/ShiftCalendar.h"
#include "core/shift/ShiftClock.h"
#include "core/state/CurrentRoll.h"
#include "core/state/OperatorDialog.h"
#include "core/state/OrderRecord.h"
#include "core/state/Panel.h"
#include "core/state/RollEntry.h"
#include "core/state/TerminalState.h"
#include "core/terminal/LotChoice.h"
#include "core/terminal/OrderDesk.h"
#include "core/terminal/RollDesk.h"
#include "core/terminal/TerminalParts.h"
#include "core/terminal/WorkerChoice.h"

#include <QObject>
#include <QVector>
#include <functional>
#include <memory>

class DbConnection;
class DbSession;
class LabelComponent;
class ScaleLink;

// The terminal without its screen: the state of the operator's work, the database session and
// the scale, and the operator's actions. Questions and messages go through the OperatorDialog;
// the screens learn what changed from the signals and render it.
class Terminal : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMachineButtons = 70;

    explicit Terminal(TerminalParts parts, QObject* parent = nullptr);
    ~Terminal() override;

    TerminalState& state() { return m_state; }
    const TerminalState& state() const { return m_state; }
    OrderRecord& orders() { return m_orders; }
    const OrderRecord& orders() const { return m_orders; }
    CurrentRoll& currentRoll() { return m_currentRoll; }
    const RollEntry& entry() const { return m_entry; }
    // Null once released.
    DbSession* session() const;
    ScaleLink& scale() const { return *m_scale; }
    // Machine buttons 1..machinesInUse() are in use; a button keeps its machine beyond that.
    const QVector<BoardReads::Machine>& machines() const { return m_machines; }
    int machinesInUse() const { return m_machinesInUse; }
    // 1-based row of the production list; rows outside it give an empty roll.
    ShiftRoll listedRoll(int row) const;
    const QVector<ShiftRoll>& listedRolls() const { return m_listed; }
    // The shift, department and machine of the last listing.
    const ShiftList::Query& listedQuery() const { return m_listedQuery; }
    QString exitCode() const { return m_exitCode; }
    bool isShown(Panel panel) const { return m_state.shown[int(panel)]; }
    bool ending() const { return m_ending; }
    // A roll is being saved or its label printed.
    bool saving() const { return m_saving; }

    // --- panels, clock and exit ---
    // Shows one panel and hides the others of the stack but the worker panel.
    void showPanel(Panel panel);
    // The hidden double touch: the exit panel, or back home from it.
    void toggleExitPanel();
    // The server's date and time as text; empty when the clock gives nothing. A database error
    // is shown and ends the program (endRequested(1)).
    QString fnServerTime();
    // Job date and shift for the server's time. Throws std::runtime_error when the time cannot be
    // read as a date, and ProgramEnding when the program is ending.
    void sbShowShift();
    // Whether the shown shift is still the shift of the server's time; throws like sbShowShift.
    bool fnShiftIsCurrent();
    void clockTick(int intervalMs);
    // The screen became active: idle at its limit, the scale reopened, the own address read.
    void activate();
    void setExitCode(const QString& code);
    // True when the code is the exit code: the program ends. Otherwise back home.
    bool submitExitCode();
    // From here on the program is ending.
    void markEnding() { m_ending = true; }
    // Closes the session's result and lets go of the connection; false (and told) when it fails.
    bool releaseSession();
    // The exit code box got the focus: the keypads type into it.
    void touchExitCode() { m_state.activeField = KeypadTarget::Password; }

    // --- departments, machines and orders ---
    void chooseDepartment(int index) { m_orderDesk.chooseDepartment(index); }
    void chooseMachine(int index) { m_orderDesk.chooseMachine(index); }
    void leaveBoard() { m_orderDesk.leaveBoard(); }
    void takeOrder(int row) { m_orderDesk.takeOrder(row); }
    void closeOrder(int row) { m_orderDesk.closeOrder(row); }
    // Department code of a worksheet; a database error goes to the caller.
    QString departmentOf(const QString& comCode, const QString& styleNo, const QString& wsName)
    {
        return m_orderDesk.departmentOf(comCode, styleNo, wsName);
    }
    // A department or machine button got the focus: the keypads have no target.
    void touchChoiceButton();
    // No department or machine chosen, every machine in the normal colour.
    void resetMachineColours();

    // --- the roll entry ---
    void touchRollCounter();
    void keyPress(KeypadRules::Pad pad, int index);
    void scaleReading(const QString& weight);
    void setInspectionRoom(int index);
    void save() { m_rollDesk.save(); }
    void cancelEntry() { m_rollDesk.cancelEntry(); }
    void listShift() { m_rollDesk.listShift(); }
    void listPreviousShift() { m_rollDesk.listPreviousShift(); }
    void leaveShiftList() { m_rollDesk.leaveShiftList(); }
    // A listed roll (1-based row of the production list) opens in correction mode.
    void chooseListedRoll(int row) { m_rollDesk.chooseListedRoll(row); }
    void correct() { m_rollDesk.correct(); }
    void remove() { m_rollDesk.remove(); }
    void cancelCorrection() { m_rollDesk.cancelCorrection(); }
    RollSave::Inputs saveInputs() const { return m_rollDesk.saveInputs(); }
    // The listed roll under correction gets its label again.
    void reprint() { m_rollDesk.reprint(); }
    // The report of the listed shift; nullopt (and told) when it cannot be made.
    std::optional<ShiftReport::Report> shiftReport() { return m_rollDesk.shiftReport(); }

    // --- lots and workers ---
    // The lots and workers offered; the lot and worker panels draw them.
    LotChoice& lots() { return m_lots; }
    WorkerChoice& workers() { return m_workers; }
    void openLots() { m_rollDesk.openLots(); }
    void setLotSearch(const QString& text);
    QString lotSearch() const { return m_lotSearch; }
    void chooseLot(const QString& lotNo, const QString& passCom) { m_rollDesk.chooseLot(lotNo, passCom); }
    void closeLots() { m_rollDesk.closeLots(); }
    void openWorkers() { m_rollDesk.openWorkers(); }
    void chooseWorker(const QString& code, const QString& shownText)
    {
        m_rollDesk.chooseWorker(code, shownText);
    }
    void closeWorkers() { m_rollDesk.closeWorkers(); }

signals:
    void panelsChanged();
    void shiftChanged();
    void entryChanged();
    void highlightChanged();
    void exitCodeChanged(const QString& code);
    void lotSearchChanged(const QString& text);
    // The keypads typed into an entry that should keep the focus.
    void keypadFocusWanted(KeypadTarget target);
    // Department buttons, machine colours or the machines in use changed.
    void choiceChanged();
    void machinesChanged();
    void ordersCleared();
    void ordersLoaded();
    // An order was taken: the roll entry shows these values (before any question is asked).
    void orderTaken(const OrderEntry& entry);
    void rollNumberMade(const QString& rollNo);
    void inspectionRoomPreset(int room);
    void shiftListed(const ShiftList::Result& result);
    // A listed roll changed (a corrected lot, PASS_COM or worker).
    void listedRollChanged(int row, const ShiftRoll& roll);
    // A saved roll's label is due now; the roll record holds its values.
    void labelDue();
    void scaleStatusChanged(const QString& kor, const QString& eng);
    void endRequested(int exitStatus);
    // A statement is waiting for the database (true) or has come back (false).
    void busyChanged(bool waiting);

private:
    friend class OrderDesk;
    friend class RollDesk;

    // Any touch of the operator restarts the idle time.
    void acted() { m_state.idleMs = 0; }
    void setShift(const ShiftInfo& shift);
    ShiftInfo currentShiftInfo();
    void tellError(const std::exception& e);
    // Runs a write plan in its transaction; false, with the failure told, when there is no plan
    // (a value was not a number) or it did not complete. When heldTwice says the failure came from
    // a roll number held on more than one row, that is told instead.
    using HeldTwice = std::function<bool(const WriteOutcome&)>;
    bool runPlan(const std::optional<WritePlan>& plan, const QString& failed, const QString& title,
                 const HeldTwice& heldTwice = {});
    void clearWeight();
    void showWeight(const QString& weight, bool steady);
    // A reading from the scale, with whether the steady-weight setting lets it be saved.
    void scaleWeighed(const QString& weight);
    void showOnly(std::initializer_list<Panel> shown, std::initializer_list<Panel> hidden);

    DeploymentSettings m_settings;
    OperatorDialog& m_dialog;
    LabelComponent& m_labels;
    std::function<QDateTime()> m_now;
    QString m_reprintLogPath;
    std::shared_ptr<DbConnection> m_connection;
    std::unique_ptr<DbSession> m_session;
    bool m_sessionReleased = false;
    ShiftClock m_clock;
    ScaleLink* m_scale = nullptr;
    TerminalState m_state;
    OrderRecord m_orders;
    CurrentRoll m_currentRoll;
    RollEntry m_entry;
    QVector<BoardReads::Machine> m_machines{kMachineButtons};
    int m_machinesInUse = 0;
    LotChoice m_lots{m_dialog};
    WorkerChoice m_workers{m_dialog};
    OrderDesk m_orderDesk{*this};
    RollDesk m_rollDesk{*this};
    QVector<ShiftRoll> m_listed;
    // The last listing was read (it may be empty); a failed one leaves an empty list behind.
    bool m_listRead = false;
    ShiftList::Query m_listedQuery;
    QString m_exitCode;
    QString m_lotSearch;
    // A save is under way: a second touch must not write a second roll.
    bool m_saving = false;
    bool m_ending = false;
};
