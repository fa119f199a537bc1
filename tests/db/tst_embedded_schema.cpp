// Schema of the embedded database: tables, indexes, repeatable creation, and the triggers that keep
// the roll summaries in step with the rolls.
#include "EmbeddedTestDb.h"

#include <QtTest>

// Each slot opens its own EmbeddedTestDb, so triggers and rows from one test never carry into
// another.
class TestEmbeddedSchema : public QObject
{
    Q_OBJECT

private slots:
    void tableHasColumns_data();
    void tableHasColumns();
    void perTouchQueriesUseAnIndex_data();
    void perTouchQueriesUseAnIndex();
    void createSchemaTwiceKeepsData();
    void failedCreationLeavesNothingBehind();
    void summariesFollowRollInsertUpdateDelete();
    void summariesMatchTheRollsAfterMixedChanges();
    void refusedRollChangesNoSummary();
    void rollKeyCompareAcceptsQuotedSerial();
};

void TestEmbeddedSchema::tableHasColumns_data()
{
    QTest::addColumn<QString>("table");
    // Columns are one space-separated string, split apart in tableHasColumns.
    QTest::addColumn<QString>("columns");
    // Every column that a statement of the program names.
    QTest::newRow("MK_MACHINE") << "MK_MACHINE"
                                << "MACH_CODE MACH_NAME USE_YN FT_CODE";
    QTest::newRow("MK_DEPT") << "MK_DEPT"
                             << "DEPT_CODE COM_CODE BUY_CODE DIV_CODE";
    QTest::newRow("MK_WORKSHEET") << "MK_WORKSHEET"
                                  << "COM_CODE PO_NO WS_SERL WS_NAME STYLE_NO BUY_CODE DIV_CODE TG_CODE";
    QTest::newRow("MK_JSTYLE") << "MK_JSTYLE"
                               << "COM_CODE PO_NO STYLE_NO IS_MAKE MAKE_DATE";
    QTest::newRow("MK_WS_PATTERN") << "MK_WS_PATTERN"
                                   << "COM_CODE PO_NO WS_SERL NAME_NO GUBUN_NAME";
    QTest::newRow("MK_ROLL_ORDER")
        << "MK_ROLL_ORDER"
        << "MACH_CODE SERL COM_CODE PO_NO WS_SERL NAME_NO SMP_NO BODY_GUBUN LOT_NO "
           "PASS_COM IPT_CODE WORK_ID CHIM_SU UNITCOUNT ROLL_KG WORK_TIME CHG_RATE "
           "HIDE_YN INS_DATE";
    QTest::newRow("MK_DAY_ORDER") << "MK_DAY_ORDER"
                                  << "MACH_CODE ORDER_DATE DAY_GUBUN ORD_SERL COM_CODE PO_NO WS_SERL NAME_NO "
                                     "SMP_NO BODY_GUBUN ORDER_KG TG_CODE TGT_RPM RPM THIS_COUNT ROLL_CNT "
                                     "ORDER_ID WORK_ID MACH_STATUS CHIM_SU";
    QTest::newRow("MK_DAYMAKE")
        << "MK_DAYMAKE"
        << "JOB_DATE MACH_CODE ORD_SERL DAY_GUBUN ROLL_NUM LOT_NO RPM THIS_COUNT WEIGHT "
           "REAL_KG IPT_CODE MANAGER PASS_COM INS_DATE INS_SCODE";
    QTest::newRow("MK_DAYMAKE_MAIN") << "MK_DAYMAKE_MAIN"
                                     << "JOB_DATE MACH_CODE ORD_SERL DAY_GUBUN LOT_NO WEIGHT";
    QTest::newRow("KT_DAYMAKE_MAIN_SUM") << "KT_DAYMAKE_MAIN_SUM"
                                         << "JOB_DATE MACH_CODE ORD_SERL DAY_GUBUN WEIGHT";
    QTest::newRow("TCFUSER") << "TCFUSER"
                             << "EMP_CODE EMP_KNAME TEAM_CODE USE_OX";
    QTest::newRow("TSL15") << "TSL15"
                           << "CODE SNAME SELL_COM TRANS_GUBUN";
    QTest::newRow("TCF011") << "TCF011"
                            << "UPMUGU_CODE BULRU_CODE CLASS_CODE CLASS_NAME";
    QTest::newRow("SMP_REQ") << "SMP_REQ"
                             << "SMP_NO BODY_GUBUN SERL WS_NAME ORDER_KG";
    QTest::newRow("SMP_MAIN") << "SMP_MAIN"
                              << "SMP_NO STYLE_NO";
    QTest::newRow("SMP_PATTERN") << "SMP_PATTERN"
                                 << "SMP_NO BODY_GUBUN SERL GUBUN_NAME";
    QTest::newRow("MK_TEXTILE_GROUP") << "MK_TEXTILE_GROUP"
                                      << "TG_CODE TG_NAME SORT_SEQ";
    QTest::newRow("MK_BUYER") << "MK_BUYER"
                              << "BUY_CODE BUY_NAME";
    QTest::newRow("MK_WS_STYLE") << "MK_WS_STYLE"
                                 << "SOYO_MEMO PO_NO COM_CODE WS_SERL STEP";
    QTest::newRow("KT_PROCEDURE") << "KT_PROCEDURE"
                                  << "NAME PARAMS BODY";
    QTest::newRow("KT_SERVER_CLOCK") << "KT_SERVER_CLOCK"
                                     << "ID PINNED_AT OFFSET_MS";
    // Lower-case spelling of the customer lookup after Enter.
    QTest::newRow("tsl15 lower case") << "tsl15"
                                      << "code sname";
}

