/*
 * Builds the statements the program sends, mostly through its own builders, and runs each one on a
 * SQLite fixture reached through the T-SQL adapter. statementRuns_data gives one row per
 * statement, with a flag that chooses between opening a query and executing a write. statementRuns
 * runs each row in a new session and rolls writes back, so every row sees the same data. Two more
 * tests take the order board's work-order query: one checks how the engine plans its
 * produced-weight join, the other that its text and sum columns come out as the server's would.
 * One fixture, made in initTestCase and deleted in cleanupTestCase, serves all of them.
 */
#include "DbTestFixture.h"
#include "core/board/BoardStatements.h"
#include "core/requirement_log/FinderRequest.h"
#include "core/requirement_log/RequirementStatements.h"
#include "core/rolls/LotList.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftList.h"
#include "core/workers/WorkerList.h"

#include <QSqlQuery>
#include <QtTest>

// Every statement the program can build must run on the embedded engine: through the T-SQL
// adapter, on the real schema and routines. A refused statement fails with the driver's text.
class TstStatements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void statementRuns_data();
    void statementRuns();
    void workOrderQueryFollowsTheMachinesRows();
    void workOrderQueryGivesTheBoardsTexts();

private:
    // Owned here: created once in initTestCase, deleted in cleanupTestCase, and shared by every
    // test function and data row.
    DbTestFixture* m_db = nullptr;
};

void TstStatements::initTestCase()
{
    // The fixture's date is the same day as the 2024/03/05 job dates the statements below use.
    m_db = new DbTestFixture(QStringLiteral("qsqlite"), QDate(2024, 3, 5));
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
}

void TstStatements::cleanupTestCase()
{
    delete m_db;
    m_db = nullptr;
}

