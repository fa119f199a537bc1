#pragma once

#include "config/DeploymentSettings.h"
#include "core/state/Panel.h"

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class ActivationTracker;
class DialogWatch;
class FRMPRT;
class FrmRptView;
class Keypad;
class LabelComponent;
class LotPanel;
class MessageBoxDialog;
class MachineBoard;
class QLabel;
class QLineEdit;
class QTimer;
class RollEntryPanel;
class ShiftListPanel;
class Terminal;
class ThreeDButton;
class ThreeDPanel;
class TouchLabel;
class WorkerPanel;

// The main screen: a full-screen background with the department and machine buttons, the job
// date and shift, the keypads, and a stack of overlay panels. It lays them out, renders the
// terminal's values and forwards touches to it; the program's end is its own.
class FRMFAC : public QWidget
{
    Q_OBJECT

public:
    // Runs the start-up of the screen itself; the single-instance check, the configuration, the
    // terminal, its label printer and its dialog come before it (src/app). The boxes of the
    // dialog stand over this window.
    // watch: the terminal's dialog, which the scanner asks whether a message is open.
    FRMFAC(Terminal& terminal, LabelComponent& labels, MessageBoxDialog& dialog, DialogWatch& watch,
           DeploymentSettings settings, QWidget* parent = nullptr);
    ~FRMFAC() override;

    // Full screen on the screen's whole area, or a 1024 x 768 window for a desktop.
    void showTerminal();
    Terminal& terminal() const { return *m_terminal; }

    // The requirement log window, opened by a touch on the job date.
    void setRequirementLogOpener(std::function<void()> open) { m_openRequirementLog = std::move(open); }
    // Ends the process with an exit status; QCoreApplication::exit unless a test replaces it.
    void setQuitHandler(std::function<void(int)> quit) { m_quit = std::move(quit); }
    // The box the keypads type a lot search into (default: the lot panel's).
    void setLotSearchBox(QLineEdit* box);
    // The clock the label form's wait reads, in milliseconds (default: monotonic).
    void setLabelWaitClock(std::function<qint64()> nowMs);

    // --- event handlers ---
    void Form_Activate();
    void Timer1_Timer();
    void LBL_DblClick();
    void cmdEXIT_Click();
    void LBLDATE1_Click();
    // A listed roll's label printed again; the shown shift's report (FrmfacReprint.cpp).
    void BTNREPRINT_Click();
    void BTNREPORT_Click();
    // Releases the screen's session and ends the program.
    void Data_Exit();
    // Ends the program with an exit status: the window closes, which runs Data_Exit.
    void endProgram(int exitStatus);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Control construction (FrmfacControls.cpp).
    void buildControls();
    void buildPanels();
    void buildHomePanel();
    void buildExitPanel();
    void buildTopControls();
    void buildMachineButtons();
    void attachBoard();
    void attachRollPanels();
    // The reprint and report buttons (FrmfacReprint.cpp).
    void attachReprintAndReport();

    void renderPanels();
    void renderShift();
    void focusKeypadTarget(int target);
    void updateCoveredMachines();
    // Shows the label form modally; it prints from the roll record and closes itself.
    void printLabel();
    void quit(int exitStatus);
    // The window is ending: no more ticks, activation checks or operator actions.
    void stopRunning();

    DeploymentSettings m_settings;
    Terminal* m_terminal;
    LabelComponent& m_labels;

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
    Keypad* m_keypad = nullptr;
    ShiftListPanel* m_shiftList = nullptr;
    LotPanel* m_lotPanel = nullptr;
    WorkerPanel* m_workerPanel = nullptr;
    QPointer<FRMPRT> m_labelForm;
    QPointer<FrmRptView> m_reportView;
    std::function<qint64()> m_labelWaitClock;
    QTimer* m_timer1 = nullptr;
    ActivationTracker* m_activation = nullptr;
    QPointer<QLineEdit> m_lotSearchBox;

    std::function<void()> m_openRequirementLog;
    std::function<void(int)> m_quit;

    // The window's close event is under way (it must not be asked to close again).
    bool m_closing = false;
    int m_exitStatus = 0;
};
