/*
 * Tests TsqlAdapter::rewrite, which turns T-SQL text into the embedded database's SQL or refuses
 * it with a reason, and the statement cache that sits behind it. Data-driven rows pair an input
 * with its expected output or with a fragment of the refusal message. procedures() answers
 * procedure lookups from a fixed table, so EXEC calls can be expanded without a database. The
 * cache tests clear the shared cache first so their entry counts start at zero; the LRU test
 * builds its own small cache instead.
 */
#include "db/embedded/TsqlAdapter.h"

#include <QMap>
#include <QtTest>

namespace {

// Procedures as KT_PROCEDURE holds them; the database round trip is covered by tst_dbsession.
std::optional<TsqlProcedure> procedures(const QString& name)
{
    // CHK_LOT's body writes one parameter as @po_no and keeps '@PO_NO' inside a literal, so the
    // EXEC row checks that parameters match in any case and that literals are not substituted.
    // BROKEN declares only @A but uses @B, which must be refused.
    static const QMap<QString, TsqlProcedure> table = {
        {QStringLiteral("CHK_LOT"),
         {{QStringLiteral("@COM_CODE"), QStringLiteral("@PO_NO"), QStringLiteral("@JOB_DATE")},
          QStringLiteral("SELECT LOT_NO FROM LOTS WHERE COM_CODE = @COM_CODE AND PO_NO = @po_no "
                         "AND JOB_DATE <= @JOB_DATE AND NOTE <> '@PO_NO'")}},
        {QStringLiteral("REQ"),
         {{QStringLiteral("@D"), QStringLiteral("@N"), QStringLiteral("@E")},
          QStringLiteral("SELECT @D AS D, @N AS N, @E AS E")}},
        {QStringLiteral("BROKEN"), {{QStringLiteral("@A")}, QStringLiteral("SELECT @A, @B")}},
    };
    // QMap keys compare case-sensitively, so a linear case-insensitive scan is used instead of
    // find(); this is how the name "req" in "dbo.req" reaches REQ.
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // Unknown names such as NOPE give no procedure, which rewrite reports as "procedure NOPE does
    // not exist".
    return std::nullopt;
}

} // namespace

class TstTsqlAdapter : public QObject
{
    Q_OBJECT

private slots:
    void rewrites_data();
    void rewrites();
    void refusals_data();
    void refusals();
    void repeatedStatementsAnswerFromTheCache();
    void procedureCallsFollowTheirBody();
    void cacheDropsTheLeastRecentlyUsed_data();
    void cacheDropsTheLeastRecentlyUsed();
};

