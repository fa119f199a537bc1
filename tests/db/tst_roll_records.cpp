/*
 * Runs the roll save, correction and delete plans against a freshly seeded embedded database and
 * checks the rows they leave behind. Before each test, init builds a fixture, seeds the base data
 * and one order for machine M01 on 2024/03/05 shift D, pins the clock and opens a session; cleanup
 * drops them again. Plans come from RollSave or RollCorrection and are run with runWritePlan. The
 * tests read MK_DAYMAKE, MK_DAYMAKE_MAIN and MK_ROLL_ORDER back as '|'-joined text through dayMake
 * and RollSeed::rows, and corrections start from a roll read through the shift list by listedRoll.
 */
#include "DbTestFixture.h"
#include "RollSeed.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftList.h"

#include <QtTest>

// Saving, correcting and deleting rolls on the embedded database: one transaction each, and a
// write that is refused or changes the wrong number of rows leaves everything as it was.
class TstRollRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveWritesOneRow();
    void refusedSaveWritesNothing();
    void saveWithoutConnectionWritesNothing();
    void modifyCounterOnly();
    void refusedOrderStatementKeepsTheRoll();
    void correctionOfAVanishedRollFails_data();
    void correctionOfAVanishedRollFails();
    void correctionKeepsTheRollWhenTheOrderMatchesNoRow_data();
    void correctionKeepsTheRollWhenTheOrderMatchesNoRow();
    void deleteRemovesExactlyOneRow();
    void rollNumberOfTwoLotsIsNotRewritten();

private:
    RollSave::Inputs newRoll() const;
    ShiftRoll listedRoll(const QString& rollNum, const QString& lot = QString());
    QStringList dayMake(const QString& where = QStringLiteral("1 = 1"));

    // Both are replaced for every test by init and released by cleanup, so no test sees another
    // test's rows.
    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<DbSession> m_session;
};

void TstRollRecords::init()
{
    // A fresh fixture per test, since QtTest calls init before each test function.
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RollSeed::base(*m_db));
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 1, QStringLiteral("2024/03/05"), QStringLiteral("D")));
    // The pinned clock is what a save stamps into INS_DATE, which is why saveWritesOneRow expects
    // 2024-03-05 10:15:30.000; rows seeded by RollSeed::roll keep 2024-01-01 08:00:00.000 instead.
    QVERIFY(m_db->pinClock(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30))));
    // The session is taken only after the seed data and the pinned clock are in place.
    m_session = m_db->session();
}

void TstRollRecords::cleanup()
{
    // The session was handed out by the fixture, so it is released first and the fixture last.
    m_session.reset();
    m_db.reset();
}

RollSave::Inputs TstRollRecords::newRoll() const
{
    // One roll for the seeded order: machine M01, shift D, order serial 1. As saveWritesOneRow
    // checks, iptIndex -1 ends up as IPT_CODE 04, and the caption 12.31kg ends up as REAL_KG 12.31
    // with WEIGHT 12.4.
    RollSave::Inputs in;
    in.jobDate = QStringLiteral("2024/03/05");
    in.machCode = QStringLiteral("M01");
    in.styleNo = QStringLiteral("ST-100");
    in.comCode = QStringLiteral("C001");
    in.wsName = QStringLiteral("Jersey 30s");
    in.dayGubun = QStringLiteral("D");
    in.ordSerl = QStringLiteral("1");
    in.workerCode = QStringLiteral("E002");
    in.rollNo = QStringLiteral("K-01-24030501");
    in.lotNo = QStringLiteral("L-7");
    in.passCom = QStringLiteral("P7");
    in.rpm = QStringLiteral("24");
    in.rollCount = QStringLiteral("120");
    in.weightCaption = QStringLiteral("12.31kg");
    in.iptIndex = -1;
    return in;
}

ShiftRoll TstRollRecords::listedRoll(const QString& rollNum, const QString& lot)
{
    // Reads the list as the screen shows the D shift of department 01 and machine M01, so the roll
    // carries whatever keys the list gives it.
    const ShiftList::Result r =
        ShiftList::load(*m_session, {QStringLiteral("2024/03/05"), QStringLiteral("D"), QStringLiteral("01"),
                                     QStringLiteral("M01")});
    for (const ShiftRoll& roll : r.rolls) {
        // An empty lot matches any lot, which picks the first listed row with that number. With no
        // match, a default ShiftRoll comes back and the caller's own checks fail on it.
        if (roll.rollNo == rollNum && (lot.isEmpty() || roll.lotNo == lot))
            return roll;
    }
    return ShiftRoll();
}