void TestEmbeddedSchema::tableHasColumns()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QStringList have;
    for (const QString& row : t.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        have << row.toUpper();
    QVERIFY2(!have.isEmpty(), qPrintable(table + " is missing"));
    for (const QString& c : columns.split(QLatin1Char(' ')))
        QVERIFY2(have.contains(c.toUpper()), qPrintable(table + "." + c + " is missing"));
}

// Each statement must be answered from an index, with neither a full scan nor a temporary sort.
void TestEmbeddedSchema::perTouchQueriesUseAnIndex_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("machines of a department") << "SELECT MACH_CODE, MACH_NAME FROM MK_MACHINE WHERE USE_YN = "
                                                 "'Y' AND FT_CODE = '03' ORDER BY MACH_NAME";
    QTest::newRow("roll orders of a machine") << "SELECT * FROM MK_ROLL_ORDER A WHERE A.MACH_CODE = 'M1' AND "
                                                 "(A.HIDE_YN IS NULL OR A.HIDE_YN <> 'Y') "
                                                 "ORDER BY A.INS_DATE";
    QTest::newRow("day order of a roll order")
        << "SELECT * FROM MK_DAY_ORDER B WHERE B.MACH_CODE = 'M1' AND B.ORD_SERL = 2 "
           "AND B.ORDER_DATE = '2024/03/01' AND B.DAY_GUBUN = 'D'";
    QTest::newRow("next roll number")
        << "SELECT MAX(ROLL_NUM) FROM MK_DAYMAKE WHERE MACH_CODE = 'M1' AND JOB_DATE = '2024/03/01'";
    QTest::newRow("rolls of a shift")
        << "SELECT * FROM MK_DAYMAKE A WHERE A.JOB_DATE = '2024/03/01' AND A.DAY_GUBUN = 'D' "
           "AND A.MACH_CODE = 'M1'";
    QTest::newRow("lot summary of a roll")
        << "SELECT WEIGHT FROM MK_DAYMAKE_MAIN WHERE JOB_DATE = '2024/03/01' AND MACH_CODE = 'M1' "
           "AND ORD_SERL = 2 AND DAY_GUBUN = 'D' AND LOT_NO = 'L1'";
    QTest::newRow("produced weight of a day order")
        << "SELECT WEIGHT FROM KT_DAYMAKE_MAIN_SUM WHERE JOB_DATE = '2024/03/01' AND MACH_CODE = 'M1' "
           "AND ORD_SERL = 2 AND DAY_GUBUN = 'D'";
    QTest::newRow("workers of a team")
        << "SELECT TEAM_CODE, EMP_CODE, EMP_KNAME FROM TCFUSER A WHERE USE_OX = '0' AND TEAM_CODE = '3011' "
           "ORDER BY TEAM_CODE, EMP_KNAME";
}

void TestEmbeddedSchema::perTouchQueriesUseAnIndex()
{
    QFETCH(QString, sql);
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // EXPLAIN QUERY PLAN details read like "SEARCH A USING INDEX ...". "SCAN" marks a full pass
    // over a table and "TEMP B-TREE" a sort or grouping outside any index, so ORDER BY MACH_NAME
    // or INS_DATE must also be served by an index.
    const QString plan = t.rows("EXPLAIN QUERY PLAN " + sql).join(QLatin1Char('\n'));
    QVERIFY2(plan.contains("SEARCH") && plan.contains("USING"), qPrintable(plan));
    QVERIFY2(!plan.contains("SCAN"), qPrintable(plan));
    QVERIFY2(!plan.contains("TEMP B-TREE"), qPrintable(plan));
}

