/*
 * Checks the shift roll list, an order's lot list and a team's worker list as loaded from the
 * embedded database that RollSeed fills. Before each test, init builds a fresh DbTestFixture with
 * the base seed and opens one session on it, and cleanup drops that session before the fixture.
 * Each test adds its own orders, rolls, lots or workers through RollSeed or raw SQL. It then calls
 * a load function with the shared session and checks the status, the contents and the listing's
 * layout fields such as columns, rows and pages.
 */
#include "DbTestFixture.h"
#include "RollSeed.h"
#include "core/rolls/LotList.h"
#include "core/rolls/ShiftList.h"
#include "core/workers/WorkerList.h"

#include <QtTest>

// The lists of roll recording read from the embedded database: the shift's rolls, the lots of an
// order and the workers of a team.
class TstRollLists : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts from the base seed alone; a failed seed stops
    // that test at once.
    void init();
    // The session is reset before the fixture it came from, so it never outlives the database it
    // works on.
    void cleanup();
    void shiftListHoldsOnlyThatShift_data();
    void shiftListHoldsOnlyThatShift();
    void shiftListColumns();
    void shiftListTotals();
    void shiftListOfASampleOrder();
    void lotsOfAnOrder();
    void lotsOfASampleOrder();
    void lotSearchWithAQuote();
    void workersOfATeam();

private:
    // Passes the four filters to ShiftList::load in the order date, shift, department, machine, so
    // tests can give them as plain strings.
    ShiftList::Result list(const QString& date, const QString& shift, const QString& dept,
                           const QString& machine);

    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<DbSession> m_session;
};

void TstRollLists::init()
{
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RollSeed::base(*m_db));
    m_session = m_db->session();
}

void TstRollLists::cleanup()
{
    m_session.reset();
    m_db.reset();
}

ShiftList::Result TstRollLists::list(const QString& date, const QString& shift, const QString& dept,
                                     const QString& machine)
{
    return ShiftList::load(*m_session, {date, shift, dept, machine});
}

// Each row changes one filter against the seeds below: date, shift, machine or department. The
// last rows show that M03 lists nothing under department 01 but E1 under 02, and that an empty
// machine lists nothing rather than every machine.
void TstRollLists::shiftListHoldsOnlyThatShift_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QStringList>("rolls");
    QTest::newRow("M01 day shift") << "2024/03/05"
                                   << "D"
                                   << "01"
                                   << "M01" << QStringList{QStringLiteral("A1"), QStringLiteral("A2")};
    QTest::newRow("M01 evening") << "2024/03/05"
                                 << "V"
                                 << "01"
                                 << "M01" << QStringList{QStringLiteral("B1")};
    QTest::newRow("M01 the day before") << "2024/03/04"
                                        << "D"
                                        << "01"
                                        << "M01" << QStringList{QStringLiteral("C1")};
    QTest::newRow("M02 of the same department") << "2024/03/05"
                                                << "D"
                                                << "01"
                                                << "M02" << QStringList{QStringLiteral("D1")};
    QTest::newRow("machine of another department") << "2024/03/05"
                                                   << "D"
                                                   << "01"
                                                   << "M03" << QStringList{};
    QTest::newRow("its own department") << "2024/03/05"
                                        << "D"
                                        << "02"
                                        << "M03" << QStringList{QStringLiteral("E1")};
    QTest::newRow("no machine chosen") << "2024/03/05"
                                       << "D"
                                       << "01"
                                       << "" << QStringList{};
}