QStringList TstRollRecords::dayMake(const QString& where)
{
    // The where text is spliced in as given, and the default 1 = 1 keeps every row. Ordering by
    // roll number and then lot makes the result comparable as a list.
    return RollSeed::rows(
        *m_db, QStringLiteral("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, RPM, "
                              "THIS_COUNT, WEIGHT, REAL_KG, IPT_CODE, MANAGER, PASS_COM, INS_DATE, "
                              "INS_SCODE FROM MK_DAYMAKE WHERE ") +
                   where + QStringLiteral(" ORDER BY ROLL_NUM, LOT_NO"));
}

void TstRollRecords::saveWritesOneRow()
{
    // savePlan may give no plan; the test stops here in that case instead of dereferencing it.
    const auto plan = RollSave::savePlan(newRoll());
    QVERIFY(plan);
    const WriteOutcome out = runWritePlan(*m_session, *plan);
    QVERIFY2(out.done, qPrintable(out.reason));
    // MANAGER and INS_SCODE both take the worker E002, and INS_DATE takes the pinned clock.
    QCOMPARE(dayMake(),
             QStringList{QStringLiteral("2024/03/05|M01|1|D|K-01-24030501|L-7|24|120|12.4|12.31|04|"
                                        "E002|P7|2024-03-05 10:15:30.000|E002")});
    // The order's summary row counts one roll and carries the same 12.4 as the roll's WEIGHT.
    QCOMPARE(RollSeed::rows(*m_db,
                            QStringLiteral("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT, "
                                           "ROLL_CNT FROM MK_DAYMAKE_MAIN")),
             QStringList{QStringLiteral("2024/03/05|M01|1|D|L-7|12.4|1")});
}

void TstRollRecords::refusedSaveWritesNothing()
{
    // The same roll again: the database refuses the second insert.
    QVERIFY(runWritePlan(*m_session, *RollSave::savePlan(newRoll())).done);
    RollSave::Inputs again = newRoll();
    // A different weight shows whether any part of the refused plan got through: the summary must
    // still hold 12.4.
    again.weightCaption = QStringLiteral("30.0");
    const WriteOutcome out = runWritePlan(*m_session, *RollSave::savePlan(again));
    QVERIFY(!out.done);
    QVERIFY(!out.reason.isEmpty());
    QCOMPARE(dayMake().size(), 1);
    QCOMPARE(RollSeed::rows(*m_db, QStringLiteral("SELECT WEIGHT FROM MK_DAYMAKE_MAIN")),
             QStringList{QStringLiteral("12.4")});
    // The connection is usable afterwards: no transaction was left open.
    RollSave::Inputs next = newRoll();
    // A new roll number, so this save is not refused like the one before.
    next.rollNo = QStringLiteral("K-01-24030502");
    QVERIFY(runWritePlan(*m_session, *RollSave::savePlan(next)).done);
    QCOMPARE(dayMake().size(), 2);
}

void TstRollRecords::saveWithoutConnectionWritesNothing()
{
    // A default-constructed session has no database behind it, so the plan fails with a reason and
    // writes no row.
    DbSession detached;
    const WriteOutcome out = runWritePlan(detached, *RollSave::savePlan(newRoll()));
    QVERIFY(!out.done);
    QVERIFY(!out.reason.isEmpty());
    QVERIFY(dayMake().isEmpty());
}

void TstRollRecords::modifyCounterOnly()
{
    // Seeded with inspection code 02, so that passing view.iptIndex back unchanged can be checked
    // to give 02 again.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-1"), 18.3, QStringLiteral("02")));
    const ShiftRoll roll = listedRoll(QStringLiteral("R01"));
    QCOMPARE(roll.rollNo, QStringLiteral("R01"));
    const RollCorrection::EntryView view = RollCorrection::entryView(roll);
    // Only the counter changes; lot, PASS_COM and inspection index come from the roll's own entry
    // view.
    const RollCorrection::Entry entry{view.lotNo, view.passCom, QStringLiteral("130"), view.iptIndex};
    const WriteOutcome out = runWritePlan(*m_session, *RollCorrection::modifyPlan(roll, entry));
    QVERIFY2(out.done, qPrintable(out.reason));
    // THIS_COUNT becomes 130 while RPM, the weights, the worker and the seeded INS_DATE stay, so a
    // correction does not restamp the insert time.
    QCOMPARE(dayMake(), QStringList{QStringLiteral("2024/03/05|M01|1|D|R01|L-1|24|130|18.3|18.3|02|E001|P1|"
                                                   "2024-01-01 08:00:00.000|E001")});
    // The order takes the roll's lot, PASS_COM, inspection room and worker.
    QCOMPARE(
        RollSeed::rows(*m_db, QStringLiteral("SELECT LOT_NO, PASS_COM, IPT_CODE, WORK_ID FROM MK_ROLL_ORDER "
                                             "WHERE MACH_CODE = 'M01' AND SERL = 1")),
        QStringList{QStringLiteral("L-1|P1|02|E001")});
}

