// Job date and shift from the server clock, the clock tick and the idle return, on the real
// screen and the embedded database with its clock pinned.

#include "MainScreenFixture.h"

#include "platform/TouchLabel.h"
#include "screens/board/MachineBoard.h"

using namespace MainScreenTest;

namespace {
// Builds a local QDateTime from its parts. Seconds default to zero, so at(2024, 3, 7, 14, 0) is
// exactly 14:00:00, the first instant of the night shift in the rows below.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
} // namespace

class TestFrmfacClock : public QObject
{
    Q_OBJECT

private slots:
    void shiftFromServerClock_data();
    void shiftFromServerClock();
    void evenSecondsBeforeMidnightKeepTheEvening();
    void terminalClockDoesNotMatter();
    void shiftIsCurrent();
    void unreadableServerTime();
    void clockFailureEndsTheProgram();
    void clockFailureDuringATouch_data();
    void clockFailureDuringATouch();
    void firstTickAfterActivationReturnsHome();
    void returnAfterOneIdleMinute();
    void operatorActionsRestartTheMinute_data();
    void operatorActionsRestartTheMinute();
    void openRollEntryNeverReturns();
    void exitPanelClosesByItself();
};

// The rows pin the shift edges: 06:00 starts Day, 14:00 starts Night and 22:00 starts Evening. A
// time before 06:00 belongs to the evening shift of the previous calendar day. So 05:59 on 1 March
// 2024 gives 2024/02/29 because of the leap day, the same time in 2023 gives 2023/02/28, and 00:30
// on 1 January 2025 gives 2024/12/31.
void TestFrmfacClock::shiftFromServerClock_data()
{
    QTest::addColumn<QDateTime>("server");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("jobDate");
    auto row = [](const char* name, const QDateTime& server, const char* label, const char* jobDate) {
        QTest::newRow(name) << server << QString::fromUtf8(label) << QString::fromUtf8(jobDate);
    };
    row("05:59 1 March, leap year", at(2024, 3, 1, 5, 59), "(Evening)", "2024/02/29");
    row("05:59 1 March, common year", at(2023, 3, 1, 5, 59), "(Evening)", "2023/02/28");
    row("00:30 New Year 2025", at(2025, 1, 1, 0, 30), "(Evening)", "2024/12/31");
    row("06:00", at(2024, 3, 7, 6, 0), "(Day)", "2024/03/07");
    row("13:59:59", at(2024, 3, 7, 13, 59, 59), "(Day)", "2024/03/07");
    row("14:00", at(2024, 3, 7, 14, 0), "(Night)", "2024/03/07");
    row("21:59", at(2024, 3, 7, 21, 59), "(Night)", "2024/03/07");
    row("22:00", at(2024, 3, 7, 22, 0), "(Evening)", "2024/03/07");
    row("23:59", at(2024, 3, 7, 23, 59), "(Evening)", "2024/03/07");
    row("00:01 after it", at(2024, 3, 8, 0, 1), "(Evening)", "2024/03/07");
}

