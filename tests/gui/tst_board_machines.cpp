#include "tst_board_support.h"

#include "board/BoardTexts.h"
#include "platform/Twips.h"

using namespace BoardTest;

class TestBoardMachines : public QObject
{
    Q_OBJECT

private slots:
    void departmentWithoutMachines();
    void machinesFillInNameOrderIntoBothBlocks();
    void departmentSevenQueriesPaddedCode();
    void moreMachinesThanButtons();
    void machineChoiceMarksOneMachine();
    void refusedMachineQuery();
    void findDept();
};

void TestBoardMachines::departmentWithoutMachines()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M01", "K01", "01");
    // Leftovers of another department stay hidden after the switch.
    s.click("BTN_S_1");
    QVERIFY(s.find<QWidget>("BTN_HO_1")->isVisible());

    s.click("BTN_S_2");
    for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
        QVERIFY2(s.find<QWidget>(QStringLiteral("BTN_HO_%1").arg(i))->isHidden(),
                 qPrintable(QString::number(i)));
    }
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(s.shownPanel(), QStringLiteral("SP1"));
    QCOMPARE(s.frm->state().deptCode, QStringLiteral("02"));
    QVERIFY(s.find<QWidget>("BTN_S_2")->isHidden());
    QVERIFY(s.find<QWidget>("BTN_S_1")->isVisible());
    QCOMPARE(s.frm->LBLDATE()->text(), QStringLiteral("2024/03/07"));
    QCOMPARE(s.frm->LBLDN()->text(), QStringLiteral("(Day)"));
}

void TestBoardMachines::machinesFillInNameOrderIntoBothBlocks()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // 31 machines in use, inserted out of name order, plus one out of use and one elsewhere.
    for (int k = 31; k >= 1; --k) {
        s.machine(QStringLiteral("C%1").arg(100 + k), QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0')),
                  "03");
    }
    s.machine("C900", "K00", "03", "N");
    s.machine("C901", "K00", "04");

    s.click("BTN_S_3");
    QVERIFY(MessageBox::records().isEmpty());
    for (int k = 1; k <= 31; ++k) {
        auto* b = s.find<QAbstractButton>(QStringLiteral("BTN_HO_%1").arg(k));
        QVERIFY(b->isVisible());
        QCOMPARE(b->text(), QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0')));
        QCOMPARE(b->property("tag").toString(), QStringLiteral("C%1").arg(100 + k));
    }
    QVERIFY(s.find<QWidget>("BTN_HO_32")->isHidden());
    // The 31st machine opens the right-hand block.
    QCOMPARE(Twips::designRect(s.find<QWidget>("BTN_HO_31")).left(), 11220);
    QCOMPARE(s.frm->state().deptCode, QStringLiteral("03"));
}

void TestBoardMachines::departmentSevenQueriesPaddedCode()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("C7A", "K7A", "07");
    s.machine("C7B", "K7B", "7");

    s.click("BTN_S_7");
    QCOMPARE(s.find<QAbstractButton>("BTN_HO_1")->text(), QStringLiteral("K7A"));
    QVERIFY(s.find<QWidget>("BTN_HO_2")->isHidden());
    QCOMPARE(s.frm->state().deptCode, QStringLiteral("07"));
}

void TestBoardMachines::moreMachinesThanButtons()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    for (int k = 1; k <= 72; ++k) {
        s.machine(QStringLiteral("C%1").arg(k), QStringLiteral("K%1").arg(k, 3, 10, QLatin1Char('0')), "05");
    }
    s.click("BTN_S_5");

    QCOMPARE(s.find<QAbstractButton>("BTN_HO_70")->text(), QStringLiteral("K070"));
    QVERIFY(s.find<QWidget>("BTN_HO_70")->isVisible());
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, BoardTexts::tooManyMachines(70, 72));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    QCOMPARE(s.frm->state().deptCode, QStringLiteral("05"));
    // The query was closed: the session can run the next one.
    s.click("BTN_S_1");
    QVERIFY(MessageBox::records().isEmpty());
}

void TestBoardMachines::machineChoiceMarksOneMachine()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("C1", "K01", "01");
    s.machine("C2", "K02", "01");
    s.machine("C3", "K03", "01");
    s.order({.mach = "C2"});
    s.frm->state().entryInProgress = 1;

    s.chooseMachine(1, 2);
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    QCOMPARE(s.frm->state().machineIndex, qint16(2));
    QCOMPARE(s.frm->state().entryInProgress, qint16(0));
    for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
        const QColor expected = i == 2 ? FRMFAC::kMachineChosen : FRMFAC::kMachineNormal;
        QCOMPARE(backColour(s.find<QWidget>(QStringLiteral("BTN_HO_%1").arg(i))), expected);
    }
    QCOMPARE(s.visiblePanels(), QStringList{"1"});

    // Another department: no machine marked, the index stays.
    s.click("BTN_S_4");
    QCOMPARE(backColour(s.find<QWidget>("BTN_HO_2")), FRMFAC::kMachineNormal);
    QCOMPARE(s.frm->state().machineIndex, qint16(2));
    QCOMPARE(s.shownPanel(), QStringLiteral("SP1"));
}

void TestBoardMachines::refusedMachineQuery()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("C1", "K01", "06");
    QVERIFY(s.fx.exec("ALTER TABLE MK_MACHINE RENAME TO MK_MACHINE_GONE"));

    s.click("BTN_S_6");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, BoardTexts::serverError());
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));
    QCOMPARE(records[0].icon, MessageBox::Critical);
    QVERIFY(s.find<QWidget>("BTN_HO_1")->isHidden());
    QCOMPARE(s.frm->state().deptCode, QStringLiteral("06"));
}

void TestBoardMachines::findDept()
{
    Screen s;
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    QVERIFY(s.fx.exec(
        "INSERT INTO MK_DEPT (COM_CODE, BUY_CODE, DIV_CODE, DEPT_CODE) VALUES ('0002', 'B1', 'D1', '05')"));
    QVERIFY(s.fx.exec(
        "INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, STYLE_NO, BUY_CODE, DIV_CODE) "
        "VALUES ('0002', 'PO-9', 1, 'O''Neil rib', 'ST-9', 'B1', 'D1')"));
    QCOMPARE(s.board()->FNFind_Dept("0002", "ST-9", "O'Neil rib"), QStringLiteral("05"));
    // Nothing found: the caller gets the database layer's error.
    QVERIFY_THROWS_EXCEPTION(std::exception, s.board()->FNFind_Dept("0002", "ST-9", "x"));
}

QTEST_MAIN(TestBoardMachines)
#include "tst_board_machines.moc"