void TstRollRecords::refusedOrderStatementKeepsTheRoll()
{
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-1"), 18.3));
    const ShiftRoll roll = listedRoll(QStringLiteral("R01"));
    // The trigger makes every update of MK_ROLL_ORDER abort with the text order locked, and the
    // outcome's reason must carry that text.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER TEST_REFUSE BEFORE UPDATE ON MK_ROLL_ORDER "
                                      "BEGIN SELECT RAISE(ABORT, 'order locked'); END")));
    const RollCorrection::Entry entry{QStringLiteral("L-2"), QStringLiteral("P2"), QStringLiteral("130"), 3};
    const WriteOutcome out = runWritePlan(*m_session, *RollCorrection::modifyPlan(roll, entry));
    QVERIFY(!out.done);
    QVERIFY2(out.reason.contains(QStringLiteral("order locked")), qPrintable(out.reason));
    // The whole plan is undone: the roll keeps lot L-1, counter 100 and IPT_CODE 01, although the
    // entry asked for L-2, 130 and index 3.
    QCOMPARE(dayMake(QStringLiteral("ROLL_NUM = 'R01'")),
             QStringList{QStringLiteral("2024/03/05|M01|1|D|R01|L-1|24|100|18.3|18.3|01|E001|P1|"
                                        "2024-01-01 08:00:00.000|E001")});
    // The summary keeps lot L-1 as well.
    QCOMPARE(RollSeed::rows(*m_db, QStringLiteral("SELECT LOT_NO FROM MK_DAYMAKE_MAIN")),
             QStringList{QStringLiteral("L-1")});
}

void TstRollRecords::correctionOfAVanishedRollFails_data()
{
    // meanwhile runs after the roll was listed; modify chooses modifyPlan over deletePlan.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("modify");
    QTest::newRow("roll deleted, modify") << "DELETE FROM MK_DAYMAKE" << true;
    QTest::newRow("roll deleted, delete") << "DELETE FROM MK_DAYMAKE" << false;
    // The row still exists but now holds lot L-X, so a delete keyed on the listed lot L-1 matches
    // nothing.
    QTest::newRow("lot changed elsewhere, delete") << "UPDATE MK_DAYMAKE SET LOT_NO = 'L-X'" << false;
}

void TstRollRecords::correctionOfAVanishedRollFails()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, modify);
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-1"), 18.3));
    const ShiftRoll roll = listedRoll(QStringLiteral("R01"));
    // Another terminal changes the data while this one shows the roll.
    QVERIFY(m_db->exec(meanwhile));
    // Taken after the outside change, so the comparison checks only what the failed plan did.
    const QStringList before = dayMake();
    const RollCorrection::Entry entry{QStringLiteral("L-1"), QStringLiteral("P1"), QStringLiteral("130"), 1};
    // Both plans are built from the stale listed roll.
    const auto plan = modify ? RollCorrection::modifyPlan(roll, entry) : RollCorrection::deletePlan(roll);
    QVERIFY(plan);
    const WriteOutcome out = runWritePlan(*m_session, *plan);
    QVERIFY(!out.done);
    QCOMPARE(dayMake(), before);
}

void TstRollRecords::correctionKeepsTheRollWhenTheOrderMatchesNoRow_data()
{
    // Each row makes the correction's order update match zero rows: the order is removed, or
    // BODY_GUBUN, or SMP_NO and BODY_GUBUN, become NULL.
    QTest::addColumn<QString>("orderRow");
    QTest::newRow("order gone") << "DELETE FROM MK_ROLL_ORDER";
    // '' = NULL matches nothing, as on a mill's server.
    QTest::newRow("NULL BODY_GUBUN") << "UPDATE MK_ROLL_ORDER SET BODY_GUBUN = NULL";
    QTest::newRow("NULL SMP_NO and BODY_GUBUN")
        << "UPDATE MK_ROLL_ORDER SET SMP_NO = NULL, BODY_GUBUN = NULL";
}

