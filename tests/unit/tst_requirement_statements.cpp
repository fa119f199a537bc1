/*
 * Checks the exact SQL text and the finder settings that the requirement log builds: the textile
 * group list, the stored-procedure call for the requirement query, the style filter, code checks,
 * finder conditions and queries, the memo update, and the finder dialog settings for each use.
 * Whole strings are compared, including the \r\n breaks and doubled blanks, so any change in
 * spacing fails here. Across these builders, values are trimmed and a single quote inside one is
 * doubled. memoSaveStatement returns nothing when its step is not a number.
 */
#include "core/requirement_log/FinderRequest.h"
#include "core/requirement_log/RequirementStatements.h"

#include <QtTest>

namespace S = RequirementStatements;

class TestRequirementStatements : public QObject
{
    Q_OBJECT

private slots:
    void textileGroups();
    void requirementQuery();
    void requirementQueryArguments_data();
    void requirementQueryArguments();
    void styleWhere_data();
    void styleWhere();
    void codeCheck_data();
    void codeCheck();
    void finderConditions();
    void finderQuery();
    void memoSave();
    void finderSettings_data();
    void finderSettings();
};

void TestRequirementStatements::textileGroups()
{
    // The first SELECT adds one all-blank row to the trimmed groups through the UNION.
    QCOMPARE(S::textileGroupQuery(),
             QStringLiteral(
                 "select '' as tg_code, '' as tg_name, '' AS SORT_SEQ from mk_textile_group \r\n union \r\n"
                 "SELECT LTRIM(RTRIM(TG_CODE)) as tg_code, LTRIM(RTRIM(TG_NAME)) as tg_name, SORT_SEQ "
                 "FROM MK_TEXTILE_GROUP ORDER BY SORT_SEQ"));
}

void TestRequirementStatements::requirementQuery()
{
    // The fields in order are date, customer, group, progress, PO, buyer and needle count. Each is
    // trimmed and quoted, progress 1 becomes '1', and the needle count "1,200" goes in unquoted as
    // 1200. Fixed empty arguments fill the rest of the call.
    const S::QueryFilter f{
        QStringLiteral(" 2024/05/31 "), QStringLiteral(" 0001 "), QStringLiteral("02 "),  1,
        QStringLiteral(" PO-7"),        QStringLiteral("B001"),   QStringLiteral("1,200")};
    QCOMPARE(
        S::requirementQuery(f).value_or(QString()),
        QStringLiteral(" EXEC FJFQ0107_4  '2024/05/31', \r\n '0001', \r\n '02', \r\n '1', \r\n 'PO-7', \r\n "
                       "'B001', \r\n '', \r\n  1200, \r\n '', '',  '',  '',  '' "));
}

// A progress of -1 is still sent, as '-1'. An empty needle count goes in unquoted as 0, and a
// quote in the customer code is doubled.
void TestRequirementStatements::requirementQueryArguments_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("needles");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("piece"); // must appear in the statement
    QTest::newRow("no progress selection sends '-1'")
        << -1 << QStringLiteral("0") << QString() << QStringLiteral(" '', \r\n '-1', \r\n");
    QTest::newRow("empty needle count sends 0")
        << 0 << QString() << QString() << QStringLiteral(" '', \r\n  0, \r\n");
    QTest::newRow("a quote in a code is doubled")
        << 3 << QStringLiteral("0") << QStringLiteral("O'N") << QStringLiteral(" 'O''N', \r\n");
}

void TestRequirementStatements::requirementQueryArguments()
{
    QFETCH(int, progress);
    QFETCH(QString, needles);
    QFETCH(QString, customer);
    QFETCH(QString, piece);
    const std::optional<QString> sql = S::requirementQuery(
        {QStringLiteral("2024/05/31"), customer, QString(), progress, QString(), QString(), needles});
    QVERIFY(sql);
    // Only the fragment is pinned, and the whole statement is printed if it is missing.
    QVERIFY2(sql->contains(piece), qPrintable(*sql));
}