void TstTsqlAdapter::rewrites_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("server clock unchanged") << " SELECT GETDATE() "
                                            << " SELECT GETDATE() ";
    // Only the SET NOCOUNT ON words go: the leading space and the following " \n" stay, which is
    // why the expected text begins with two spaces.
    QTest::newRow("set nocount dropped, line breaks kept")
        << " SET NOCOUNT ON \n SELECT A.ROLL_NUM From MK_DAYMAKE A "
        << "  \n SELECT A.ROLL_NUM From MK_DAYMAKE A ";
    QTest::newRow("set nocount with semicolon") << "set nocount on; SELECT 1"
                                                << " SELECT 1";
    QTest::newRow("isnull any case") << " SELECT ISNULL(A.DEPT_CODE, '') , isnull(X.WEIGHT, 0) as weight "
                                     << " SELECT IFNULL(A.DEPT_CODE, '') , IFNULL(X.WEIGHT, 0) as weight ";
    // The VARCHAR length becomes the first argument of KT_CONVERT and the style 120 is passed on
    // unchanged.
    QTest::newRow("convert with style") << "SELECT CONVERT(VARCHAR(20), GETDATE(), 120) "
                                        << "SELECT KT_CONVERT(20, GETDATE(), 120) ";
    QTest::newRow("dbo prefix dropped")
        << " SELECT DBO.MAKE_JAN(A.COM_CODE, A.PO_NO), dbo.MAKE_JAN(1, 2) From MK_ROLL_ORDER A "
        << " SELECT MAKE_JAN(A.COM_CODE, A.PO_NO), MAKE_JAN(1, 2) From MK_ROLL_ORDER A ";
    // A + chain that holds a string literal becomes a || chain, including the CASE operand inside
    // it and the concatenations within THEN and ELSE.
    QTest::newRow("display name: CASE operand, alias without AS")
        << " '[' + Z.STYLE_NO + '] ' + CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(H.STYLE_NO, '') + ' ' + "
           "ISNULL(G.WS_NAME, '') + '(' + I.CLASS_NAME  + ')' + ' - ' +  ISNULL(J.GUBUN_NAME, '') ELSE "
           "Y.WS_NAME + ' - ' +  ISNULL(C.GUBUN_NAME, '')  END SNAME, "
        << " '[' || Z.STYLE_NO || '] ' || CASE WHEN Z.STYLE_NO = '샘플'  THEN IFNULL(H.STYLE_NO, '') || ' ' "
           "|| "
           "IFNULL(G.WS_NAME, '') || '(' || I.CLASS_NAME  || ')' || ' - ' ||  IFNULL(J.GUBUN_NAME, '') ELSE "
           "Y.WS_NAME || ' - ' ||  IFNULL(C.GUBUN_NAME, '')  END SNAME, ";
    QTest::newRow("balance text: CONVERT of a DBO function")
        << " ' [' + '생산잔량 : '  +  CONVERT(VARCHAR(11),  DBO.MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, "
           "A.NAME_NO, ISNULL(B.SMP_NO, ''), ISNULL(B.BODY_GUBUN, ''))) + ' KG]' AS SNAME1 "
        << " ' [' || '생산잔량 : '  ||  KT_CONVERT(11,  MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, "
           "A.NAME_NO, IFNULL(B.SMP_NO, ''), IFNULL(B.BODY_GUBUN, ''))) || ' KG]' AS SNAME1 ";
    QTest::newRow("concatenation inside THEN, LIKE pattern untouched")
        << " CASE WHEN Z.STYLE_NO LIKE '샘플%'  THEN '[샘플]' + H.STYLE_NO ELSE Z.STYLE_NO END AS STYLE_NO, "
        << " CASE WHEN Z.STYLE_NO LIKE '샘플%'  THEN '[샘플]' || H.STYLE_NO ELSE Z.STYLE_NO END AS "
           "STYLE_NO, ";
    QTest::newRow("literal last in the chain") << " E.MACH_NAME + ' 호기' AS MACH_NAME, "
                                               << " E.MACH_NAME || ' 호기' AS MACH_NAME, ";
    // None of these chains holds a text literal, so + stays an addition even next to IFNULL.
    QTest::newRow("numeric additions stay") << "SELECT ISNULL(A.W, 0) + 1, A.X + B.Y, -A.Z + 2 FROM T"
                                            << "SELECT IFNULL(A.W, 0) + 1, A.X + B.Y, -A.Z + 2 FROM T";
    // A chain ends at a comparison or AND: 'a' + B.K is converted while C.M + 1 in the next
    // condition stays numeric.
    QTest::newRow("chains are bounded by comparisons and AND")
        << "SELECT 1 FROM T WHERE A.K = 'a' + B.K AND C.N = C.M + 1"
        << "SELECT 1 FROM T WHERE A.K = 'a' || B.K AND C.N = C.M + 1";
    // The product is wrapped in parentheses so the multiplication still happens before the
    // concatenation once + becomes ||.
    QTest::newRow("product operand keeps its precedence") << "SELECT 'n=' + A.N * 2 FROM T"
                                                          << "SELECT 'n=' || (A.N * 2) FROM T";
    // A parenthesised concatenation counts as text, so the + after it also becomes ||.
    QTest::newRow("parenthesised concatenation is text") << "SELECT ('a' + B.X) + C.Y FROM T"
                                                         << "SELECT ('a' || B.X) || C.Y FROM T";
    // Doubled quotes '' stay inside the literal; nothing between the quotes is rewritten, even
    // text that looks like ISNULL, CONVERT, DBO or EXEC.
    QTest::newRow("literals never rewritten inside")
        << "SELECT 'ISNULL(a, b) + CONVERT(VARCHAR(2), x) DBO.f; EXEC p ''q''' AS T, '한글''s' FROM X"
        << "SELECT 'ISNULL(a, b) + CONVERT(VARCHAR(2), x) DBO.f; EXEC p ''q''' AS T, '한글''s' FROM X";
    QTest::newRow("insert with server time")
        << "INSERT INTO MK_DAYMAKE (A, INS_DATE) VALUES ('x', GETDATE())"
        << "INSERT INTO MK_DAYMAKE (A, INS_DATE) VALUES ('x', GETDATE())";
    // The SET of an UPDATE is not taken for SET NOCOUNT, and the escaped quote in 'P''1' survives.
    QTest::newRow("update SET is not SET NOCOUNT")
        << " UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' WHERE PO_NO = 'P''1' "
        << " UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' WHERE PO_NO = 'P''1' ";
    // Only this exact grouping subquery over MK_DAYMAKE_MAIN is replaced by the
    // KT_DAYMAKE_MAIN_SUM table; its alias X and the ON clause stay.
    QTest::newRow("produced-weight aggregate becomes the kept table")
        << " LEFT OUTER JOIN  ( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS WEIGHT "
           "         From MK_DAYMAKE_MAIN "
           "         GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN) X  ON B.ORDER_DATE = X.JOB_DATE "
        << " LEFT OUTER JOIN  KT_DAYMAKE_MAIN_SUM X  ON B.ORDER_DATE = X.JOB_DATE ";
    // The subquery is still recognised in lower case, with CRLF and without spaces after commas.
    QTest::newRow("aggregate matched in any case and spacing")
        << "SELECT * FROM (select job_date,mach_code,ord_serl,day_gubun,sum( weight ) as weight\r\nfrom "
           "mk_daymake_main group by job_date,mach_code,ord_serl,day_gubun ) X"
        << "SELECT * FROM KT_DAYMAKE_MAIN_SUM X";
    // A different column list is not the known aggregate and is left as written.
    QTest::newRow("another aggregate is left alone")
        << "SELECT * FROM ( SELECT JOB_DATE, SUM(WEIGHT) AS WEIGHT From MK_DAYMAKE_MAIN GROUP BY JOB_DATE) X"
        << "SELECT * FROM ( SELECT JOB_DATE, SUM(WEIGHT) AS WEIGHT From MK_DAYMAKE_MAIN GROUP BY JOB_DATE) X";
    // The whole call, leading space and CRLF included, is replaced by the procedure body with each
    // argument put in place of its parameter; 'C''1' keeps its doubled quote.
    QTest::newRow("exec: arguments replace parameters, not text in literals")
        << " EXEC CHK_LOT 'C''1', \r\n'P1', '2024/01/02'"
        << "SELECT LOT_NO FROM LOTS WHERE COM_CODE = 'C''1' AND PO_NO = 'P1' "
           "AND JOB_DATE <= '2024/01/02' AND NOTE <> '@PO_NO'";
    // EXECUTE, a lowercase dbo-prefixed name, a negative number, a decimal, NULL and a trailing
    // semicolon are all accepted after SET NOCOUNT ON.
    QTest::newRow("exec: dbo prefix, numbers, NULL, after SET NOCOUNT")
        << " SET NOCOUNT ON EXECUTE dbo.req -1, 12.5, NULL ;"
        << "SELECT -1 AS D, 12.5 AS N, NULL AS E";
}

