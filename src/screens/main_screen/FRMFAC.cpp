/*
 * Builds the main screen, wires its controls both ways to the Terminal's parts (keypads, rolls,
 * panels, clock and program end), and renders their state. The program's end runs through the
 * ProgramEnd stages Ending, Exited and Quit. Data_Exit and quit go on only when reach() accepts
 * their stage. endProgram, closeEvent and Data_Exit call one another, and m_closing keeps close()
 * from being asked twice.
 */
#include "screens/main_screen/FRMFAC.h"

#include "core/devices/LabelComponent.h"
#include "core/devices/ScaleLink.h"
#include "core/shift/IdleClock.h"
#include "core/shift/ShiftCalendar.h"
#include "core/terminal/Terminal.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/TouchLabel.h"
#include "platform/Twips.h"
#include "screens/board/MachineBoard.h"
#include "screens/dialog/MessageBoxDialog.h"
#include "screens/label/FRMPRT.h"
#include "screens/main_screen/ActivationTracker.h"
#include "screens/main_screen/FrmfacTexts.h"
#include "screens/main_screen/InputGate.h"
#include "screens/rolls/Keypad.h"
#include "screens/scan/ScannerHookup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using Stage = ProgramEnd::Stage;

FRMFAC::FRMFAC(Terminal& terminal, LabelComponent& labels, MessageBoxDialog& dialog, DialogWatch& watch,
               DeploymentSettings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_terminal(&terminal), m_labels(labels)
{
    setObjectName(QStringLiteral("FRMFAC"));
    setWindowTitle(FrmfacTexts::kWindowTitle);
    dialog.setWindow(this);
    // Default quit; setQuitHandler can replace it any time before the end.
    m_quit = [](int status) { QCoreApplication::exit(status); };
    // Must run before the connects below, which use m_keypad, m_txtPw and the panel widgets it
    // creates.
    buildControls();
    // Parented to this form, so it lives as long as the window without a stored pointer.
    new ScannerHookup(this, *m_terminal, watch, m_settings.scanner);

    Terminal* t = m_terminal;
    Keypads* keypads = &t->keypads();
    RollDesk* rolls = &t->rolls();
    connect(m_keypad, &Keypad::keyPressed, t, &Terminal::keyPress);
    connect(&t->panels(), &PanelStack::changed, this, &FRMFAC::renderPanels);
    connect(&t->clock(), &ShiftClock::shiftChanged, this, &FRMFAC::renderShift);
    connect(keypads, &Keypads::focusWanted, this,
            [this](KeypadTarget target) { focusKeypadTarget(int(target)); });
    connect(keypads, &Keypads::exitCodeChanged, this, [this](const QString& code) {
        // The text is compared first, so setting it does not fire textChanged and send the same
        // code back to Keypads::setExitCode.
        if (m_txtPw->text() != code) {
            m_txtPw->setText(code);
        }
    });
    connect(m_txtPw, &QLineEdit::textChanged, keypads, &Keypads::setExitCode);
    connect(rolls, &RollDesk::scaleStatusChanged, this, [this](const QString& kor, const QString& eng) {
        m_lblConn->setText(kor);
        m_lblConnEng->setText(eng);
    });
    connect(&t->end(), &ProgramEnd::endRequested, this, &FRMFAC::endProgram);
    connect(rolls, &RollDesk::labelDue, this, &FRMFAC::printLabel);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(IdleClock::kIntervalMs);
    connect(m_timer1, &QTimer::timeout, this, &FRMFAC::Timer1_Timer);

    // Touches queued while a statement waits are dropped, not replayed onto the next screen.
    connect(t, &Terminal::busyChanged, new InputGate(this), &InputGate::statementWaiting);
    m_activation = new ActivationTracker(this);
    connect(m_activation, &ActivationTracker::activated, this, &FRMFAC::Form_Activate);
    for (ThreeDPanel* p : m_panels) {
        // The same twips origin that buildPanels placed every panel at.
        Twips::move(p, 3071, 990);
    }
    // Shows the starting panel state before any changed() signal arrives.
    renderPanels();
    // A placeholder in the pattern with blanks until the first tick shows the server's job date.
    m_lblDate->setText(ShiftCalendar::spacedDate(QDate::currentDate()));
    attachBoard();
    attachRollPanels();
    attachReprintAndReport();
    m_timer1->start();
    resize(1024, 768);
}

FRMFAC::~FRMFAC() = default;

void FRMFAC::showTerminal()
{
    if (m_settings.fullScreen) {
        // Without a window manager showFullScreen() keeps the size hint.
        if (QScreen* s = screen()) {
            setGeometry(s->geometry());
        }
        showFullScreen();
    } else {
        resize(1024, 768);
        show();
    }
    // Without a window manager no window gets the keyboard unless it asks for it.
    activateWindow();
}

void FRMFAC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double scale = Twips::fitScale(width(), height());
    const int w = Twips::toPixels(Twips::kDesignWidth, scale);
    const int h = Twips::toPixels(Twips::kDesignHeight, scale);
    // Centres the scaled design area and leaves the spare width or height as margins. Example: a
    // design width of 960 px in a 1024 px window starts the picture at x = 32.
    m_picture1->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    Twips::setScale(m_picture1, scale);
    // The panels' geometry follows the scale, so the area they cover is worked out again.
    updateCoveredMachines();
}

// --- rendering ---

