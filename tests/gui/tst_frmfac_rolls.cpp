// Roll recording on the real main screen: saving a roll with the scale on a pty and the label
// recorded, the shift production list, correction and deletion, and the lot and worker panels
// writing into the right row.

#include "ExpectedTexts.h"
#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RollSeed.h"
#include "platform/TouchGrid.h"
#include "screens/rolls/LotPanel.h"
#include "screens/rolls/ShiftListPanel.h"
#include "screens/workers/WorkerPanel.h"
#include "tst_rolls_panels_support.h"

#include <QRadioButton>
#include <tuple>

using namespace MainScreenTest;

namespace {
// The blank lines between the two halves of the save-failure message.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
// Expected text of the save-failure message. The trailing blanks in each half are part of the text
// that is compared.
const QString kSaveFailed = QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     ") +
                            kCrLf2 + QStringLiteral("Could not be saved. Please try again.     ");
// QColor::name() gives lowercase "#rrggbb", so this matches QColor(0xEC, 0xEB, 0xD2), the machine
// buttons' normal colour.
const QString kMachineNormal = QStringLiteral("#ecebd2");

// The roll seeds' machines, orders, workers and lots on the main screen's database, the order
// line of machine M01 (BTN_HO_1 of department 1) with a day order of the shift.
bool seed(MainScreen& t, const QString& date = QStringLiteral("2024/03/07"), const QString& shift = "D")
{
    // Returns false when seeding fails, so each call is wrapped in QVERIFY.
    return RollSeed::savableOrder(t.fx, 3, date, shift);
}

QString row(MainScreen& t, const QString& sql)
{
    // Rows come joined by "/", while the columns inside a row appear with "|" in the expected
    // texts, for example "R1|L02/R2|L01".
    return RollSeed::rows(t.fx, sql).join(QLatin1Char('/'));
}

int rollCount(MainScreen& t)
{
    // Counts every saved roll, whatever its machine, date or shift.
    return t.value(QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE")).toInt();
}
} // namespace

class TstFrmfacRolls : public QObject
{
    Q_OBJECT

private:
    // Department 1, machine 1, its first order; the roll counter typed on the keypad.
    void takeOrder(MainScreen& t, const QString& counter = QStringLiteral("130"))
    {
        // After the order opens SP4, the counter is touched so it starts empty, and the typed text
        // must then be its whole content.
        t.chooseMachine(1, 1);
        t.click(QStringLiteral("BTNORD_1"));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
        QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                          Qt::LeftButton);
        t.typeKeys(counter);
        QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(), counter);
    }
    void weigh(MainScreen& t, Pty& pty, const QByteArray& reading)
    {
        // A scale line is two blanks, the reading and CRLF. QTRY_COMPARE keeps running the event
        // loop until the pty data has arrived and the weight label shows the reading as sent.
        QVERIFY(pty.send("  " + reading + "\r\n"));
        QTRY_COMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
                     QString::fromLatin1(reading));
    }
    // The production list of the current shift, row r chosen.
    void openListedRoll(MainScreen& t, int r)
    {
        t.chooseMachine(1, 1);
        // BTNSNOW opens the shift production list (SP6). Touching column 1 of row r opens that
        // roll in SP4 in correction mode, shown by SPUP being visible.
        t.click(QStringLiteral("BTNSNOW"));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP6"));
        QVERIFY(touchCell(t.find<TouchGrid>(QStringLiteral("SS1")), 1, r));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
        QVERIFY(t.rollEntry()->findChild<ThreeDPanel*>(QStringLiteral("SPUP"))->isVisible());
    }

private slots:
    void saveWritesOneRollAndPrintsItsLabel();
    void failedSaveWritesAndPrintsNothing_data();
    void failedSaveWritesAndPrintsNothing();
    void doubleTouchWritesOneRoll();
    void listShowsTheMachinesShiftAndTotals();
    void correctionWritesTheCounterAndTheOrder();
    void failedCorrectionChangesNothing_data();
    void failedCorrectionChangesNothing();
    void deletionRemovesExactlyOneRow();
    void readingDuringCorrectionNeverBecomesTheNextWeight();
    void lotAndWorkerOfANewRoll();
    void lotAndWorkerOfACorrection();
};