void TestEmbeddedSchema::createSchemaTwiceKeepsData()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.run(
        "INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES ('M1', '101', 'Y', '01')"));
    QVERIFY(
        t.run("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT) "
              "VALUES ('2024/03/01', 'M1', 1, 'D', '101-24030101', 'L1', 20.5)"));
    // A changed OFFSET_MS shows whether a later createSchema rewrites the clock row.
    QVERIFY(t.run("UPDATE KT_SERVER_CLOCK SET OFFSET_MS = 5000"));
    // sqlite_master as it stands after the first creation. Two more createSchema calls must leave
    // every type, name and SQL text unchanged.
    const QStringList schemaBefore = t.rows("SELECT type, name, sql FROM sqlite_master ORDER BY name");

    QString error;
    QVERIFY2(EmbeddedDatabase::createSchema(t.db(), &error), qPrintable(error));
    QVERIFY2(EmbeddedDatabase::createSchema(t.db(), &error), qPrintable(error));

    QCOMPARE(t.rows("SELECT type, name, sql FROM sqlite_master ORDER BY name"), schemaBefore);
    QCOMPARE(t.value("SELECT COUNT(*) FROM MK_MACHINE").toInt(), 1);
    // The MK_DAYMAKE_MAIN row was made by the insert trigger, and it must outlive recreation with
    // its 20.5.
    QCOMPARE(t.rows("SELECT LOT_NO, WEIGHT FROM MK_DAYMAKE_MAIN"), QStringList{"L1|20.5"});
    QCOMPARE(t.rows("SELECT ID, OFFSET_MS FROM KT_SERVER_CLOCK"), QStringList{"1|5000"});
    // Three procedure bodies are stored, and recreation neither drops nor duplicates them.
    QCOMPARE(t.rows("SELECT NAME FROM KT_PROCEDURE ORDER BY NAME"),
             (QStringList{"CHK_LOT_NO_PASS_COM_MULTI", "CHK_LOT_NO_PASS_COM_MULTI_FIND", "FJFQ0107_4"}));
}

void TestEmbeddedSchema::failedCreationLeavesNothingBehind()
{
    EmbeddedTestDb t(false);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A foreign table in the way of the procedure store makes the last step fail.
    QVERIFY(t.run("CREATE TABLE KT_PROCEDURE (NAME TEXT PRIMARY KEY, OTHER TEXT)"));
    QString error;
    // createSchema reports false and fills error.
    QVERIFY(!EmbeddedDatabase::createSchema(t.db(), &error));
    QVERIFY2(error.contains("KT_PROCEDURE") || error.contains("PARAMS"), qPrintable(error));
    // Everything createSchema made before failing must be gone again. KT_PROCEDURE's own entries,
    // the table and the index its PRIMARY KEY brings, are excluded by tbl_name.
    QCOMPARE(t.rows("SELECT name FROM sqlite_master WHERE tbl_name <> 'KT_PROCEDURE'"), QStringList());
    // The table that was in the way keeps its own two columns.
    QCOMPARE(t.rows("SELECT name FROM pragma_table_info('KT_PROCEDURE') ORDER BY cid"),
             (QStringList{"NAME", "OTHER"}));
}

namespace {

// JOB_DATE and MACH_CODE are fixed, so summary groups differ only by serial, shift and lot. %5
// fills both WEIGHT and REAL_KG.
QString roll(const QString& rollNum, const QString& lot, const QString& weight, const QString& serl = "1",
             const QString& shift = "D")
{
    return QStringLiteral(
               "INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, "
               "WEIGHT, REAL_KG) VALUES ('2024/03/01', 'M1', %1, '%2', '%3', '%4', %5, %5)")
        .arg(serl, shift, rollNum, lot, weight);
}

} // namespace