// The customer comparison is always present, as '' when empty. A non-blank group adds a PO_NO
// subquery on MK_WORKSHEET. Of the progress texts used here, one adds made work up to the date (or
// with no date), and another adds unmade work or work made after the date. The third, in the
// "customer, trimmed" row, adds nothing.
void TestRequirementStatements::styleWhere_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("where");
    const QString date = QStringLiteral("2024/05/31");
    QTest::newRow("no customer") << QString() << QString() << QString() << QStringLiteral("COM_CODE = '' ");
    QTest::newRow("customer, trimmed") << QStringLiteral(" 0001 ") << QStringLiteral("  ")
                                       << QStringLiteral("보류") << QStringLiteral("COM_CODE = '0001' ");
    QTest::newRow("textile group")
        << QStringLiteral("0001") << QStringLiteral("02") << QString()
        << QStringLiteral(
               "COM_CODE = '0001'  AND PO_NO IN (SELECT PO_NO FROM MK_WORKSHEET WHERE \r\n TG_CODE = "
               "'02') \r\n");
    QTest::newRow("in work")
        << QStringLiteral("0001") << QString() << QStringLiteral("진행")
        << QStringLiteral(
               "COM_CODE = '0001'  AND IS_MAKE = 'Y' AND (MAKE_DATE <= '2024/05/31' OR MAKE_DATE IS NULL) "
               "\r\n");
    QTest::newRow("not in work, with group")
        << QStringLiteral("0001") << QStringLiteral("01") << QStringLiteral(" 미진행 ")
        << QStringLiteral(
               "COM_CODE = '0001'  AND PO_NO IN (SELECT PO_NO FROM MK_WORKSHEET WHERE \r\n TG_CODE = "
               "'01') \r\n AND (IS_MAKE = 'N' OR ( IS_MAKE = 'Y' AND MAKE_DATE > '2024/05/31')) \r\n");
    QTest::newRow("quote in the code")
        << QStringLiteral("A'B") << QString() << QString() << QStringLiteral("COM_CODE = 'A''B' ");
}

void TestRequirementStatements::styleWhere()
{
    QFETCH(QString, customer);
    QFETCH(QString, group);
    QFETCH(QString, progress);
    QFETCH(QString, where);
    // The date is passed with blanks around it and must come out trimmed inside the MAKE_DATE
    // comparisons.
    QCOMPARE(S::styleWhere({customer, group, progress, QStringLiteral(" 2024/05/31 ")}), where);
}

void TestRequirementStatements::codeCheck_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("sql");
    // Mode 2 compares the name column and mode 1 the code column. The value is trimmed and its
    // quotes doubled. A condition is added on its own "and" line; without one, the statement ends
    // in a newline.
    QTest::newRow("name, no condition")
        << 2 << QStringLiteral(" BLUECOAST ") << QString()
        << QStringLiteral("select BUY_CODE, BUY_NAME from MK_BUYER\n where BUY_NAME = 'BLUECOAST'\n");
    QTest::newRow("code") << 1 << QStringLiteral("B001") << QString()
                          << QStringLiteral(
                                 "select BUY_CODE, BUY_NAME from MK_BUYER\n where BUY_CODE = 'B001'\n");
    QTest::newRow("name with condition and a quote")
        << 2 << QStringLiteral("O'Neil") << QStringLiteral("SELL_COM = 'Y'")
        << QStringLiteral(
               "select BUY_CODE, BUY_NAME from MK_BUYER\n where BUY_NAME = 'O''Neil'\n  and SELL_COM = 'Y'");
}

void TestRequirementStatements::codeCheck()
{
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QString, condition);
    QFETCH(QString, sql);
    QCOMPARE(S::codeCheckQuery(QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                               QStringLiteral("BUY_NAME"), S::CheckMode(mode), value, condition),
             sql);
}

// The customer prefix condition starts with customerCondition. LIKE prefixes are trimmed with
// their quotes doubled, and styleNoBeginsWith appends to the given filter as it stands.
void TestRequirementStatements::finderConditions()
{
    QCOMPARE(S::customerCondition(), QStringLiteral("SELL_COM = 'Y' AND TRANS_GUBUN = 'Y'"));
    QCOMPARE(S::buyerNameBeginsWith(QStringLiteral(" BLUE ")), QStringLiteral("BUY_NAME LIKE 'BLUE%'"));
    QCOMPARE(S::customerNameBeginsWith(QStringLiteral("O'N")),
             QStringLiteral("SELL_COM = 'Y' AND TRANS_GUBUN = 'Y' AND SNAME LIKE 'O''N%'"));
    QCOMPARE(S::styleNoBeginsWith(QStringLiteral("COM_CODE = '' "), QStringLiteral(" ST ")),
             QStringLiteral("COM_CODE = ''  AND STYLE_NO LIKE 'ST%' \r\n"));
}

