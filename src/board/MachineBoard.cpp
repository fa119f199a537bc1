/*
 * Handles the order board's buttons. A department button loads that department's machines onto the
 * machine buttons, a machine button loads its work orders into the grid and order panels, an order
 * button fills roll-entry panel SP4 from that grid row, and an end button closes an order in a
 * transaction. Shared state lives in the BoardContext: deptCode, machineIndex and orderRow set by
 * one handler are read by later ones, and BTNORD_Click and BTNEND_Click read the grid rows that
 * sbLoadOrders wrote. Handlers catch std::exception and show its text in a message box.
 */
#include "MachineBoard.h"

#include "shift/ProgramEnding.h"

#include "BoardColours.h"
#include "BoardRules.h"
#include "BoardStatements.h"
#include "BoardTexts.h"
#include "OrderBoardView.h"
#include "db/DbSession.h"
#include "platform/MessageBox.h"
#include "platform/TerminalState.h"
#include "platform/ThreeDButton.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <exception>

namespace {
// An unset "tag" property gives an empty string.
QString tagOf(const QObject* button)
{
    return button->property("tag").toString();
}

void setBackColour(QObject* widget, const QColor& colour)
{
    widget->setProperty("backColor", colour);
}
} // namespace

MachineBoard::MachineBoard(BoardContext context, OrderBoardView* view, QObject* parent)
    : QObject(parent), m_ctx(std::move(context)), m_view(view)
{
}

void MachineBoard::connectButtons()
{
    // Handlers take 1-based indices, so vector element i maps to index i + 1.
    for (int i = 0; i < m_ctx.BTN_S.size(); ++i) {
        connect(m_ctx.BTN_S[i], &QAbstractButton::clicked, this, [this, i] { BTN_S_Click(i + 1); });
    }
    for (int i = 0; i < m_ctx.BTN_HO.size(); ++i) {
        connect(m_ctx.BTN_HO[i], &QAbstractButton::clicked, this, [this, i] { BTN_HO_Click(i + 1); });
    }
    connect(m_view, &OrderBoardView::orderClicked, this, &MachineBoard::BTNORD_Click);
    connect(m_view, &OrderBoardView::endClicked, this, &MachineBoard::BTNEND_Click);
    connect(m_view, &OrderBoardView::backClicked, this, &MachineBoard::Command2_Click);
}

void MachineBoard::showError(const std::exception& e) const
{
    MessageBox::show(QString::fromStdString(e.what()), BoardTexts::errorTitle(), MessageBox::Exclamation);
}

