#pragma once

#include "config/DeploymentSettings.h"
#include "platform/TerminalState.h"
#include "platform/TouchLabel.h"
#include "rolls/KeypadRules.h"
#include "shift/ShiftCalendar.h"

#include <QLineEdit>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class DbConnection;
class DbSession;
class Keypad;
class MachineBoard;
class QLabel;
class QTimer;
class QWindow;
class RollEntryPanel;
class ScaleLink;
class ThreeDButton;
class ThreeDPanel;

// The main screen and the program: a full-screen background with the department and machine
// buttons, the job date and shift, the keypads, and a stack of overlay panels of which one is
// shown at a time. It owns the screen's database session and the terminal's shared state.
//
// Other folders fill the panels and connect the department and machine buttons through the
// accessors below; positions inside a panel's content are twips (platform/Twips.h).
class FRMFAC : public QWidget
{
    Q_OBJECT

public:
    enum class Panel { SP1, SP2, SP3, SP4, SP5, SP6, SP7, SspLot };

    // Runs the start-up of the screen itself; the single-instance check, the configuration and
    // the shared connection come before it (src/app).
    FRMFAC(std::shared_ptr<DbConnection> connection, DeploymentSettings settings, QWidget* parent = nullptr);
    ~FRMFAC() override;

    // Full screen on the screen's whole area, or a 1024 x 768 window for a desktop.
    void showTerminal();

    // --- shared state and database ---
    TerminalState& state() { return m_state; }
    const TerminalState& state() const { return m_state; }
    // Null after Data_Exit released it.
    DbSession* session() const { return m_sessionReleased ? nullptr : m_session.get(); }
    std::shared_ptr<DbConnection> connection() const { return m_connection; }
    const DeploymentSettings& settings() const { return m_settings; }

    // --- panel stack ---
    // Shows one panel and hides the others of SP1..SP6 and sspLot; SP7 is never touched here.
    void ShowPanel(Panel panel);
    ThreeDPanel* panel(Panel panel) const;
    // The inner panel that carries a panel's content. SP7 and sspLot keep their heading in the
    // top kHeadingHeight twips of it. SP4's is the roll-entry panel.
    ThreeDPanel* panelContent(Panel panel) const;
    static constexpr int kHeadingHeight = 900;

    // --- permanent controls ---
    // 1-based like the control arrays; null outside 1..UBound.
    ThreeDButton* BTN_S(int index) const;
    int BTN_S_UBound() const { return static_cast<int>(m_btnS.size()); }
    ThreeDPanel* IMG_S_ON(int index) const;
    ThreeDButton* BTN_HO(int index) const;
    int BTN_HO_UBound() const { return static_cast<int>(m_btnHo.size()); }
    // Every machine button back to the unselected colour.
    void resetMachineColours();
    static inline const QColor kMachineNormal{0xEC, 0xEB, 0xD2};
    static inline const QColor kMachineChosen{0xC0, 0xC0, 0xC0};
    static inline const QColor kDepartmentColor{0xD9, 0xD9, 0xE6};

    QLabel* LBLDATE() const { return m_lblDate; }
    TouchLabel* LBLDATE1() const { return m_lblDate1; }
    QLabel* LBLDN() const { return m_lblDn; }
    TouchLabel* LBL() const { return m_lbl; }
    QLineEdit* TXTPW() const { return m_txtPw; }
    ThreeDButton* cmdEXIT() const { return m_cmdExit; }
    QLabel* LBLCONN() const { return m_lblConn; }
    QLabel* LBLCONN_ENG() const { return m_lblConnEng; }
    RollEntryPanel* rollEntry() const { return m_rollEntry; }
    // The order board: departments, machines and the content of SP3.
    MachineBoard* board() const { return m_board; }
    // The scale's serial link (MSCommRoll).
    ScaleLink* scale() const { return m_scale; }
    Keypad* keypad() const { return m_keypad; }
    QTimer* Timer1() const { return m_timer1; }

    // The lot panel's search box, the keypads' "FIND_LOT" target.
    void setLotSearchBox(QLineEdit* box) { m_lotSearchBox = box; }

    void sbHighlightField(const QString& name);

