/*
 * Checks RollCorrection, which turns a roll row from the shift list into a correction form and
 * into the UPDATE and DELETE statements that change or remove that roll. A padded 30-column list
 * row goes through ShiftList::rollOf to give the ShiftRoll, and the helpers below build that roll
 * and the panel Entry each test starts from. The tests pin the exact statement text, including
 * CRLF breaks and doubled quotes. They also pin the row-count bounds each plan puts on its writes,
 * and which numeric columns make modifyPlan or deletePlan return no value instead of SQL.
 */
#include "core/rolls/RollCorrection.h"
#include "core/rolls/ShiftList.h"

#include <QtTest>

namespace {
// In the statements built here each line ends with a carriage return and line feed, so the
// expected text is assembled from this piece rather than a bare newline.
const QString CRLF = QStringLiteral("\r\n");

// A row of the list query (padded like fixed-width columns may be).
QStringList listedRow()
{
    // Thirty empty strings, of which only the columns the tests read are filled; index i here is
    // column i+1 in the numbering used by notNumbersFailBeforeAnySql.
    QStringList v(30);
    // The trailing blank checks trimming: entryView and both statements expect K01-24013101.
    v[0] = QStringLiteral("K01-24013101 ");
    v[1] = QStringLiteral("V");
    v[2] = QStringLiteral("(Evening)");
    v[3] = QStringLiteral("[ST-100] Jersey 30s - Navy");
    v[7] = QStringLiteral("M01");
    v[9] = QStringLiteral("ST-100");
    v[10] = QStringLiteral("C001");
    // NAME_NO, which the order statement writes unquoted in its WHERE clause as NAME_NO = 2.
    v[13] = QStringLiteral("2");
    v[15] = QStringLiteral("E002");
    v[16] = QStringLiteral("Kim");
    v[17] = QStringLiteral("7");
    v[18] = QStringLiteral("03");
    // JOB_DATE of the roll key; entryView joins it with the shift text in v[2] to give 2024/01/31
    // (Evening).
    v[19] = QStringLiteral("2024/01/31");
    v[20] = QStringLiteral("L-1");
    v[21] = QStringLiteral("24");
    v[22] = QStringLiteral("118");
    v[23] = QStringLiteral("18.3");
    v[25] = QStringLiteral("PO-1");
    // WS_SERL, also written unquoted in the order statement's WHERE clause.
    v[26] = QStringLiteral("1");
    v[27] = QString();
    v[28] = QString();
    v[29] = QStringLiteral("P1");
    return v;
}

ShiftRoll listedRoll()
{
    return ShiftList::rollOf(listedRow());
}

// Panel values with blanks around the lot and the count; the statements expect L-2 and 120, so
// both are trimmed, and the count goes in unquoted.
RollCorrection::Entry entry(int ipt = 3)
{
    return {QStringLiteral(" L-2 "), QStringLiteral("P2"), QStringLiteral(" 120 "), ipt};
}
} // namespace

class TstRollCorrection : public QObject
{
    Q_OBJECT

private slots:
    void entryView()
    {
        // Each field comes from a fixed index of the listed row, e.g. rpm from v[21], lot from
        // v[20], PASS_COM from v[29], count from v[22] and weight from v[23].
        const RollCorrection::EntryView v = RollCorrection::entryView(listedRoll());
        QCOMPARE(v.fabricName, QStringLiteral("[ST-100] Jersey 30s - Navy"));
        QCOMPARE(v.makeDate, QStringLiteral("2024/01/31 (Evening)"));
        QCOMPARE(v.worker, QStringLiteral("Kim"));
        QCOMPARE(v.rpm, QStringLiteral("24"));
        QCOMPARE(v.lotNo, QStringLiteral("L-1"));
        QCOMPARE(v.passCom, QStringLiteral("P1"));
        QCOMPARE(v.rollCount, QStringLiteral("118"));
        QCOMPARE(v.rollNo, QStringLiteral("K01-24013101"));
        QCOMPARE(v.weight, QStringLiteral("18.3"));
        QCOMPARE(v.iptIndex, 3);
    }