void FRMFAC::renderPanels()
{
    const PanelStack& stack = m_terminal->panels();
    for (Panel p : kAllPanels) {
        // Every hide runs before any show, so panels of the old and the new state are not both
        // visible in between.
        if (!stack.isShown(p)) {
            m_panels[int(p)]->hide();
        }
    }
    for (Panel p : kAllPanels) {
        if (stack.isShown(p)) {
            m_panels[int(p)]->show();
        }
    }
    // The worker panel lies over the roll entry.
    if (stack.isShown(Panel::Workers)) {
        m_panels[int(Panel::Workers)]->raise();
    }
    updateCoveredMachines();
}

void FRMFAC::updateCoveredMachines()
{
    // A panel is read whole: machine buttons it would lie on step aside while it is shown.
    QRect covered;
    for (Panel p : kAllPanels) {
        // Home is left out, so it never moves machine buttons aside. Visibility is read from the
        // widgets, so the area matches what is on screen.
        if (p != Panel::Home && !m_panels[int(p)]->isHidden()) {
            covered |= m_panels[int(p)]->geometry();
        }
    }
    if (m_board) {
        m_board->setCoveredArea(covered);
    }
}

void FRMFAC::renderShift()
{
    const ShiftClock& clock = m_terminal->clock();
    m_lblDn->setText(clock.shiftLabel());
    m_lblDate1->setText(ShiftCalendar::spacedDate(clock.jobDate()));
    m_lblDate->setText(clock.slashedDate());
}

void FRMFAC::focusKeypadTarget(int target)
{
    if (KeypadTarget(target) == KeypadTarget::Password) {
        m_txtPw->setFocus();
    } else if (KeypadTarget(target) == KeypadTarget::LotSearch && m_lotSearchBox) {
        m_lotSearchBox->setFocus();
    }
}

void FRMFAC::setLotSearchBox(QLineEdit* box)
{
    // Drops only the old box's connections to RollDesk, so two boxes never both drive the lot
    // search.
    if (m_lotSearchBox) {
        disconnect(m_lotSearchBox, nullptr, &m_terminal->rolls(), nullptr);
    }
    m_lotSearchBox = box;
    connect(box, &QLineEdit::textChanged, &m_terminal->rolls(), &RollDesk::setLotSearch);
    // Sends the new box's current text at once, so RollDesk matches it before any edit.
    m_terminal->rolls().setLotSearch(box->text());
}

// --- the label ---

void FRMFAC::setLabelWaitClock(std::function<qint64()> nowMs)
{
    m_labelWaitClock = std::move(nowMs);
    // Deleting the cached form makes printLabel build a new one with this clock; the QPointer
    // becomes null, and deleting null does nothing.
    delete m_labelForm;
}

void FRMFAC::printLabel()
{
    if (!m_labelForm) {
        // Built once and reused for later labels; exec() blocks until the form closes.
        m_labelForm = new FRMPRT(m_terminal->rolls().record(), m_labels, this);
        if (m_labelWaitClock) {
            m_labelForm->setWaitClock(m_labelWaitClock);
        }
    }
    m_labelForm->exec();
}

// --- clock, activation, exit panel and exit ---

void FRMFAC::Timer1_Timer()
{
    // Advances the clock by the nominal interval for each tick, not by measured time.
    m_terminal->clock().tick(m_timer1->interval());
}

void FRMFAC::Form_Activate()
{
    m_terminal->activate();
}

void FRMFAC::LBL_DblClick()
{
    m_terminal->toggleExitPanel();
}

void FRMFAC::LBLDATE1_Click()
{
    if (m_openRequirementLog) {
        m_openRequirementLog();
    }
}

void FRMFAC::cmdEXIT_Click()
{
    // A wrong or missing exit code leaves everything open.
    if (!m_terminal->submitExitCode()) {
        return;
    }
    // From here on the program is ending: the other forms closing is no return to this one.
    m_activation->stop();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible()) {
            w->close();
        }
    }
    endProgram(0);
}

void FRMFAC::stopRunning()
{
    m_terminal->end().reach(Stage::Ending);
    m_activation->stop();
    m_timer1->stop();
}

void FRMFAC::endProgram(int exitStatus)
{
    // Stored first, so closeEvent and Data_Exit quit with this status.
    m_exitStatus = exitStatus;
    stopRunning();
    if (!m_closing) {
        close();
    }
    // A window that was never shown gets no close event.
    Data_Exit();
}

void FRMFAC::closeEvent(QCloseEvent* event)
{
    // Set first, so endProgram and Data_Exit, called during this event, do not call close() again.
    m_closing = true;
    stopRunning();
    Data_Exit();
    // The form goes even when releasing the session failed; with it goes the program.
    quit(m_exitStatus);
    event->accept();
}

void FRMFAC::Data_Exit()
{
    // Stops here unless reach() accepts the Exited stage.
    if (!m_terminal->end().reach(Stage::Exited)) {
        return;
    }
    m_activation->stop();
    m_timer1->stop();
    // A failed release stops the quit and close here. closeEvent still quits afterwards.
    if (!m_terminal->releaseSession()) {
        return;
    }
    quit(m_exitStatus);
    if (!m_closing) {
        close();
    }
}

void FRMFAC::quit(int exitStatus)
{
    if (!m_terminal->end().reach(Stage::Quit)) {
        return;
    }
    if (m_quit) {
        m_quit(exitStatus);
    }
}

bool FRMFAC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_txtPw) {
            // The exit code box got the focus: the keypads type into it.
            m_terminal->keypads().aim(KeypadTarget::Password);
        } else if (auto* b = qobject_cast<ThreeDButton*>(watched);
                   b && (m_btnS.contains(b) || m_btnHo.contains(b))) {
            // Focus on a department or machine button is reported to the orders as the operator's
            // touch.
            m_terminal->orders().touchChoiceButton();
        }
    }
    return QWidget::eventFilter(watched, event);
}
