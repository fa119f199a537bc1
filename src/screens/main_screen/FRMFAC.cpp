#include "screens/main_screen/FRMFAC.h"

#include "core/devices/LabelComponent.h"
#include "core/devices/ScaleLink.h"
#include "core/shift/IdleClock.h"
#include "core/shift/ProgramEnding.h"
#include "core/shift/ServerTime.h"
#include "core/state/LocalAddress.h"
#include "db/DbSession.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/TouchLabel.h"
#include "platform/Twips.h"
#include "screens/board/MachineBoard.h"
#include "screens/main_screen/ActivationTracker.h"
#include "screens/main_screen/FrmfacTexts.h"
#include "screens/main_screen/InputGate.h"
#include "screens/rolls/Keypad.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <stdexcept>

FRMFAC::FRMFAC(std::shared_ptr<DbConnection> connection, DeploymentSettings settings, QWidget* parent)
    : QWidget(parent), m_connection(std::move(connection)), m_clock(m_connection),
      m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("FRMFAC"));
    setWindowTitle(FrmfacTexts::kWindowTitle);
    m_quit = [](int status) { QCoreApplication::exit(status); };
    buildControls();
    connect(m_keypad, &Keypad::keyPressed, this, &FRMFAC::keyPressed);
    connect(m_rollEntry, &RollEntryPanel::rollCounterTouched, this, &FRMFAC::LBLROLL_COUNT_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(IdleClock::kIntervalMs);
    connect(m_timer1, &QTimer::timeout, this, &FRMFAC::Timer1_Timer);

    // Touches queued while a statement waits are dropped, not replayed onto the next screen.
    new InputGate(m_connection, this);
    m_activation = new ActivationTracker(this);
    connect(m_activation, &ActivationTracker::activated, this, &FRMFAC::Form_Activate);
    Form_Load();
    attachBoard();
    attachScale();
    attachRolls();
    attachLotsAndWorkers();
    attachReprintAndReport();
    resize(1024, 768);
}

FRMFAC::~FRMFAC() = default;

void FRMFAC::Form_Load()
{
    m_session = std::make_unique<DbSession>();
    m_session->SetConnection(m_connection);

    for (ThreeDPanel* p : m_panels) {
        Twips::move(p, 3071, 990);
    }
    for (Panel p : kAllPanels) {
        m_panels[int(p)]->setVisible(p == Panel::Home);
    }
    // A placeholder in the pattern with blanks until the first tick shows the server's job date.
    m_lblDate->setText(ShiftCalendar::spacedDate(QDate::currentDate()));
    for (ThreeDButton* b : m_btnHo) {
        b->hide();
    }
    m_timer1->start();
}

DbSession* FRMFAC::session() const
{
    return m_sessionReleased ? nullptr : m_session.get();
}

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
    m_picture1->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    Twips::setScale(m_picture1, scale);
    updateCoveredMachines();
}

// --- panel stack ---

void FRMFAC::ShowPanel(Panel shown)
{
    for (Panel p : kAllPanels) {
        if (p != shown && p != Panel::Workers) {
            m_panels[int(p)]->hide();
        }
    }
    m_panels[int(shown)]->show();
    updateCoveredMachines();
}

void FRMFAC::updateCoveredMachines()
{
    // A panel is read whole: machine buttons it would lie on step aside while it is shown.
    QRect covered;
    for (Panel p : kAllPanels) {
        if (p != Panel::Home && isShown(p)) {
            covered |= m_panels[int(p)]->geometry();
        }
    }
    if (m_board) {
        m_board->setCoveredArea(covered);
    }
}

bool FRMFAC::isShown(Panel panel) const
{
    return !m_panels[int(panel)]->isHidden();
}

void FRMFAC::clearExitCode()
{
    m_txtPw->clear();
}

void FRMFAC::sbHighlightField(const QString& name)
{
    m_rollEntry->sbHighlightField(name);
}

void FRMFAC::Rs232Conn()
{
    m_scale->Rs232Conn();
}

// --- server clock and shift ---

