/*
 * Qt Test suite for the log screen, each test building a fresh Fjfq0107Test::Screen and first
 * checking ok(). Tests that need data seed one line with addLine, then run Data_ operations
 * directly or send keys to the focused control. They compare the grid shape, the totals, the combo
 * box entries, the focus and the MessageBox records. The closing tests copy the fixture's
 * connection and read its use_count, to see that unloading drops exactly one reference and that a
 * second unload drops none. One data-driven test repeats the close check for three ways of
 * closing.
 */
#include "tst_fjfq0107_support.h"

#include "db/DbConnection.h"
#include "screens/requirement_log/CommandButton.h"
#include "screens/requirement_log/DateField.h"
#include "screens/requirement_log/NumberField.h"

#include <QComboBox>

using namespace Fjfq0107Test;

namespace {
// Lists the item texts in order, blank entries included; an empty box gives an empty list.
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) {
        out << box->itemText(i);
    }
    return out;
}
} // namespace

class TestFjfq0107 : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsTheDefaultState();
    void insertResetsAndKeepsFourProgressEntries();
    void emptyTextileGroupTableLeavesBothListsEmpty();
    void textileListsMoveTogether();
    void waitingPanelAndPointerWhileTheQueryRuns();
    void findDeleteAndPrintChangeNothing();
    void keysReachEveryOperation();
    void enterMovesOnOutsideTheGrid();
    void closingReleasesTheSession_data();
    void closingReleasesTheSession();
};