void TstFrmfacRolls::saveWritesOneRollAndPrintsItsLabel()
{
    Pty pty;
    QVERIFY(pty.ok());
    // The screen is built on the day-shift time with its scale port on the pty, so readings sent
    // by the test reach the roll entry.
    MainScreen t(dayShift(), true, pty.path());
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    t.recordLabels();
    QStringList shownWhilePrinting;
    // Records the panel shown at the moment the label prints. The test expects only SP5, so the
    // label prints while SP5 is up and before the return home.
    t.labels.onPrint = [&] { shownWhilePrinting << t.shownPanel(); };

    takeOrder(t);
    const QString rollNo = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text();
    // The roll number is expected ready on the roll entry before anything is weighed or saved.
    QCOMPARE(rollNo, QStringLiteral("K-01-24030701"));
    weigh(t, pty, "12.31kg");
    // No inspection room chosen is room "04".
    t.rollEntry()->setIptIndex(0);
    t.click(QStringLiteral("BTNSAVE"));

    QCOMPARE(MessageBox::takeRecords().size(), 0);
    // The scale's 12.31 is kept as REAL_KG while WEIGHT holds 12.4. The lot, RPM, manager and the
    // insert time and code come from the seeded order and the pinned clock, and room 04 comes from
    // index 0.
    QCOMPARE(row(t, "SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, RPM, THIS_COUNT, "
                    "WEIGHT, REAL_KG, IPT_CODE, MANAGER, PASS_COM, INS_DATE, INS_SCODE FROM MK_DAYMAKE"),
             QStringLiteral("2024/03/07|M01|1|D|K-01-24030701|L-OLD|25|130|12.4|12.31|04|E001|P0|"
                            "2024-03-07 10:00:00.000|E001"));
    // The save also writes a summary row with the same key columns, the lot and WEIGHT.
    QCOMPARE(row(t, "SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT FROM MK_DAYMAKE_MAIN"),
             QStringLiteral("2024/03/07|M01|1|D|L-OLD|12.4"));

    QCOMPARE(shownWhilePrinting, QStringList{QStringLiteral("SP5")});
    QCOMPARE(t.labels.printed.size(), 1);
    const LabelItems label = t.labels.printed.first();
    QCOMPARE(label.orderDate, QStringLiteral("2024/03/07"));
    QCOMPARE(label.rollNumber, rollNo);
    // The label shows the lot prefixed by its pass code in brackets: "(P0) L-OLD".
    QCOMPARE(label.lot, QStringLiteral("(P0) L-OLD"));
    QCOMPARE(label.weight, QStringLiteral("12.4"));
    QCOMPARE(label.needleCount, QStringLiteral("2400"));
    QCOMPARE(t.frm->terminal().rolls().record().REAL_KG, QStringLiteral("12.31"));

    // After a save the screen is home with the weight reset to "0.0", every machine button in the
    // normal colour and no entry in progress.
    QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
             QStringLiteral("0.0"));
    for (int i = 1; i <= t.BTN_HO_UBound(); ++i) {
        QCOMPARE(backColour(t.BTN_HO(i)).name(), kMachineNormal);
    }
    QVERIFY(!t.frm->terminal().clock().entryInProgress());
}

