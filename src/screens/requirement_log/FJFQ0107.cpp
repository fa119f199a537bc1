/*
 * Builds the requirement log screen: a filter bar, query and exit buttons, a grid, a totals row, a
 * key legend and a hidden wait panel, all placed in twips and rescaled with the window. Each
 * operation comes from a button or from a function key caught by the application-wide event
 * filter, and reaches a Data_ method either from a button slot or through run. A query shows the
 * wait panel, lets the log refill the grid line by line, then finishes the grid according to the
 * outcome and has the log report it. Exceptions thrown by operations are passed to the log's
 * failed rather than escaping the event loop.
 */
#include "FJFQ0107.h"

#include "CommandButton.h"
#include "Fjfq0107Texts.h"
#include "RequirementFilterBar.h"
#include "RequirementGrid.h"
#include "RequirementTotalsRow.h"
#include "core/requirement_log/RequirementRules.h"
#include "core/requirement_log/RequirementStatements.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace T = Fjfq0107Texts;
using FunctionKeys::Operation;

namespace {
// The client area in twips.
constexpr int kClientWidth = 15240;
constexpr int kClientHeight = 10950;

QString operationHint(Operation op)
{
    // A tooltip shows the operation's name followed by its key in brackets.
    return T::kOperationNames.value(int(op)) + QStringLiteral(" (") + FunctionKeys::keyText(op) +
           QStringLiteral(")");
}
} // namespace

FJFQ0107::FJFQ0107(const RequirementLog::Opener& open, QWidget* parent)
    : QWidget(parent, Qt::Window), m_log(open(m_dialog))
{
    setObjectName(QStringLiteral("FJFQ0107"));
    setWindowTitle(T::kCaption);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackColor);
    setPalette(p);
    Twips::setFontPoints(this, 9.75);
    buildControls();
    // The window starts at the design size of the client area at scale 1.0; resizeEvent rescales
    // from there.
    resize(Twips::toPixels(kClientWidth, 1.0), Twips::toPixels(kClientHeight, 1.0));
    // The screen sees every key before its controls do.
    qApp->installEventFilter(this);
    Form_Load();
}

FJFQ0107::~FJFQ0107()
{
    // Removing the filter stops the application from calling eventFilter on this screen once it is
    // gone.
    qApp->removeEventFilter(this);
}

void FJFQ0107::buildControls()
{
    m_bar = new RequirementFilterBar(*m_log, this);
    Twips::place(m_bar, 0, 0, 11400, 1000);

    m_btnQuery = new CommandButton(this, QStringLiteral("BTNQUERY"), T::kQueryCaption);
    Twips::place(m_btnQuery, 11500, 120, 1750, 780);
    m_btnQuery->setToolTip(operationHint(Operation::Query));
    connect(m_btnQuery, &QPushButton::clicked, this, &FJFQ0107::Data_Query);
    m_btnExit = new CommandButton(this, QStringLiteral("BTNEXIT"), T::kExitCaption);
    Twips::place(m_btnExit, 13370, 120, 1750, 780);
    m_btnExit->setToolTip(operationHint(Operation::Exit));
    connect(m_btnExit, &QPushButton::clicked, this, &FJFQ0107::Data_Exit);

    m_grid = new RequirementGrid(this);
    Twips::place(m_grid, 120, 1020, 15000, 8640);
    // The grid's cell touch puts the pointer back to the arrow.
    connect(m_grid, &SpreadView::cellClicked, this, [this] { unsetCursor(); });

    m_totals = std::make_unique<RequirementTotalsRow>(this);
    buildKeyLegend();
    buildWaitPanel();
}

void FJFQ0107::buildKeyLegend()
{
    // Every operation with its key: the memo save, for one, has no button.
    QStringList parts;
    for (int i = 0; i < FunctionKeys::kOperationCount; ++i) {
        // kOperationNames is indexed by the same integer as Operation, here and in operationHint.
        parts << FunctionKeys::keyText(Operation(i)) + QStringLiteral(" ") + T::kOperationNames.value(i);
    }
    auto* legend = new QLabel(parts.join(QStringLiteral("   ")), this);
    legend->setObjectName(QStringLiteral("keyLegend"));
    legend->setWordWrap(true);
    Twips::place(legend, 120, 10260, 15000, 600);
}

