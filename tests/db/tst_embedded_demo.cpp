// Demo data: what a new user finds on any day, one query per property.
#include "EmbeddedTestDb.h"

#include "db/embedded/DemoData.h"

#include <QtTest>
#include <memory>

// The test class builds one demo database in initTestCase and shares it across every test slot.
// Most tests only query it; refusesADatabaseWithData calls DemoData::create on it again and checks
// that nothing changed. Query results come back as rows with columns joined by '|', so expected
// values are written as strings like "1|1|1".
class TestEmbeddedDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sevenDepartmentsOneEmptyOneLarge();
    void dayOrdersAroundTodayInAllShifts();
    void boardShowsManyNoneAndHiddenOrders();
    void everyOrderHasItsNames();
    void someOrdersHoldNullKeysAsAMillsDo();
    void sampleOrdersComeFromTheSampleTables();
    void customer0002HasOrders();
    void teamsHaveActiveWorkers();
    void dayOrderWorkersBelongToTheDepartmentTeam();
    void anOrderHasMoreThanTwentyLots();
    void everyOrderLotIsAllowed();
    void todaysOrdersCanBeTaken();
    void rollsFillTheSummariesByTrigger();
    void rollNumbersFollowTheMachineAndDate();
    void rollsInTodaysDayShiftAndTheShiftBefore();
    void requirementLinesForSeveralCustomersAndStyles();
    void textileGroupsListBlankFirst();
    void sameDayGivesTheSameData();
    void refusesADatabaseWithData();

private:
    // Formats a day relative to m_today the way the tables store dates, e.g. date(-1) gives
    // "2024/02/28" and date(1) gives "2024/03/01".
    QString date(int offset) const { return m_today.addDays(offset).toString("yyyy/MM/dd"); }
    // Dereferences m_db, so it is only valid between initTestCase and cleanupTestCase.
    EmbeddedTestDb& t() { return *m_db; }

    // A leap day, so yesterday and tomorrow cross month ends.
    const QDate m_today{2024, 2, 29};
    // Created in initTestCase and released in cleanupTestCase.
    std::unique_ptr<EmbeddedTestDb> m_db;
};