// MK_DAYMAKE_MAIN holds one row per date, machine, serial, shift and lot; KT_DAYMAKE_MAIN_SUM
// holds one per date, machine, serial and shift. Each row carries the summed weight.
void TestEmbeddedSchema::summariesFollowRollInsertUpdateDelete()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const QString main = "SELECT ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT FROM MK_DAYMAKE_MAIN ORDER BY 1, 2, 3";
    const QString sum = "SELECT ORD_SERL, DAY_GUBUN, WEIGHT FROM KT_DAYMAKE_MAIN_SUM ORDER BY 1, 2";

    QVERIFY(t.run(roll("R01", "LA", "20.5")));
    QVERIFY(t.run(roll("R02", "LA", "19.25")));
    QVERIFY(t.run(roll("R03", "LB", "10")));
    QVERIFY(t.run(roll("R04", "LA", "5", "2", "N")));
    // LA on 1|D: 20.5 + 19.25 = 39.75. The day order's sum adds LB: 39.75 + 10 = 49.75.
    QCOMPARE(t.rows(main), (QStringList{"1|D|LA|39.75", "1|D|LB|10", "2|N|LA|5"}));
    QCOMPARE(t.rows(sum), (QStringList{"1|D|49.75", "2|N|5"}));

    // Weight corrected.
    QVERIFY(t.run("UPDATE MK_DAYMAKE SET WEIGHT = 21 WHERE ROLL_NUM = 'R02'"));
    // 20.5 + 21 = 41.5, and 41.5 + 10 = 51.5.
    QCOMPARE(t.rows(main), (QStringList{"1|D|LA|41.5", "1|D|LB|10", "2|N|LA|5"}));
    QCOMPARE(t.rows(sum), (QStringList{"1|D|51.5", "2|N|5"}));

    // The only roll of lot LB moves to lot LC: LB's row goes, LC's comes.
    QVERIFY(t.run("UPDATE MK_DAYMAKE SET LOT_NO = 'LC' WHERE ROLL_NUM = 'R03'"));
    QCOMPARE(t.rows(main), (QStringList{"1|D|LA|41.5", "1|D|LC|10", "2|N|LA|5"}));
    QCOMPARE(t.rows(sum), (QStringList{"1|D|51.5", "2|N|5"}));

    // A roll moves to another shift.
    QVERIFY(t.run("UPDATE MK_DAYMAKE SET DAY_GUBUN = 'N', ORD_SERL = 2 WHERE ROLL_NUM = 'R01'"));
    // Moving R01's 20.5 leaves 1|D|LA at 21 and raises 2|N|LA to 5 + 20.5 = 25.5. 1|D then sums to
    // 21 + 10 = 31.
    QCOMPARE(t.rows(main), (QStringList{"1|D|LA|21", "1|D|LC|10", "2|N|LA|25.5"}));
    QCOMPARE(t.rows(sum), (QStringList{"1|D|31", "2|N|25.5"}));

    // Deleting one roll of a group keeps the group; deleting the last one drops it.
    QVERIFY(t.run("DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R02'"));
    // R02 was the last roll of 1|D|LA, so that row goes, while 1|D stays with LC's 10.
    QCOMPARE(t.rows(main), (QStringList{"1|D|LC|10", "2|N|LA|25.5"}));
    QCOMPARE(t.rows(sum), (QStringList{"1|D|10", "2|N|25.5"}));
    QVERIFY(t.run("DELETE FROM MK_DAYMAKE"));
    QCOMPARE(t.rows(main), QStringList());
    QCOMPARE(t.rows(sum), QStringList());
}