void FJFQ0107::buildWaitPanel()
{
    m_waitPanel = new QFrame(this);
    m_waitPanel->setObjectName(QStringLiteral("xPanel3"));
    m_waitPanel->setFrameShape(QFrame::Panel);
    m_waitPanel->setFrameShadow(QFrame::Raised);
    m_waitPanel->setAutoFillBackground(true);
    Twips::place(m_waitPanel, 5220, 4140, 4800, 2400);
    auto* layout = new QVBoxLayout(m_waitPanel);
    for (const QString& line : {T::kWaitLine1, T::kWaitLine2}) {
        auto* label = new QLabel(line, m_waitPanel);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    // A busy bar stands for the animated picture.
    auto* busy = new QProgressBar(m_waitPanel);
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(busy);
    auto* company = new QLabel(T::kWaitCompany, m_waitPanel);
    company->setAlignment(Qt::AlignCenter);
    layout->addWidget(company);
    // The panel starts hidden; fnDataSSQuery shows it only while a query runs.
    m_waitPanel->hide();
}

void FJFQ0107::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scale is the smaller of the width and height ratios to the design size, so the whole
    // layout fits: ratios of 1.2 and 0.9 give 0.9. A window of zero size gives 0, which falls back
    // to 1.0.
    const double scale = std::min(double(width()) * Twips::kPerPixel / kClientWidth,
                                  double(height()) * Twips::kPerPixel / kClientHeight);
    Twips::setScale(this, scale > 0 ? scale : 1.0);
}

// --- opening, default state, closing ---

void FJFQ0107::Form_Load()
{
    // The grid is cleared outside the try, so an error while setting the defaults still leaves an
    // empty grid.
    m_grid->sbSpread_Clear();
    try {
        sbForm_Default();
    } catch (const std::exception& e) {
        m_log->failed(QString::fromStdString(e.what()));
    }
}

void FJFQ0107::sbForm_Default()
{
    m_bar->sbCombo_Default();
    m_bar->setDefaults(QDate::currentDate());
    m_totals->reset();
    m_waitPanel->hide();
}

void FJFQ0107::Data_Exit()
{
    m_log->release();
    // m_closing keeps close from being started again while closeEvent is already handling a close.
    if (!m_closing) {
        close();
    }
}

void FJFQ0107::closeEvent(QCloseEvent* event)
{
    // Set before Data_Exit so that it releases the log without calling close again.
    m_closing = true;
    Data_Exit();
    event->accept();
}

void FJFQ0107::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        unsetCursor();
    }
}

// --- the operation set ---

void FJFQ0107::Data_Query()
{
    fnDataQuery(QStringLiteral("V"));
}

void FJFQ0107::Data_Find() {}

void FJFQ0107::Data_Top()
{
    fnDataQuery(QStringLiteral("F"));
}

void FJFQ0107::Data_Previous()
{
    fnDataQuery(QStringLiteral("P"));
}

void FJFQ0107::Data_Next()
{
    fnDataQuery(QStringLiteral("N"));
}

void FJFQ0107::Data_Bottom()
{
    fnDataQuery(QStringLiteral("L"));
}

void FJFQ0107::Data_Insert()
{
    try {
        m_grid->sbSpread_Clear();
        sbForm_Default();
    } catch (const std::exception& e) {
        m_log->failed(QString::fromStdString(e.what()));
    }
}

void FJFQ0107::Data_del() {}

void FJFQ0107::Data_Print() {}

QString FJFQ0107::fnDataQuery(const QString& stype)
{
    Q_UNUSED(stype)
    fnDataSSQuery();
    return QString();
}