QString FRMFAC::fnServerTime()
{
    if (isEnding()) {
        return QString();
    }
    const ShiftClock::Reading reading = m_clock.read();
    if (reading.failed) {
        // One message, not one per tick while it is open.
        m_timer1->stop();
        MessageBox::show(reading.error, FrmfacTexts::kDataTitle, MessageBox::Exclamation, MessageBox::Ok,
                         this);
        endProgram(1);
        return QString();
    }
    return reading.text;
}

void FRMFAC::showShift(const ShiftInfo& shift)
{
    m_state.jobDate = shift.jobDate;
    m_state.shiftLabel = shift.label;
    m_lblDn->setText(shift.label);
    m_lblDate1->setText(ShiftCalendar::spacedDate(shift.jobDate));
    m_lblDate->setText(ShiftCalendar::slashedDate(shift.jobDate));
}

void FRMFAC::sbShowShift()
{
    const QString text = fnServerTime();
    if (isEnding()) {
        throw ProgramEnding{};
    }
    const auto t = ServerTime::parse(text);
    if (!t) {
        throw std::runtime_error(FrmfacTexts::kBadServerTime.arg(text).toStdString());
    }
    showShift(ShiftCalendar::classify(*t));
}

bool FRMFAC::fnShiftIsCurrent()
{
    const QString text = fnServerTime();
    if (isEnding()) {
        throw ProgramEnding{};
    }
    const auto t = ServerTime::parse(text);
    if (!t) {
        throw std::runtime_error(FrmfacTexts::kBadServerTime.arg(text).toStdString());
    }
    return ShiftCalendar::classify(*t).label == m_state.shiftLabel;
}

// --- clock tick and idle return ---

void FRMFAC::Timer1_Timer()
{
    const QString text = fnServerTime();
    if (isEnding()) {
        return;
    }
    const auto t = ServerTime::parse(text);
    if (!IdleClock::tick(m_state, t.has_value(), m_timer1->interval())) {
        return;
    }
    showShift(ShiftCalendar::classify(*t));
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
    ShowPanel(Panel::Home);
    m_state.idleMs = 0;
    m_board->clearChoice();
}

// --- activation, exit panel and exit ---

void FRMFAC::Form_Activate()
{
    m_state.idleMs = IdleClock::kIdleLimitMs;
    m_state.entryInProgress = false;
    Rs232Conn();
    m_state.localAddress = LocalAddress::detect(m_settings.localAddress);
}

void FRMFAC::LBL_DblClick()
{
    m_state.idleMs = 0;
    m_state.entryInProgress = false;
    m_board->resetMachineColours();
    m_state.activeField = KeypadTarget::None;
    if (isShown(Panel::Exit)) {
        for (Panel p : {Panel::ShiftList, Panel::Printing, Panel::RollEntry, Panel::Board, Panel::Exit}) {
            m_panels[int(p)]->hide();
        }
        m_panels[int(Panel::Home)]->show();
        m_panels[int(Panel::Lots)]->hide();
        updateCoveredMachines();
        m_txtPw->clear();
        return;
    }
    m_panels[int(Panel::Home)]->hide();
    m_panels[int(Panel::Exit)]->show();
    for (Panel p : {Panel::Board, Panel::RollEntry, Panel::Printing, Panel::ShiftList, Panel::Lots}) {
        m_panels[int(p)]->hide();
    }
    updateCoveredMachines();
    m_txtPw->clear();
    m_txtPw->setFocus();
}

void FRMFAC::cmdEXIT_Click()
{
    m_state.idleMs = 0;
    // Exact comparison: a blank before or after the code is a wrong code.
    if (!m_settings.exitCodeMatches(m_txtPw->text())) {
        ShowPanel(Panel::Home);
        m_board->resetMachineColours();
        return;
    }
    // From here on the program is ending: the other forms closing is no return to this one.
    m_life = Lifecycle::Ending;
    m_activation->stop();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible()) {
            w->close();
        }
    }
    endProgram(0);
}