void TestFrmfacClock::shiftFromServerClock()
{
    QFETCH(QDateTime, server);
    QFETCH(QString, label);
    QFETCH(QString, jobDate);
    MainScreen t(server, false);
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    // The shift is shown by a direct call rather than a timer tick, so each row reads the pinned
    // server time exactly once.
    t.frm->terminal().clock().showShift();
    QCOMPARE(t.LBLDN()->text(), label);
    QCOMPARE(t.LBLDATE()->text(), jobDate);
    // The second date label holds the same date with spaced separators, so "2024/03/07" is
    // expected as "2024 / 03 / 07".
    QCOMPARE(t.LBLDATE1()->text(), QString(jobDate).replace(QLatin1String("/"), QLatin1String(" / ")));
    // No row may raise a message box, including the ones that cross a month or a year.
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFrmfacClock::evenSecondsBeforeMidnightKeepTheEvening()
{
    // 23:59 and the following 00:01 are one shift with one job date, read tick by tick.
    MainScreen t(at(2024, 12, 31, 23, 59));
    QVERIFY(t.ok());
    t.ticks(1);
    const QStringList before = {t.LBLDN()->text(), t.LBLDATE()->text(), t.LBLDATE1()->text()};
    QCOMPARE(before, (QStringList{"(Evening)", "2024/12/31", "2024 / 12 / 31"}));
    // The server clock moves two minutes forward after the first tick. 00:01 on 1 January 2025
    // still maps to the evening of 2024/12/31, so a fresh showShift must leave all three labels as
    // they were.
    QVERIFY(t.fx.pinClock(at(2025, 1, 1, 0, 1)));
    t.frm->terminal().clock().showShift();
    QCOMPARE((QStringList{t.LBLDN()->text(), t.LBLDATE()->text(), t.LBLDATE1()->text()}), before);
}

void TestFrmfacClock::terminalClockDoesNotMatter()
{
    // The server stands on another day than this machine's clock.
    const QDateTime server = QDateTime::currentDateTime().addDays(-400);
    // Going 400 days back keeps the server date different from the machine's date whenever the
    // test runs. 23:30 is after 22:00, so the job date is the server's own date and is not moved
    // back a day.
    MainScreen t(QDateTime(server.date(), QTime(23, 30)));
    QVERIFY(t.ok());
    t.ticks(1);
    QCOMPARE(t.LBLDN()->text(), QStringLiteral("(Evening)"));
    QCOMPARE(t.LBLDATE()->text(), server.date().toString(QStringLiteral("yyyy/MM/dd")));
    // The job date shown must come from the server, not from QDate::currentDate on this machine.
    QVERIFY(t.LBLDATE()->text() != QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
}

void TestFrmfacClock::shiftIsCurrent()
{
    MainScreen t(at(2024, 3, 7, 13, 59, 59), false);
    QVERIFY(t.ok());
    t.frm->terminal().clock().showShift();
    // isCurrent compares the shift of the server time now with the shift that the last showShift
    // recorded. Right after showShift at 13:59:59 both are Day.
    QVERIFY(t.frm->terminal().clock().isCurrent());
    // 14:00:00 already belongs to the next shift.
    QVERIFY(t.fx.pinClock(at(2024, 3, 7, 14, 0)));
    // The check does not refresh the screen: the caption still reads "(Day)" after isCurrent has
    // reported false.
    QVERIFY(!t.frm->terminal().clock().isCurrent());
    QCOMPARE(t.LBLDN()->text(), QStringLiteral("(Day)"));
    // The terminal's state decides, not the caption on screen.
    t.LBLDN()->setText(QStringLiteral("(Night)"));
    QVERIFY(!t.frm->terminal().clock().isCurrent());
    t.frm->terminal().clock().showShift();
    QCOMPARE(t.frm->terminal().clock().shiftLabel(), QStringLiteral("(Night)"));
    QVERIFY(t.frm->terminal().clock().isCurrent());
    // Only the shift is compared, not the job date.
    QVERIFY(t.fx.pinClock(at(2024, 3, 9, 15, 0)));
    QVERIFY(t.frm->terminal().clock().isCurrent());
    QCOMPARE(t.LBLDATE()->text(), QStringLiteral("2024/03/07"));
}

void TestFrmfacClock::unreadableServerTime()
{
    MainScreen t(at(2024, 3, 7, 10, 0));
    QVERIFY(t.ok());
    t.ticks(1);
    QCOMPARE(t.LBLDATE()->text(), QStringLiteral("2024/03/07"));
    t.machineWithOneOrder(100);
    t.chooseMachine(1, 1);
    // An empty PINNED_AT makes serverTime() return an empty string, and the shift methods below
    // must throw std::runtime_error instead of guessing a time.
    QVERIFY(t.fx.exec(QStringLiteral("UPDATE KT_SERVER_CLOCK SET PINNED_AT = '' WHERE ID = 1")));
    QCOMPARE(t.frm->terminal().clock().serverTime(), QString());

    // The callers of the shift report it; the labels keep their values.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.frm->terminal().clock().showShift());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.frm->terminal().clock().isCurrent());
    QCOMPARE(t.LBLDN()->text(), QStringLiteral("(Day)"));
    QCOMPARE(t.LBLDATE()->text(), QStringLiteral("2024/03/07"));

    // The tick keeps counting but waits for a readable time before it returns home.
    t.frm->terminal().clock().tick(59500);
    t.ticks(3);
    QCOMPARE(t.frm->terminal().clock().idleMs(), 61000);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP3")});
    QVERIFY(t.fx.pinClock(at(2024, 3, 8, 15, 0)));
    // With a readable time, the next tick returns to SP1 and relabels from the new time: 15:00 on
    // 8 March is Night with job date 2024/03/08.
    t.ticks(1);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
    QCOMPARE(t.LBLDN()->text(), QStringLiteral("(Night)"));
    QCOMPARE(t.LBLDATE()->text(), QStringLiteral("2024/03/08"));
    QVERIFY(MessageBox::records().isEmpty());
    QVERIFY(t.quits.isEmpty());
}

void TestFrmfacClock::clockFailureEndsTheProgram()
{
    MainScreen t;
    QVERIFY(t.ok());
    // The timer is started by hand so the test can check below that the failure stops it.
    t.Timer1()->start();
    t.fx.connection()->database().close();
    // The tick meets the closed connection. The expected outcome is exactly one exclamation
    // message with the data-management title, one nonzero quit code, a hidden screen, no session
    // and a stopped Timer1.
    t.ticks(1);
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, QStringLiteral("The database connection is not open."));
    QCOMPARE(records[0].title, QStringLiteral("자료 관리"));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    QCOMPARE(t.quits.size(), 1);
    QVERIFY(t.quits[0] != 0);
    QVERIFY(!t.frm->isVisible());
    QVERIFY(!t.frm->terminal().hasSession());
    QVERIFY(!t.Timer1()->isActive());
    // Nothing more happens after the end: no second message from a later tick.
    t.ticks(2);
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(t.quits.size(), 1);
}

void TestFrmfacClock::clockFailureDuringATouch_data()
{
    QTest::addColumn<bool>("machine");
    QTest::newRow("department button") << false;
    QTest::newRow("machine button") << true;
}

// The touch that meets the failure stops at once: one message, one end, and no query on the
// released session afterwards.
void TestFrmfacClock::clockFailureDuringATouch()
{
    // Each row closes the database before a single touch, either a machine button on the board or
    // a department button.
    QFETCH(bool, machine);
    MainScreen t;
    QVERIFY(t.ok());
    t.fx.connection()->database().close();
    if (machine) {
        // The board's handler is called directly; the department case goes through a real mouse
        // click.
        t.board()->BTN_HO_Click(1);
    } else {
        QTest::mouseClick(t.BTN_S(1), Qt::LeftButton);
    }
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("자료 관리"));
    QCOMPARE(t.quits.size(), 1);
    QVERIFY(t.quits[0] != 0);
    QVERIFY(!t.frm->terminal().hasSession());
    QVERIFY(t.panel(Panel::Board)->isHidden());
}