void MachineBoard::BTN_S_Click(int index)
{
    try {
        // The shift is read before any change, so a clock failure that raises ProgramEnding leaves
        // the panels as they were.
        m_ctx.sbShowShift();
        m_ctx.state->idleMs = 0;
        m_ctx.TXTPW->clear();
        m_ctx.showPanel(QStringLiteral("SP1"));
        m_ctx.resetMachineColours();
        // The clicked department's button is hidden and the others shown; the machine query gets
        // the button's number, while deptCode below takes its tag. Example: index 3 hides BTN_S[2]
        // and loads department "3".
        for (int j = 1; j <= m_ctx.BTN_S.size(); ++j) {
            if (j == index) {
                m_ctx.BTN_S[j - 1]->hide();
                sbLoadMachines(QString::number(index));
            } else {
                m_ctx.BTN_S[j - 1]->show();
            }
        }
        m_ctx.state->deptCode = tagOf(m_ctx.BTN_S[index - 1]);
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::sbLoadMachines(const QString& department)
{
    try {
        // Every machine button is hidden first, so buttons past the returned rows stay hidden.
        for (QAbstractButton* b : m_ctx.BTN_HO) {
            b->hide();
        }
        DbSession& db = *m_ctx.session;
        if (!db.OpenQuery(BoardStatements::machineQuery(department), 1, 3)) {
            MessageBox::show(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), MessageBox::Critical);
            return;
        }
        const int buttons = int(m_ctx.BTN_HO.size());
        int total = 0;
        if (!db.IsEof()) {
            // Rows past the button count are skipped and reported afterwards: 80 rows with 70
            // buttons fill 70 buttons and warn with 70 and 80.
            total = db.RecordCount();
            for (int k = 1; k <= total && k <= buttons; ++k) {
                QAbstractButton* b = m_ctx.BTN_HO[k - 1];
                b->show();
                // Field 1 is the button text and field 0 its tag, the machine code that
                // BTN_HO_Click passes to sbLoadOrders.
                b->setText(db.FieldText(1));
                b->setProperty("tag", db.FieldText(0));
                db.MoveNext();
            }
        }
        db.CloseQuery();
        if (total > buttons) {
            MessageBox::show(BoardTexts::tooManyMachines(buttons, total), BoardTexts::warningTitle(),
                             MessageBox::Exclamation);
        }
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::BTN_HO_Click(int index)
{
    try {
        m_ctx.sbShowShift();
        // BTNORD_Click sets entryInProgress to 1; choosing a machine clears it.
        m_ctx.state->entryInProgress = 0;
        m_ctx.state->idleMs = 0;
        m_ctx.showPanel(QStringLiteral("SP3"));
        // Kept so BTNEND_Click can reload this machine's orders after a close.
        m_ctx.state->machineIndex = qint16(index);
        for (int j = 1; j <= m_ctx.BTN_HO.size(); ++j) {
            setBackColour(m_ctx.BTN_HO[j - 1],
                          j == index ? BoardColours::machineChosen() : BoardColours::machineNormal());
        }
        sbLoadOrders(tagOf(m_ctx.BTN_HO[index - 1]));
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::sbLoadOrders(const QString& machineCode)
{
    try {
        m_ctx.TXTPW->clear();
        m_ctx.showPanel(QStringLiteral("SP3"));
        // Panels are reset before the query, so a failed query or an empty schedule leaves no
        // earlier orders in them.
        m_view->resetPanels();

        // The query uses the machine code, the deptCode of the last department click, and the date
        // and shift labels that sbShowShift filled.
        const QString sql = BoardStatements::workOrderQuery(
            {machineCode, m_ctx.state->deptCode, m_ctx.LBLDATE->text(), m_ctx.LBLDN->text()});
        DbSession& db = *m_ctx.session;
        if (!db.OpenQuery(sql, 1, 3)) {
            MessageBox::show(BoardTexts::serverError(), BoardTexts::serverErrorTitle(), MessageBox::Critical);
            return;
        }
        if (db.IsEof()) {
            MessageBox::show(BoardTexts::noSchedule(), BoardTexts::warningTitle(), MessageBox::Exclamation);
            db.CloseQuery();
            return;
        }
        db.MoveFirst();
        const int n = db.RecordCount();
        SpreadGrid& grid = m_view->SS();
        // Every row goes into the grid with 1-based columns; only the first kPanels rows also fill
        // an order panel, each told the total n.
        grid.setRowCount(n);
        for (int r = 1; r <= n; ++r) {
            QStringList row;
            for (int j = 1; j <= OrderBoardView::kGridColumns; ++j) {
                row.append(db.FieldText(j - 1));
            }
            if (r <= OrderBoardView::kPanels) {
                m_view->fillPanel(r, row, n);
            }
            for (int j = 1; j <= OrderBoardView::kGridColumns; ++j) {
                grid.setText(j, r, row[j - 1]);
            }
            db.MoveNext();
        }
        db.CloseQuery();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::BTNORD_Click(int p)
{
    try {
        m_ctx.setChimSu(QStringLiteral("0"));
        m_ctx.state->idleMs = 0;
        m_ctx.state->entryInProgress = 1;
        m_ctx.showPanel(QStringLiteral("SP4"));
        m_ctx.SPINS->show();
        m_ctx.SPUP->hide();

        m_ctx.state->orderRow = qint16(p);
        const SpreadGrid& grid = m_view->SS();
        // Reads a column of grid row p, the row whose order panel was clicked.
        auto cell = [&grid, p](int column) { return grid.text(column, p); };

        m_ctx.LBLSNAME->setText(cell(2).trimmed());
        // Column 9 equal to "0002" picks the fabricOwnCompany colour for SSPanel23; any other
        // value picks fabricOther.
        setBackColour(m_ctx.SSPanel23, cell(9).trimmed() == QStringLiteral("0002")
                                           ? BoardColours::fabricOwnCompany()
                                           : BoardColours::fabricOther());
        const QString balance = cell(33).trimmed();
        const QString crlf = QStringLiteral("\r\n");
        QString question = QStringLiteral("선택하신 작지정보는 ") + crlf + QStringLiteral("작지정보 : ") +
                           m_ctx.LBLDATE->text().trimmed() + QStringLiteral(" ") +
                           m_ctx.LBLDN->text().trimmed() + crlf + QStringLiteral("원단명 : ") +
                           m_ctx.LBLSNAME->text().trimmed() + crlf;
        m_ctx.LBLMAKEDATE->setText(m_ctx.LBLDATE1->text().trimmed() + QStringLiteral(" ") +
                                   m_ctx.LBLDN->text().trimmed());
        const QString worker = cell(28).trimmed();
        question += QStringLiteral("작업자 : ") + worker + QStringLiteral(" 입니다. ") + crlf;
        // An empty worker leaves the label blank; otherwise it shows the worker, then column 26 in
        // parentheses on the next line.
        m_ctx.LBLWORKER->setText(worker.isEmpty() ? QString()
                                                  : worker + crlf + QStringLiteral("(") + cell(26).trimmed() +
                                                        QStringLiteral(")"));

        // The balance from column 33 is joined to the name first, so the font size follows the
        // final length.
        m_ctx.LBLSNAME->setText(BoardRules::fabricNameWithBalance(m_ctx.LBLSNAME->text(), balance));
        Twips::setFontPoints(m_ctx.LBLSNAME,
                             BoardRules::fabricNameFontSize(int(m_ctx.LBLSNAME->text().size())));
        m_ctx.LBLRPM->setText(cell(17).trimmed());
        m_ctx.LBLLOT_NO->setText(cell(4).trimmed());
        // Lot numbers longer than 22 characters drop to 8 points; shorter ones keep the current
        // font.
        if (m_ctx.LBLLOT_NO->text().size() > 22) {
            Twips::setFontPoints(m_ctx.LBLLOT_NO, 8);
        }
        m_ctx.LBLPASS_COM->setText(cell(38).trimmed());
        m_ctx.LBLROLL_COUNT->setText(cell(19).trimmed());

        // The shortfall is target (column 3) minus made (column 5): target 100 and made 120 give
        // -20, which makes the question below appear.
        const double target = BoardRules::numberOf(cell(3));
        const double made = BoardRules::numberOf(cell(5));
        question += QStringLiteral("미달량 : ") + BoardRules::plainNumber(target - made) + crlf +
                    QStringLiteral("이작지정보로 작업하시겠습니까?");
        m_ctx.setChimSu(cell(15));

        // The operator is asked only when no shortfall is left or the shift label no longer
        // matches the server clock; No returns to SP3.
        if (target - made <= 0 || !m_ctx.fnShiftIsCurrent()) {
            if (MessageBox::show(question, BoardTexts::messageTitle(), MessageBox::Question,
                                 MessageBox::YesNo) != MessageBox::Yes) {
                m_ctx.showPanel(QStringLiteral("SP3"));
                return;
            }
        }
        // An order button painted in the alert colour is refused even after Yes; the colour is
        // read back from the button itself.
        if (m_view->BTNORD(p)->backColor() == BoardColours::alert()) {
            MessageBox::show(BoardTexts::overProduction(), BoardTexts::warningTitle(),
                             MessageBox::Exclamation);
            m_ctx.showPanel(QStringLiteral("SP3"));
            return;
        }
        // The roll number is worked out only after both checks pass.
        sbNextRollNo(p);
        // inspectionRoom is used as a 1-based OPTIPT index, checking that room's option in the
        // exclusive group.
        const int room = BoardRules::inspectionRoom(m_ctx.state->localAddress);
        m_ctx.OPTIPT[room - 1]->setChecked(true);
    } catch (const ProgramEnding&) {
        // The clock failure has been shown and the program is ending.
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::sbNextRollNo(int p)
{
    try {
        const SpreadGrid& grid = m_view->SS();
        // Columns 7 and 24 select the highest existing roll number; the prefix comes from column
        // 29 and the job date label.
        const QString sql = BoardStatements::nextRollNoQuery(grid.text(7, p), grid.text(24, p));
        const QString prefix = BoardRules::rollNoPrefix(grid.text(29, p), m_ctx.LBLDATE->text());
        DbSession& db = *m_ctx.session;
        QString highest;
        // A failed open or an empty result leaves highest empty, and nextRollNo then builds the
        // number from the prefix alone.
        if (db.OpenQuery(sql, 1, 3) && !db.IsEof()) {
            highest = db.FieldText(0);
        }
        m_ctx.LBLROLL_NO->setText(BoardRules::nextRollNo(prefix, highest));
        db.CloseQuery();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void MachineBoard::Command2_Click()
{
    m_ctx.state->idleMs = 0;
    m_ctx.showPanel(QStringLiteral("SP1"));
}

// Rollback errors are swallowed so the operator sees one close-failed message.
void MachineBoard::closeFailed()
{
    try {
        m_ctx.session->RollbackTrans();
    } catch (const std::exception&) {
        // The message below already tells the operator the close did not happen.
    }
    MessageBox::show(BoardTexts::closeFailed(), BoardTexts::warningTitle(), MessageBox::Exclamation);
}

void MachineBoard::BTNEND_Click(int i)
{
    m_ctx.state->idleMs = 0;
    // Permission depends on the terminal's local address and is checked before any question is
    // asked.
    if (!BoardRules::mayCloseOrders(m_ctx.state->localAddress)) {
        MessageBox::show(BoardTexts::noClosePermission(), BoardTexts::warningTitle(),
                         MessageBox::Exclamation);
        return;
    }
    if (MessageBox::show(BoardTexts::closeQuestion(), BoardTexts::questionTitle(), MessageBox::Question,
                         MessageBox::YesNo) != MessageBox::Yes) {
        return;
    }
    DbSession& db = *m_ctx.session;
    try {
        // A failed BeginTrans has nothing to roll back; every later failure goes through
        // closeFailed, which rolls back.
        if (!db.BeginTrans()) {
            MessageBox::show(BoardTexts::closeFailed(), BoardTexts::warningTitle(), MessageBox::Exclamation);
            return;
        }
        const SpreadGrid& grid = m_view->SS();
        // An empty optional from closeOrderStatement, built from seven grid columns of row i,
        // counts as a failure too.
        const auto sql = BoardStatements::closeOrderStatement(
            {grid.text(7, i), grid.text(34, i), grid.text(9, i), grid.text(35, i), grid.text(11, i),
             grid.text(36, i), grid.text(37, i)});
        // An update that matches no row closed nothing: a failure, not a success.
        if (!sql || !db.Execute(*sql) || db.RowsAffected() == 0 || !db.CommitTrans()) {
            closeFailed();
            return;
        }
    } catch (const std::exception&) {
        closeFailed();
        return;
    }
    // After the commit, re-running the machine click for machineIndex reloads the orders and
    // rereads the shift.
    m_ctx.showPanel(QStringLiteral("SP3"));
    BTN_HO_Click(m_ctx.state->machineIndex);
}

// Returns field 0 of the first row; nothing here catches, so exceptions reach the caller.
QString MachineBoard::FNFind_Dept(const QString& comCode, const QString& styleNo, const QString& wsName)
{
    DbSession& db = *m_ctx.session;
    db.OpenQuery(BoardStatements::findDeptQuery(comCode, styleNo, wsName), 1, 3);
    const QString dept = db.FieldText(0);
    db.CloseQuery();
    return dept;
}