    void inspectionRoomOfListedRoll_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        // Codes 01 to 04 give their own index after trimming; any other code, or none, falls to 4,
        // so code 07 and code 04 give the same iptIndex.
        QTest::newRow("01") << "01" << 1;
        QTest::newRow("02") << "02" << 2;
        QTest::newRow("03 padded") << " 03 " << 3;
        QTest::newRow("04") << "04" << 4;
        QTest::newRow("other") << "07" << 4;
        QTest::newRow("none") << "" << 4;
    }
    void inspectionRoomOfListedRoll()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        ShiftRoll roll = listedRoll();
        roll.iptCode = code;
        QCOMPARE(RollCorrection::entryView(roll).iptIndex, index);
    }

    void rollKey()
    {
        // These four fields, with the roll number, select the MK_DAYMAKE row in the WHERE clauses
        // of the roll update and the delete.
        const RollCorrection::RollKey k = RollCorrection::rollKey(listedRoll());
        QCOMPARE(k.JOB_DATE, QStringLiteral("2024/01/31"));
        QCOMPARE(k.MACH_CODE, QStringLiteral("M01"));
        QCOMPARE(k.ORD_SERL, QStringLiteral("7"));
        QCOMPARE(k.DAY_GUBUN, QStringLiteral("V"));
    }

    void modifyStatements_data()
    {
        QTest::addColumn<int>("ipt");
        QTest::addColumn<QString>("code");
        QTest::newRow("room 1") << 1 << "01";
        QTest::newRow("room 2") << 2 << "02";
        QTest::newRow("room 3") << 3 << "03";
        QTest::newRow("room 4") << 4 << "04";
        // Index 0 names no room and writes 04, the same default that an unknown code gets in
        // inspectionRoomOfListedRoll.
        QTest::newRow("none") << 0 << "04";
    }
    void modifyStatements()
    {
        QFETCH(int, ipt);
        QFETCH(QString, code);
        // Both statements share this SET line, so the chosen room goes to the roll and to its
        // order alike.
        const QString iptPiece = QStringLiteral(" IPT_CODE = '") + code + QStringLiteral("', ");
        const QString roll =
            QStringLiteral(" UPDATE MK_DAYMAKE SET ") + CRLF + iptPiece + CRLF +
            QStringLiteral(" LOT_NO = 'L-2', ") + CRLF + QStringLiteral(" PASS_COM = 'P2', ") + CRLF +
            QStringLiteral(" THIS_COUNT = 120, ") + CRLF + QStringLiteral(" INS_SCODE = 'E002' ") + CRLF +
            QStringLiteral(" WHERE ROLL_NUM = 'K01-24013101' AND JOB_DATE = '2024/01/31' AND "
                           "MACH_CODE = 'M01' AND DAY_GUBUN = 'V' AND ORD_SERL = '7'") +
            CRLF;
        // The order row is found by machine, PO, customer, WS_SERL, NAME_NO and the two sample
        // columns, none of which the correction changes; WORK_ID takes the roll's worker E002.
        const QString order =
            QStringLiteral(" UPDATE MK_ROLL_ORDER SET ") + CRLF + iptPiece + CRLF +
            QStringLiteral(" LOT_NO = 'L-2', ") + CRLF + QStringLiteral(" PASS_COM = 'P2', ") + CRLF +
            QStringLiteral(" WORK_ID = 'E002' ") + CRLF + QStringLiteral(" WHERE MACH_CODE = 'M01' ") + CRLF +
            QStringLiteral(" AND PO_NO = 'PO-1' ") + CRLF + QStringLiteral(" AND COM_CODE = 'C001' ") + CRLF +
            QStringLiteral(" AND WS_SERL = 1 ") + CRLF + QStringLiteral(" AND NAME_NO = 2 ") + CRLF +
            QStringLiteral(" AND SMP_NO = '' ") + CRLF + QStringLiteral(" AND BODY_GUBUN = '' ") + CRLF;
        QCOMPARE(RollCorrection::rollStatement(listedRoll(), entry(ipt)).value_or(QString()), roll);
        QCOMPARE(RollCorrection::orderStatement(listedRoll(), entry(ipt)).value_or(QString()), order);

        const auto plan = RollCorrection::modifyPlan(listedRoll(), entry(ipt));
        QVERIFY(plan);
        QCOMPARE(plan->writes.size(), 2);
        QCOMPARE(plan->writes[0].sql, roll);
        QCOMPARE(plan->writes[1].sql, order);
        // The roll exactly once; the order any number of times, none included (NULL keys on the
        // server, a closed line), without undoing the roll's correction.
        QCOMPARE(plan->writes[0].minRows, 1);
        QCOMPARE(plan->writes[0].maxRows, 1);
        QCOMPARE(plan->writes[1].minRows, 0);
        // A bound of -1 stands for no upper limit on the rows the order update may touch.
        QCOMPARE(plan->writes[1].maxRows, -1);
    }

    // The lot, PASS_COM and worker of the row as the panels changed them go in.
    void modifyTakesTheEditedRow()
    {
        ShiftRoll roll = listedRoll();
        // The worker comes from the roll, not from the Entry, and feeds INS_SCODE in one statement
        // and WORK_ID in the other; each single quote comes out doubled.
        roll.workerCode = QStringLiteral("E'9");
        RollCorrection::Entry e = entry();
        e.lotNo = QStringLiteral("L'3");
        const QString sql = RollCorrection::rollStatement(roll, e).value_or(QString());
        QVERIFY2(sql.contains(QStringLiteral(" LOT_NO = 'L''3', ")), qPrintable(sql));
        QVERIFY2(sql.contains(QStringLiteral(" INS_SCODE = 'E''9' ")), qPrintable(sql));
        QVERIFY2(RollCorrection::orderStatement(roll, e)->contains(QStringLiteral(" WORK_ID = 'E''9' ")),
                 qPrintable(sql));
    }

    void deleteStatement()
    {
        ShiftRoll roll = listedRoll();
        // A lot chosen during the correction does not name the row to delete.
        roll.lotNo = QStringLiteral("L-9");
        // Unlike the roll update, ORD_SERL is compared unquoted here, and the row is also matched
        // on the lot as listed, L-1, not the L-9 set above.
        const QString expected =
            QStringLiteral(" DELETE FROM MK_DAYMAKE ") + CRLF +
            QStringLiteral(" WHERE ROLL_NUM = 'K01-24013101' AND JOB_DATE = '2024/01/31' AND "
                           "MACH_CODE = 'M01") +
            QStringLiteral("' AND DAY_GUBUN = 'V' AND ORD_SERL = 7") + QStringLiteral(" AND LOT_NO = 'L-1'") +
            CRLF;
        QCOMPARE(RollCorrection::deleteStatement(roll).value_or(QString()), expected);
        // The delete plan holds one write that must remove exactly one row.
        const auto plan = RollCorrection::deletePlan(roll);
        QVERIFY(plan);
        QCOMPARE(plan->writes.size(), 1);
        QCOMPARE(plan->writes[0].sql, expected);
        QCOMPARE(plan->writes[0].minRows, 1);
        QCOMPARE(plan->writes[0].maxRows, 1);
    }

    void notNumbersFailBeforeAnySql_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("remove");
        // modify and remove give whether each plan is built. Column 0 stands for the Entry's
        // count, which only the modify path uses; other numbers are 1-based list columns, written
        // to row[column - 1].
        QTest::newRow("counter") << 0 << "1,2" << false << true;
        QTest::newRow("empty counter") << 0 << "" << false << true;
        // Columns of the list query's row.
        QTest::newRow("WS_SERL") << 27 << "1 OR 1=1" << false << true;
        QTest::newRow("NAME_NO") << 14 << "" << false << true;
        // The roll update quotes the order serial, so 7 OR 1=1 stays a literal and modify
        // succeeds, while the delete writes it unquoted and is refused.
        QTest::newRow("order serial") << 18 << "7 OR 1=1" << true << false;
    }
    void notNumbersFailBeforeAnySql()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(bool, modify);
        QFETCH(bool, remove);
        QStringList row = listedRow();
        RollCorrection::Entry e = entry();
        if (column == 0)
            e.rollCount = value;
        else
            row[column - 1] = value;
        // The roll is rebuilt from the edited row so the bad text reaches the same ShiftRoll field
        // a listed row would fill.
        const ShiftRoll roll = ShiftList::rollOf(row);
        QCOMPARE(RollCorrection::modifyPlan(roll, e).has_value(), modify);
        QCOMPARE(RollCorrection::deletePlan(roll).has_value(), remove);
    }
};

QTEST_GUILESS_MAIN(TstRollCorrection)
#include "tst_roll_correction.moc"