// After a fixed walk, both summary tables must equal sums rebuilt from scratch. MK_DAYMAKE_MAIN is
// compared with MK_DAYMAKE grouped by five keys, and KT_DAYMAKE_MAIN_SUM with MK_DAYMAKE_MAIN
// grouped by four.
void TestEmbeddedSchema::summariesMatchTheRollsAfterMixedChanges()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A fixed walk of inserts, moves, re-weighings and deletes over few groups.
    const char* lots[] = {"LA", "LB", "LC"};
    const char* shifts[] = {"D", "N", "V"};
    for (int i = 0; i < 60; ++i) {
        // Roll numbers cycle through R00 to R16, so later steps move, reweigh or delete rolls
        // inserted earlier, and some inserts repeat a number.
        const QString num = QStringLiteral("R%1").arg(i % 17, 2, 10, QLatin1Char('0'));
        switch (i % 5) {
        // For i = 1 the weight is 10 + 7 + 0.1 = 17.1. Lot and shift share the index i % 3, so
        // inserts pair LA with D, LB with N and LC with V until case 2 moves lots.
        case 0:
        case 1:
            // A repeated roll number in the same group is refused; the walk goes on.
            QSqlQuery(t.db()).exec(roll(num, lots[i % 3], QString::number(10 + (i * 7) % 23 + 0.1 * (i % 10)),
                                        QString::number(1 + i % 2), shifts[i % 3]));
            break;
        case 2:
            QVERIFY(t.run(QStringLiteral("UPDATE MK_DAYMAKE SET LOT_NO = '%1' WHERE ROLL_NUM = '%2'")
                              .arg(lots[(i + 1) % 3], num)));
            break;
        case 3:
            // Reweighs every roll of one serial at once, touching several groups in a single
            // statement.
            QVERIFY(t.run(QStringLiteral("UPDATE MK_DAYMAKE SET WEIGHT = WEIGHT + 1.3 WHERE ORD_SERL = %1")
                              .arg(1 + i % 2)));
            break;
        default:
            QVERIFY(t.run(QStringLiteral("DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'").arg(num)));
        }
    }
    // Some rolls must remain, so that the comparisons below are not between two empty lists.
    QVERIFY(t.value("SELECT COUNT(*) FROM MK_DAYMAKE").toInt() > 0);
    // ROUND(…, 6) absorbs differences that come from the order in which floating-point sums are
    // added.
    QCOMPARE(t.rows("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, ROUND(WEIGHT, 6) "
                    "FROM MK_DAYMAKE_MAIN ORDER BY 1, 2, 3, 4, 5"),
             t.rows("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, ROUND(SUM(WEIGHT), 6) "
                    "FROM MK_DAYMAKE GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5"));
    QCOMPARE(t.rows("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROUND(WEIGHT, 6) "
                    "FROM KT_DAYMAKE_MAIN_SUM ORDER BY 1, 2, 3, 4"),
             t.rows("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROUND(SUM(WEIGHT), 6) "
                    "FROM MK_DAYMAKE_MAIN GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"));
}

void TestEmbeddedSchema::refusedRollChangesNoSummary()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.run(roll("R01", "LA", "20")));
    // The same roll number in the same lot again is the same roll: refused, summaries untouched.
    QSqlQuery q(t.db());
    QVERIFY(!q.exec(roll("R01", "LA", "30")));
    // The refused insert leaves weight 20 and ROLL_CNT 1, so no trigger work of it stayed.
    QCOMPARE(t.rows("SELECT LOT_NO, WEIGHT, ROLL_CNT FROM MK_DAYMAKE_MAIN"), QStringList{"LA|20|1"});
    // A rolled-back transaction takes its summary changes with it.
    QVERIFY(t.db().transaction());
    QVERIFY(t.run(roll("R02", "LA", "15")));
    // Inside the transaction, the trigger already shows 20 + 15 = 35.
    QCOMPARE(t.value("SELECT WEIGHT FROM KT_DAYMAKE_MAIN_SUM").toDouble(), 35.0);
    QVERIFY(t.db().rollback());
    QCOMPARE(t.rows("SELECT LOT_NO, WEIGHT, ROLL_CNT FROM MK_DAYMAKE_MAIN"), QStringList{"LA|20|1"});
    QCOMPARE(t.rows("SELECT WEIGHT FROM KT_DAYMAKE_MAIN_SUM"), QStringList{"20"});
}

void TestEmbeddedSchema::rollKeyCompareAcceptsQuotedSerial()
{
    // The correction statement compares ORD_SERL with a quoted serial, the delete with a bare one;
    // both must find the roll.
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.run(roll("R01", "LA", "20", "7")));
    QVERIFY(t.run("UPDATE MK_DAYMAKE SET THIS_COUNT = 55 WHERE ROLL_NUM = 'R01' AND JOB_DATE = '2024/03/01' "
                  "AND MACH_CODE = 'M1' AND DAY_GUBUN = 'D' AND ORD_SERL = '7'"));
    // An UPDATE succeeds even when it matches nothing, so reading THIS_COUNT back shows that '7'
    // found the roll.
    QCOMPARE(t.value("SELECT THIS_COUNT FROM MK_DAYMAKE").toInt(), 55);
    QVERIFY(t.run(
        "DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R01' AND JOB_DATE = '2024/03/01' AND MACH_CODE = 'M1' "
        "AND DAY_GUBUN = 'D' AND ORD_SERL = 7 AND LOT_NO = 'LA'"));
    // A count of 0 shows that the bare 7 found the roll too.
    QCOMPARE(t.value("SELECT COUNT(*) FROM MK_DAYMAKE").toInt(), 0);
}

QTEST_MAIN(TestEmbeddedSchema)
#include "tst_embedded_schema.moc"
