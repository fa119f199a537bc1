/*
 * Tests LotPanel attached to a LotChoice on a fresh embedded database for each test. They check
 * what the panel shows after the choice opens, pages or searches a lot list: ten rows per column,
 * two columns per page, the cell of the current lot, the chosen and close signals, and the
 * messages for an empty search or a refused server call. init builds the objects in dependency
 * order and cleanup resets them in reverse, so the choice and its dialog go before the panel, and
 * the session before its database fixture.
 */
#include "DbTestFixture.h"
#include "RollSeed.h"
#include "core/terminal/LotChoice.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/Twips.h"
#include "screens/dialog/MessageBoxDialog.h"
#include "screens/rolls/LotPanel.h"
#include "tst_rolls_panels_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

// The lot panel drawing the terminal's lot choice on the embedded database, offscreen: paging,
// choosing, searching.
class TstLotPanel : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole case; init only clears the records.
    void initTestCase() { MessageBox::setTestMode(true); }
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void pageButtons();
    void chooseALot();
    void emptyCellClosesWithoutAChange();
    void search();
    void emptySearchAsksForText();
    void refusedCallShowsTheServerMessage();
    void sampleOrderGetsItsLots();
    void openingEmptiesTheSearchBox();

private:
    // Key with its last two fields empty, used by every test except sampleOrderGetsItsLots, whose
    // key fills them.
    LotList::QueryKey ordinary() const
    {
        return {QStringLiteral("C001"),
                QStringLiteral("ST-100"),
                QStringLiteral("2"),
                QStringLiteral("1"),
                QStringLiteral("PO-1"),
                QString(),
                QString()};
    }

    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<DbSession> m_session;
    std::unique_ptr<LotPanel> m_panel;
    std::unique_ptr<MessageBoxDialog> m_dialog;
    std::unique_ptr<LotChoice> m_lots;
};

void TstLotPanel::init()
{
    MessageBox::clear();
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RollSeed::base(*m_db));
    m_session = m_db->session();
    m_panel = std::make_unique<LotPanel>();
    // The dialog takes the panel as its parent, and cleanup resets the dialog first.
    m_dialog = std::make_unique<MessageBoxDialog>(m_panel.get());
    // The choice shows its messages through this dialog, and attach hooks the panel to the choice
    // so the panel redraws when the choice lists.
    m_lots = std::make_unique<LotChoice>(*m_dialog);
    m_lots->setSession(m_session.get());
    m_panel->attach(*m_lots);
    Twips::place(m_panel.get(), 0, 0, 8940, 7635);
    m_panel->show();
    // Waiting for exposure makes the later isVisible checks reflect the panel as shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TstLotPanel::cleanup()
{
    // Reverse of init: each object goes before the one it refers to.
    m_lots.reset();
    m_dialog.reset();
    m_panel.reset();
    m_session.reset();
    m_db.reset();
}

void TstLotPanel::pages_data()
{
    QTest::addColumn<int>("lots");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("paging");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("activeColumn");
    QTest::addColumn<int>("activeRow");
    // The column count is lots/10 rounded up and then up to a whole page of two: 21 lots need 3
    // columns, shown as 4, on two pages ("1/2"), and 45 lots give 6 columns on three pages. Twenty
    // lots fit one page, so the page controls hide.
    QTest::newRow("20 lots: no page buttons")
        << 20 << "L20" << 2 << false << "" << false << false << QList<int>{1, 2} << 2 << 10;
    QTest::newRow("21 lots: 1/2") << 21 << "L05" << 4 << true << "1/2" << false << true << QList<int>{1, 2}
                                  << 1 << 5;
    // The current lot's cell is column 1 + (n−1)/10 and row 1 + (n−1)%10. For L43 that is column
    // 5, row 3, so page 3 opens showing columns 5 and 6. For L37 it is column 4, row 7, on page 2.
    QTest::newRow("45 lots, current in column 5: 3/3")
        << 45 << "L43" << 6 << true << "3/3" << true << false << QList<int>{5, 6} << 5 << 3;
    QTest::newRow("37 lots, current in column 4 row 7")
        << 37 << "L37" << 4 << true << "2/2" << true << false << QList<int>{3, 4} << 4 << 7;
    // A current lot that is not in the list opens page 1 with cell (1, 1) active.
    QTest::newRow("current lot not listed: page 1, cell (1, 1)")
        << 45 << "X-1" << 6 << true << "1/3" << false << true << QList<int>{1, 2} << 1 << 1;
}