void TstTsqlAdapter::rewrites()
{
    QFETCH(QString, tsql);
    QFETCH(QString, expected);
    QString sql;
    QString error;
    // rewrite returns false on refusal, so the error text is shown when a row that should rewrite
    // fails.
    QVERIFY2(TsqlAdapter::rewrite(tsql, procedures, &sql, &error), qPrintable(error));
    QCOMPARE(sql, expected);
}

void TstTsqlAdapter::refusals_data()
{
    QTest::addColumn<QString>("tsql");
    // reason is a fragment that must appear somewhere in the error message.
    QTest::addColumn<QString>("reason");

    QTest::newRow("bracketed name") << "SELECT [NAME] FROM T"
                                    << "[bracketed]";
    QTest::newRow("TOP") << "SELECT TOP 5 A FROM T"
                         << "TOP";
    QTest::newRow("variable") << "SELECT A FROM T WHERE B = @x"
                              << "variable @x";
    QTest::newRow("N literal") << "SELECT N'abc'"
                               << "N'...'";
    // The whole batch is refused, not just the second statement.
    QTest::newRow("two statements") << "SELECT 1; DELETE FROM T"
                                    << "one statement";
    QTest::newRow("other SET option") << "SET DATEFORMAT ymd SELECT 1"
                                      << "SET DATEFORMAT";
    QTest::newRow("DECLARE") << "DECLARE @x INT"
                             << "DECLARE";
    QTest::newRow("CONVERT to another type") << "SELECT CONVERT(INT, A) FROM T"
                                             << "CONVERT to INT";
    QTest::newRow("CONVERT without length") << "SELECT CONVERT(VARCHAR, A) FROM T"
                                            << "VARCHAR(n)";
    // A minus inside a text chain is refused rather than given a meaning.
    QTest::newRow("minus in concatenation") << "SELECT 'a' + B - 1 FROM T"
                                            << "'-'";
    QTest::newRow("unterminated literal") << "SELECT 'abc FROM T"
                                          << "unterminated string";
    QTest::newRow("missing parenthesis") << "SELECT (1 FROM T"
                                         << "missing ')'";
    QTest::newRow("CASE without END") << "SELECT CASE WHEN A = 1 THEN 2 FROM T"
                                      << "CASE without END";
    QTest::newRow("unknown procedure") << "EXEC NOPE 'a'"
                                       << "procedure NOPE does not exist";
    // CHK_LOT has three parameters, so two arguments are refused.
    QTest::newRow("argument count") << "EXEC CHK_LOT 'a', 'b'"
                                    << "takes 3 arguments, 2 given";
    QTest::newRow("argument not a literal") << "EXEC CHK_LOT 'a', B.C, 'd'"
                                            << "argument 2 is not a literal";
    // A named argument "@D = 1" is not a literal, and it is counted as argument 1.
    QTest::newRow("named argument") << "EXEC REQ @D = 1, 2, 3"
                                    << "argument 1 is not a literal";
    QTest::newRow("trailing comma") << "EXEC REQ 1, 2, "
                                    << "missing after the last comma";
    QTest::newRow("body with unknown parameter") << "EXEC BROKEN 1"
                                                 << "uses @B";
    // EXEC is accepted only at the start of the batch, after an optional SET NOCOUNT ON.
    QTest::newRow("EXEC later in the batch") << "SELECT 1 EXEC REQ 1, 2, 3"
                                             << "EXEC must begin";
}