void TestFrmfacClock::firstTickAfterActivationReturnsHome()
{
    MainScreen t(at(2024, 3, 7, 15, 0), false);
    QVERIFY(t.ok());
    // A department chosen with a marked machine on the board, a roll entry in progress and an
    // open worker panel, as a return from the requirement log may find them.
    t.BTN_S(3)->hide();
    for (int i = 1; i <= 5; ++i) {
        t.BTN_HO(i)->show();
    }
    // The grey background marks machine 2 as chosen. The return must bring every machine button
    // back to the normal colour.
    t.BTN_HO(2)->setBackColor(QColor(0xC0, 0xC0, 0xC0));
    t.takeOneOrder(QStringLiteral("N"));
    // A scale reading of 12.3 is put on the roll entry; after the return the weight label must
    // read "0.0".
    t.frm->terminal().rolls().scaleReading(QStringLiteral("12.3"));
    t.frm->terminal().rolls().touchRollCounter();
    t.TXTPW()->setText(QStringLiteral("74"));
    t.frm->terminal().rolls().openWorkers();

    // The window is shown and exposed before the tick, so the tick runs on an active screen.
    t.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.frm.get()));
    t.ticks(1);
    // 15:00 falls in 14:00–22:00, so the refreshed caption is Night with job date 2024/03/07.
    QCOMPARE(t.LBLDN()->text(), QStringLiteral("(Night)"));
    QCOMPARE(t.LBLDATE()->text(), QStringLiteral("2024/03/07"));
    QCOMPARE(t.LBLDATE1()->text(), QStringLiteral("2024 / 03 / 07"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
             QStringLiteral("0.0"));
    // SP7, the worker panel, stays up next to SP1; the return resets the idle count to 0.
    QCOMPARE(t.shownPanels(), (QStringList{QStringLiteral("SP1"), QStringLiteral("SP7")}));
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    // All 70 machine buttons must end hidden and in the normal colour, and all 7 department
    // buttons must end shown.
    for (int i = 1; i <= 70; ++i) {
        QVERIFY(t.BTN_HO(i)->isHidden());
        QCOMPARE(t.BTN_HO(i)->backColor(), QColor(0xEC, 0xEB, 0xD2));
    }
    for (int i = 1; i <= 7; ++i) {
        QVERIFY(!t.BTN_S(i)->isHidden());
    }
    // Left alone by the return: the keypads' target and the exit code entry.
    QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::RollCounter);
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("74"));
}