void TstLotPanel::pages()
{
    QFETCH(int, lots);
    QFETCH(QString, current);
    QFETCH(int, columns);
    QFETCH(bool, paging);
    QFETCH(QString, label);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(QList<int>, shown);
    QFETCH(int, activeColumn);
    QFETCH(int, activeRow);
    QVERIFY(RollSeed::lots(*m_db, lots));
    QSignalSpy listed(m_lots.get(), &LotChoice::listed);
    // A successful open returns Listed and emits listed once.
    QCOMPARE(m_lots->open(ordinary(), QStringLiteral("2024/03/05"), current),
             LotList::Result::Status::Listed);
    QCOMPARE(listed.size(), 1);

    TouchGrid* grid = m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot"));
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), columns);
    QCOMPARE(grid->rowCount(), 10);
    QCOMPARE(shownColumns(grid), shown);
    QCOMPARE(grid->activeColumn(), activeColumn);
    QCOMPARE(grid->activeRow(), activeRow);
    auto* page = m_panel->findChild<QLabel*>(QStringLiteral("lblLOT_PAGE"));
    auto* prev = m_panel->findChild<ThreeDButton*>(QStringLiteral("cmdLOT_MOVE_0"));
    auto* nextButton = m_panel->findChild<ThreeDButton*>(QStringLiteral("cmdLOT_MOVE_1"));
    QVERIFY(page && prev && nextButton);
    QCOMPARE(page->isVisible(), paging);
    QCOMPARE(prev->isVisible(), paging);
    QCOMPARE(nextButton->isVisible(), paging);
    if (paging) {
        QCOMPARE(page->text(), label);
        QCOMPARE(prev->isEnabled(), previous);
        QCOMPARE(nextButton->isEnabled(), next);
    }
    // Every lot in its cell, column by column.
    QCOMPARE(grid->text(1, 1), QStringLiteral("L01"));
    QCOMPARE(grid->text(1, 10), QStringLiteral("L10"));
    QCOMPARE(grid->text(2, 1), QStringLiteral("L11"));
    // The last lot by the same formula: for 45 lots, column 5, row 5, text "L45" padded to two
    // digits.
    QCOMPARE(grid->text(1 + (lots - 1) / 10, 1 + (lots - 1) % 10),
             QStringLiteral("L%1").arg(lots, 2, 10, QLatin1Char('0')));
}

// Each button moves two columns, and each is disabled at its own end of the pages.
void TstLotPanel::pageButtons()
{
    QVERIFY(RollSeed::lots(*m_db, 45));
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QStringLiteral("L01"));
    TouchGrid* grid = m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot"));
    auto* page = m_panel->findChild<QLabel*>(QStringLiteral("lblLOT_PAGE"));
    auto* prev = m_panel->findChild<ThreeDButton*>(QStringLiteral("cmdLOT_MOVE_0"));
    auto* next = m_panel->findChild<ThreeDButton*>(QStringLiteral("cmdLOT_MOVE_1"));
    QCOMPARE(page->text(), QStringLiteral("1/3"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(page->text(), QStringLiteral("2/3"));
    QCOMPARE(shownColumns(grid), (QList<int>{3, 4}));
    QVERIFY(prev->isEnabled() && next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(page->text(), QStringLiteral("3/3"));
    QCOMPARE(shownColumns(grid), (QList<int>{5, 6}));
    QVERIFY(!next->isEnabled());
    QTest::mouseClick(prev, Qt::LeftButton);
    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(page->text(), QStringLiteral("1/3"));
    QCOMPARE(shownColumns(grid), (QList<int>{1, 2}));
    QVERIFY(!prev->isEnabled());
}

void TstLotPanel::chooseALot()
{
    QVERIFY(RollSeed::lots(*m_db, 45));
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QStringLiteral("L43"));
    QSignalSpy chosen(m_panel.get(), &LotPanel::lotChosen);
    QSignalSpy closed(m_panel.get(), &LotPanel::closeRequested);
    TouchGrid* grid = m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot"));
    // Page 3 is shown because L43 is current. Column 5, row 2 is lot 4 × 10 + 2 = 42, so L42 is
    // chosen with its pass company P42, and choosing also asks to close.
    QVERIFY(touchCell(grid, 5, 2));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toString(), QStringLiteral("L42"));
    QCOMPARE(chosen[0][1].toString(), QStringLiteral("P42"));
    QCOMPARE(closed.size(), 1);
}