void TstRollLists::shiftListHoldsOnlyThatShift()
{
    QFETCH(QString, date);
    QFETCH(QString, shift);
    QFETCH(QString, dept);
    QFETCH(QString, machine);
    QFETCH(QStringList, rolls);
    struct Seed
    {
        const char* machine;
        const char* date;
        const char* shift;
        int serl;
        const char* roll;
    };
    // One order and one roll per entry. A1 and A2 share machine, date, shift and order serial and
    // differ only in roll number, so one shift holds two rolls.
    const Seed seeds[] = {
        {"M01", "2024/03/05", "D", 1, "A1"}, {"M01", "2024/03/05", "D", 1, "A2"},
        {"M01", "2024/03/05", "V", 1, "B1"}, {"M01", "2024/03/04", "D", 1, "C1"},
        {"M02", "2024/03/05", "D", 1, "D1"}, {"M03", "2024/03/05", "D", 1, "E1"},
    };
    // Each seed's order goes in before its roll, with the same machine, serial, date and shift, so
    // the roll has an order to join to.
    for (const Seed& s : seeds) {
        QVERIFY(RollSeed::order(*m_db, QLatin1String(s.machine), s.serl, QLatin1String(s.date),
                                QLatin1String(s.shift)));
        QVERIFY(RollSeed::roll(*m_db, QLatin1String(s.machine), QLatin1String(s.date), QLatin1String(s.shift),
                               s.serl, QLatin1String(s.roll), QStringLiteral("L-1"), 10));
    }
    // A roll whose day order is missing (no style to join) is never listed.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 5,
                           QStringLiteral("A9"), QStringLiteral("L-1"), 10));

    const ShiftList::Result r = list(date, shift, dept, machine);
    QStringList got;
    for (const ShiftRoll& roll : r.rolls)
        got << roll.rollNo;
    // Sorting makes the check independent of the order in which the list returns rolls.
    got.sort();
    QCOMPARE(got, rolls);
    // Status is Empty exactly when no roll is expected, and Listed otherwise.
    QCOMPARE(r.status,
             rolls.isEmpty() ? ShiftList::Result::Status::Empty : ShiftList::Result::Status::Listed);
}

void TstRollLists::shiftListColumns()
{
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 1, QStringLiteral("2024/03/05"), QStringLiteral("V")));
    // One evening roll of 18.3 kg with the extra argument "03", to pin every cell the list shows
    // for a roll and the cells' order.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("V"), 1,
                           QStringLiteral("R01"), QStringLiteral("L-1"), 18.3, QStringLiteral("03")));
    const ShiftList::Result r =
        list(QStringLiteral("2024/03/05"), QStringLiteral("V"), QStringLiteral("01"), QStringLiteral("M01"));
    QCOMPARE(r.rolls.size(), 1);
    // Thirty cells in order. Shift V shows as "(Evening)". The fabric cell joins the style, name
    // and colour found at indexes 9, 12 and 14. The weight 18.3 appears at indexes 5 and 23, and
    // the "03" given to the roll lands at index 18.
    const QStringList expected{
        QStringLiteral("R01"),
        QStringLiteral("V"),
        QStringLiteral("(Evening)"),
        QStringLiteral("[ST-100] Jersey 30s - Navy"),
        QStringLiteral("500"),
        QStringLiteral("18.3"),
        QStringLiteral("01"),
        QStringLiteral("M01"),
        QStringLiteral("K-01 호기"),
        QStringLiteral("ST-100"),
        QStringLiteral("C001"),
        QStringLiteral("Alpha"),
        QStringLiteral("Jersey 30s"),
        QStringLiteral("2"),
        QStringLiteral("Navy"),
        QStringLiteral("E001"),
        QStringLiteral("Kim"),
        QStringLiteral("1"),
        QStringLiteral("03"),
        QStringLiteral("2024/03/05"),
        QStringLiteral("L-1"),
        QStringLiteral("24"),
        QStringLiteral("100"),
        QStringLiteral("18.3"),
        QStringLiteral("2400"),
        QStringLiteral("PO-1"),
        QStringLiteral("1"),
        QString(),
        QString(),
        QStringLiteral("P1"),
    };
    QCOMPARE(ShiftList::cellsOf(r.rolls.at(0)), expected);
}

