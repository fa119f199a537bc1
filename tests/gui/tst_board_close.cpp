/*
 * GUI tests of closing an order from the board. Each test builds a day-shift MainScreen, seeds
 * machines and orders through the fixture, and chooses a machine so the board shows its panels. It
 * then presses an end button and checks three things: the recorded message boxes, the HIDE_YN flag
 * read back from MK_ROLL_ORDER, and which panels remain. MessageBox::setNextAnswer queues the
 * answer to the next question and takeRecords drains what was shown, so an answer is queued before
 * the click. Several tests then begin and roll back a fresh transaction on the fixture's session
 * to show the close left none open.
 */
#include "MainScreenFixture.h"

#include "core/board/BoardTexts.h"

using namespace MainScreenTest;

namespace {
// Three orders of machine K05 on department 1, each its own worksheet line and name number.
void seedThreeOrders(MainScreen& s)
{
    s.machine("M05", "K05", "01");
    s.order({.serl = 1, .wsSerl = 1, .nameNo = 1});
    s.order({.serl = 2, .wsSerl = 2, .nameNo = 3});
    s.order({.serl = 3, .wsSerl = 1, .nameNo = 2});
}

// Reads the close flag of order serl on M05. A null HIDE_YN comes back as '-', so in the
// assertions '-' means never set and 'Y' means closed.
QString hidden(MainScreen& s, int serl)
{
    return s.value(
        QStringLiteral("SELECT ISNULL(HIDE_YN, '-') FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M05' AND SERL = %1")
            .arg(serl));
}
} // namespace

class TestBoardClose : public QObject
{
    Q_OBJECT

private slots:
    void permission_data();
    void permission();
    void answeringNoOpensNoTransaction();
    void closeReloadsBoardWithoutTheOrder();
    void closingTheLastOrder();
    void refusedStatementRollsBack();
    void nonNumericKeyIsRefused();
};

// Each row pairs a terminal address, passed as MainScreen's fourth argument, with whether that
// terminal may close orders.
void TestBoardClose::permission_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("192.168.0.159") << "192.168.0.159" << true;
    QTest::newRow("192.168.0.160") << "192.168.0.160" << false;
    QTest::newRow("10.0.0.200") << "10.0.0.200" << false;
    QTest::newRow("192.168.1.99") << "192.168.1.99" << true;
    QTest::newRow("192.168.0.5") << "192.168.0.5" << true;
}

void TestBoardClose::permission()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    MainScreen s(dayShift(), true, kNoScale, address);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    seedThreeOrders(s);
    s.chooseMachine(1, 1);
    // Idle time is built up first, so the check after the click shows that pressing the end button
    // resets it to zero whether or not the close is allowed.
    s.idleFor(4000);

    // No is queued in case the question appears. A terminal without permission gets one warning
    // instead. Either way exactly one box is recorded.
    MessageBox::setNextAnswer(MessageBox::No);
    s.click("BTNEND_1");
    QCOMPARE(s.frm->terminal().clock().idleMs(), 0);
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    if (allowed) {
        QCOMPARE(records[0].text, Expected::kCloseQuestion);
        QCOMPARE(records[0].title, QStringLiteral("Question"));
        QCOMPARE(records[0].buttons, MessageBox::YesNo);
    } else {
        QCOMPARE(records[0].text, Expected::kNoClosePermission);
        QCOMPARE(records[0].title, QStringLiteral("Warning"));
        QCOMPARE(records[0].icon, MessageBox::Exclamation);
    }
    // Neither outcome closes anything: order 1 keeps an unset flag and all three panels stay.
    QCOMPARE(hidden(s, 1), QStringLiteral("-"));
    QCOMPARE(s.visiblePanels(), (QStringList{"1", "2", "3"}));
}

void TestBoardClose::answeringNoOpensNoTransaction()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    seedThreeOrders(s);
    s.chooseMachine(1, 1);
    // The terminal reports the address it was built with, so this No is reached past the
    // permission check.
    QCOMPARE(s.frm->terminal().localAddress(), kBoardAddress);

    MessageBox::setNextAnswer(MessageBox::No);
    s.click("BTNEND_2");
    QCOMPARE(MessageBox::takeRecords().size(), 1);
    // A transaction left open would refuse a new one on the same connection.
    const auto check = s.fx.session();
    QVERIFY(check->BeginTrans());
    QVERIFY(check->RollbackTrans());
    QCOMPARE(hidden(s, 2), QStringLiteral("-"));
}