void FJFQ0107::run(Operation operation)
{
    // Each Operation value maps to one Data_ method; Exit goes through Data_Exit, which closes the
    // window.
    switch (operation) {
    case Operation::Query:
        return Data_Query();
    case Operation::Find:
        return Data_Find();
    case Operation::Top:
        return Data_Top();
    case Operation::Previous:
        return Data_Previous();
    case Operation::Next:
        return Data_Next();
    case Operation::Bottom:
        return Data_Bottom();
    case Operation::Insert:
        return Data_Insert();
    case Operation::Save:
        return Data_Save();
    case Operation::Delete:
        return Data_del();
    case Operation::Print:
        return Data_Print();
    case Operation::Exit:
        return Data_Exit();
    }
}

// --- the requirement query ---

void FJFQ0107::fnDataSSQuery()
{
    // When the log is not open, no wait state begins and the grid is left as it is.
    if (!m_log->isOpen()) {
        return;
    }
    setCursor(Qt::WaitCursor);
    m_waitPanel->show();
    m_waitPanel->raise();
    // One pass of the pending window events paints the waiting panel; nothing the user does runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The log calls these callbacks: the first stops grid painting, empties the grid and zeroes
    // the totals; the second appends one GridLine.
    const RequirementLog::QueryResult r = m_log->query(
        m_bar->queryFilter(),
        [this] {
            m_grid->setRedraw(false);
            m_grid->setRowCount(0);
            m_totals->reset();
        },
        [this](const GridLine& line) { m_grid->addLine(line); });
    using Outcome = RequirementLog::QueryOutcome;
    // An empty result still leaves one blank row, and only a filled one shows totals; after a
    // refused query painting is not switched back on here.
    if (r.outcome == Outcome::Empty) {
        m_grid->setRowCount(1);
    } else if (r.outcome == Outcome::Filled) {
        m_totals->show(r.totals);
    }
    if (r.outcome != Outcome::Refused) {
        m_grid->setRedraw(true);
    }
    if (r.outcome == Outcome::Empty || r.outcome == Outcome::Filled) {
        m_grid->setFocus();
    }
    // The wait state ends before the log reports the outcome, so a message it shows is not covered
    // by the wait panel or the busy cursor.
    endWait();
    m_log->tell(r);
}

void FJFQ0107::endWait()
{
    unsetCursor();
    m_waitPanel->hide();
}

// --- the memo save ---

void FJFQ0107::Data_Save()
{
    if (!m_log->isOpen()) {
        return;
    }
    // A message still in its editor is part of what the user saves.
    m_grid->commitEdit();
    m_log->saveMemos(m_grid->memoSavePlan());
}

// --- keys ---

bool FJFQ0107::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets every other kind of event, and every key not handled below, go on to
    // its target.
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // A key goes first to the focus widget; only that first delivery within this window counts.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // A key event reaches this filter once for each object it is delivered to, including parents
    // and other windows; only the delivery to this window's focus widget, or to the window itself
    // when nothing has focus, is handled.
    if (!widget || widget->window() != this || (focus ? widget != focus : widget != this)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    try {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is checked before the function keys, so it never reaches operationFor.
            return enterPressed(widget);
        }
        if (const std::optional<Operation> op = FunctionKeys::operationFor(key->key(), key->modifiers())) {
            run(*op);
            return true;
        }
    } catch (const std::exception& e) {
        m_log->failed(QString::fromStdString(e.what()));
        // A failed operation still consumes the key, so the control does not also handle it.
        return true;
    }
    return false;
}

bool FJFQ0107::enterPressed(QWidget* focus)
{
    // The grid keeps Enter, and a button presses itself with it.
    if (focus == m_grid || m_grid->isAncestorOf(focus) || qobject_cast<CommandButton*>(focus)) {
        return false;
    }
    // When enterIn returns false, focus moves to the next control as it would with Tab; either way
    // the key is consumed.
    if (!m_bar->enterIn(focus)) {
        focusNextChild();
    }
    return true;
}