void TstFrmfacRolls::failedSaveWritesAndPrintsNothing_data()
{
    // Each row is one way the save can fail: a trigger that refuses the roll insert, a trigger
    // that refuses the summary insert, an empty counter, or an RPM text that is not a number.
    // Every case must end the same way, with one message and nothing written or printed.
    QTest::addColumn<QString>("refusal"); // SQLite text run before the save
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("rpm");
    QTest::newRow("database refuses the insert")
        << "CREATE TRIGGER refuse BEFORE INSERT ON MK_DAYMAKE BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << "130"
        << "25";
    QTest::newRow("summary table refuses (second write inside the insert)")
        << "CREATE TRIGGER refuse BEFORE INSERT ON MK_DAYMAKE_MAIN BEGIN SELECT RAISE(ABORT, 'x'); END"
        << "130"
        << "25";
    QTest::newRow("empty counter") << QString() << QString() << "25";
    QTest::newRow("rpm not a number") << QString() << "130"
                                      << "25) --";
}

void TstFrmfacRolls::failedSaveWritesAndPrintsNothing()
{
    QFETCH(QString, refusal);
    QFETCH(QString, counter);
    QFETCH(QString, rpm);
    Pty pty;
    QVERIFY(pty.ok());
    MainScreen t(dayShift(), true, pty.path());
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    t.recordLabels();
    if (!refusal.isEmpty()) {
        QVERIFY(t.fx.exec(refusal));
    }
    // The order's RPM as the day order holds it.
    QVERIFY(t.fx.exec(QStringLiteral("UPDATE MK_DAY_ORDER SET RPM = %1").arg(q(rpm))));
    takeOrder(t, counter);
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLRPM"))->text(), rpm);
    weigh(t, pty, "12.31kg");
    t.click(QStringLiteral("BTNSAVE"));

    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, kSaveFailed);
    QCOMPARE(records[0].title, QStringLiteral("Save"));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    // Both tables stay empty. In the summary-trigger row, the roll insert itself is not refused,
    // so this also shows that the two writes succeed or fail together.
    QCOMPARE(rollCount(t), 0);
    QCOMPARE(t.value(QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE_MAIN")), QStringLiteral("0"));
    QVERIFY(t.labels.printed.isEmpty());
    QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
}

void TstFrmfacRolls::doubleTouchWritesOneRoll()
{
    Pty pty;
    QVERIFY(pty.ok());
    MainScreen t(dayShift(), true, pty.path());
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    t.recordLabels();
    takeOrder(t);
    weigh(t, pty, "12.31kg");

    // The second touch arrives while the label of the first is printing.
    auto* save = t.rollEntry()->BTNSAVE();
    int secondTouches = 0;
    // The timer fires 40 ms into the first save. secondTouches being 1 right after the click
    // returns shows that the second touch arrived while the first was still being handled.
    QTimer::singleShot(40, save, [&] {
        ++secondTouches;
        save->click();
    });
    t.click(QStringLiteral("BTNSAVE"));
    QCOMPARE(secondTouches, 1);
    // And one more once the terminal is home again.
    save->click();

    QCOMPARE(rollCount(t), 1);
    QCOMPARE(t.labels.printed.size(), 1);
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
}

void TstFrmfacRolls::listShowsTheMachinesShiftAndTotals()
{
    MainScreen t(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t, "2024/03/01", "D"));
    // One order on a previous date and shift, one on another shift of the same day, one on another
    // machine and one in another department, each of which must stay out of the list.
    const std::tuple<QString, QString, QString> others[] = {{"M01", "2024/02/29", "V"},
                                                            {"M01", "2024/03/01", "N"},
                                                            {"M02", "2024/03/01", "D"},
                                                            {"M03", "2024/03/01", "D"}};
    for (const auto& [mach, date, shift] : others) {
        QVERIFY(RollSeed::order(t.fx, mach, 1, date, shift));
    }
    // Twelve rolls of 1,234.5 kg, and one of each other shift, date and machine.
    for (int i = 1; i <= 12; ++i) {
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/01", "D", 1,
                               QStringLiteral("R%1").arg(i, 2, 10, QChar('0')), "L01",
                               i == 12 ? 134.5 : 100));
    }
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/02/29", "V", 1, "PREV", "L01", 10));
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/01", "N", 1, "NIGHT", "L01", 10));
    QVERIFY(RollSeed::roll(t.fx, "M02", "2024/03/01", "D", 1, "OTHER", "L01", 10));
    QVERIFY(RollSeed::roll(t.fx, "M03", "2024/03/01", "D", 1, "DEPT2", "L01", 10));

    auto* list = t.find<ShiftListPanel>(QStringLiteral("SP6_IN"));
    // Collects column 1 of every list row, sorted, so the comparison does not depend on the grid's
    // row order.
    const auto listed = [list] {
        QStringList out;
        for (int r = 1; r <= list->SS1()->rowCount(); ++r) {
            out << list->SS1()->text(1, r);
        }
        out.sort();
        return out;
    };
    t.chooseMachine(1, 1);
    t.click(QStringLiteral("BTNSNOW"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP6"));
    QStringList twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve << QStringLiteral("R%1").arg(i, 2, 10, QChar('0'));
    }
    QCOMPARE(listed(), twelve);
    QCOMPARE(list->SPCNT()->caption(), QStringLiteral("12"));
    QCOMPARE(list->SPKG()->caption(), QStringLiteral("1,234.50  (Kg)"));

    t.click(QStringLiteral("BTNBEFORE"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP3"));
    // The shift before the day shift of 1 March is the evening of 29 February.
    t.click(QStringLiteral("BTNSBEFORE"));
    QCOMPARE(listed(), QStringList{QStringLiteral("PREV")});
    QCOMPARE(list->SPCNT()->caption(), QStringLiteral("1"));

    // A machine without rolls in the shift: an empty list with zero totals.
    t.click(QStringLiteral("BTNBEFORE"));
    t.click(QStringLiteral("BTN_HO_2"));
    // The previous shift of this other machine has no rolls, so the list is empty with a count of
    // "0" and a weight of "0.00  (Kg)".
    t.click(QStringLiteral("BTNSBEFORE"));
    QVERIFY(listed().isEmpty());
    QCOMPARE(list->SPCNT()->caption(), QStringLiteral("0"));
    QCOMPARE(list->SPKG()->caption(), QStringLiteral("0.00  (Kg)"));
    QVERIFY(MessageBox::records().isEmpty());
}

void TstFrmfacRolls::correctionWritesTheCounterAndTheOrder()
{
    MainScreen t;
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    // The last argument gives the roll room "02", so OPTIPT_2 must be the checked button when the
    // roll is opened.
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R1", "L02", 15.5, "02"));
    openListedRoll(t, 1);
    RollEntryPanel* e = t.rollEntry();
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), QStringLiteral("R1"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(), QStringLiteral("100"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(), QStringLiteral("L02"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLMAKEDATE"))->text(),
             QStringLiteral("2024/03/07 (Day)"));
    QVERIFY(e->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(2))->isChecked());

    QTest::mouseClick(e->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    t.typeKeys(QStringLiteral("555"));
    // No first: nothing is written and the panel stays.
    MessageBox::setNextAnswer(MessageBox::No);
    t.click(QStringLiteral("BTNMOD"));
    QCOMPARE(t.value("SELECT THIS_COUNT FROM MK_DAYMAKE"), QStringLiteral("100"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    MessageBox::clear();

    MessageBox::setNextAnswer(MessageBox::Yes);
    t.click(QStringLiteral("BTNMOD"));
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].text, Expected::kUpdateQuestion);
    QCOMPARE(records[0].title, QStringLiteral("Update"));
    QCOMPARE(records[0].buttons, MessageBox::YesNo);
    QCOMPARE(records[1].text, Expected::kUpdateDone);
    QCOMPARE(records[1].icon, MessageBox::Information);
    // The typed 555 replaces 100. The other columns keep the seeded values, including weight 15.5.
    QCOMPARE(row(t, "SELECT THIS_COUNT, LOT_NO, PASS_COM, IPT_CODE, INS_SCODE, WEIGHT, RPM FROM MK_DAYMAKE"),
             QStringLiteral("555|L02|P1|02|E001|15.5|24"));
    // The order takes the roll's lot, PASS_COM, inspection room and worker.
    QCOMPARE(row(t, "SELECT LOT_NO, PASS_COM, IPT_CODE, WORK_ID FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M01'"),
             QStringLiteral("L02|P1|02|E001"));
    // After the correction the current record still refers to machine M01.
    QCOMPARE(t.frm->terminal().rolls().record().MACH_CODE, QStringLiteral("M01"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(), QStringLiteral("0.0"));
}

void TstFrmfacRolls::failedCorrectionChangesNothing_data()
{
    QTest::addColumn<QString>("meanwhile");
    // Each row changes the database behind the open correction: the roll is deleted, or the order
    // update is refused by a trigger.
    QTest::newRow("roll deleted at another terminal") << "DELETE FROM MK_DAYMAKE";
    QTest::newRow("order statement refused")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON MK_ROLL_ORDER BEGIN SELECT RAISE(ABORT, 'no'); END";
}

void TstFrmfacRolls::failedCorrectionChangesNothing()
{
    QFETCH(QString, meanwhile);
    MainScreen t;
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R1", "L02", 15.5));
    openListedRoll(t, 1);
    QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    t.typeKeys(QStringLiteral("555"));
    // `before` is read ahead of the change and `rollsThen` after it. The roll table must end equal
    // to `rollsThen`, so a failed correction writes nothing to it, even when only the order
    // statement was refused.
    const QString before = row(t, "SELECT * FROM MK_DAYMAKE");
    QVERIFY(t.fx.exec(meanwhile));
    const QString rollsThen = row(t, "SELECT * FROM MK_DAYMAKE");

    MessageBox::setNextAnswer(MessageBox::Yes);
    t.click(QStringLiteral("BTNMOD"));
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].text, Expected::kUpdateFailed);
    QCOMPARE(records[1].title, QStringLiteral("Update"));
    QCOMPARE(records[1].icon, MessageBox::Exclamation);
    QCOMPARE(row(t, "SELECT * FROM MK_DAYMAKE"), rollsThen);
    QVERIFY(before.contains(QStringLiteral("|100|")));
    // The order keeps its seeded lot, pass code and room.
    QCOMPARE(row(t, "SELECT LOT_NO, PASS_COM, IPT_CODE FROM MK_ROLL_ORDER"), QStringLiteral("L-OLD|P0|01"));
    // The panel stays open with the typed values, for another try.
    QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(),
             QStringLiteral("555"));
}

void TstFrmfacRolls::deletionRemovesExactlyOneRow()
{
    MainScreen t;
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R1", "L01", 15.5));
    // Two rolls share the number R1 with different lots, and a third roll shares the lot L01, so
    // only a delete keyed on both roll number and lot removes exactly one row.
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R1", "L02", 16.5));
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R2", "L01", 17.5));
    t.chooseMachine(1, 1);
    t.click(QStringLiteral("BTNSNOW"));
    auto* grid = t.find<TouchGrid>(QStringLiteral("SS1"));
    int chosen = 0;
    for (int r = 1; r <= grid->rowCount(); ++r) {
        // Column 21 of the grid holds the lot, and column 1 holds the roll number.
        if (grid->text(1, r) == QStringLiteral("R1") && grid->text(21, r) == QStringLiteral("L01")) {
            chosen = r;
        }
    }
    QVERIFY(chosen > 0);
    QVERIFY(touchCell(grid, 1, chosen));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(),
             QStringLiteral("L01"));

    // The No answer must leave all three rolls in place.
    MessageBox::setNextAnswer(MessageBox::No);
    t.click(QStringLiteral("BTNDEL"));
    QCOMPARE(rollCount(t), 3);
    MessageBox::clear();

    MessageBox::setNextAnswer(MessageBox::Yes);
    t.click(QStringLiteral("BTNDEL"));
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].text, Expected::kDeleteQuestion);
    QCOMPARE(records[0].title, QStringLiteral("Delete"));
    QCOMPARE(records[1].text, Expected::kDeleteDone);
    // The same roll number of another lot, and another roll of the same lot, stay.
    QCOMPARE(row(t, "SELECT ROLL_NUM, LOT_NO FROM MK_DAYMAKE ORDER BY ROLL_NUM, LOT_NO"),
             QStringLiteral("R1|L02/R2|L01"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
}

void TstFrmfacRolls::readingDuringCorrectionNeverBecomesTheNextWeight()
{
    Pty pty;
    QVERIFY(pty.ok());
    MainScreen t(dayShift(), true, pty.path());
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    t.recordLabels();
    // The seeded roll carries the number the new roll would get, so the roll saved later must be
    // the next number, ending in 02.
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L01", 15.5));
    openListedRoll(t, 1);
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
             QStringLiteral("15.5"));

    // The scale sends while the roll is under correction: neither shown nor kept.
    QVERIFY(pty.send("  25.00kg\r\n"));
    // The test waits until the port's receive buffer is drained, then 100 ms more, so the reading
    // has been consumed before the weight label is checked.
    QTRY_VERIFY(t.scale()->recvBuffer().isEmpty());
    QTest::qWait(100);
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
             QStringLiteral("15.5"));
    // Cancelling the correction goes back to the board and resets the weight to "0.0".
    t.click(QStringLiteral("BTNCAN"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP3"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
             QStringLiteral("0.0"));

    t.click(QStringLiteral("BTNORD_1"));
    QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    t.typeKeys(QStringLiteral("130"));
    // No reading has come since the cancel, so the save is refused with the bad-weight message and
    // the roll count stays 1.
    t.click(QStringLiteral("BTNSAVE"));
    auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, Expected::kBadWeight);
    QCOMPARE(rollCount(t), 1);

    // The next reading is a fresh one, and it is the one saved.
    weigh(t, pty, "12.31kg");
    t.click(QStringLiteral("BTNSAVE"));
    QVERIFY(MessageBox::records().isEmpty());
    // The fresh 12.31 is the one saved, with WEIGHT 12.4 as in the first test.
    QCOMPARE(row(t, "SELECT REAL_KG, WEIGHT FROM MK_DAYMAKE WHERE ROLL_NUM = 'K-01-24030702'"),
             QStringLiteral("12.31|12.4"));
}

