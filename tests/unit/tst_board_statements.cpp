/*
 * Checks that BoardStatements builds SQL text exactly as the board expects, piece by piece and
 * line ending by line ending, for the machine list, the work-order query, the next roll number,
 * closing an order and finding a department. Expected statements are assembled from literal pieces
 * joined with no separator, so any stray space or CRLF shows up as a mismatch. The tests also fix
 * the input handling rules: which values are trimmed, how a single quote is doubled, how the
 * work-order length limit is enforced, how a result row maps to WorkOrder fields by column, and
 * when closing is refused. All statement builders are called directly, with no database.
 */
#include "core/board/BoardStatements.h"

#include <QtTest>
#include <stdexcept>

namespace {
// Most statements use CRLF between lines, but the department lookup uses bare LF, so both are kept
// as separate constants.
const QString CRLF = QStringLiteral("\r\n");
const QString LF = QStringLiteral("\n");

// The order query as its 52 pieces, for the given values.
QString expectedWorkOrder(const QString& jobDate, const QString& shiftPiece, const QString& deptCode,
                          const QString& machineCode)
{
    // Pieces are listed in the order they are concatenated. The four argument values are inserted
    // raw, so callers pass them already trimmed and quote-doubled, the way the builder should
    // output them.
    const QStringList pieces{
        QStringLiteral(" SELECT A.NAME_NO, "),
        QStringLiteral(
            " '[' + Z.STYLE_NO + '] ' + CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(H.STYLE_NO, '') + ' ' + "
            "ISNULL(G.WS_NAME, '') + '(' + I.CLASS_NAME  + ')' + ' - ' +  ISNULL(J.GUBUN_NAME, '') ELSE "
            "Y.WS_NAME + ' - ' +  ISNULL(C.GUBUN_NAME, '')  END SNAME, "),
        QStringLiteral(" CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(G.ORDER_KG, 0) ELSE  ISNULL(B.ORDER_KG, "
                       "0) END AS ORDER_KG, "),
        CRLF,
        QStringLiteral(" A.LOT_NO, "),
        QStringLiteral(" isnull(X.WEIGHT, 0) as weight, "),
        QStringLiteral(" E.FT_CODE, A.MACH_CODE, CASE WHEN Z.STYLE_NO LIKE '샘플%'  THEN '[샘플]' + "
                       "H.STYLE_NO ELSE Z.STYLE_NO END AS STYLE_NO, A.COM_CODE, "),
        QStringLiteral(" CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME + '(' + I.CLASS_NAME  + ')' ELSE "
                       "Y.WS_NAME END AS WS_NAME, A.NAME_NO, "),
        QStringLiteral(" B.DAY_GUBUN, A.SERL, B.TG_CODE, A.CHIM_SU, B.TGT_RPM, B.RPM, B.THIS_COUNT, "),
        QStringLiteral(" A.UNITCOUNT, A.ROLL_KG, B.ROLL_CNT, A.WORK_TIME, A.CHG_RATE, B.ORDER_DATE, "),
        QStringLiteral(" B.ORDER_ID, B.WORK_ID, B.MACH_STATUS, D.EMP_KNAME, E.MACH_NAME, F.SNAME, "),
        CRLF,
        QStringLiteral(" C.GUBUN_NAME, DBO.MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, A.NAME_NO, "
                       "ISNULL(B.SMP_NO, ''), ISNULL(B.BODY_GUBUN, '')) as Title, "),
        QStringLiteral(
            " ' [' + '생산잔량 : '  +  CONVERT(VARCHAR(11),  DBO.MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, "
            "A.NAME_NO, ISNULL(B.SMP_NO, ''), ISNULL(B.BODY_GUBUN, ''))) + ' KG]' AS SNAME1 "),
        CRLF,
        QStringLiteral(", A.PO_NO, A.WS_SERL, A.SMP_NO, ISNULL(A.BODY_GUBUN, '') AS BODY_GUBUN, A.PASS_COM "
                       "From MK_ROLL_ORDER A "),
        QStringLiteral(" LEFT OUTER JOIN MK_DAY_ORDER B ON "),
        QStringLiteral(" A.MACH_CODE = B.MACH_CODE And A.PO_NO = B.PO_NO "),
        QStringLiteral(" AND A.COM_CODE = B.COM_CODE AND A.WS_SERL = B.WS_SERL "),
        QStringLiteral(" AND A.NAME_NO = B.NAME_NO AND A.SERL = B.ORD_SERL "),
        QStringLiteral(" AND B.ORDER_DATE = '"),
        jobDate,
        QStringLiteral("' "),
        shiftPiece,
        CRLF,
        QStringLiteral(" INNER JOIN MK_JSTYLE Z ON A.PO_NO = Z.PO_NO AND A.COM_CODE = Z.COM_CODE "),
        QStringLiteral(" LEFT OUTER JOIN MK_WORKSHEET Y ON A.PO_NO = Y.PO_NO AND A.COM_CODE = Y.COM_CODE AND "
                       "A.WS_SERL = Y.WS_SERL "),
        QStringLiteral(" LEFT OUTER JOIN MK_WS_PATTERN C "),
        QStringLiteral(" ON A.PO_NO = C.PO_NO AND A.COM_CODE = C.COM_CODE "),
        QStringLiteral(" AND A.WS_SERL = C.WS_SERL AND A.NAME_NO = C.NAME_NO "),
        QStringLiteral(
            " LEFT OUTER JOIN  ( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS WEIGHT "),
        QStringLiteral("         From MK_DAYMAKE_MAIN "),
        QStringLiteral("         GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN) X  ON B.ORDER_DATE = "
                       "X.JOB_DATE AND B.MACH_CODE = X.MACH_CODE "),
        QStringLiteral("   AND B.ORD_SERL = X.ORD_SERL AND B.DAY_GUBUN = X.DAY_GUBUN"),
        QStringLiteral(" LEFT OUTER JOIN TCFUSER D ON B.WORK_ID = D.EMP_CODE "),
        QStringLiteral(" LEFT OUTER JOIN MK_MACHINE E ON A.MACH_CODE = E.MACH_CODE "),
        QStringLiteral(" LEFT OUTER JOIN TSL15 F ON A.COM_CODE = F.CODE "),
        QStringLiteral(" LEFT OUTER JOIN SMP_REQ G ON A.SMP_NO = G.SMP_NO AND A.BODY_GUBUN = G.BODY_GUBUN "
                       "AND A.NAME_NO = G.SERL"),
        CRLF,
        QStringLiteral(" LEFT OUTER JOIN SMP_MAIN H ON G.SMP_NO = H.SMP_NO"),
        QStringLiteral(" LEFT OUTER JOIN TCF011 I ON I.UPMUGU_CODE = '30' AND I.BULRU_CODE = '20' AND "
                       "I.CLASS_CODE = G.BODY_GUBUN "),
        CRLF,
        QStringLiteral(" LEFT OUTER JOIN SMP_PATTERN J ON A.SMP_NO = J.SMP_NO AND A.BODY_GUBUN = "
                       "J.BODY_GUBUN AND A.NAME_NO = J.SERL "),
        CRLF,
        QStringLiteral(" WHERE E.FT_CODE = '"),
        deptCode,
        QStringLiteral("' AND A.MACH_CODE =  '"),
        machineCode,
        QStringLiteral("' "),
        QStringLiteral(" AND (A.HIDE_YN IS NULL OR A.HIDE_YN = 'N' OR A.HIDE_YN <> 'Y') "),
        QStringLiteral(" ORDER BY A.INS_DATE "),
        CRLF,
    };
    // Checked in every build type: a miscounted fixture would make the comparison meaningless.
    if (pieces.size() != 52) {
        // A fatal abort rather than a test failure stops the whole run at once, because every
        // work-order comparison depends on this fixture.
        qFatal("the expected order query has %d pieces, not 52", int(pieces.size()));
    }
    // Joining with an empty string keeps the pieces exactly adjacent. All spacing and line breaks
    // come from the pieces themselves.
    return pieces.join(QString());
}
} // namespace