// The order update matches no row: the roll is still corrected, the order rows stay as they were,
// and rolls of such an order are saved and summed (under '').
void TstRollRecords::correctionKeepsTheRollWhenTheOrderMatchesNoRow()
{
    QFETCH(QString, orderRow);
    // The order is changed before the roll is seeded, so the roll is stored against the order as
    // it now stands.
    QVERIFY(m_db->exec(orderRow));
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-1"), 18.3));
    const ShiftRoll roll = listedRoll(QStringLiteral("R01"));
    const QString orders =
        QStringLiteral("SELECT SERL, SMP_NO, BODY_GUBUN, LOT_NO, PASS_COM, IPT_CODE, WORK_ID "
                       "FROM MK_ROLL_ORDER ORDER BY MACH_CODE, SERL");
    // Snapshot of every order row, compared after the correction to show that none changed.
    const QStringList before = RollSeed::rows(*m_db, orders);
    const RollCorrection::Entry entry{QStringLiteral("L-2"), QStringLiteral("P2"), QStringLiteral("130"), 3};
    const WriteOutcome out = runWritePlan(*m_session, *RollCorrection::modifyPlan(roll, entry));
    QVERIFY2(out.done, qPrintable(out.reason));
    // The roll still takes lot L-2, PASS_COM P2, counter 130 and index 3 as IPT_CODE 03.
    QCOMPARE(dayMake(QStringLiteral("ROLL_NUM = 'R01'")),
             QStringList{QStringLiteral("2024/03/05|M01|1|D|R01|L-2|24|130|18.3|18.3|03|E001|P2|"
                                        "2024-01-01 08:00:00.000|E001")});
    QCOMPARE(RollSeed::rows(*m_db, orders), before);
}

void TstRollRecords::deleteRemovesExactlyOneRow()
{
    // Roll number R01 is seeded in lots L-1 and L-2 with 15 each, and R02 in L-1 with 16.
    for (const char* lot : {"L-1", "L-2"}) {
        QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"),
                               QStringLiteral("D"), 1, QStringLiteral("R01"), QLatin1String(lot), 15));
    }
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R02"), QStringLiteral("L-1"), 16));
    ShiftRoll roll = listedRoll(QStringLiteral("R01"), QStringLiteral("L-1"));
    // A lot chosen during the correction does not change which row goes.
    roll.lotNo = QStringLiteral("L-2");
    const WriteOutcome out = runWritePlan(*m_session, *RollCorrection::deletePlan(roll));
    QVERIFY2(out.done, qPrintable(out.reason));
    // Only R01 in L-1 is gone; the same number in L-2 and roll R02 stay.
    QCOMPARE(RollSeed::rows(
                 *m_db, QStringLiteral("SELECT ROLL_NUM, LOT_NO FROM MK_DAYMAKE ORDER BY ROLL_NUM, LOT_NO")),
             (QStringList{QStringLiteral("R01|L-2"), QStringLiteral("R02|L-1")}));
    // The per-lot summary follows: L-1 keeps only R02's 16, and L-2 keeps its 15.
    QCOMPARE(
        RollSeed::rows(*m_db, QStringLiteral("SELECT LOT_NO, WEIGHT FROM MK_DAYMAKE_MAIN ORDER BY LOT_NO")),
        (QStringList{QStringLiteral("L-1|16"), QStringLiteral("L-2|15")}));
}

void TstRollRecords::rollNumberOfTwoLotsIsNotRewritten()
{
    // The correction names the roll without its lot: where a roll number is listed in two lots it
    // would rewrite both rows, so it is refused and both stay as they were.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-1"), 15));
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-2"), 17));
    const QStringList before = dayMake();
    // The roll is picked together with its lot, yet the modify plan must still fail for it.
    const ShiftRoll roll = listedRoll(QStringLiteral("R01"), QStringLiteral("L-1"));
    const RollCorrection::Entry entry{QStringLiteral("L-1"), QStringLiteral("P1"), QStringLiteral("130"), 1};
    QVERIFY(!runWritePlan(*m_session, *RollCorrection::modifyPlan(roll, entry)).done);
    QCOMPARE(dayMake(), before);
}

QTEST_GUILESS_MAIN(TstRollRecords)
#include "tst_roll_records.moc"