void TstTsqlAdapter::refusals()
{
    QFETCH(QString, tsql);
    QFETCH(QString, reason);
    QString sql = QStringLiteral("untouched");
    QString error;
    QVERIFY(!TsqlAdapter::rewrite(tsql, procedures, &sql, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Every refusal, whatever its cause, carries this common prefix.
    QVERIFY2(error.startsWith(QStringLiteral("The embedded database cannot run this statement")),
             qPrintable(error));
}

void TstTsqlAdapter::repeatedStatementsAnswerFromTheCache()
{
    TsqlStatementCache& cache = TsqlAdapter::statementCache();
    // statementCache() returns a shared cache, so other tests' entries are cleared before sizes
    // are counted.
    cache.clear();
    const QString board =
        QStringLiteral(" SELECT ' [' + CONVERT(VARCHAR(11), DBO.MAKE_JAN(A.C, A.P)) + ' KG]' "
                       "From MK_ROLL_ORDER A WHERE A.MACH_CODE =  'M05' ");
    const QString expected = QStringLiteral(" SELECT ' [' || KT_CONVERT(11, MAKE_JAN(A.C, A.P)) || ' KG]' "
                                            "From MK_ROLL_ORDER A WHERE A.MACH_CODE =  'M05' ");
    int lookups = 0;
    // Counts procedure lookups; none of the statements below uses EXEC, so the count must stay at
    // zero.
    auto counting = [&lookups](const QString& name) {
        ++lookups;
        return procedures(name);
    };
    for (int i = 0; i < 3; ++i) {
        QString sql;
        QString error;
        QVERIFY2(TsqlAdapter::rewrite(board, counting, &sql, &error), qPrintable(error));
        QCOMPARE(sql, expected);
    }
    // Three identical rewrites leave a single entry.
    QCOMPARE(cache.size(), 1);
    QCOMPARE(cache.find(board)->text, expected);
    // Another machine is another statement.
    QString other;
    QString error;
    // The cache is keyed by the whole text, so changing only the literal 'M05' to 'M06' adds a
    // second entry.
    QVERIFY(TsqlAdapter::rewrite(QString(board).replace("M05", "M06"), counting, &other, &error));
    QCOMPARE(other, QString(expected).replace("M05", "M06"));
    QCOMPARE(cache.size(), 2);

    // A refusal is kept with its reason and refused again.
    for (int i = 0; i < 2; ++i) {
        QString sql = QStringLiteral("untouched");
        error.clear();
        // The refusal is cached as well: both rounds add one entry in total, give the same reason
        // and leave sql as it was.
        QVERIFY(!TsqlAdapter::rewrite(QStringLiteral("SELECT TOP 5 A FROM T"), counting, &sql, &error));
        QVERIFY2(error.contains("TOP is not supported"), qPrintable(error));
        QCOMPARE(sql, QStringLiteral("untouched"));
    }
    QCOMPARE(cache.size(), 3);
    QCOMPARE(lookups, 0);
}

// EXEC calls are not cached: changing the body between two identical calls changes the result, and
// the cache stays empty.
void TstTsqlAdapter::procedureCallsFollowTheirBody()
{
    TsqlAdapter::statementCache().clear();
    QString body = QStringLiteral("SELECT 1 AS VERSION, @A");
    auto lookup = [&body](const QString&) {
        return std::optional<TsqlProcedure>({{QStringLiteral("@A")}, body});
    };
    QString sql;
    QString error;
    QVERIFY(TsqlAdapter::rewrite(QStringLiteral(" SET NOCOUNT ON EXEC P 'x' "), lookup, &sql, &error));
    QCOMPARE(sql, QStringLiteral("SELECT 1 AS VERSION, 'x'"));
    // The body stored in the database changed: the same call runs the new body.
    body = QStringLiteral("SELECT 2 AS VERSION, @A");
    QVERIFY(TsqlAdapter::rewrite(QStringLiteral(" SET NOCOUNT ON EXEC P 'x' "), lookup, &sql, &error));
    QCOMPARE(sql, QStringLiteral("SELECT 2 AS VERSION, 'x'"));
    QCOMPARE(TsqlAdapter::statementCache().size(), 0);
}

void TstTsqlAdapter::cacheDropsTheLeastRecentlyUsed_data()
{
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<int>("maxChars");
    // In "+key=answer" the text before '=' is the key and the rest is the answer.
    QTest::addColumn<QStringList>("steps"); // "+key=answer" keeps, "?key" looks up
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<int>("chars");

    // chars counts key plus answer lengths: "b"+"2" and "c"+"3" give 4.
    QTest::newRow("by entries: the oldest goes")
        << 2 << 1000 << QStringList{"+a=1", "+b=2", "+c=3"} << QStringList{"b", "c"} << 4;
    QTest::newRow("by entries: a lookup keeps an entry young")
        << 2 << 1000 << QStringList{"+a=1", "+b=2", "?a", "+c=3"} << QStringList{"a", "c"} << 4;
    // Each entry is 6 characters; 12 exceeds the budget of 10, so "aaa" is dropped, leaving 6.
    QTest::newRow("by characters") << 10 << 10 << QStringList{"+aaa=111", "+bbb=222"} << QStringList{"bbb"}
                                   << 6;
    // "bbbbbb=222222" needs 12 characters against a budget of 10, so it is not kept and "a" (2)
    // stays.
    QTest::newRow("an answer over the whole budget is not kept")
        << 10 << 10 << QStringList{"+a=1", "+bbbbbb=222222"} << QStringList{"a"} << 2;
    // Inserting "a" again replaces its answer: 1 + 2 = 3 characters, one entry.
    QTest::newRow("the same text again replaces its answer")
        << 10 << 100 << QStringList{"+a=1", "+a=22"} << QStringList{"a"} << 3;
}

void TstTsqlAdapter::cacheDropsTheLeastRecentlyUsed()
{
    QFETCH(int, maxEntries);
    QFETCH(int, maxChars);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, kept);
    QFETCH(int, chars);
    // A private cache with the row's limits, separate from the shared statement cache.
    TsqlStatementCache cache(maxEntries, maxChars);
    QStringList all;
    for (const QString& step : steps) {
        const QString body = step.mid(1);
        if (step.startsWith('+')) {
            const QString key = body.section('=', 0, 0);
            cache.insert(key, {true, body.section('=', 1)});
            if (!all.contains(key))
                all << key;
        } else {
            // A lookup must hit; it also makes the entry most recently used, which decides what is
            // dropped next.
            QVERIFY(cache.find(body));
        }
    }
    QStringList present;
    // Presence is checked in first-insertion order, which is the order the kept lists are written
    // in.
    for (const QString& key : all) {
        if (cache.find(key))
            present << key;
    }
    QCOMPARE(present, kept);
    QCOMPARE(cache.size(), int(kept.size()));
    QCOMPARE(int(cache.chars()), chars);
}

// The tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TstTsqlAdapter)
#include "tst_tsqladapter.moc"