// Tests for the SQL builders. Each data-driven slot pairs with its _data slot, and the rest check
// one fixed case.
class TestBoardStatements : public QObject
{
    Q_OBJECT

private slots:
    void machineQuery_data();
    void machineQuery();
    void shiftPiece_data();
    void shiftPiece();
    void workOrderQuery_data();
    void workOrderQuery();
    void workOrderQueryLongerThanLimitIsRefused();
    void workOrderColumns();
    void nextRollNoQuery_data();
    void nextRollNoQuery();
    void closeStatement();
    void closeStatementRefusesNonNumbers_data();
    void closeStatementRefusesNonNumbers();
    void findDeptQuery();
};

// The department is trimmed, then left-padded with zeros to two characters: "3" becomes "03" and
// "12" stays "12".
void TestBoardStatements::machineQuery_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("ftCode");

    QTest::newRow("department 3") << "3"
                                  << "03";
    QTest::newRow("department 7") << "7"
                                  << "07";
    QTest::newRow("two digits stay") << "12"
                                     << "12";
    QTest::newRow("blanks trimmed") << " 5 "
                                    << "05";
    // A lone quote is padded first to "0'" and then quote-doubled to "0''". This shows the padding
    // happens before the escaping.
    QTest::newRow("quote doubled") << "'"
                                   << "0''";
}