void TstRollLists::shiftListTotals()
{
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 1, QStringLiteral("2024/03/05"), QStringLiteral("D")));
    // Twelve rolls of 1,234.5 kg in all, in two lots.
    for (int i = 1; i <= 12; ++i) {
        // Rolls R01 to R12 go to lot L-1 when odd and L-2 when even. Eleven weigh 103.0 and R12
        // weighs 101.5, so 11 × 103.0 + 101.5 = 1,234.5.
        QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"),
                               QStringLiteral("D"), 1, QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')),
                               i % 2 ? QStringLiteral("L-1") : QStringLiteral("L-2"),
                               i == 12 ? 101.5 : 103.0));
    }
    const ShiftList::Result r =
        list(QStringLiteral("2024/03/05"), QStringLiteral("D"), QStringLiteral("01"), QStringLiteral("M01"));
    QCOMPARE(r.status, ShiftList::Result::Status::Listed);
    QCOMPARE(r.rolls.size(), 12);
    QCOMPARE(ShiftList::countText(int(r.rolls.size())), QStringLiteral("12"));
    // The total gets a thousands separator, two decimals, two spaces and "(Kg)", so 1234.5 shows
    // as "1,234.50  (Kg)".
    QCOMPARE(ShiftList::totalKgText(r.totalKg), QStringLiteral("1,234.50  (Kg)"));
}

void TstRollLists::shiftListOfASampleOrder()
{
    // The order seeded with serial 2 lists as a sample: shift N shows as "(Night)", the roll
    // carries sample number S-9 and body B1, and the fabric text has nothing after its dash.
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 2, QStringLiteral("2024/03/05"), QStringLiteral("N")));
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("N"), 2,
                           QStringLiteral("S01"), QStringLiteral("L-1"), 5));
    const ShiftList::Result r =
        list(QStringLiteral("2024/03/05"), QStringLiteral("N"), QStringLiteral("01"), QStringLiteral("M01"));
    QCOMPARE(r.rolls.size(), 1);
    const ShiftRoll& roll = r.rolls.at(0);
    QCOMPARE(roll.shiftName, QStringLiteral("(Night)"));
    QCOMPARE(roll.wsName, QStringLiteral("Sample rib"));
    QCOMPARE(roll.fabricName, QStringLiteral("[샘플] Sample rib - "));
    QCOMPARE(roll.smpNo, QStringLiteral("S-9"));
    QCOMPARE(roll.bodyGubun, QStringLiteral("B1"));
}

void TstRollLists::lotsOfAnOrder()
{
    // Seeds 45 lots for the order in key; L43 is passed as the lot to make active.
    QVERIFY(RollSeed::lots(*m_db, 45));
    const LotList::QueryKey key{QStringLiteral("C001"),
                                QStringLiteral("ST-100"),
                                QStringLiteral("2"),
                                QStringLiteral("1"),
                                QStringLiteral("PO-1"),
                                QString(),
                                QString()};
    const LotList::Result r =
        LotList::load(*m_session, key, QStringLiteral("2024/03/05"), QString(), QStringLiteral("L43"));
    QCOMPARE(r.status, LotList::Result::Status::Listed);
    QCOMPARE(r.listing.lots.size(), 45);
    QCOMPARE(r.listing.columns, 6);
    // The layout puts the active lot L43 at column 5, row 3, with the listing starting at column
    // 5; at(5, 3) reading back P43 ties that cell to the lot.
    QCOMPARE(r.listing.activeColumn, 5);
    QCOMPARE(r.listing.activeRow, 3);
    QCOMPARE(r.listing.firstColumn, 5);
    QCOMPARE(r.listing.at(5, 3).passCom, QStringLiteral("P43"));

    // Lots passed after the job date do not count yet.
    const LotList::Result early =
        LotList::load(*m_session, key, QStringLiteral("2024/01/05"), QString(), QString());
    // With a January job date only 5 of the 45 lots count.
    QCOMPARE(early.listing.lots.size(), 5);
    const LotList::Result searched =
        LotList::load(*m_session, key, QStringLiteral("2024/03/05"), QStringLiteral("l4"), QString());
    QCOMPARE(searched.listing.lots.size(), 6); // L40..L45
}