void TestBoardClose::closeReloadsBoardWithoutTheOrder()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    seedThreeOrders(s);
    // M06 is in the same department, so after the close the board must reload K05's orders and not
    // another machine's.
    s.machine("M06", "K06", "01");
    s.chooseMachine(1, 1);
    // The board shows the machine of MachineIndex again after the close.
    QCOMPARE(s.frm->terminal().orders().machineIndex(), 1);
    // Before the close, grid row 2 holds order 2, the row that BTNEND_2 stands for.
    QCOMPARE(s.SS().at(2).serl, QStringLiteral("2"));
    // Set so the test can show that a successful close clears the entry-in-progress flag.
    s.frm->terminal().clock().setEntryInProgress(true);

    MessageBox::setNextAnswer(MessageBox::Yes);
    s.click("BTNEND_2");
    QCOMPARE(MessageBox::takeRecords().size(), 1); // the question only
    // Only order 2 turns to 'Y'. Order 1, which shares its worksheet line with order 3, and order
    // 3 itself stay unset.
    QCOMPARE(hidden(s, 2), QStringLiteral("Y"));
    QCOMPARE(hidden(s, 1), QStringLiteral("-"));
    QCOMPARE(hidden(s, 3), QStringLiteral("-"));
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    // After the reload the grid holds orders 1 and 3 in their former order, and only panels 1 and
    // 2 are shown.
    QCOMPARE(s.SS().rowCount(), 2);
    QCOMPARE(s.SS().at(1).serl, QStringLiteral("1"));
    QCOMPARE(s.SS().at(2).serl, QStringLiteral("3"));
    QCOMPARE(s.visiblePanels(), (QStringList{"1", "2"}));
    QVERIFY(!s.frm->terminal().clock().entryInProgress());
}

void TestBoardClose::closingTheLastOrder()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // An order with all fixture defaults, and no day order, so it has no target.
    s.order({});
    s.chooseMachine(1, 1);
    // A single order without target shows its end button.
    QVERIFY(s.view()->BTNEND(1)->isVisible());

    // No answer is queued, yet the close goes ahead, as the 'Y' flag shows. The reload then finds
    // no order, so a no-schedule warning follows the question and no panel remains.
    s.click("BTNEND_1");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].text, Expected::kCloseQuestion);
    QCOMPARE(records[1].text, Expected::kNoSchedule);
    QCOMPARE(hidden(s, 1), QStringLiteral("Y"));
    QVERIFY(s.visiblePanels().isEmpty());
}

void TestBoardClose::refusedStatementRollsBack()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    seedThreeOrders(s);
    s.chooseMachine(1, 1);
    // A write that the database refuses after the transaction began.
    QVERIFY(s.fx.exec("CREATE TRIGGER refuse_hide BEFORE UPDATE OF HIDE_YN ON MK_ROLL_ORDER "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    // The trigger makes the flag update fail. The second record is the close-failed warning, order
    // 3 stays unset, and all three panels are still shown.
    s.click("BTNEND_3");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].text, Expected::kCloseFailed);
    QCOMPARE(records[1].title, QStringLiteral("Warning"));
    QCOMPARE(records[1].icon, MessageBox::Exclamation);
    QCOMPARE(hidden(s, 3), QStringLiteral("-"));
    QCOMPARE(s.visiblePanels(), (QStringList{"1", "2", "3"}));
    // Rolled back: the connection takes a new transaction.
    const auto check = s.fx.session();
    QVERIFY(check->BeginTrans());
    QVERIFY(check->RollbackTrans());
}

void TestBoardClose::nonNumericKeyIsRefused()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    seedThreeOrders(s);
    // A worksheet line that is not a number never reaches the statement unquoted.
    for (const char* table : {"MK_WORKSHEET", "MK_WS_PATTERN", "MK_ROLL_ORDER"}) {
        // The same text key is written to all three tables, so the board still joins order 2 to
        // its worksheet and lists it on the grid.
        QVERIFY(s.fx.exec(QStringLiteral("UPDATE %1 SET WS_SERL = '1 OR 1=1' WHERE WS_SERL = 2").arg(table)));
    }
    s.chooseMachine(1, 1);
    QCOMPARE(s.SS().at(2).wsSerl, QStringLiteral("1 OR 1=1"));

    // The close ends in the close-failed warning, and the loop below confirms that no order on M05
    // was hidden.
    s.click("BTNEND_2");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].text, Expected::kCloseFailed);
    for (int serl = 1; serl <= 3; ++serl) {
        QCOMPARE(hidden(s, serl), QStringLiteral("-"));
    }
    // A fresh BeginTrans succeeding shows the failed close left no transaction open on the
    // session.
    const auto check = s.fx.session();
    QVERIFY(check->BeginTrans());
    QVERIFY(check->RollbackTrans());
}

QTEST_MAIN(TestBoardClose)
#include "tst_board_close.moc"