void TestFjfq0107::openingShowsTheDefaultState()
{
    Screen s;
    QVERIFY(s.ok());
    QCOMPARE(s.log->windowTitle(), QStringLiteral("거래처 일일 소요량 통보일지"));
    // The session is open from the start; the closing tests check that it is released.
    QVERIFY(s.log->log().session());
    QCOMPARE(s.grid()->rowCount(), 1);
    // An unqueried screen has one grid row of shape E, the same shape that Data_Insert restores
    // later.
    QCOMPARE(s.shape(), QStringLiteral("E"));
    QCOMPARE(s.totals(), QStringList(4, QStringLiteral("0.0")));
    for (QLabel* l : {s.find("lblTALLOC"), s.find("lblTDCHUL"), s.find("lblTTCHUL"), s.find("lblTJAN")}) {
        QCOMPARE(Screen::textColour(l), QColor(Qt::black));
    }
    // Compared with QDate::currentDate, so the date field follows the system date at run time, not
    // a pinned clock.
    QCOMPARE(s.bar()->NOWDate()->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    QCOMPARE(entries(s.bar()->CBOGUBUN()), QStringList({QString(), QStringLiteral("진행"),
                                                        QStringLiteral("미진행"), QStringLiteral("보류")}));
    // No entry is selected, even though a blank entry exists at index 0.
    QCOMPARE(s.bar()->CBOGUBUN()->currentIndex(), -1);
    // One blank entry, then the groups in their sort order; no selection.
    QCOMPARE(entries(s.bar()->CBOTG_NAME()), QStringList({QString(), QStringLiteral("싱글저지"),
                                                          QStringLiteral("인터록"), QStringLiteral("립")}));
    QCOMPARE(entries(s.bar()->CBOTG_CODE()),
             QStringList({QString(), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    QCOMPARE(s.bar()->CBOTG_NAME()->currentIndex(), -1);
    QCOMPARE(s.bar()->CBOTG_CODE()->currentIndex(), -1);
    QCOMPARE(s.bar()->txtCHIM_CNT()->text(), QStringLiteral("0"));
    // The waiting panel stays hidden until a query runs.
    QVERIFY(s.find<QFrame>("xPanel3")->isHidden());
    QVERIFY(s.bar()->TxtCust_CODE()->isHidden());
    QVERIFY(s.bar()->TXTBUY_CODE()->isHidden());
    QVERIFY(s.bar()->TXTPO_NO()->isHidden());
    QCOMPARE(s.log->BTNQUERY()->text(), QStringLiteral("조회 (Search)"));
    QCOMPARE(s.log->BTNEXIT()->text(), QStringLiteral("닫기 (Close)"));
    QCOMPARE(s.log->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFjfq0107::insertResetsAndKeepsFourProgressEntries()
{
    Screen s;
    QVERIFY(s.ok());
    // One seeded line makes the query fill the grid with its full shape.
    QVERIFY(s.addLine({}));
    s.log->Data_Query();
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    s.bar()->txtCust_NAME()->setText(QStringLiteral("한빛섬유"));
    s.bar()->TxtCust_CODE()->setText(QStringLiteral("0001"));
    s.bar()->TXTBUY_NAME()->setText(QStringLiteral("BLUECOAST"));
    s.bar()->TXTBUY_CODE()->setText(QStringLiteral("B001"));
    s.bar()->TXTSTYLE_NO()->setText(QStringLiteral("ST-1"));
    s.bar()->TXTPO_NO()->setText(QStringLiteral("PO-1"));
    // Index 2 is selected so the reset to -1 can be seen.
    s.bar()->CBOGUBUN()->setCurrentIndex(2);
    s.bar()->NOWDate()->setText(QStringLiteral("2020/01/01"));

    // Three inserts in a row check that each reset rebuilds the progress list rather than
    // appending to it, so its count stays at four.
    for (int i = 0; i < 3; ++i) {
        s.log->Data_Insert();
    }
    QCOMPARE(s.bar()->CBOGUBUN()->count(), 4);
    QCOMPARE(s.bar()->CBOGUBUN()->currentIndex(), -1);
    QCOMPARE(s.bar()->CBOTG_NAME()->count(), 4);
    QCOMPARE(s.shape(), QStringLiteral("E"));
    QCOMPARE(s.totals(), QStringList(4, QStringLiteral("0.0")));
    QCOMPARE(s.bar()->NOWDate()->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    for (TextField* f :
         {s.bar()->txtCust_NAME(), s.bar()->TxtCust_CODE(), s.bar()->TXTSTYLE_NO(), s.bar()->TXTPO_NO()}) {
        QCOMPARE(f->text(), QString());
    }
    // The buyer stays.
    QCOMPARE(s.bar()->TXTBUY_NAME()->text(), QStringLiteral("BLUECOAST"));
    QCOMPARE(s.bar()->TXTBUY_CODE()->text(), QStringLiteral("B001"));
}

void TestFjfq0107::emptyTextileGroupTableLeavesBothListsEmpty()
{
    // Built without textile groups, as the zero counts show; the progress list still has its four
    // entries.
    Screen s(false);
    QVERIFY(s.ok());
    QCOMPARE(s.bar()->CBOTG_NAME()->count(), 0);
    QCOMPARE(s.bar()->CBOTG_CODE()->count(), 0);
    QCOMPARE(s.bar()->CBOGUBUN()->count(), 4);
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFjfq0107::textileListsMoveTogether()
{
    Screen s;
    QVERIFY(s.ok());
    QComboBox* names = s.bar()->CBOTG_NAME();
    QComboBox* codes = s.bar()->CBOTG_CODE();
    names->setFocus();
    for (int i = 0; i < 3; ++i) {
        // Three Down presses from index -1 go to 0, the blank entry, then to 1 and 2, so names
        // shows its third group, and codes follows to 02.
        QTest::keyClick(names, Qt::Key_Down);
    }
    QCOMPARE(names->currentText(), QStringLiteral("인터록"));
    QCOMPARE(codes->currentIndex(), names->currentIndex());
    QCOMPARE(codes->currentText(), QStringLiteral("02"));
    codes->setFocus();
    // Moving codes from index 2 to 3 moves names to the same index too.
    QTest::keyClick(codes, Qt::Key_Down);
    QCOMPARE(codes->currentText(), QStringLiteral("03"));
    QCOMPARE(names->currentText(), QStringLiteral("립"));
}

void TestFjfq0107::waitingPanelAndPointerWhileTheQueryRuns()
{
    Screen s;
    QVERIFY(s.ok());
    // The defaults are chosen so a lambda that never ran fails both checks.
    bool panelShown = false;
    Qt::CursorShape pointer = Qt::ArrowCursor;
    // Runs in the one pass of pending events before the query holds the thread.
    QTimer::singleShot(0, s.log.get(), [&] {
        panelShown = s.find<QFrame>("xPanel3")->isVisible();
        pointer = s.log->cursor().shape();
    });
    // The lambda runs only if Data_Query processes pending events before its query; afterwards the
    // panel is hidden and the arrow pointer is back.
    s.log->Data_Query();
    QVERIFY(panelShown);
    QCOMPARE(pointer, Qt::WaitCursor);
    QVERIFY(s.find<QFrame>("xPanel3")->isHidden());
    QCOMPARE(s.log->cursor().shape(), Qt::ArrowCursor);
}

void TestFjfq0107::findDeleteAndPrintChangeNothing()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    s.log->Data_Query();
    s.bar()->TXTBUY_NAME()->setText(QStringLiteral("BLUECOAST"));
    // The snapshots are taken after the query, so the three operations are compared against a
    // filled grid.
    const QStringList grid = s.snapshot();
    const QStringList totals = s.totals();
    s.log->Data_Find();
    s.log->Data_del();
    s.log->Data_Print();
    QCOMPARE(s.snapshot(), grid);
    QCOMPARE(s.totals(), totals);
    QCOMPARE(s.bar()->TXTBUY_NAME()->text(), QStringLiteral("BLUECOAST"));
    QVERIFY(MessageBox::records().isEmpty());
    // None of the three operations closes the session.
    QVERIFY(s.log->log().session());
}

void TestFjfq0107::keysReachEveryOperation()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    // The tooltips name the keys for query and close.
    QCOMPARE(s.log->BTNQUERY()->toolTip(), QStringLiteral("조회 (F2)"));
    QCOMPARE(s.log->BTNEXIT()->toolTip(), QStringLiteral("닫기 (Alt+X)"));
    const QString legend = s.log->findChild<QLabel*>(QStringLiteral("keyLegend"))->text();
    for (const char* shown :
         {"F2 조회", "Shift+F2 찾기", "Shift+F11 처음", "F11 이전", "F12 다음", "Shift+F12 마지막",
          "F3 초기화", "F4 메모 저장", "F7 삭제", "F10, Ctrl+P 인쇄", "Alt+X 닫기"}) {
        // Every entry is looked up separately, so the failure message names the missing one.
        QVERIFY2(legend.contains(QString::fromUtf8(shown)), shown);
    }

    // Keys reach the operations from any control, before the control sees them.
    s.bar()->TXTBUY_NAME()->setFocus();
    // Keys go to whichever widget has focus, not to the screen itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(s.shape(), QStringLiteral("E"));
    // After F3 empties the grid, Shift+F12 brings back the queried shape.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ShiftModifier);
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    const QStringList grid = s.snapshot();
    for (auto [key, mods] :
         {std::pair{Qt::Key_F2, Qt::ShiftModifier}, std::pair{Qt::Key_F7, Qt::NoModifier},
          std::pair{Qt::Key_P, Qt::ControlModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
        // Shift+F2, F7, Ctrl+P and F10 must leave the grid unchanged and show no box.
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    QCOMPARE(s.snapshot(), grid);
    QVERIFY(MessageBox::records().isEmpty());
    // F4 shows exactly one box, with the save message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(MessageBox::records().size(), 1);
    QCOMPARE(MessageBox::records()[0].text, QStringLiteral("자료를 저장하였습니다."));

    auto connection = s.fx.connection();
    // The local copy adds a reference, so held counts it; closing the screen should drop only the
    // screen's own reference.
    const long held = connection.use_count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    QVERIFY(!s.log->isVisible());
    QVERIFY(!s.log->log().session());
    QCOMPARE(connection.use_count(), held - 1);
}

void TestFjfq0107::enterMovesOnOutsideTheGrid()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    s.bar()->NOWDate()->setFocus();
    // Return on the date field moves focus to the textile name list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.bar()->CBOTG_NAME());

    s.bar()->txtCust_NAME()->setFocus();
    QTest::keyClick(s.bar()->txtCust_NAME(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.bar()->TXTBUY_NAME());
    // Keypad Enter moves focus on just as Return does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), s.bar()->TXTSTYLE_NO());

    // Enter on a button presses it.
    s.log->BTNQUERY()->setFocus();
    // Return on the query button runs the query and leaves focus in the grid.
    QTest::keyClick(s.log->BTNQUERY(), Qt::Key_Return);
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    QCOMPARE(QApplication::focusWidget(), s.grid());

    // Inside the grid, Return keeps focus in the grid instead of moving on.
    QTest::keyClick(s.grid(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFjfq0107::closingReleasesTheSession_data()
{
    // way 0 clicks BTNEXIT, 1 calls close(), 2 calls Data_Exit.
    QTest::addColumn<int>("way");
    QTest::newRow("BTNEXIT") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Data_Exit") << 2;
}

void TestFjfq0107::closingReleasesTheSession()
{
    QFETCH(int, way);
    Screen s;
    QVERIFY(s.ok());
    auto connection = s.fx.connection();
    // held includes the reference of the local copy.
    const long held = connection.use_count();
    if (way == 0) {
        QTest::mouseClick(s.log->BTNEXIT(), Qt::LeftButton);
    } else if (way == 1) {
        // close() returns true when the close is accepted.
        QVERIFY(s.log->close());
    } else {
        s.log->Data_Exit();
    }
    QVERIFY(!s.log->isVisible());
    QVERIFY(!s.log->log().session());
    QCOMPARE(connection.use_count(), held - 1);
    // Unloading again releases nothing more and reports nothing.
    s.log->Data_Exit();
    QVERIFY(s.log->close());
    // The count stays at held - 1 after the second unload.
    QCOMPARE(connection.use_count(), held - 1);
    QVERIFY(MessageBox::records().isEmpty());
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFjfq0107)
#include "tst_fjfq0107.moc"