namespace {

// The work-order query of a machine as the order board builds it, padded as it is sent.
QString workOrderQuery(const QString& dept, const QString& machine, const QString& jobDate,
                       const QString& shift)
{
    // The values go between quotes as they come, except machine, which is trimmed so that ' M01 '
    // matches M01. The select list has 38 columns; the later test reads SNAME at 1, the weight
    // from the X join at 4, SERL at 12, Title at 31 and SNAME1 at 32. X sums MK_DAYMAKE_MAIN per
    // job date, machine, order serial and shift.
    QString sql =
        QStringLiteral(" SELECT A.NAME_NO, ") +
        QStringLiteral(
            " '[' + Z.STYLE_NO + '] ' + CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(H.STYLE_NO, '') + ' ' + "
            "ISNULL(G.WS_NAME, '') + '(' + I.CLASS_NAME  + ')' + ' - ' +  ISNULL(J.GUBUN_NAME, '') ELSE "
            "Y.WS_NAME + ' - ' +  ISNULL(C.GUBUN_NAME, '')  END SNAME, ") +
        QStringLiteral(" CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(G.ORDER_KG, 0) ELSE  ISNULL(B.ORDER_KG, "
                       "0) END AS ORDER_KG, ") +
        QStringLiteral("\r\n") + QStringLiteral(" A.LOT_NO, ") +
        QStringLiteral(" isnull(X.WEIGHT, 0) as weight, ") +
        QStringLiteral(" E.FT_CODE, A.MACH_CODE, CASE WHEN Z.STYLE_NO LIKE '샘플%'  THEN '[샘플]' + "
                       "H.STYLE_NO ELSE Z.STYLE_NO END AS STYLE_NO, A.COM_CODE, ") +
        QStringLiteral(" CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME + '(' + I.CLASS_NAME  + ')' ELSE "
                       "Y.WS_NAME END AS WS_NAME, A.NAME_NO, ") +
        QStringLiteral(" B.DAY_GUBUN, A.SERL, B.TG_CODE, A.CHIM_SU, B.TGT_RPM, B.RPM, B.THIS_COUNT, ") +
        QStringLiteral(" A.UNITCOUNT, A.ROLL_KG, B.ROLL_CNT, A.WORK_TIME, A.CHG_RATE, B.ORDER_DATE, ") +
        QStringLiteral(" B.ORDER_ID, B.WORK_ID, B.MACH_STATUS, D.EMP_KNAME, E.MACH_NAME, F.SNAME, ") +
        QStringLiteral("\r\n") +
        QStringLiteral(" C.GUBUN_NAME, DBO.MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, A.NAME_NO, "
                       "ISNULL(B.SMP_NO, ''), ISNULL(B.BODY_GUBUN, '')) as Title, ") +
        QStringLiteral(
            " ' [' + '생산잔량 : '  +  CONVERT(VARCHAR(11),  DBO.MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, "
            "A.NAME_NO, ISNULL(B.SMP_NO, ''), ISNULL(B.BODY_GUBUN, ''))) + ' KG]' AS SNAME1 ") +
        QStringLiteral("\r\n") +
        QStringLiteral(", A.PO_NO, A.WS_SERL, A.SMP_NO, ISNULL(A.BODY_GUBUN, '') AS BODY_GUBUN, A.PASS_COM "
                       "From MK_ROLL_ORDER A ") +
        QStringLiteral(" LEFT OUTER JOIN MK_DAY_ORDER B ON ") +
        QStringLiteral(" A.MACH_CODE = B.MACH_CODE And A.PO_NO = B.PO_NO ") +
        QStringLiteral(" AND A.COM_CODE = B.COM_CODE AND A.WS_SERL = B.WS_SERL ") +
        QStringLiteral(" AND A.NAME_NO = B.NAME_NO AND A.SERL = B.ORD_SERL ") +
        QStringLiteral(" AND B.ORDER_DATE = '") + jobDate + QStringLiteral("' ") +
        QStringLiteral(" AND B.DAY_GUBUN = '") + shift + QStringLiteral("' ") + QStringLiteral("\r\n") +
        QStringLiteral(" INNER JOIN MK_JSTYLE Z ON A.PO_NO = Z.PO_NO AND A.COM_CODE = Z.COM_CODE ") +
        QStringLiteral(" LEFT OUTER JOIN MK_WORKSHEET Y ON A.PO_NO = Y.PO_NO AND A.COM_CODE = Y.COM_CODE AND "
                       "A.WS_SERL = Y.WS_SERL ") +
        QStringLiteral(" LEFT OUTER JOIN MK_WS_PATTERN C ") +
        QStringLiteral(" ON A.PO_NO = C.PO_NO AND A.COM_CODE = C.COM_CODE ") +
        QStringLiteral(" AND A.WS_SERL = C.WS_SERL AND A.NAME_NO = C.NAME_NO ") +
        QStringLiteral(
            " LEFT OUTER JOIN  ( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS WEIGHT ") +
        QStringLiteral("         From MK_DAYMAKE_MAIN ") +
        QStringLiteral("         GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN) X  ON B.ORDER_DATE = "
                       "X.JOB_DATE AND B.MACH_CODE = X.MACH_CODE ") +
        QStringLiteral("   AND B.ORD_SERL = X.ORD_SERL AND B.DAY_GUBUN = X.DAY_GUBUN") +
        QStringLiteral(" LEFT OUTER JOIN TCFUSER D ON B.WORK_ID = D.EMP_CODE ") +
        QStringLiteral(" LEFT OUTER JOIN MK_MACHINE E ON A.MACH_CODE = E.MACH_CODE ") +
        QStringLiteral(" LEFT OUTER JOIN TSL15 F ON A.COM_CODE = F.CODE ") +
        QStringLiteral(" LEFT OUTER JOIN SMP_REQ G ON A.SMP_NO = G.SMP_NO AND A.BODY_GUBUN = G.BODY_GUBUN "
                       "AND A.NAME_NO = G.SERL") +
        QStringLiteral("\r\n") + QStringLiteral(" LEFT OUTER JOIN SMP_MAIN H ON G.SMP_NO = H.SMP_NO") +
        QStringLiteral(" LEFT OUTER JOIN TCF011 I ON I.UPMUGU_CODE = '30' AND I.BULRU_CODE = '20' AND "
                       "I.CLASS_CODE = G.BODY_GUBUN ") +
        QStringLiteral("\r\n") +
        QStringLiteral(" LEFT OUTER JOIN SMP_PATTERN J ON A.SMP_NO = J.SMP_NO AND A.BODY_GUBUN = "
                       "J.BODY_GUBUN AND A.NAME_NO = J.SERL ") +
        QStringLiteral("\r\n") + QStringLiteral(" WHERE E.FT_CODE = '") + dept +
        QStringLiteral("' AND A.MACH_CODE =  '") + machine.trimmed() + QStringLiteral("' ") +
        QStringLiteral(" AND (A.HIDE_YN IS NULL OR A.HIDE_YN = 'N' OR A.HIDE_YN <> 'Y') ") +
        QStringLiteral(" ORDER BY A.INS_DATE ") + QStringLiteral("\r\n");
    // Padded with spaces to 10000 characters; leftJustified does not truncate a longer text, so
    // the query is never shortened.
    return sql.leftJustified(10000, QLatin1Char(' '));
}

} // namespace