void TestBoardStatements::machineQuery()
{
    QFETCH(QString, department);
    QFETCH(QString, ftCode);
    // The machine query has a CRLF after every line, including the last, and only the FT_CODE
    // value varies.
    const QString expected = QStringList{QStringLiteral(" SELECT "),
                                         CRLF,
                                         QStringLiteral(" MACH_CODE, MACH_NAME AS MACH_NAME "),
                                         CRLF,
                                         QStringLiteral(" From MK_MACHINE "),
                                         CRLF,
                                         QStringLiteral(" WHERE USE_YN = 'Y' "),
                                         CRLF,
                                         QStringLiteral(" AND FT_CODE = '"),
                                         ftCode,
                                         QStringLiteral("' "),
                                         CRLF,
                                         QStringLiteral(" ORDER BY MACH_NAME "),
                                         CRLF}
                                 .join(QString());
    QCOMPARE(BoardStatements::machineQuery(department), expected);
}

void TestBoardStatements::shiftPiece_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("piece");

    // Only the exact labels "(Day)" and "(Night)" select D and N. Any other label falls through to
    // V.
    QTest::newRow("day") << "(Day)"
                         << " AND B.DAY_GUBUN = 'D' ";
    QTest::newRow("night") << "(Night)"
                           << " AND B.DAY_GUBUN = 'N' ";
    QTest::newRow("evening") << "(Evening)"
                             << " AND B.DAY_GUBUN = 'V' ";
    // An unset placeholder label gets the evening filter, not an error.
    QTest::newRow("placeholder") << "Label1"
                                 << " AND B.DAY_GUBUN = 'V' ";
    // The label is compared untrimmed, so a trailing blank turns day into V.
    QTest::newRow("untrimmed day is not day") << "(Day) "
                                              << " AND B.DAY_GUBUN = 'V' ";
}

void TestBoardStatements::shiftPiece()
{
    QFETCH(QString, label);
    QFETCH(QString, piece);
    QCOMPARE(BoardStatements::shiftPiece(label), piece);
}

void TestBoardStatements::workOrderQuery_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("expected");

    // Every row uses expectedWorkOrder, so the rows differ only in how each input is cleaned
    // before insertion.
    QTest::newRow("ordinary values, day")
        << "K05"
        << "03"
        << "2024/03/07"
        << "(Day)" << expectedWorkOrder("2024/03/07", " AND B.DAY_GUBUN = 'D' ", "03", "K05");
    // Machine and date are trimmed, but the department keeps its leading blank inside the quotes,
    // exactly as given.
    QTest::newRow("machine and date trimmed, department as stored")
        << "  K05 "
        << " 03"
        << " 2024/03/07 "
        << "(Night)" << expectedWorkOrder("2024/03/07", " AND B.DAY_GUBUN = 'N' ", " 03", "K05");
    // A quote inside the machine code is doubled so it stays inside the SQL string literal.
    QTest::newRow("quote in the machine code doubled")
        << "K'05"
        << "03"
        << "2024/03/07"
        << "(Evening)" << expectedWorkOrder("2024/03/07", " AND B.DAY_GUBUN = 'V' ", "03", "K''05");
}

void TestBoardStatements::workOrderQuery()
{
    QFETCH(QString, machine);
    QFETCH(QString, dept);
    QFETCH(QString, date);
    QFETCH(QString, shift);
    QFETCH(QString, expected);
    // The brace list fills the work-order input in the order machine, department, date, shift
    // label.
    QCOMPARE(BoardStatements::workOrderQuery({machine, dept, date, shift}), expected);
}

void TestBoardStatements::workOrderQueryLongerThanLimitIsRefused()
{
    // An empty machine code gives the shortest statement, so the machine code length alone decides
    // how close a call comes to the limit.
    const QString base = BoardStatements::workOrderQuery({"", "03", "2024/03/07", "(Day)"});
    // Exactly at the limit still goes; one character more is refused, never cut.
    const QString fits(BoardStatements::kMaxWorkOrderLength - base.size(), QLatin1Char('M'));
    QCOMPARE(BoardStatements::workOrderQuery({fits, "03", "2024/03/07", "(Day)"}).size(),
             BoardStatements::kMaxWorkOrderLength);
    try {
        BoardStatements::workOrderQuery({fits + "M", "03", "2024/03/07", "(Day)"});
        QFAIL("an over-long statement was accepted");
    } catch (const std::runtime_error& e) {
        // The message must contain 10001, the length this row builds. It shows that the rejected
        // size is reported and the statement is refused rather than cut.
        QVERIFY(QString::fromStdString(e.what()).contains("10001"));
    }
}

