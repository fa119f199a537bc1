/*
 * Drives the terminal's main form. It builds the panel stack and keypads and polls the server
 * clock on Timer1, both to show the shift and to return to the home panel after idling. It routes
 * each keypad press to the field that m_state.activeField names. Activation comes from focus
 * changes plus a Hide filter on the one other form being watched, because nothing may hand the
 * focus back. Shutdown runs through endProgram, closeEvent and Data_Exit, which call one another.
 * The flags m_ending, m_closing, m_dataExitDone and m_quitCalled make each step run once and keep
 * the clock from raising more errors.
 */
#include "FRMFAC.h"

#include "shift/ProgramEnding.h"

#include "FrmfacTexts.h"
#include "LocalAddress.h"
#include "db/DbSession.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/TouchLabel.h"
#include "platform/Twips.h"
#include "rolls/Keypad.h"
#include "rolls/RollEntryPanel.h"
#include "shift/IdleClock.h"
#include "shift/ServerTime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

FRMFAC::FRMFAC(std::shared_ptr<DbConnection> connection, DeploymentSettings settings, QWidget* parent)
    : QWidget(parent), m_connection(std::move(connection)), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("FRMFAC"));
    setWindowTitle(FrmfacTexts::kWindowTitle);
    // Exiting goes through this callable; the default one ends the application's event loop with
    // the given status.
    m_quit = [](int status) { QCoreApplication::exit(status); };
    buildControls();
    connect(m_keypad, &Keypad::keyPressed, this, &FRMFAC::keyPressed);
    connect(m_rollEntry, &RollEntryPanel::rollCounterTouched, this, &FRMFAC::LBLROLL_COUNT_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(IdleClock::kIntervalMs);
    connect(m_timer1, &QTimer::timeout, this, &FRMFAC::Timer1_Timer);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FRMFAC::onFocusWindowChanged);
    // Form_Load starts m_timer1 and uses the panels, so it runs after both exist.
    Form_Load();
    attachBoard();
    attachScale();
    resize(1024, 768);
}

FRMFAC::~FRMFAC() = default;

void FRMFAC::Form_Load()
{
    m_session = std::make_unique<DbSession>();
    m_session->SetConnection(m_connection);

    for (ThreeDPanel* p : m_panels) {
        // Every panel takes the same spot, so only visibility tells them apart.
        Twips::move(p, 3071, 990);
    }
    // Only SP1, the home panel, starts visible.
    for (int i = 0; i < 8; ++i) {
        m_panels[i]->setVisible(i == int(Panel::SP1));
    }
    // A placeholder in the pattern with blanks until the first tick shows the server's job date.
    m_lblDate->setText(ShiftCalendar::spacedDate(QDate::currentDate()));
    for (ThreeDButton* b : m_btnHo) {
        b->hide();
    }
    m_timer1->start();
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
    // One scale is used for both axes, so the design surface keeps its shape and is centred. For
    // example, a drawing 1024 wide in a window 1280 wide gets an x of 128.
    const double scale = Twips::fitScale(width(), height());
    const int w = Twips::toPixels(Twips::kDesignWidth, scale);
    const int h = Twips::toPixels(Twips::kDesignHeight, scale);
    m_picture1->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    Twips::setScale(m_picture1, scale);
}

// --- panel stack and permanent controls ---

void FRMFAC::ShowPanel(Panel shown)
{
    for (int i = 0; i < int(m_panels.size()); ++i) {
        // The worker panel is switched only against SP4, by its own buttons.
        if (i != int(shown) && i != int(Panel::SP7)) {
            m_panels[i]->hide();
        }
    }
    m_panels[int(shown)]->show();
}

ThreeDPanel* FRMFAC::panel(Panel p) const
{
    return m_panels[int(p)];
}

ThreeDPanel* FRMFAC::panelContent(Panel p) const
{
    return m_contents[int(p)];
}