    // --- server clock and shift ---
    // The server's date and time as text; empty when the clock query gives nothing. A database
    // error here is shown and ends the program (isEnding() is then true).
    QString fnServerTime();
    // Job date and shift labels for the server's time. Throws std::runtime_error when the time
    // cannot be read as a date (the labels then keep their values), and ProgramEnding when the
    // clock read failed and the program is ending.
    void sbShowShift();
    // Whether LBLDN still shows the shift of the server's time (job date not compared). Throws
    // like sbShowShift.
    bool fnShiftIsCurrent();
    void showShift(const ShiftInfo& shift);
    bool isEnding() const { return m_ending; }

    // --- hooks for other folders and for tests ---
    // Opens the scale's serial link; run by every activation.
    void setRs232Conn(std::function<void()> open) { m_rs232Conn = std::move(open); }
    void Rs232Conn();
    // A weight from the scale, shown in the roll entry.
    void showWeight(const QString& text);
    // Whether the roll entry is in correction mode (the scale then leaves the weight alone).
    bool correctionButtonsVisible() const;
    void setRequirementLogOpener(std::function<void()> open) { m_openRequirementLog = std::move(open); }
    // Ends the process with an exit status; QCoreApplication::exit unless a test replaces it.
    void setQuitHandler(std::function<void(int)> quit) { m_quit = std::move(quit); }

    // --- event handlers ---
    void Form_Activate();
    void Timer1_Timer();
    void LBL_DblClick();
    void cmdEXIT_Click();
    void LBLDATE1_Click();
    void LBLROLL_COUNT_Click();
    void BTN_NUM_Click(int index);
    void BTN_STR_Click(int index);
    // Releases the screen's session and ends the program.
    void Data_Exit();
    // Ends the program with an exit status: the window closes, which runs Data_Exit.
    void endProgram(int exitStatus);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Control construction (FrmfacControls.cpp).
    void buildControls();
    void buildPanels();
    void buildHomePanel();
    void buildExitPanel();
    void buildHeading(ThreeDPanel* content, const QString& kor, const QString& eng);
    void buildTopControls();
    void buildMachineButtons();
    // The order board's view in SP3 and its handlers on the department and machine buttons
    // (FrmfacBoard.cpp).
    void attachBoard();
    // The scale's serial link on the device of the settings (FrmfacDevices.cpp).
    void attachScale();

    void Form_Load();
    void keyPressed(KeypadRules::Pad pad, int index);
    bool keypadsLive() const;
    void onFocusWindowChanged(QWindow* window);
    void otherFormHidden();
    void quit(int exitStatus);

    TerminalState m_state;
    std::shared_ptr<DbConnection> m_connection;
    std::unique_ptr<DbSession> m_session;
    DeploymentSettings m_settings;

    ThreeDPanel* m_picture1 = nullptr;
    std::array<ThreeDPanel*, 8> m_panels{};
    std::array<ThreeDPanel*, 8> m_contents{};
    QVector<ThreeDButton*> m_btnS;
    QVector<ThreeDPanel*> m_imgSOn;
    QVector<ThreeDButton*> m_btnHo;
    QLabel* m_lblDate = nullptr;
    TouchLabel* m_lblDate1 = nullptr;
    QLabel* m_lblDn = nullptr;
    TouchLabel* m_lbl = nullptr;
    QLineEdit* m_txtPw = nullptr;
    ThreeDButton* m_cmdExit = nullptr;
    QLabel* m_lblConn = nullptr;
    QLabel* m_lblConnEng = nullptr;
    RollEntryPanel* m_rollEntry = nullptr;
    MachineBoard* m_board = nullptr;
    ScaleLink* m_scale = nullptr;
    Keypad* m_keypad = nullptr;
    QTimer* m_timer1 = nullptr;
    QPointer<QLineEdit> m_lotSearchBox;

    std::function<void()> m_rs232Conn;
    std::function<void()> m_openRequirementLog;
    std::function<void(int)> m_quit;

    bool m_ending = false;
    bool m_closing = false;
    bool m_dataExitDone = false;
    bool m_sessionReleased = false;
    bool m_quitCalled = false;
    int m_exitStatus = 0;
    bool m_activatedOnce = false;
    bool m_otherFormWasActive = false;
    QPointer<QWidget> m_otherForm;
};