void TstStatements::statementRuns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("query"); // OpenQuery (true) or Execute (false)

    // Shift and job date: the server clock.
    QTest::newRow("server clock") << QStringLiteral(" SELECT GETDATE() ") << true;
    // Style 120 of CONVERT is the yyyy-mm-dd hh:mi:ss form, which the adapter must accept.
    QTest::newRow("server clock as text")
        << QStringLiteral("SELECT CONVERT(VARCHAR(20), GETDATE(), 120) ") << true;

    // Order board: the work-order query of a machine.
    QTest::newRow("work orders, day shift")
        << workOrderQuery(QStringLiteral("01"), QStringLiteral(" M01 "), QStringLiteral("2024/03/05"),
                          QStringLiteral("D"))
        << true;

    // Lot panel and requirement log: the stored procedures with the arguments their screens pass.
    const QString lotArgs = QStringLiteral("'C001', 'PO-1', '1', '2', '2024/03/05', '', ''");
    // lotArgs holds the seven arguments that both lot procedures take; the searched variant adds
    // one more, the search text.
    QTest::newRow("lot list") << QStringLiteral(" EXEC CHK_LOT_NO_PASS_COM_MULTI ") + lotArgs << true;
    QTest::newRow("lot list, searched")
        << QStringLiteral(" EXEC CHK_LOT_NO_PASS_COM_MULTI_FIND ") + lotArgs + QStringLiteral(", 'L0'")
        << true;
    // The argument list keeps its CR-LF breaks and uneven spacing, so the adapter must parse the
    // procedure call across them.
    QTest::newRow("requirement lines")
        << QStringLiteral(" EXEC FJFQ0107_4  '2024/03/05', \r\n '', \r\n '', \r\n '-1', \r\n '', \r\n '', "
                          "\r\n '', \r\n  0, \r\n '', '',  '',  '',  '' ")
        << true;

    // ---- Statements of the other folders' builders: add one row per statement here, built by the
    // ---- builder itself (not copied text), so a change in a builder is run through the engine.

    // Order board.
    QTest::newRow("board: machines of a department")
        << BoardStatements::machineQuery(QStringLiteral("1")) << true;
    // The shift is given as the board's caption text, one row per shift.
    for (const char* shift : {"(Day)", "(Night)", "(Evening)"}) {
        QTest::newRow(qPrintable(QStringLiteral("board: work orders %1").arg(QLatin1String(shift))))
            << BoardStatements::workOrderQuery({QStringLiteral(" M01 "), QStringLiteral("01"),
                                                QStringLiteral("2024/03/05"), QLatin1String(shift)})
            << true;
    }
    QTest::newRow("board: highest roll number")
        << BoardStatements::nextRollNoQuery(QStringLiteral("M01"), QStringLiteral("2024/03/05")) << true;
    // value_or turns a refused build into an empty statement, so the data function still gives the
    // row.
    QTest::newRow("board: order close")
        << BoardStatements::closeOrderStatement({QStringLiteral("M01"), QStringLiteral("PO-1"),
                                                 QStringLiteral("C001"), QStringLiteral("1"),
                                                 QStringLiteral("2"), QString(), QString()})
               .value_or(QString())
        << false;
    // A name with a single quote: the statement only parses if the builder keeps the quote inside
    // its literal.
    QTest::newRow("board: department of a worksheet")
        << BoardStatements::findDeptQuery(QStringLiteral("C001"), QStringLiteral("ST-1"),
                                          QStringLiteral("O'Neil"))
        << true;

    // Roll save.
    RollSave::Inputs save;
    save.jobDate = QStringLiteral("2024/03/05");
    save.machCode = QStringLiteral("M01");
    save.comCode = QStringLiteral("0002");
    save.dayGubun = QStringLiteral("D");
    save.ordSerl = QStringLiteral("1");
    // Worker and lot hold quotes for the same reason.
    save.workerCode = QStringLiteral("E'01");
    save.rollNo = QStringLiteral("ZZ-TEST-01");
    save.lotNo = QStringLiteral("L'1");
    save.passCom = QStringLiteral("P1");
    save.rpm = QStringLiteral("24");
    save.rollCount = QStringLiteral("120");
    save.weightCaption = QStringLiteral("12.31kg");
    QTest::newRow("rolls: save") << RollSave::insertStatement(save).value_or(QString()) << false;

    // Shift production list.
    for (const char* shift : {"D", "N", "V"}) {
        // Machine M'01 puts a quote into the built text again; there is one row for each shift
        // code D, N and V.
        QTest::newRow(qPrintable(QStringLiteral("rolls: shift list %1").arg(QLatin1String(shift))))
            << ShiftList::statement({QStringLiteral("2024/03/05"), QLatin1String(shift), QStringLiteral("01"),
                                     QStringLiteral("M'01")})
            << true;
    }

    // Correction and deletion of a listed roll.
    QStringList cells(30);
    // Thirty empty cells, of which only those set here carry values; rollOf turns them into the
    // listed roll that the correction statements start from.
    cells[0] = QStringLiteral("ZZ-TEST-01");
    cells[1] = QStringLiteral("D");
    cells[7] = QStringLiteral("M01");
    cells[10] = QStringLiteral("C001");
    cells[13] = QStringLiteral("2");
    cells[15] = QStringLiteral("E'01");
    cells[17] = QStringLiteral("1");
    cells[19] = QStringLiteral("2024/03/05");
    cells[20] = QStringLiteral("L'1");
    cells[25] = QStringLiteral("PO-1");
    cells[26] = QStringLiteral("1");
    const ShiftRoll listed = ShiftList::rollOf(cells);
    // The new lot and PASS_COM also hold quotes, and 2 is the inspection index.
    const RollCorrection::Entry entry{QStringLiteral("L'2"), QStringLiteral("P'2"), QStringLiteral("130"), 2};
    QTest::newRow("rolls: modify roll")
        << RollCorrection::rollStatement(listed, entry).value_or(QString()) << false;
    QTest::newRow("rolls: modify order")
        << RollCorrection::orderStatement(listed, entry).value_or(QString()) << false;
    QTest::newRow("rolls: delete") << RollCorrection::deleteStatement(listed).value_or(QString()) << false;
    QTest::newRow("rolls: stored roll for a reprint") << ShiftList::storedRollStatement(listed) << true;

    // Lot panel.
    LotList::QueryKey key{QStringLiteral("C001"), QStringLiteral("ST-1"), QStringLiteral("2"),
                          QStringLiteral("1"),    QStringLiteral("PO-1"), QStringLiteral("S-1"),
                          QStringLiteral("B1")};
    // The same key builds the ordinary lot query and, after its style changes, the variant the row
    // names call a sample order, each with and without a search text; L'0 puts a quote into the
    // search.
    QTest::newRow("lots: ordinary order")
        << LotList::statement(key, QStringLiteral("2024/03/05"), QString()) << true;
    QTest::newRow("lots: search with a quote")
        << LotList::statement(key, QStringLiteral("2024/03/05"), QStringLiteral("L'0")) << true;
    key.styleNo = QStringLiteral("샘플");
    QTest::newRow("lots: sample order")
        << LotList::statement(key, QStringLiteral("2024/03/05"), QString()) << true;
    QTest::newRow("lots: sample order searched")
        << LotList::statement(key, QStringLiteral("2024/03/05"), QStringLiteral("L")) << true;

    // Worker panel.
    QTest::newRow("workers: team") << WorkerList::statement(QStringLiteral("3011")) << true;
    // Requirement log.
    namespace R = RequirementStatements;
    QTest::newRow("requirement log: textile groups") << R::textileGroupQuery() << true;
    // Five rows, for the progress values -1 to 3.
    for (int progress = -1; progress <= 3; ++progress) {
        QTest::newRow(qPrintable(QStringLiteral("requirement log: query, progress %1").arg(progress)))
            << R::requirementQuery({QStringLiteral("2024/03/05"), QStringLiteral("0001"),
                                    QStringLiteral("01"), progress, QStringLiteral("PO-1"),
                                    QStringLiteral("B001"), QStringLiteral("1,200")})
                   .value_or(QString())
            << true;
    }
    // Every optional filter is empty.
    QTest::newRow("requirement log: query, empty filter")
        << R::requirementQuery(
               {QStringLiteral("2024/03/05"), QString(), QString(), -1, QString(), QString(), QString()})
               .value_or(QString())
        << true;
    // Each text filter is a quote or contains one.
    QTest::newRow("requirement log: query, quotes")
        << R::requirementQuery({QStringLiteral("2024/03/05"), QStringLiteral("O'N"), QStringLiteral("'"), 0,
                                QStringLiteral("P'O"), QStringLiteral("B'"), QStringLiteral("0")})
               .value_or(QString())
        << true;
    // inWork and notInWork are reused by the style checks and by the finder rows below.
    const QString inWork = R::styleWhere(
        {QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("진행"), QStringLiteral("2024/03/05")});
    const QString notInWork = R::styleWhere(
        {QStringLiteral("O'N"), QString(), QStringLiteral("미진행"), QStringLiteral("2024/03/05")});
    // The customer check by name, with the program's customer condition appended.
    QTest::newRow("requirement log: customer check")
        << R::codeCheckQuery(QStringLiteral("tsl15"), QStringLiteral("code"), QStringLiteral("sname"),
                             R::CheckMode::ByName, QStringLiteral("O'Neil"), R::customerCondition())
        << true;
    QTest::newRow("requirement log: buyer check by code")
        << R::codeCheckQuery(QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                             QStringLiteral("BUY_NAME"), R::CheckMode::ByCode, QStringLiteral("B001"),
                             QString())
        << true;
    // One style check for each condition; the row name follows which condition is in use.
    for (const QString& where : {inWork, notInWork}) {
        QTest::newRow(where == inWork ? "requirement log: style check, in work"
                                      : "requirement log: style check, not in work")
            << R::codeCheckQuery(QStringLiteral("MK_JSTYLE"), QStringLiteral("PO_NO"),
                                 QStringLiteral("STYLE_NO"), R::CheckMode::ByName, QStringLiteral("ST-1"),
                                 where)
            << true;
    }
    // Each finder use paired with a condition; finderRequest chooses the table and columns for it.
    const QList<QPair<FinderUse, QString>> finders{
        {FinderUse::BuyerButton, QString()},
        {FinderUse::BuyerEnter, R::buyerNameBeginsWith(QStringLiteral("O'B"))},
        {FinderUse::CustomerButton, R::customerCondition()},
        {FinderUse::CustomerEnter, R::customerNameBeginsWith(QStringLiteral("O'N"))},
        {FinderUse::Style, R::styleNoBeginsWith(inWork, QStringLiteral("ST'"))},
        {FinderUse::Style, notInWork},
    };
    for (int i = 0; i < finders.size(); ++i) {
        const FinderRequest f = finderRequest(finders[i].first, finders[i].second);
        // The index i keeps the two Style rows apart, since both name the same table.
        QTest::newRow(qPrintable(QStringLiteral("requirement log: finder %1, %2").arg(i).arg(f.table)))
            << R::finderQuery(f.table, f.codeColumn, f.nameColumn, f.condition) << true;
    }
    // A memo text with an apostrophe, executed and then rolled back.
    QTest::newRow("requirement log: memo save")
        << R::memoSaveStatement({QStringLiteral("it's"), QStringLiteral("PO-1"), QStringLiteral("0001"),
                                 QStringLiteral("1"), QStringLiteral("2")})
               .value_or(QString())
        << false;
}