ThreeDButton* FRMFAC::BTN_S(int index) const
{
    // Indexes are one-based: BTN_S(1) is m_btnS[0]. 0 or an index past the end gives nullptr.
    return index >= 1 && index <= m_btnS.size() ? m_btnS[index - 1] : nullptr;
}

ThreeDPanel* FRMFAC::IMG_S_ON(int index) const
{
    return index >= 1 && index <= m_imgSOn.size() ? m_imgSOn[index - 1] : nullptr;
}

ThreeDButton* FRMFAC::BTN_HO(int index) const
{
    return index >= 1 && index <= m_btnHo.size() ? m_btnHo[index - 1] : nullptr;
}

void FRMFAC::resetMachineColours()
{
    for (ThreeDButton* b : m_btnHo) {
        b->setBackColor(kMachineNormal);
    }
}

void FRMFAC::sbHighlightField(const QString& name)
{
    m_rollEntry->sbHighlightField(name);
}

void FRMFAC::showWeight(const QString& text)
{
    m_rollEntry->LBLWEIGHT()->setText(text);
}

bool FRMFAC::correctionButtonsVisible() const
{
    return !m_rollEntry->SPUP()->isHidden();
}

void FRMFAC::Rs232Conn()
{
    // Does nothing until a handler has been set.
    if (m_rs232Conn) {
        m_rs232Conn();
    }
}

// --- server clock and shift ---

QString FRMFAC::fnServerTime()
{
    // Once the program is ending, no server query is made. The callers test m_ending before they
    // parse the empty answer.
    if (m_ending) {
        return QString();
    }
    try {
        return ServerTime::read(m_connection);
    } catch (const std::exception& e) {
        // One message, not one per tick while it is open.
        m_timer1->stop();
        MessageBox::show(QString::fromUtf8(e.what()), FrmfacTexts::kDataTitle, MessageBox::Exclamation,
                         MessageBox::Ok, this);
        // endProgram sets m_ending, which every caller tests right after this returns.
        endProgram(1);
        return QString();
    }
}

void FRMFAC::showShift(const ShiftInfo& shift)
{
    m_lblDn->setText(shift.label);
    m_lblDate1->setText(ShiftCalendar::spacedDate(shift.jobDate));
    m_lblDate->setText(ShiftCalendar::slashedDate(shift.jobDate));
}

void FRMFAC::sbShowShift()
{
    const QString text = fnServerTime();
    if (m_ending) {
        // The empty text of an ending program is never parsed; ProgramEnding is thrown instead of
        // a bad-time error.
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
    if (m_ending) {
        throw ProgramEnding{};
    }
    const auto t = ServerTime::parse(text);
    if (!t) {
        throw std::runtime_error(FrmfacTexts::kBadServerTime.arg(text).toStdString());
    }
    // The shift is current when the label classified now equals the one on screen, so a shift
    // change shows as a different label.
    return ShiftCalendar::classify(*t).label == m_lblDn->text();
}

// --- clock tick and idle return ---

void FRMFAC::Timer1_Timer()
{
    const QString text = fnServerTime();
    if (m_ending) {
        return;
    }
    const auto t = ServerTime::parse(text);
    // IdleClock::tick advances m_state by one interval and says whether this tick returns to the
    // home panel. Nothing below runs otherwise.
    if (!IdleClock::tick(m_state, t.has_value(), m_timer1->interval())) {
        return;
    }
    showShift(ShiftCalendar::classify(*t));
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
    ShowPanel(Panel::SP1);
    // The idle count starts again from zero after the return.
    m_state.idleMs = 0;
    for (ThreeDButton* b : m_btnHo) {
        b->setBackColor(kMachineNormal);
        b->hide();
    }
    for (ThreeDButton* b : m_btnS) {
        b->show();
    }
}

// --- activation, exit panel and exit ---

void FRMFAC::Form_Activate()
{
    // Setting idleMs to kIdleLimitMs marks the form as already idle on activation.
    m_state.idleMs = IdleClock::kIdleLimitMs;
    m_state.entryInProgress = 0;
    Rs232Conn();
    m_state.localAddress = LocalAddress::detect(m_settings.localAddress);
}

void FRMFAC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing is the first activation, also where no window manager hands out focus.
    if (!m_activatedOnce) {
        // The flag is set before Form_Activate runs, so a second show event does not activate
        // again.
        m_activatedOnce = true;
        Form_Activate();
    }
}

