#pragma once

#include "config/DeploymentSettings.h"
#include "core/rolls/KeypadRules.h"
#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftList.h"
#include "core/shift/ShiftClock.h"
#include "core/state/CurrentRoll.h"
#include "core/state/OrderRecord.h"
#include "core/state/Panel.h"
#include "core/state/TerminalState.h"
#include "screens/board/BoardHost.h"

#include <QLineEdit>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class ActivationTracker;
class ShiftRoll;
class DbConnection;
class DbSession;
class FRMPRT;
class FrmRptView;
class Keypad;
class LabelComponent;
class LotPanel;
class MachineBoard;
class QLabel;
class QLineEdit;
class QTimer;
class RollEntryPanel;
class ScaleLink;
class ShiftListPanel;
class ThreeDButton;
class ThreeDPanel;
class TouchLabel;
class WorkerPanel;

// The main screen and the program: a full-screen background with the department and machine
// buttons, the job date and shift, the keypads, and a stack of overlay panels of which one is
// shown at a time. It owns the screen's database session, the terminal's state, the order record
// and the roll record; the panels render them.
class FRMFAC : public QWidget, private BoardHost
{
    Q_OBJECT

public:
    // Runs the start-up of the screen itself; the single-instance check, the configuration and
    // the shared connection come before it (src/app).
    FRMFAC(std::shared_ptr<DbConnection> connection, DeploymentSettings settings, QWidget* parent = nullptr);
    ~FRMFAC() override;

    // Full screen on the screen's whole area, or a 1024 x 768 window for a desktop.
    void showTerminal();

    TerminalState& state() { return m_state; }
    const TerminalState& state() const { return m_state; }
    OrderRecord& orders() { return m_orders; }
    const OrderRecord& orders() const { return m_orders; }
    // What the save reads from the order's row and the entry fields.
    RollSave::Inputs saveInputs() const;
    CurrentRoll& currentRoll() { return m_currentRoll; }
    // Null once Data_Exit released it.
    DbSession* session() const;

    // Shows one panel and hides the others of the stack; the worker panel is switched only
    // against the roll entry, by its own buttons.
    void ShowPanel(Panel panel) override;
    bool isShown(Panel panel) const;

    // --- server clock and shift ---
    // The server's date and time as text; empty when the clock gives nothing. A database error
    // here is shown and ends the program (isEnding() is then true).
    QString fnServerTime();
    // Job date and shift for the server's time. Throws std::runtime_error when the time cannot be
    // read as a date (the shown values stay), and ProgramEnding when the program is ending.
    void sbShowShift() override;
    // Whether the shown shift is still the shift of the server's time; throws like sbShowShift.
    bool fnShiftIsCurrent() override;
    bool isEnding() const { return m_life != Lifecycle::Running; }

    // The requirement log window, opened by a touch on the job date.
    void setRequirementLogOpener(std::function<void()> open) { m_openRequirementLog = std::move(open); }
    // Ends the process with an exit status; QCoreApplication::exit unless a test replaces it.
    void setQuitHandler(std::function<void(int)> quit) { m_quit = std::move(quit); }
    // The lot panel's search box, the keypads' lot-search target.
    void setLotSearchBox(QLineEdit* box) { m_lotSearchBox = box; }
    // The label print component; null returns to the one made from the settings.
    void setLabelComponent(LabelComponent* component);
    // The clock the label form's wait reads, in milliseconds (default: monotonic).
    void setLabelWaitClock(std::function<qint64()> nowMs);

    // --- event handlers ---
    void Form_Activate();
    void Timer1_Timer();
    void LBL_DblClick();
    void cmdEXIT_Click();
    void LBLDATE1_Click();
    void LBLROLL_COUNT_Click();
    void BTN_NUM_Click(int index);
    void BTN_STR_Click(int index);
    // Roll save, production list, correction and deletion (FrmfacRolls.cpp).
    void BTNSAVE_Click();
    void BTNCANCEL_Click();
    void BTNSNOW_Click();
    void BTNSBEFORE_Click();
    void BTNBEFORE_Click();
    // A listed roll (1-based row of SS1) opens in correction mode.
    void SS1_Click(int row);
    void BTNMOD_Click();
    void BTNDEL_Click();
    void BTNCAN_Click();
    // A listed roll's label printed again; the shown shift's report (FrmfacReprint.cpp).
    void BTNREPRINT_Click();
    void BTNREPORT_Click();
    // The lot and worker panels over the roll entry (FrmfacLots.cpp).
    void LBLLOT_NO_Click();
    void LBLWORKER_Click();
    // Opens the scale's serial link; run by every activation.
    void Rs232Conn();
    // Releases the screen's session and ends the program.
    void Data_Exit();
    // Ends the program with an exit status: the window closes, which runs Data_Exit.
    void endProgram(int exitStatus);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How far the program has come towards its end; each stage includes the ones before it.
    enum class Lifecycle { Running, Ending, Exited, Quit };