namespace {

// Lists each table name followed by all of its rows in rowid order, so two databases compare equal
// only if they have the same tables holding the same rows in the same insertion order.
QStringList dump(EmbeddedTestDb& db)
{
    QStringList out;
    for (const QString& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        out << table << db.rows("SELECT * FROM " + table + " ORDER BY rowid");
    return out;
}

} // namespace

void TestEmbeddedDemo::initTestCase()
{
    // If construction fails, error() explains why, and the demo data is never created.
    m_db = std::make_unique<EmbeddedTestDb>(false);
    QVERIFY2(t().ok(), qPrintable(t().error()));
    QString error;
    // Every other test reads the data made here for the fixed leap day.
    QVERIFY2(DemoData::create(t().db(), m_today, &error), qPrintable(error));
}

void TestEmbeddedDemo::cleanupTestCase()
{
    m_db.reset();
}

void TestEmbeddedDemo::sevenDepartmentsOneEmptyOneLarge()
{
    // Counts only machines with USE_YN = 'Y' in each department and buckets the count: 0 is none,
    // 31 to 70 is large, above 70 is too many, otherwise some. For example, 40 machines in use
    // give "01:large".
    QCOMPARE(t().rows("SELECT FT_CODE || ':' || CASE WHEN SUM(USE_YN = 'Y') = 0 THEN 'none' "
                      "WHEN SUM(USE_YN = 'Y') > 70 THEN 'too many' WHEN SUM(USE_YN = 'Y') > 30 THEN 'large' "
                      "ELSE 'some' END FROM MK_MACHINE GROUP BY FT_CODE ORDER BY FT_CODE"),
             (QStringList{"01:large", "02:some", "03:some", "04:some", "05:none", "06:some", "07:some"}));
}

void TestEmbeddedDemo::dayOrdersAroundTodayInAllShifts()
{
    // Every visible roll order but one has a day order on each of the three dates and shifts.
    const QString sql =
        QString("SELECT COUNT(*), SUM((SELECT COUNT(*) FROM MK_DAY_ORDER B WHERE B.MACH_CODE = "
                "A.MACH_CODE AND B.ORD_SERL = A.SERL AND B.ORDER_DATE IN ('%1', '%2', '%3') "
                "AND B.DAY_GUBUN IN ('D', 'N', 'V')) = 9) "
                "FROM MK_ROLL_ORDER A WHERE A.HIDE_YN <> 'Y'")
            .arg(date(-1), date(0), date(1));
    // The query returns one row, "total|complete"; missing columns fall back to 0.
    const QStringList row = t().rows(sql).value(0).split('|');
    QVERIFY(row.value(0).toInt() > 100);
    // An order counts as complete when exactly nine day orders match it, three dates times three
    // shifts, so exactly one visible order may fall short.
    QCOMPARE(row.value(1).toInt(), row.value(0).toInt() - 1);
}

void TestEmbeddedDemo::boardShowsManyNoneAndHiddenOrders()
{
    // Visible orders per machine in use: one machine has more than the five panels, one has none,
    // and one order is closed.
    QCOMPARE(
        t().rows("SELECT MAX(n) > 5, MIN(n) = 0, (SELECT COUNT(*) FROM MK_ROLL_ORDER WHERE HIDE_YN = 'Y') "
                 "FROM (SELECT (SELECT COUNT(*) FROM MK_ROLL_ORDER A JOIN MK_JSTYLE Z ON Z.PO_NO = A.PO_NO "
                 "AND Z.COM_CODE = A.COM_CODE WHERE A.MACH_CODE = E.MACH_CODE AND A.HIDE_YN <> 'Y') AS n "
                 "FROM MK_MACHINE E WHERE E.USE_YN = 'Y')"),
        QStringList{"1|1|1"});
}

void TestEmbeddedDemo::everyOrderHasItsNames()
{
    // Ordinary orders: style, worksheet and pattern; customer and worker of every day order.
    QCOMPARE(t().value("SELECT COUNT(*) FROM MK_ROLL_ORDER A "
                       "LEFT JOIN MK_JSTYLE Z ON Z.PO_NO = A.PO_NO AND Z.COM_CODE = A.COM_CODE "
                       "LEFT JOIN MK_WORKSHEET Y ON Y.PO_NO = A.PO_NO AND Y.COM_CODE = A.COM_CODE "
                       "AND Y.WS_SERL = A.WS_SERL "
                       "LEFT JOIN MK_WS_PATTERN C ON C.PO_NO = A.PO_NO AND C.COM_CODE = A.COM_CODE "
                       "AND C.WS_SERL = A.WS_SERL AND C.NAME_NO = A.NAME_NO "
                       "LEFT JOIN TSL15 F ON F.CODE = A.COM_CODE "
                       "WHERE F.SNAME IS NULL OR Z.STYLE_NO IS NULL "
                       "OR (Z.STYLE_NO <> '샘플' AND (Y.WS_NAME IS NULL OR C.GUBUN_NAME IS NULL))")
                 .toInt(),
             0);
}

void TestEmbeddedDemo::someOrdersHoldNullKeysAsAMillsDo()
{
    // Ordinary orders only, and none on the first machine of the first department (the demo's first
    // order).
    QVERIFY(
        t().value("SELECT COUNT(*) FROM MK_ROLL_ORDER WHERE SMP_NO IS NULL AND BODY_GUBUN IS NULL").toInt() >
        0);
    // None of the '샘플'-style orders, and no order on the lowest-coded machine of department 01,
    // may have a NULL SMP_NO.
    QCOMPARE(t().value("SELECT COUNT(*) FROM MK_ROLL_ORDER A JOIN MK_MACHINE E ON E.MACH_CODE = A.MACH_CODE "
                       "JOIN MK_JSTYLE Z ON Z.PO_NO = A.PO_NO AND Z.COM_CODE = A.COM_CODE "
                       "WHERE A.SMP_NO IS NULL AND (Z.STYLE_NO = '샘플' OR (E.FT_CODE = '01' AND "
                       "E.MACH_CODE = (SELECT MIN(MACH_CODE) FROM MK_MACHINE WHERE FT_CODE = '01')))")
                 .toInt(),
             0);
}

void TestEmbeddedDemo::sampleOrdersComeFromTheSampleTables()
{
    // The board's sample name: sample style, requested fabric, body class and sample pattern, by
    // the name number (order board) and by the worksheet line (roll list) alike.
    const QStringList names = t().rows(
        "SELECT '[샘플]' || H.STYLE_NO || ' ' || G.WS_NAME || '(' || I.CLASS_NAME || ') - ' || J.GUBUN_NAME "
        "FROM MK_ROLL_ORDER A JOIN MK_JSTYLE Z ON Z.PO_NO = A.PO_NO AND Z.COM_CODE = A.COM_CODE "
        "LEFT JOIN SMP_REQ G ON G.SMP_NO = A.SMP_NO AND G.BODY_GUBUN = A.BODY_GUBUN AND G.SERL = A.NAME_NO "
        "AND G.SERL = A.WS_SERL "
        "LEFT JOIN SMP_MAIN H ON H.SMP_NO = G.SMP_NO "
        "LEFT JOIN TCF011 I ON I.UPMUGU_CODE = '30' AND I.BULRU_CODE = '20' AND I.CLASS_CODE = G.BODY_GUBUN "
        "LEFT JOIN SMP_PATTERN J ON J.SMP_NO = A.SMP_NO AND J.BODY_GUBUN = A.BODY_GUBUN AND J.SERL = "
        "A.NAME_NO "
        "WHERE Z.STYLE_NO = '샘플' ORDER BY A.MACH_CODE");
    // In SQLite, || with a NULL operand yields NULL, so a failed LEFT JOIN would leave no proper
    // name. These checks reject any of the three sample rows whose name did not come through in
    // full.
    QCOMPARE(names.size(), 3);
    for (const QString& n : names)
        QVERIFY2(n.startsWith("[샘플]") && n.contains('(') && !n.contains("NULL"), qPrintable(n));
}

void TestEmbeddedDemo::customer0002HasOrders()
{
    // Checks that today's board has at least one visible order for customer 0002.
    QVERIFY(
        t().value(QString(
                      "SELECT COUNT(*) FROM MK_ROLL_ORDER A JOIN MK_DAY_ORDER B ON B.MACH_CODE = A.MACH_CODE "
                      "AND B.ORD_SERL = A.SERL WHERE A.COM_CODE = '0002' AND A.HIDE_YN <> 'Y' "
                      "AND B.ORDER_DATE = '%1'")
                      .arg(date(0)))
            .toInt() > 0);
}

void TestEmbeddedDemo::teamsHaveActiveWorkers()
{
    // Only active users (USE_OX = '0') are counted. A team of 41 to 80 reads "two pages", and only
    // team 3011 is expected to be that large.
    QCOMPARE(
        t().rows(
            "SELECT TEAM_CODE, CASE WHEN COUNT(*) > 80 THEN 'too many' WHEN COUNT(*) > 40 THEN 'two pages' "
            "ELSE 'one page' END FROM TCFUSER WHERE USE_OX = '0' GROUP BY TEAM_CODE ORDER BY TEAM_CODE"),
        (QStringList{"3011|two pages", "3012|one page", "3013|one page", "3021|one page", "3022|one page",
                     "3023|one page", "3031|one page"}));
}

void TestEmbeddedDemo::dayOrderWorkersBelongToTheDepartmentTeam()
{
    // Department n's team is the n-th of 3011, 3012, 3013, 3021, 3022, 3023, 3031.
    QCOMPARE(
        t().value("WITH TEAM(FT_CODE, TEAM_CODE) AS (VALUES ('01', '3011'), ('02', '3012'), ('03', '3013'), "
                  "('04', '3021'), ('05', '3022'), ('06', '3023'), ('07', '3031')) "
                  "SELECT COUNT(*) FROM MK_DAY_ORDER B JOIN MK_MACHINE E ON E.MACH_CODE = B.MACH_CODE "
                  "JOIN TEAM T ON T.FT_CODE = E.FT_CODE "
                  "LEFT JOIN TCFUSER D ON D.EMP_CODE = B.WORK_ID AND D.USE_OX = '0' AND D.TEAM_CODE = "
                  "T.TEAM_CODE "
                  "WHERE D.EMP_CODE IS NULL")
            .toInt(),
        0);
}

void TestEmbeddedDemo::anOrderHasMoreThanTwentyLots()
{
    // The lot procedure, as the lot panel calls it, for every visible ordinary order of today.
    const QStringList orders =
        t().rows("SELECT DISTINCT COM_CODE, PO_NO, WS_SERL, NAME_NO FROM MK_ROLL_ORDER "
                 "WHERE HIDE_YN <> 'Y' AND SMP_NO = ''");
    int most = 0;
    for (const QString& o : orders) {
        const QStringList k = o.split('|');
        // Arguments are passed as SQL literals, so the caller adds the quotes. The order is
        // customer, PO, worksheet line, name number, today, and two empty strings. An empty result
        // means no SQL was produced.
        const QString sql = t().procedureSql("CHK_LOT_NO_PASS_COM_MULTI",
                                             {"'" + k[0] + "'", "'" + k[1] + "'", "'" + k[2] + "'",
                                              "'" + k[3] + "'", "'" + date(0) + "'", "''", "''"});
        QVERIFY(!sql.isEmpty());
        most = qMax(most, int(t().rows(sql).size()));
    }
    // The largest lot list must hold 21 to 60 rows.
    QVERIFY2(most > 20 && most <= 60, qPrintable(QString::number(most)));
}

void TestEmbeddedDemo::everyOrderLotIsAllowed()
{
    // Every order, hidden or not, needs a matching KT_LOT_PASS row dated yesterday or earlier.
    // IFNULL turns NULL sample keys into '' so they match the stored empty strings.
    QCOMPARE(
        t().value(
               QString("SELECT COUNT(*) FROM MK_ROLL_ORDER A WHERE NOT EXISTS (SELECT 1 FROM KT_LOT_PASS L "
                       "WHERE L.COM_CODE = A.COM_CODE AND L.PO_NO = A.PO_NO AND L.WS_SERL = A.WS_SERL "
                       "AND L.NAME_NO = A.NAME_NO AND L.SMP_NO = IFNULL(A.SMP_NO, '') "
                       "AND L.BODY_GUBUN = IFNULL(A.BODY_GUBUN, '') "
                       "AND L.LOT_NO = A.LOT_NO AND L.PASS_COM = A.PASS_COM AND L.PASS_DATE <= '%1')")
                   .arg(date(-1)))
            .toInt(),
        0);
}

void TestEmbeddedDemo::todaysOrdersCanBeTaken()
{
    // A new user's first touch on an order must open the roll entry, not refuse it as over-produced:
    // every visible order with a day order today has a shift of rolls (200 kg) still to make.
    const QStringList tight = t().rows(
        QString("SELECT A.MACH_CODE || '/' || A.SERL || ': ' || MAKE_JAN(A.COM_CODE, A.PO_NO, A.WS_SERL, "
                "A.NAME_NO, IFNULL(A.SMP_NO, ''), IFNULL(A.BODY_GUBUN, '')) FROM MK_ROLL_ORDER A WHERE "
                "A.HIDE_YN <> 'Y' "
                "AND EXISTS (SELECT 1 FROM MK_DAY_ORDER B WHERE B.MACH_CODE = A.MACH_CODE "
                "AND B.ORD_SERL = A.SERL AND B.ORDER_DATE = '%1') "
                "AND MAKE_JAN(A.COM_CODE, A.PO_NO, A.WS_SERL, A.NAME_NO, IFNULL(A.SMP_NO, ''), "
                "IFNULL(A.BODY_GUBUN, '')) > -200")
            .arg(date(0)));
    QVERIFY2(tight.isEmpty(), qPrintable(tight.join(", ")));
    // The sample orders count too (they take their weight from the sample request).
    QCOMPARE(t().value(QString("SELECT COUNT(*) FROM MK_ROLL_ORDER A JOIN MK_DAY_ORDER B ON B.MACH_CODE = "
                               "A.MACH_CODE AND B.ORD_SERL = A.SERL WHERE A.SMP_NO <> '' AND B.ORDER_DATE = "
                               "'%1' AND B.DAY_GUBUN = 'D'")
                           .arg(date(0)))
                 .toInt(),
             3);
}

void TestEmbeddedDemo::rollsFillTheSummariesByTrigger()
{
    // Requires more than 50 roll rows.
    QVERIFY(t().value("SELECT COUNT(*) FROM MK_DAYMAKE").toInt() > 50);
    // MK_DAYMAKE_MAIN must equal the per-key weight sums of MK_DAYMAKE. Rounding to six places
    // keeps floating-point summation order from causing mismatches.
    QCOMPARE(
        t().rows(
            "SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, ROUND(WEIGHT, 6) FROM MK_DAYMAKE_MAIN "
            "ORDER BY 1, 2, 3, 4, 5"),
        t().rows(
            "SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, ROUND(SUM(WEIGHT), 6) FROM MK_DAYMAKE "
            "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5"));
}

void TestEmbeddedDemo::rollNumbersFollowTheMachineAndDate()
{
    // Machine name, "-", YYMMDD of the job date, a two-digit serial counting up over the day's
    // shifts; recorded weights within the scale's range.
    QCOMPARE(t().value("SELECT COUNT(*) FROM MK_DAYMAKE A JOIN MK_MACHINE E ON E.MACH_CODE = A.MACH_CODE "
                       "WHERE A.ROLL_NUM NOT GLOB E.MACH_NAME || '-' || substr(A.JOB_DATE, 3, 2) || "
                       "substr(A.JOB_DATE, 6, 2) || substr(A.JOB_DATE, 9, 2) || '[0-9][0-9]' "
                       "OR A.REAL_KG < 1 OR A.REAL_KG > 40 OR A.WEIGHT < A.REAL_KG")
                 .toInt(),
             0);
    // For each machine and date, the roll count must equal the highest serial, e.g. five rolls
    // need a top serial of 05.
    QCOMPARE(t().value("SELECT COUNT(*) FROM (SELECT MACH_CODE, JOB_DATE, COUNT(*) AS n, "
                       "MAX(CAST(substr(ROLL_NUM, -2) AS INTEGER)) AS top FROM MK_DAYMAKE GROUP BY 1, 2) "
                       "WHERE n <> top")
                 .toInt(),
             0);
}

void TestEmbeddedDemo::rollsInTodaysDayShiftAndTheShiftBefore()
{
    // Rolls exist for yesterday's D, N and V shifts and for today's day shift only.
    QCOMPARE(t().rows(QString("SELECT JOB_DATE, DAY_GUBUN FROM MK_DAYMAKE_MAIN GROUP BY 1, 2 ORDER BY 1, 2")),
             (QStringList{date(-1) + "|D", date(-1) + "|N", date(-1) + "|V", date(0) + "|D"}));
}

void TestEmbeddedDemo::requirementLinesForSeveralCustomersAndStyles()
{
    // The procedure takes 13 literal arguments, with today's date first.
    const QString sql = t().procedureSql("FJFQ0107_4", {"'" + date(0) + "'", "''", "''", "'-1'", "''", "''",
                                                        "''", "0", "''", "''", "''", "''", "''"});
    QVERIFY(!sql.isEmpty());
    // Wraps the procedure SQL as a subquery. It requires at least 3 customers, at least 5 styles,
    // and some rows with positive DAY_KG and with a non-empty SOYO_MEMO.
    QCOMPARE(
        t().rows("SELECT COUNT(DISTINCT COM_CODE) >= 3, COUNT(DISTINCT STYLE_NO) >= 5, SUM(DAY_KG > 0) > 0, "
                 "SUM(SOYO_MEMO <> '') > 0 FROM (" +
                 sql + ")"),
        QStringList{"1|1|1|1"});
}

void TestEmbeddedDemo::textileGroupsListBlankFirst()
{
    // The blank row is selected once per MK_TEXTILE_GROUP row, and UNION collapses these into one,
    // so it appears only if the table has rows. The test requires its empty SORT_SEQ to sort ahead
    // of every real entry.
    const QStringList rows =
        t().rows("select '' as tg_code, '' as tg_name, '' AS SORT_SEQ from mk_textile_group union "
                 "SELECT LTRIM(RTRIM(TG_CODE)) as tg_code, LTRIM(RTRIM(TG_NAME)) as tg_name, SORT_SEQ FROM "
                 "MK_TEXTILE_GROUP "
                 "ORDER BY SORT_SEQ");
    QVERIFY(rows.size() > 2);
    // The blank row renders as three empty columns.
    QCOMPARE(rows.first(), QStringLiteral("||"));
    QVERIFY(rows.at(1).startsWith("01|"));
}

void TestEmbeddedDemo::sameDayGivesTheSameData()
{
    // A fresh database filled for the same day must match the shared one table by table and row by
    // row, so generation depends only on the date.
    EmbeddedTestDb again(false);
    QVERIFY2(again.ok(), qPrintable(again.error()));
    QString error;
    QVERIFY2(DemoData::create(again.db(), m_today, &error), qPrintable(error));
    QCOMPARE(dump(again), dump(t()));

    EmbeddedTestDb otherDay(false);
    QVERIFY2(otherDay.ok(), qPrintable(otherDay.error()));
    QVERIFY2(DemoData::create(otherDay.db(), m_today.addDays(1), &error), qPrintable(error));
    // Filled for the day after m_today, the earliest day order falls on m_today, one day before
    // the creation date.
    QCOMPARE(otherDay.value("SELECT MIN(ORDER_DATE) FROM MK_DAY_ORDER").toString(), date(0));
}

void TestEmbeddedDemo::refusesADatabaseWithData()
{
    // Snapshot taken before the refused call, to prove the refusal writes nothing.
    const QStringList before = dump(t());
    QString error;
    // The shared database already holds demo data, so a second create fails whatever date is
    // given.
    QVERIFY(!DemoData::create(t().db(), m_today.addDays(3), &error));
    QVERIFY2(error.contains("already"), qPrintable(error));
    QCOMPARE(dump(t()), before);
    // An invalid QDate is refused as well.
    QVERIFY(!DemoData::create(t().db(), QDate(), &error));
}

QTEST_MAIN(TestEmbeddedDemo)
#include "tst_embedded_demo.moc"