void FRMFAC::onFocusWindowChanged(QWindow* window)
{
    // Activation means coming back from another of the program's forms; a message box or
    // another application taking the focus for a while is not one.
    if (!window || m_ending) {
        return;
    }
    // Focus coming back to this form counts as activation only after another of the program's
    // forms had it.
    if (window == windowHandle()) {
        if (m_otherFormWasActive) {
            m_otherFormWasActive = false;
            Form_Activate();
        }
        return;
    }
    QWidget* other = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window) {
            other = w;
            break;
        }
    }
    // Popups, tooltips and message boxes take the focus only for a moment and are not treated as
    // another form.
    const bool transient = window->type() == Qt::Popup || window->type() == Qt::ToolTip;
    if (!other || transient || qobject_cast<QMessageBox*>(other)) {
        return;
    }
    m_otherFormWasActive = true;
    // Only one other form is watched at a time; moving to a new one takes the filter off the old
    // one.
    if (m_otherForm != other) {
        if (m_otherForm) {
            m_otherForm->removeEventFilter(this);
        }
        m_otherForm = other;
        other->installEventFilter(this);
    }
}

void FRMFAC::otherFormHidden()
{
    // Only a hide that follows another form's activation can hand activation back. The program
    // must still be running and this form shown.
    if (!m_otherFormWasActive || m_ending || isHidden()) {
        return;
    }
    // Without a window manager nothing hands the focus back: when the last of the other forms
    // goes, the main screen is the active window again.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Any other visible form that is not transient keeps activation away from this one.
        if (w != this && w != m_otherForm && w->isVisible() && !qobject_cast<QMessageBox*>(w) &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
            return;
        }
    }
    m_otherFormWasActive = false;
    activateWindow();
    Form_Activate();
}

void FRMFAC::LBL_DblClick()
{
    m_state.idleMs = 0;
    m_state.entryInProgress = 0;
    resetMachineColours();
    m_state.activeField.clear();
    // A double click toggles the password panel. With SP2 shown, it goes back to SP1 and hides the
    // entry panels. Otherwise it opens SP2 and focuses the emptied password box.
    if (!m_panels[int(Panel::SP2)]->isHidden()) {
        for (Panel p : {Panel::SP6, Panel::SP5, Panel::SP4, Panel::SP3, Panel::SP2}) {
            m_panels[int(p)]->hide();
        }
        m_panels[int(Panel::SP1)]->show();
        m_panels[int(Panel::SspLot)]->hide();
        m_txtPw->clear();
        return;
    }
    m_panels[int(Panel::SP1)]->hide();
    m_panels[int(Panel::SP2)]->show();
    for (Panel p : {Panel::SP3, Panel::SP4, Panel::SP5, Panel::SP6, Panel::SspLot}) {
        m_panels[int(p)]->hide();
    }
    m_txtPw->clear();
    m_txtPw->setFocus();
}

void FRMFAC::cmdEXIT_Click()
{
    m_state.idleMs = 0;
    // Exact comparison: a blank before or after the code is a wrong code.
    if (!m_settings.exitCodeMatches(m_txtPw->text())) {
        ShowPanel(Panel::SP1);
        resetMachineColours();
        return;
    }
    // From here on the program is ending: the other forms closing is no return to this one.
    m_ending = true;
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
    m_ending = true;
    m_timer1->stop();
    // close() is skipped once closeEvent has run.
    if (!m_closing) {
        close();
    }
    // A window that was never shown gets no close event.
    Data_Exit();
}

