// An order close is a write that must change a row: one that changes none is a failure.

#include "MainScreenFixture.h"

using namespace MainScreenTest;

namespace {
QString hidden(MainScreen& s, int serl)
{
    return s.value(
        QStringLiteral("SELECT ISNULL(HIDE_YN, '-') FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M05' AND SERL = %1")
            .arg(serl));
}
} // namespace

class TestBoardCloseRows : public QObject
{
    Q_OBJECT

private slots:
    void closeThatChangesNoRowFails();
};

// Another terminal changed the order's key after this board was loaded: the update matches no
// row, so nothing is committed, the operator hears it did not work, and the board stays.
void TestBoardCloseRows::closeThatChangesNoRowFails()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.order({.serl = 1, .wsSerl = 1, .nameNo = 1});
    s.order({.serl = 2, .wsSerl = 2, .nameNo = 3});
    s.chooseMachine(1, 1);
    QCOMPARE(s.SS().rowCount(), 2);
    QVERIFY(s.fx.exec("UPDATE MK_ROLL_ORDER SET SMP_NO = 'S-9' WHERE MACH_CODE = 'M05' AND SERL = 2"));

    MessageBox::setNextAnswer(MessageBox::Yes);
    s.click("BTNEND_2");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].text,
             QStringLiteral("작업지시 종료가 실행되지 않았습니다.     \r\n\r\nCan not complete.     "));
    QCOMPARE(records[1].title, QStringLiteral("Warning"));
    QCOMPARE(records[1].icon, MessageBox::Exclamation);
    QCOMPARE(hidden(s, 1), QStringLiteral("-"));
    QCOMPARE(hidden(s, 2), QStringLiteral("-"));
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    QCOMPARE(s.SS().rowCount(), 2);
    // The transaction was rolled back, not left open.
    const auto check = s.fx.session();
    QVERIFY(check->BeginTrans());
    QVERIFY(check->RollbackTrans());
}

QTEST_MAIN(TestBoardCloseRows)
#include "tst_board_close_rows.moc"