void TestRequirementStatements::finderQuery()
{
    // With an empty condition there is no WHERE line. Rows are ordered by the name column, then
    // the code column.
    QCOMPARE(S::finderQuery(QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                            QStringLiteral("BUY_NAME"), QString()),
             QStringLiteral("SELECT BUY_CODE, BUY_NAME FROM MK_BUYER\r\n ORDER BY BUY_NAME, BUY_CODE"));
    QCOMPARE(
        S::finderQuery(QStringLiteral("TSL15"), QStringLiteral("CODE"), QStringLiteral("sname"),
                       QStringLiteral("SELL_COM = 'Y'")),
        QStringLiteral("SELECT CODE, sname FROM TSL15\r\n WHERE SELL_COM = 'Y'\r\n ORDER BY sname, CODE"));
}

void TestRequirementStatements::memoSave()
{
    // Every key part is trimmed. The memo, PO, company and serial are quoted, while the step goes
    // in as a bare number.
    const S::MemoKey key{QStringLiteral(" 급히 출고, it's "), QStringLiteral(" PO-1 "),
                         QStringLiteral("0001"), QStringLiteral(" 2 "), QStringLiteral(" 3 ")};
    QCOMPARE(S::memoSaveStatement(key).value_or(QString()),
             QStringLiteral(
                 " UPDATE MK_WS_STYLE SET \r\n SOYO_MEMO = '급히 출고, it''s' \r\n WHERE PO_NO = 'PO-1' \r\n"
                 " AND COM_CODE = '0001' \r\n AND WS_SERL = '2' \r\n AND STEP = 3 \r\n"));
    S::MemoKey badStep = key;
    badStep.step = QStringLiteral("1 OR 1=1");
    // A step that is not a number, or an empty step, gives no statement at all, so nothing is
    // sent.
    QVERIFY(!S::memoSaveStatement(badStep));
    badStep.step = QString();
    QVERIFY(!S::memoSaveStatement(badStep));
}

void TestRequirementStatements::finderSettings_data()
{
    QTest::addColumn<int>("use");
    QTest::addColumn<QStringList>("texts"); // title, table, code, name, caption 1, caption 2, letters
    QTest::addColumn<int>("codeWidth");
    QTest::addColumn<int>("nameWidth");
    // The button and Enter uses differ only in small details of the text: a trailing blank in the
    // title, a blank in a caption, lowercase table and column names, and the letters. The style
    // finder alone has a code width of 0.
    QTest::newRow("buyer, button") << int(FinderUse::BuyerButton)
                                   << QStringList{"바이어 찾기", "MK_BUYER", "BUY_CODE", "BUY_NAME",
                                                  "바이어 코드", "바이어명", "ENA"}
                                   << 10 << 27;
    QTest::newRow("buyer, after Enter")
        << int(FinderUse::BuyerEnter)
        << QStringList{"바이어 찾기 ", "MK_BUYER", "BUY_CODE", "BUY_NAME", "바이어 코드", "바이어 명", "ENA"}
        << 10 << 27;
    QTest::newRow("customer, button")
        << int(FinderUse::CustomerButton)
        << QStringList{"거래처 찾기 ", "TSL15", "CODE", "sname", "거래처코드", "거래처명", "ENA"} << 10 << 27;
    QTest::newRow("customer, after Enter")
        << int(FinderUse::CustomerEnter)
        << QStringList{"거래처 찾기 ", "tsl15", "code", "sname", "거래처코드", "거래처명", "HNA"} << 10 << 27;
    QTest::newRow("style") << int(FinderUse::Style)
                           << QStringList{"STYLE 코드 찾기", "MK_JSTYLE",  "PO_NO", "STYLE_NO",
                                          "PO 코드 ",        "STYLE 코드", "ENA"}
                           << 0 << 30;
}

void TestRequirementStatements::finderSettings()
{
    QFETCH(int, use);
    QFETCH(QStringList, texts);
    QFETCH(int, codeWidth);
    QFETCH(int, nameWidth);
    // The condition is passed through unchanged, and number is 1 for every use checked here.
    const FinderRequest r = finderRequest(FinderUse(use), QStringLiteral("X = 1"));
    QCOMPARE((QStringList{r.title, r.table, r.codeColumn, r.nameColumn, r.codeCaption, r.nameCaption,
                          r.letter1 + r.letter2 + r.letter3}),
             texts);
    QCOMPARE(r.codeWidth, codeWidth);
    QCOMPARE(r.nameWidth, nameWidth);
    QCOMPARE(r.condition, QStringLiteral("X = 1"));
    QCOMPARE(r.number, 1);
}

QTEST_GUILESS_MAIN(TestRequirementStatements)
#include "tst_requirement_statements.moc"