void FRMFAC::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    m_ending = true;
    m_timer1->stop();
    // Data_Exit returns at once if endProgram already ran it.
    Data_Exit();
    // The form goes even when releasing the session failed; with it goes the program.
    quit(m_exitStatus);
    event->accept();
}

void FRMFAC::Data_Exit()
{
    // Runs once, though endProgram, closeEvent and its own close() all lead here.
    if (m_dataExitDone) {
        return;
    }
    m_dataExitDone = true;
    m_ending = true;
    m_timer1->stop();
    try {
        // The object stays until the window goes: a handler still on the stack may hold it.
        m_session->CloseQuery();
        m_session->SetConnection(nullptr);
        m_sessionReleased = true;
    } catch (const std::exception& e) {
        MessageBox::show(QString::fromUtf8(e.what()), FrmfacTexts::kDataTitle, MessageBox::Exclamation,
                         MessageBox::Ok, this);
        // When the release fails, m_sessionReleased stays false and this method calls neither quit
        // nor close.
        return;
    }
    quit(m_exitStatus);
    if (!m_closing) {
        close();
    }
}

void FRMFAC::quit(int exitStatus)
{
    // The callable runs at most once, however many shutdown paths reach here.
    if (m_quitCalled) {
        return;
    }
    m_quitCalled = true;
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
    // Naming SPROLL_COUNT as the active field lets keyPressed pick its target from that name.
    m_state.activeField = QStringLiteral("SPROLL_COUNT");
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
    // Keypads work only while one of these entry panels shows; SP1 and SP7 are not in the list.
    for (Panel p : {Panel::SP2, Panel::SP3, Panel::SP4, Panel::SP5, Panel::SP6, Panel::SspLot}) {
        if (!m_panels[int(p)]->isHidden()) {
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
    using KeypadRules::Target;
    // The target comes from the active field's name, and KeypadRules::apply returns the edited
    // text.
    const Target target = KeypadRules::targetOf(m_state.activeField);
    switch (target) {
    case Target::Password: {
        const auto edit = KeypadRules::apply(target, pad, index, m_txtPw->text());
        m_txtPw->setText(edit.text);
        m_txtPw->setFocus();
        break;
    }
    case Target::RollCounter: {
        QLabel* counter = m_rollEntry->LBLROLL_COUNT();
        counter->setText(KeypadRules::apply(target, pad, index, counter->text()).text);
        break;
    }
    case Target::LotSearch: {
        // Without an attached lot search box, lot-search presses change nothing.
        if (!m_lotSearchBox) {
            break;
        }
        const auto edit = KeypadRules::apply(target, pad, index, m_lotSearchBox->text());
        m_lotSearchBox->setText(edit.text);
        // The search box gets the focus back only when the rule asks for it, while the password
        // box always does.
        if (edit.refocus) {
            m_lotSearchBox->setFocus();
        }
        break;
    }
    case Target::None:
        break;
    }
}

bool FRMFAC::eventFilter(QObject* watched, QEvent* event)
{
    // A hide of the watched other form may hand activation back to this form.
    if (watched == m_otherForm && event->type() == QEvent::Hide) {
        otherFormHidden();
    }
    // Focus on the password box makes it the keypad target. Focus on an S or HO button clears the
    // target and its highlight.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_txtPw) {
            m_state.activeField = QStringLiteral("TXTPW");
        } else if (auto* b = qobject_cast<ThreeDButton*>(watched);
                   b && (m_btnS.contains(b) || m_btnHo.contains(b))) {
            m_state.idleMs = 0;
            m_state.activeField.clear();
            sbHighlightField(QString());
        }
    }
    // The event always goes on to its normal handling; the filter consumes nothing.
    return QWidget::eventFilter(watched, event);
}