void TestBoardStatements::workOrderColumns()
{
    QStringList row;
    // Column j of the query result sits at row index j - 1. Each cell is tagged " vj " with
    // blanks, so a wrong column or an unwanted trim both fail the comparison.
    for (int j = 1; j <= BoardStatements::kWorkOrderColumns; ++j) {
        row << QStringLiteral(" v%1 ").arg(j);
    }
    const WorkOrder o = BoardStatements::workOrderOf(row);
    // Each field and the column of the work-order query it comes from, untrimmed.
    const QList<std::pair<QString, int>> fields{
        {o.name, 2},      {o.lotNo, 4},        {o.machCode, 7},   {o.styleNo, 8},      {o.comCode, 9},
        {o.wsName, 10},   {o.nameNo, 11},      {o.dayGubun, 12},  {o.serl, 13},        {o.chimSu, 15},
        {o.rpm, 17},      {o.unitCount, 19},   {o.orderDate, 24}, {o.workerCode, 26},  {o.workerName, 28},
        {o.machName, 29}, {o.companyName, 30}, {o.gubunName, 31}, {o.balanceText, 33}, {o.poNo, 34},
        {o.wsSerl, 35},   {o.smpNo, 36},       {o.bodyGubun, 37}, {o.passCom, 38}};
    for (const auto& [value, column] : fields) {
        QCOMPARE(value, QStringLiteral(" v%1 ").arg(column));
    }
    // The three figures are numbers; a text that is not one reads as 0.
    QCOMPARE(o.orderKg, 0.0);
    // Indexes 2, 4 and 31 are columns 3, 5 and 32, which feed orderKg, madeKg and balance. The
    // first value also shows that blanks around a number are allowed.
    row[2] = QStringLiteral(" 1250.5 ");
    row[4] = QStringLiteral("300");
    row[31] = QStringLiteral("-12.25");
    const WorkOrder figures = BoardStatements::workOrderOf(row);
    QCOMPARE(figures.orderKg, 1250.5);
    QCOMPARE(figures.madeKg, 300.0);
    QCOMPARE(figures.balance, -12.25);
    // A short row leaves what it lacks empty.
    const WorkOrder shortRow = BoardStatements::workOrderOf(row.mid(0, 30));
    QCOMPARE(shortRow.companyName, QStringLiteral(" v30 "));
    QCOMPARE(shortRow.passCom, QString());
}

void TestBoardStatements::nextRollNoQuery_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("machineInText");
    QTest::addColumn<QString>("dateInText");

    // The expected text takes the machine and date after trimming and quote doubling, which is why
    // each row gives both the input and how it should appear in the SQL.
    QTest::newRow("ordinary") << "M0005"
                              << "2024/03/07"
                              << "M0005"
                              << "2024/03/07";
    QTest::newRow("trimmed") << " M0005 "
                             << " 2024/03/07"
                             << "M0005"
                             << "2024/03/07";
    // An empty date is not refused: the query simply compares JOB_DATE with an empty string.
    QTest::newRow("quote doubled") << "M'5"
                                   << ""
                                   << "M''5"
                                   << "";
}

void TestBoardStatements::nextRollNoQuery()
{
    QFETCH(QString, machine);
    QFETCH(QString, date);
    QFETCH(QString, machineInText);
    QFETCH(QString, dateInText);
    const QString expected = QStringList{QStringLiteral(" SELECT MAX(ROLL_NUM) "),
                                         CRLF,
                                         QStringLiteral(" FROM MK_DAYMAKE "),
                                         CRLF,
                                         QStringLiteral(" WHERE MACH_CODE = '"),
                                         machineInText,
                                         QStringLiteral("' "),
                                         CRLF,
                                         QStringLiteral(" AND JOB_DATE = '"),
                                         dateInText,
                                         QStringLiteral("' "),
                                         CRLF}
                                 .join(QString());
    QCOMPARE(BoardStatements::nextRollNoQuery(machine, date), expected);
}