void TstRollLists::lotsOfASampleOrder()
{
    QVERIFY(RollSeed::lots(*m_db, 3));
    // Three regular lots and two sample lots; the sample key with S-9 and B1 finds only the 2
    // sample lots.
    QVERIFY(RollSeed::lots(*m_db, 2, true));
    LotList::QueryKey key{QStringLiteral("C001"), QStringLiteral("샘플"), QStringLiteral("2"),
                          QStringLiteral("1"),    QStringLiteral("PO-S"), QStringLiteral("S-9"),
                          QStringLiteral("B1")};
    QCOMPARE(LotList::load(*m_session, key, QStringLiteral("2024/03/05"), QString(), QString())
                 .listing.lots.size(),
             2);
    // Not a sample style: the sample number and body are not passed, and the sample lots do not match.
    key.styleNo = QStringLiteral("ST-100");
    QCOMPARE(LotList::load(*m_session, key, QStringLiteral("2024/03/05"), QString(), QString()).status,
             LotList::Result::Status::Empty);
}

void TstRollLists::lotSearchWithAQuote()
{
    QVERIFY(RollSeed::lots(*m_db, 3));
    // The quote is doubled inside the SQL literal, so the stored lot number is O'7 with one quote.
    QVERIFY(m_db->exec(
        QStringLiteral("INSERT INTO KT_LOT_PASS (COM_CODE, PO_NO, WS_SERL, NAME_NO, LOT_NO, PASS_COM, "
                       "PASS_DATE) VALUES ('C001', 'PO-1', 1, 2, 'O''7', 'P', '2024/01/01')")));
    const LotList::QueryKey key{QStringLiteral("C001"),
                                QStringLiteral("ST-100"),
                                QStringLiteral("2"),
                                QStringLiteral("1"),
                                QStringLiteral("PO-1"),
                                QString(),
                                QString()};
    // Searching "o'" finds just that lot, so a quote in the search text is matched as a character
    // of the lot number.
    const LotList::Result r =
        LotList::load(*m_session, key, QStringLiteral("2024/03/05"), QStringLiteral("o'"), {});
    QCOMPARE(r.status, LotList::Result::Status::Listed);
    QCOMPARE(r.listing.lots.size(), 1);
    QCOMPARE(r.listing.lots.at(0).lotNo, QStringLiteral("O'7"));
    // A search worded like an always-true condition finds no lot, so the text is compared as a
    // value and does not change the statement's logic.
    QCOMPARE(LotList::load(*m_session, key, QStringLiteral("2024/03/05"), QStringLiteral("x' OR '1'='1"), {})
                 .status,
             LotList::Result::Status::Empty);
}

void TstRollLists::workersOfATeam()
{
    // Seeds 41 workers for team 3012, from W01 (T001) to W41 (T041). The extra row Q1 has USE_OX
    // '1', and the record count of 41 leaves it out.
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 41));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO TCFUSER (EMP_CODE, EMP_KNAME, TEAM_CODE, USE_OX) VALUES "
                                      "('Q1', 'Gone', '3012', '1')")));
    const WorkerList::Result r =
        WorkerList::load(*m_session, QStringLiteral("3012"), QStringLiteral("W41\r\n(T041)"));
    QCOMPARE(r.status, WorkerList::Result::Status::Listed);
    QCOMPARE(r.listing.recordCount, 41);
    QCOMPARE(r.listing.firstPage, 2);
    QCOMPARE(r.listing.active.column, 10);
    QCOMPARE(r.listing.active.row, 1);
    QCOMPARE(r.listing.codeAt(9, 1), QStringLiteral("T041"));
    // Each cell's text is the name, CRLF, then the code in parentheses.
    QCOMPARE(r.listing.textAt(2, 1), QStringLiteral("W01\r\n(T001)"));

    // The team of department 01 has the two base workers, by name.
    const WorkerList::Result base = WorkerList::load(*m_session, QStringLiteral("3011"), QString());
    // An empty selection still lists the team, with Kim at row 1 and Lee at row 2 of column 2.
    QCOMPARE(base.listing.workers.size(), 2);
    QCOMPARE(base.listing.textAt(2, 1), QStringLiteral("Kim\r\n(E001)"));
    QCOMPARE(base.listing.textAt(2, 2), QStringLiteral("Lee\r\n(E002)"));
}

QTEST_GUILESS_MAIN(TstRollLists)
#include "tst_roll_lists.moc"