void TestFrmfacClock::returnAfterOneIdleMinute()
{
    MainScreen t;
    QVERIFY(t.ok());
    // The first tick shows the shift; choosing a machine is an action, so the count starts from 0
    // on SP3.
    t.ticks(1);
    t.machineWithOneOrder(100);
    t.chooseMachine(1, 1);
    // 119 ticks of 500 ms give 59500 ms, still short of a minute, so the board stays and the
    // department buttons stay hidden.
    t.ticks(119);
    QCOMPARE(t.frm->terminal().clock().idleMs(), 59500);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP3")});
    QVERIFY(t.BTN_S(1)->isHidden());
    // The 120th tick reaches 60000 ms, returns to SP1, shows the department buttons again and
    // clears the count.
    t.ticks(1);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
    QVERIFY(!t.BTN_S(1)->isHidden());
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
}

void TestFrmfacClock::operatorActionsRestartTheMinute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("numeric key") << "BTN_NUM_5" << true;
    QTest::newRow("backspace key") << "BTN_NUM_12" << true;
    QTest::newRow("letter key") << "BTN_STR_3" << true;
    QTest::newRow("clear key") << "BTN_STR_26" << true;
    QTest::newRow("roll counter") << "LBLROLL_COUNT" << true;
    QTest::newRow("roll counter panel") << "SPROLL_COUNT" << true;
    QTest::newRow("exit button") << "cmdEXIT" << true;
    QTest::newRow("exit toggle") << "LBL" << true;
    QTest::newRow("job date") << "LBLDATE1" << false;
    QTest::newRow("weight") << "LBLWEIGHT" << false;
    QTest::newRow("rpm") << "LBLRPM" << false;
}

void TestFrmfacClock::operatorActionsRestartTheMinute()
{
    QFETCH(QString, action);
    QFETCH(bool, restarts);
    MainScreen t;
    QVERIFY(t.ok());
    t.ticks(1);
    // Every control must be reachable: the exit panel for cmdEXIT, the roll entry for the rest.
    if (action == QLatin1String("cmdEXIT")) {
        t.doubleTouchLbl();
    } else {
        t.takeOneOrder();
    }
    // The idle count is set to 45000 ms, so a restart shows as 0 and a non-action leaves exactly
    // 45000.
    t.idleFor(45000);
    QWidget* w = t.find(action);
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(action));
    // The exit toggle is driven by the same double touch the other tests use to open the exit
    // panel.
    if (action == QLatin1String("LBL")) {
        t.doubleTouchLbl();
    } else {
        // The click lands at the horizontal centre, 3 pixels below the control's top edge.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 3));
    }
    QCOMPARE(t.frm->terminal().clock().idleMs(), restarts ? 0 : 45000);
}

void TestFrmfacClock::openRollEntryNeverReturns()
{
    MainScreen t;
    QVERIFY(t.ok());
    t.ticks(1);
    // Taking an order opens the roll entry and counts as an action, so the count starts at 0.
    t.takeOneOrder();
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    // 600 ticks of 500 ms are 300000 ms. The count stays at 0 and SP4 stays shown, because idle
    // time is not counted while an entry is open.
    t.ticks(600); // five minutes
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP4")});
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
}

void TestFrmfacClock::exitPanelClosesByItself()
{
    MainScreen t;
    QVERIFY(t.ok());
    t.ticks(1);
    t.doubleTouchLbl();
    // Typing "74" into the exit code must not close the panel or end the program.
    t.typeKeys(QStringLiteral("74"));
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP2")});
    // The exit panel runs the same minute: it is still up after 119 ticks and gives way to SP1 on
    // the 120th.
    t.ticks(119);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP2")});
    t.ticks(1);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
    // The typed exit code survives the close, and the program is not asked to quit.
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("74"));
    QVERIFY(t.quits.isEmpty());
}

QTEST_MAIN(TestFrmfacClock)
#include "tst_frmfac_clock.moc"