void FRMFAC::endProgram(int exitStatus)
{
    m_exitStatus = exitStatus;
    if (m_life == Lifecycle::Running) {
        m_life = Lifecycle::Ending;
    }
    m_activation->stop();
    m_timer1->stop();
    if (!m_closing) {
        close();
    }
    // A window that was never shown gets no close event.
    Data_Exit();
}

void FRMFAC::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    if (m_life == Lifecycle::Running) {
        m_life = Lifecycle::Ending;
    }
    m_activation->stop();
    m_timer1->stop();
    Data_Exit();
    // The form goes even when releasing the session failed; with it goes the program.
    quit(m_exitStatus);
    event->accept();
}

void FRMFAC::Data_Exit()
{
    if (m_life >= Lifecycle::Exited) {
        return;
    }
    m_life = Lifecycle::Exited;
    m_activation->stop();
    m_timer1->stop();
    try {
        // The object stays until the window goes: a handler still on the stack may hold it.
        m_session->CloseQuery();
        m_session->SetConnection(nullptr);
        m_sessionReleased = true;
    } catch (const std::exception& e) {
        MessageBox::show(QString::fromUtf8(e.what()), FrmfacTexts::kDataTitle, MessageBox::Exclamation,
                         MessageBox::Ok, this);
        return;
    }
    quit(m_exitStatus);
    if (!m_closing) {
        close();
    }
}

void FRMFAC::quit(int exitStatus)
{
    if (m_life == Lifecycle::Quit) {
        return;
    }
    m_life = Lifecycle::Quit;
    if (m_quit) {
        m_quit(exitStatus);
    }
}

void FRMFAC::LBLDATE1_Click()
{
    if (m_openRequirementLog) {
        m_openRequirementLog();
    }
}

// --- keypads and the roll counter ---

void FRMFAC::LBLROLL_COUNT_Click()
{
    m_state.idleMs = 0;
    m_state.activeField = KeypadTarget::RollCounter;
    sbHighlightField(QStringLiteral("SPROLL_COUNT"));
}

void FRMFAC::BTN_NUM_Click(int index)
{
    keyPressed(KeypadRules::Pad::Numeric, index);
}

void FRMFAC::BTN_STR_Click(int index)
{
    keyPressed(KeypadRules::Pad::Letter, index);
}

bool FRMFAC::keypadsLive() const
{
    for (Panel p :
         {Panel::Exit, Panel::Board, Panel::RollEntry, Panel::Printing, Panel::ShiftList, Panel::Lots}) {
        if (isShown(p)) {
            return true;
        }
    }
    return false;
}

void FRMFAC::keyPressed(KeypadRules::Pad pad, int index)
{
    m_state.idleMs = 0;
    // Inert while only the home or the worker panel is shown.
    if (!keypadsLive()) {
        return;
    }
    const KeypadTarget target = m_state.activeField;
    switch (target) {
    case KeypadTarget::Password: {
        const auto edit = KeypadRules::apply(target, pad, index, m_txtPw->text());
        m_txtPw->setText(edit.text);
        m_txtPw->setFocus();
        break;
    }
    case KeypadTarget::RollCounter: {
        QLabel* counter = m_rollEntry->LBLROLL_COUNT();
        counter->setText(KeypadRules::apply(target, pad, index, counter->text()).text);
        break;
    }
    case KeypadTarget::LotSearch: {
        if (!m_lotSearchBox) {
            break;
        }
        const auto edit = KeypadRules::apply(target, pad, index, m_lotSearchBox->text());
        m_lotSearchBox->setText(edit.text);
        if (edit.refocus) {
            m_lotSearchBox->setFocus();
        }
        break;
    }
    case KeypadTarget::None:
        break;
    }
}

bool FRMFAC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_txtPw) {
            m_state.activeField = KeypadTarget::Password;
        } else if (auto* b = qobject_cast<ThreeDButton*>(watched);
                   b && (m_btnS.contains(b) || m_btnHo.contains(b))) {
            m_state.idleMs = 0;
            m_state.activeField = KeypadTarget::None;
            sbHighlightField(QString());
        }
    }
    return QWidget::eventFilter(watched, event);
}