void TstLotPanel::emptyCellClosesWithoutAChange()
{
    QVERIFY(RollSeed::lots(*m_db, 15));
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QString());
    QSignalSpy chosen(m_panel.get(), &LotPanel::lotChosen);
    QSignalSpy closed(m_panel.get(), &LotPanel::closeRequested);
    // With 15 lots, column 2 holds rows 1 to 5, so row 6 is empty: touching it only closes, and
    // the close button closes again without a choice.
    QVERIFY(touchCell(m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot")), 2, 6));
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(closed.size(), 1);
    QTest::mouseClick(m_panel->findChild<ThreeDButton*>(QStringLiteral("btnLot_Close")), Qt::LeftButton);
    QCOMPARE(closed.size(), 2);
    QCOMPARE(chosen.size(), 0);
}

void TstLotPanel::search()
{
    QVERIFY(RollSeed::lots(*m_db, 45));
    // A lot number containing a quote, used by the second search.
    QVERIFY(m_db->exec(
        QStringLiteral("INSERT INTO KT_LOT_PASS (COM_CODE, PO_NO, WS_SERL, NAME_NO, LOT_NO, PASS_COM, "
                       "PASS_DATE) VALUES ('C001', 'PO-1', 1, 2, 'O''7', 'Q', '2024/01/01')")));
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QString());
    auto* box = m_panel->findChild<QLineEdit*>(QStringLiteral("TxtLot_Search"));
    auto* button = m_panel->findChild<ThreeDButton*>(QStringLiteral("btnLot_Search"));
    TouchGrid* grid = m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot"));
    auto* page = m_panel->findChild<QLabel*>(QStringLiteral("lblLOT_PAGE"));
    QVERIFY(box && button);

    box->setText(QStringLiteral("l4"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The search matches regardless of case: "l4" finds L40 to L45, six lots that fit two columns,
    // so paging hides.
    QCOMPARE(m_lots->listing().lots.size(), 6);
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->text(1, 1), QStringLiteral("L40"));
    QVERIFY(!page->isVisible());

    // A quote is part of the text, not of the statement.
    box->setText(QStringLiteral("o'"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(grid->text(1, 1), QStringLiteral("O'7"));
    QVERIFY(MessageBox::records().isEmpty());

    // Nothing found: empty cells; the page controls keep their state.
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QString());
    QCOMPARE(page->text(), QStringLiteral("1/3"));
    QSignalSpy listed(m_lots.get(), &LotChoice::listed);
    box->setText(QStringLiteral("nothing"));
    QTest::mouseClick(button, Qt::LeftButton);
    // A search with no result emits no listed signal, empties the cells and leaves the page
    // controls as they were.
    QCOMPARE(listed.size(), 0);
    QCOMPARE(grid->text(1, 1), QString());
    QVERIFY(page->isVisible());
    QCOMPARE(page->text(), QStringLiteral("1/3"));
    QVERIFY(MessageBox::records().isEmpty());
}

void TstLotPanel::emptySearchAsksForText()
{
    QVERIFY(RollSeed::lots(*m_db, 5));
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QString());
    QSignalSpy listed(m_lots.get(), &LotChoice::listed);
    // Searching with an empty box shows one message and keeps the current listing in the grid.
    QTest::mouseClick(m_panel->findChild<ThreeDButton*>(QStringLiteral("btnLot_Search")), Qt::LeftButton);
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, QStringLiteral("Lot No 를 입력 하세요!"));
    QCOMPARE(records[0].title, MessageBox::defaultTitle());
    QCOMPARE(records[0].icon, MessageBox::Information);
    QCOMPARE(listed.size(), 0);
    QCOMPARE(m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot"))->text(1, 1), QStringLiteral("L01"));
}

void TstLotPanel::refusedCallShowsTheServerMessage()
{
    QVERIFY(RollSeed::lots(*m_db, 5));
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QString());
    // Removing this procedure's row from KT_PROCEDURE makes the next load come back Refused.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM KT_PROCEDURE WHERE NAME = 'CHK_LOT_NO_PASS_COM_MULTI'")));
    QCOMPARE(m_lots->load(QString()), LotList::Result::Status::Refused);
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text,
             QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     \r\n\r\n"
                            "Server not connected, please contact the administrator     "));
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));
    QCOMPARE(records[0].icon, MessageBox::Critical);
    // The grid was emptied first.
    QCOMPARE(m_panel->findChild<TouchGrid*>(QStringLiteral("ssLot"))->text(1, 1), QString());
}

void TstLotPanel::sampleOrderGetsItsLots()
{
    QVERIFY(RollSeed::lots(*m_db, 3));
    // Three ordinary lots and two added with the third argument true.
    QVERIFY(RollSeed::lots(*m_db, 2, true));
    const LotList::QueryKey sample{
        QStringLiteral("C001"), QStringLiteral("[샘플]SM-7"), QStringLiteral("2"), QStringLiteral("1"),
        QStringLiteral("PO-S"), QStringLiteral("S-9"),        QStringLiteral("B1")};
    // The sample key fills the last two fields, and only the two lots added with true are listed.
    m_lots->open(sample, QStringLiteral("2024/03/05"), QString());
    QCOMPARE(m_lots->listing().lots.size(), 2);
}

void TstLotPanel::openingEmptiesTheSearchBox()
{
    QVERIFY(RollSeed::lots(*m_db, 5));
    auto* box = m_panel->findChild<QLineEdit*>(QStringLiteral("TxtLot_Search"));
    box->setText(QStringLiteral("L0"));
    // Opening clears any text left in the search box.
    m_lots->open(ordinary(), QStringLiteral("2024/03/05"), QString());
    QCOMPARE(box->text(), QString());
    QCOMPARE(m_lots->listing().lots.size(), 5);
}

QTEST_MAIN(TstLotPanel)
#include "tst_lot_panel.moc"