void TstStatements::statementRuns()
{
    QFETCH(QString, sql);
    QFETCH(bool, query);
    // A new session per data row, taken from the shared fixture.
    auto s = m_db->session();
    if (query) {
        // On failure, the driver's error is followed by the statement itself, trimmed of its
        // padding.
        QVERIFY2(s->OpenQuery(sql), qPrintable(s->LastError() + QStringLiteral("\n") + sql.trimmed()));
        return;
    }
    // Writes are rolled back so that every row starts from the same database.
    QVERIFY(s->BeginTrans());
    const bool ran = s->Execute(sql);
    // Read before the rollback, which could replace the last error with its own.
    const QString error = s->LastError();
    // Rolled back before ran is checked, because a failing QVERIFY2 returns from the function and
    // would otherwise leave the transaction open for the next row.
    QVERIFY(s->RollbackTrans());
    QVERIFY2(ran, qPrintable(error + QStringLiteral("\n") + sql.trimmed()));
}

void TstStatements::workOrderQueryFollowsTheMachinesRows()
{
    // Sums of the produced weight are read by key from the engine-kept table, never by building
    // the GROUP BY over the whole history on each machine choice.
    QString sql;
    QString error;
    // prepareStatement gives in sql the text the engine will run after the adapter's rewrite, or
    // the reason in error.
    QVERIFY2(m_db->connection()->prepareStatement(workOrderQuery(QStringLiteral("01"), QStringLiteral("M01"),
                                                                 QStringLiteral("2024/03/05"),
                                                                 QStringLiteral("D")),
                                                  &sql, &error),
             qPrintable(error));
    QSqlQuery q(m_db->connection()->database());
    // Column 3 of SQLite's EXPLAIN QUERY PLAN rows is the detail text of each step.
    QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    // The rewritten query must neither read nor materialize MK_DAYMAKE_MAIN for the X join; it
    // must search X through an index instead.
    QVERIFY2(!text.contains(QStringLiteral("MK_DAYMAKE_MAIN")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("MATERIALIZE")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("SEARCH X USING")), qPrintable(text));
}