    // Control construction (FrmfacControls.cpp).
    void buildControls();
    void buildPanels();
    void buildHomePanel();
    void buildExitPanel();
    void buildHeading(ThreeDPanel* content, const QString& kor, const QString& eng);
    void buildTopControls();
    void buildMachineButtons();
    // The order board in SP3 with the department and machine buttons (FrmfacBoard.cpp).
    void attachBoard();
    // The scale's serial link on the device of the settings (FrmfacDevices.cpp).
    void attachScale();
    // The roll entry's buttons, the list buttons and the production list (FrmfacRolls.cpp).
    void attachRolls();
    // The lot and worker panels (FrmfacLots.cpp).
    void attachLotsAndWorkers();
    // The reprint and report buttons (FrmfacReprint.cpp).
    void attachReprintAndReport();

    void takeSavedRoll(const RollSave::SavedRoll& saved);
    // Shows the label form modally; it prints from the roll record and closes itself.
    void printLabel();
    LabelComponent& labelComponent();
    // Tag of the chosen machine; empty when none is chosen.
    QString chosenMachineCode() const;
    void sbLoadShiftRolls(const ShiftList::ShiftKey& shift);
    void closeLotPanel();
    void closeWorkerPanel();

    void Form_Load();
    void clearExitCode() override;
    void updateCoveredMachines();
    ShiftRoll listedRollIntoRecord();
    void showShift(const ShiftInfo& shift);
    void sbHighlightField(const QString& name);
    void keyPressed(KeypadRules::Pad pad, int index);
    bool keypadsLive() const;
    void quit(int exitStatus);

    TerminalState m_state;
    OrderRecord m_orders;
    CurrentRoll m_currentRoll;
    std::shared_ptr<DbConnection> m_connection;
    std::unique_ptr<DbSession> m_session;
    ShiftClock m_clock;
    DeploymentSettings m_settings;

    ThreeDPanel* m_picture1 = nullptr;
    std::array<ThreeDPanel*, std::size(kAllPanels)> m_panels{};
    std::array<ThreeDPanel*, std::size(kAllPanels)> m_contents{};
    QVector<ThreeDButton*> m_btnS;
    QVector<ThreeDButton*> m_btnHo;
    QLabel* m_lblDate = nullptr;
    TouchLabel* m_lblDate1 = nullptr;
    QLabel* m_lblDn = nullptr;
    QLineEdit* m_txtPw = nullptr;
    QLabel* m_lblConn = nullptr;
    QLabel* m_lblConnEng = nullptr;
    RollEntryPanel* m_rollEntry = nullptr;
    MachineBoard* m_board = nullptr;
    ScaleLink* m_scale = nullptr;
    Keypad* m_keypad = nullptr;
    ShiftListPanel* m_shiftList = nullptr;
    LotPanel* m_lotPanel = nullptr;
    WorkerPanel* m_workerPanel = nullptr;
    LabelComponent* m_labelOverride = nullptr;
    std::unique_ptr<LabelComponent> m_labelPrinter;
    QPointer<FRMPRT> m_labelForm;
    QPointer<FrmRptView> m_reportView;
    std::function<qint64()> m_labelWaitClock;
    // A save is under way: a second touch of BTNSAVE must not write a second roll.
    bool m_saving = false;
    QTimer* m_timer1 = nullptr;
    ActivationTracker* m_activation = nullptr;
    QPointer<QLineEdit> m_lotSearchBox;

    std::function<void()> m_openRequirementLog;
    std::function<void(int)> m_quit;

    Lifecycle m_life = Lifecycle::Running;
    // The window's close event is under way (it must not be asked to close again).
    bool m_closing = false;
    bool m_sessionReleased = false;
    int m_exitStatus = 0;
};