void TstFrmfacRolls::lotAndWorkerOfANewRoll()
{
    Pty pty;
    QVERIFY(pty.ok());
    MainScreen t(dayShift(), true, pty.path());
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    t.recordLabels();
    takeOrder(t);
    RollEntryPanel* e = t.rollEntry();

    QTest::mouseClick(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO")), Qt::LeftButton);
    QCOMPARE(t.shownPanel(), QStringLiteral("sspLot"));
    auto* lots = t.find<LotPanel>(QStringLiteral("sspLot_IN"));
    // The keypads type into the lot search once a list is up.
    t.typeKeys(QStringLiteral("L0"));
    QCOMPARE(lots->TxtLot_Search()->text(), QStringLiteral("L0"));
    // Row 2 of the lot grid is lot L02 with pass code P2. Both go to the roll entry's labels and
    // to order record 1 of SS.
    QVERIFY(touchCell(lots->findChild<TouchGrid*>(QStringLiteral("ssLot")), 1, 2));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(), QStringLiteral("L02"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLPASS_COM"))->text(), QStringLiteral("P2"));
    QCOMPARE(t.SS().at(1).lotNo, QStringLiteral("L02"));
    QCOMPARE(t.SS().at(1).passCom, QStringLiteral("P2"));

    QTest::mouseClick(e->findChild<TouchLabel*>(QStringLiteral("LBLWORKER")), Qt::LeftButton);
    // The worker list is shown alone. Touching column 2 of row 2 picks worker E002, whose label
    // shows the name and the bracketed code on two lines.
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP7")});
    auto* workers = t.find<WorkerPanel>(QStringLiteral("SP7_IN"));
    QVERIFY(workers->isVisible());
    QVERIFY(touchCell(workers->findChild<TouchGrid*>(QStringLiteral("SS2")), 2, 2));
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP4")});
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLWORKER"))->text(), QStringLiteral("Lee\r\n(E002)"));
    QCOMPARE(t.SS().at(1).workerCode, QStringLiteral("E002"));

    weigh(t, pty, "20.0kg");
    t.click(QStringLiteral("BTNSAVE"));
    QVERIFY(MessageBox::records().isEmpty());
    // The worker chosen for a new roll is written both as MANAGER and as INS_SCODE.
    QCOMPARE(row(t, "SELECT LOT_NO, PASS_COM, MANAGER, INS_SCODE FROM MK_DAYMAKE"),
             QStringLiteral("L02|P2|E002|E002"));
}

void TstFrmfacRolls::lotAndWorkerOfACorrection()
{
    MainScreen t;
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    QVERIFY(seed(t));
    QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R1", "L01", 15.5));
    openListedRoll(t, 1);
    const QStringList ssBefore = {t.SS().at(1).lotNo, t.SS().at(1).workerCode, t.SS().at(1).passCom};
    RollEntryPanel* e = t.rollEntry();
    auto* list = t.find<ShiftListPanel>(QStringLiteral("SP6_IN"));

    QTest::mouseClick(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO")), Qt::LeftButton);
    QCOMPARE(t.shownPanel(), QStringLiteral("sspLot"));
    QVERIFY(touchCell(
        t.find<LotPanel>(QStringLiteral("sspLot_IN"))->findChild<TouchGrid*>(QStringLiteral("ssLot")), 1, 3));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(), QStringLiteral("L03"));
    QCOMPARE(list->roll(1).lotNo, QStringLiteral("L03"));
    QCOMPARE(list->roll(1).passCom, QStringLiteral("P3"));
    QCOMPARE(list->SS1()->text(21, 1), QStringLiteral("L03"));
    QCOMPARE(list->SS1()->text(30, 1), QStringLiteral("P3"));

    QTest::mouseClick(e->findChild<TouchLabel*>(QStringLiteral("LBLWORKER")), Qt::LeftButton);
    QVERIFY(touchCell(
        t.find<WorkerPanel>(QStringLiteral("SP7_IN"))->findChild<TouchGrid*>(QStringLiteral("SS2")), 2, 2));
    QCOMPARE(list->roll(1).workerCode, QStringLiteral("E002"));
    // Column 16 of the list grid holds the worker code.
    QCOMPARE(list->SS1()->text(16, 1), QStringLiteral("E002"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLWORKER"))->text(), QStringLiteral("Lee\r\n(E002)"));
    // The order record is not the target of a correction.
    QCOMPARE((QStringList{t.SS().at(1).lotNo, t.SS().at(1).workerCode, t.SS().at(1).passCom}), ssBefore);

    MessageBox::setNextAnswer(MessageBox::Yes);
    t.click(QStringLiteral("BTNMOD"));
    QCOMPARE(MessageBox::takeRecords().size(), 2);
    // Once confirmed, both the roll row and the machine's order row take the new lot, pass code
    // and worker.
    QCOMPARE(row(t, "SELECT LOT_NO, PASS_COM, INS_SCODE FROM MK_DAYMAKE"), QStringLiteral("L03|P3|E002"));
    QCOMPARE(row(t, "SELECT LOT_NO, PASS_COM, WORK_ID FROM MK_ROLL_ORDER"), QStringLiteral("L03|P3|E002"));
}

QTEST_MAIN(TstFrmfacRolls)
#include "tst_frmfac_rolls.moc"