void TstStatements::workOrderQueryGivesTheBoardsTexts()
{
    // A day order with rolls already made: its board row must show the texts and sums the server
    // would, which needs every concatenation and conversion of the statement rewritten right.
    auto pick = m_db->session();
    // Picks a day order whose style is not the special value the work-order query branches on and
    // that already has rows in MK_DAYMAKE_MAIN. It reads the order's department, machine, date,
    // shift and serial, plus the expected SNAME text and summed weight, computed here by plain
    // SQL.
    QVERIFY2(
        pick->OpenQuery(QStringLiteral(
            " SELECT E.FT_CODE, A.MACH_CODE, B.ORDER_DATE, B.DAY_GUBUN, A.SERL, "
            " '[' + Z.STYLE_NO + '] ' + Y.WS_NAME + ' - ' + ISNULL(C.GUBUN_NAME, ''), "
            " (SELECT SUM(M.WEIGHT) FROM MK_DAYMAKE_MAIN M WHERE M.JOB_DATE = B.ORDER_DATE "
            "   AND M.MACH_CODE = B.MACH_CODE AND M.ORD_SERL = B.ORD_SERL AND M.DAY_GUBUN = B.DAY_GUBUN) "
            " FROM MK_ROLL_ORDER A INNER JOIN MK_DAY_ORDER B ON A.MACH_CODE = B.MACH_CODE "
            " AND A.PO_NO = B.PO_NO AND A.COM_CODE = B.COM_CODE AND A.WS_SERL = B.WS_SERL "
            " AND A.NAME_NO = B.NAME_NO AND A.SERL = B.ORD_SERL "
            " INNER JOIN MK_JSTYLE Z ON A.PO_NO = Z.PO_NO AND A.COM_CODE = Z.COM_CODE "
            " INNER JOIN MK_WORKSHEET Y ON A.PO_NO = Y.PO_NO AND A.COM_CODE = Y.COM_CODE AND A.WS_SERL = "
            "Y.WS_SERL "
            " LEFT OUTER JOIN MK_WS_PATTERN C ON A.PO_NO = C.PO_NO AND A.COM_CODE = C.COM_CODE "
            " AND A.WS_SERL = C.WS_SERL AND A.NAME_NO = C.NAME_NO "
            " INNER JOIN MK_MACHINE E ON A.MACH_CODE = E.MACH_CODE "
            " WHERE Z.STYLE_NO <> '샘플' AND EXISTS (SELECT 1 FROM MK_DAYMAKE_MAIN M "
            " WHERE M.JOB_DATE = B.ORDER_DATE AND M.MACH_CODE = B.MACH_CODE "
            " AND M.ORD_SERL = B.ORD_SERL AND M.DAY_GUBUN = B.DAY_GUBUN) ")),
        qPrintable(pick->LastError()));
    // Only the first row found is used.
    QVERIFY2(!pick->IsEof(), "the demo data has no day order with rolls");
    const QString dept = pick->FieldText(0);
    const QString machine = pick->FieldText(1);
    const QString serl = pick->FieldText(4);
    const QString sname = pick->FieldText(5);
    const double produced = pick->FieldText(6).toDouble();

    auto s = m_db->session();
    // The work-order query runs for that order's own department, machine, date and shift, read
    // from the pick session, which stays open.
    QVERIFY2(s->OpenQuery(workOrderQuery(dept, machine, pick->FieldText(2), pick->FieldText(3))),
             qPrintable(s->LastError()));
    bool found = false;
    for (; !s->IsEof(); s->MoveNext()) {
        QCOMPARE(s->FieldCount(), 38);
        // SNAME1 wraps the Title figure between a 9-character prefix and the 4-character suffix '
        // KG]'. For the prefix followed by 12.5 KG], the mid call yields 12.5, which must equal
        // Title read as a number.
        const QString balance = s->FieldText(32);
        QVERIFY2(balance.startsWith(QStringLiteral(" [생산잔량 : ")) &&
                     balance.endsWith(QStringLiteral(" KG]")),
                 qPrintable(balance));
        const QString figure = balance.mid(9, balance.size() - 9 - 4);
        QCOMPARE(figure.toDouble(), s->FieldText(31).toDouble());
        // Every row's balance text is checked, but the name and the sum only for the row of the
        // picked serial.
        if (s->FieldText(12) != serl)
            continue;
        found = true;
        QCOMPARE(s->FieldText(1), sname);
        // Column 4 is the produced weight that the X join brings in, and it must equal the plain
        // SQL sum.
        QCOMPARE(s->FieldText(4).toDouble(), produced);
    }
    QVERIFY(found);
}

QTEST_GUILESS_MAIN(TstStatements)
#include "tst_statements.moc"