void TestBoardStatements::closeStatement()
{
    // Key fields in order: machine, PO number, company code, worksheet line, name number, sample
    // number, body kind. The expected text shows machine and the two numbers trimmed, the sample
    // number left empty and the body kind's quote doubled.
    const BoardStatements::OrderKey key{" M0005 ", "PO-1", "0002", " 3 ", "12 ", "", " B'1"};
    const QString expected = QStringList{QStringLiteral(" UPDATE MK_ROLL_ORDER SET "),
                                         CRLF,
                                         QStringLiteral(" HIDE_YN = 'Y' "),
                                         CRLF,
                                         QStringLiteral(" WHERE "),
                                         CRLF,
                                         QStringLiteral(" MACH_CODE = '"),
                                         QStringLiteral("M0005"),
                                         QStringLiteral("' "),
                                         CRLF,
                                         QStringLiteral(" AND PO_NO = '"),
                                         QStringLiteral("PO-1"),
                                         QStringLiteral("' "),
                                         CRLF,
                                         QStringLiteral(" AND COM_CODE = '"),
                                         QStringLiteral("0002"),
                                         QStringLiteral("' "),
                                         CRLF,
                                         QStringLiteral(" AND WS_SERL = "),
                                         QStringLiteral("3"),
                                         QStringLiteral(" "),
                                         CRLF,
                                         QStringLiteral(" AND NAME_NO = "),
                                         QStringLiteral("12"),
                                         QStringLiteral(" "),
                                         CRLF,
                                         QStringLiteral(" AND SMP_NO = '"),
                                         QString(),
                                         QStringLiteral("' "),
                                         CRLF,
                                         QStringLiteral(" AND BODY_GUBUN = '"),
                                         QStringLiteral("B''1"),
                                         QStringLiteral("' "),
                                         CRLF}
                                 .join(QString());
    // The builder returns an optional: an empty result means refusal. has_value is checked first
    // because dereferencing an empty one would be undefined.
    const auto sql = BoardStatements::closeOrderStatement(key);
    QVERIFY(sql.has_value());
    QCOMPARE(*sql, expected);
}

void TestBoardStatements::closeStatementRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("wsSerl");
    QTest::addColumn<QString>("nameNo");

    // WS_SERL and NAME_NO go into the statement unquoted, so any value that is not a plain number
    // must make the builder return nothing. An empty value counts as not a number.
    QTest::newRow("empty worksheet line") << ""
                                          << "1";
    QTest::newRow("text in the name number") << "1"
                                             << "1 OR 1=1";
    QTest::newRow("quote in the worksheet line") << "1'"
                                                 << "1";
}

void TestBoardStatements::closeStatementRefusesNonNumbers()
{
    QFETCH(QString, wsSerl);
    QFETCH(QString, nameNo);
    const BoardStatements::OrderKey key{"M0005", "PO-1", "0002", wsSerl, nameNo, "", ""};
    // Only the missing value is checked: a refused key produces no partial statement.
    QVERIFY(!BoardStatements::closeOrderStatement(key).has_value());
}

void TestBoardStatements::findDeptQuery()
{
    // The department lookup uses LF line endings, puts no blank after each closing quote, and
    // keeps the blanks of its values, as the " ST-1" and "O''Neil " pieces show.
    const QString expected =
        QStringList{QStringLiteral(" SELECT ISNULL(A.DEPT_CODE, '') "),
                    LF,
                    QStringLiteral(" FROM  MK_DEPT A INNER JOIN MK_WORKSHEET B "),
                    LF,
                    QStringLiteral(" ON A.COM_CODE = B.COM_CODE "),
                    LF,
                    QStringLiteral(" AND A.BUY_CODE = B.BUY_CODE AND A.DIV_CODE = B.DIV_CODE "),
                    LF,
                    QStringLiteral(" WHERE B.COM_CODE = '"),
                    QStringLiteral("0002"),
                    QStringLiteral("'"),
                    LF,
                    QStringLiteral(" AND B.STYLE_NO =  '"),
                    QStringLiteral(" ST-1"),
                    QStringLiteral("'"),
                    LF,
                    QStringLiteral(" AND B.WS_NAME = '"),
                    QStringLiteral("O''Neil "),
                    QStringLiteral("'"),
                    LF}
            .join(QString());
    // Values go in untrimmed; only quotes are doubled.
    QCOMPARE(BoardStatements::findDeptQuery("0002", " ST-1", "O'Neil "), expected);
}

// The SQL builders are pure string functions and need no application object. The moc include is
// required for the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(TestBoardStatements)
#include "tst_board_statements.moc"
