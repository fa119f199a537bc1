/*
 * Checks how RequirementLookups turns typed buyer, customer and style names into code/name pairs
 * against a seeded test database, and checks CodeLookup::check underneath it. init() gives each
 * test a fresh DbTestFixture seeded with masters. User stands in for the finder dialog: it records
 * each FinderRequest, runs that request's finder statement on the same connection to list what
 * would be shown, and writes back the row at index choose. lookups() wires a RequirementLookups to
 * that user and to m_errors, and cleanup() fails a test that reported any error. Cases cover exact
 * matches, prefixes that open the finder, blank names clearing codes, quoted names, filtered
 * customers, styles tied to a customer, the style finder's condition and the check's edge results.
 */
#include "DbTestFixture.h"
#include "RequirementLogData.h"
#include "core/requirement_log/CodeLookup.h"
#include "core/requirement_log/RequirementLookups.h"
#include "core/requirement_log/RequirementStatements.h"

#include <QtTest>

namespace S = RequirementStatements;

namespace {

// Stands for the user at the finder: lists what the finder would list (its statement on the real
// database) and chooses one row, or nothing.
struct User
{
    std::shared_ptr<DbConnection> connection;
    // -1, or any index past the listed rows, leaves the pair as the lookup handed it over, which
    // stands for closing the finder without a choice.
    int choose = -1;
    QList<FinderRequest> requests;
    // Holds one entry per request, at the same index as in requests.
    QList<QStringList> listed; // names shown per finder

    void operator()(const FinderRequest& r, CodePair& pair)
    {
        requests << r;
        // Runs the request's own finder statement, so listed holds what that condition really
        // selects from the seeded data.
        const auto rows = CodeLookup::readPairs(
            connection, S::finderQuery(r.table, r.codeColumn, r.nameColumn, r.condition));
        // A statement that fails to run fails the test, with the condition as the message, and
        // returns before any choice is made.
        QVERIFY2(rows, qPrintable(r.condition));
        QStringList names;
        for (const CodePair& p : *rows) {
            names << p.name;
        }
        listed << names;
        if (choose >= 0 && choose < rows->size()) {
            pair = rows->at(choose);
        }
    }
};

} // namespace

class TestRequirementLookups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buyerFoundExactlyNeedsNoFinder();
    void partialBuyerNameOpensTheFinder_data();
    void partialBuyerNameOpensTheFinder();
    void emptyNamesClearTheCodes();
    void customerNamesWithAQuote();
    void inactiveCustomerIsNoChoice();
    void styleFollowsTheCustomer_data();
    void styleFollowsTheCustomer();
    void styleConditionFollowsProgressAndDate_data();
    void styleConditionFollowsProgressAndDate();
    void withoutCustomerOnlyStylesWithoutOne();
    void partialStyleOpensTheFinderUnderTheCondition();
    void buttonsOpenTheFinderWithTheFixedCondition();
    void codeCheckEdges();

private:
    RequirementLookups lookups();

    DbTestFixture* m_db = nullptr;
    User m_user;
    QStringList m_errors;
};

void TestRequirementLookups::init()
{
    m_db = new DbTestFixture();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RequirementLogData::seedMasters(*m_db));
    // Reassigning resets choose, requests and listed, and binds the user to this test's
    // connection.
    m_user = User{m_db->connection()};
    m_errors.clear();
}

void TestRequirementLookups::cleanup()
{
    QVERIFY(m_errors.isEmpty());
    delete m_db;
    m_db = nullptr;
}

RequirementLookups TestRequirementLookups::lookups()
{
    // Both callbacks capture this, so every RequirementLookups built here drives the same m_user
    // and m_errors.
    return RequirementLookups(
        m_db->connection(), [this](const FinderRequest& r, CodePair& p) { m_user(r, p); },
        [this](const QString& e) { m_errors << e; });
}

void TestRequirementLookups::buyerFoundExactlyNeedsNoFinder()
{
    LookupFields f;
    f.buyer.name = QStringLiteral("BLUECOAST");
    QCOMPARE(lookups().resolveBuyer(f), LookupFocus::None);
    QCOMPARE(f.buyer.code, QStringLiteral("B001"));
    QCOMPARE(f.buyer.name, QStringLiteral("BLUECOAST"));
    QVERIFY(m_user.requests.isEmpty());
}

void TestRequirementLookups::partialBuyerNameOpensTheFinder_data()
{
    QTest::addColumn<int>("choose");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("focus");
    QTest::newRow("no choice") << -1 << QString() << QString() << int(LookupFocus::Buyer);
    QTest::newRow("first row") << 0 << QStringLiteral("B002") << QStringLiteral("BLUE RIDGE")
                               << int(LookupFocus::None);
}

void TestRequirementLookups::partialBuyerNameOpensTheFinder()
{
    QFETCH(int, choose);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, focus);
    m_user.choose = choose;
    LookupFields f;
    // A stale code and a leading blank: the condition uses the trimmed "BLUE" as a prefix.
    f.buyer = {QStringLiteral("B003"), QStringLiteral(" BLUE")};
    QCOMPARE(int(lookups().resolveBuyer(f)), focus);
    QCOMPARE(m_user.requests.size(), 1);
    const FinderRequest& r = m_user.requests[0];
    // This title ends with a blank; the one from findBuyer has none.
    QCOMPARE(r.title, QStringLiteral("바이어 찾기 "));
    QCOMPARE(r.nameCaption, QStringLiteral("바이어 명"));
    QCOMPARE(r.condition, QStringLiteral("BUY_NAME LIKE 'BLUE%'"));
    // Only names that begin with the typed text; URBAN BLUE is not one.
    QCOMPARE(m_user.listed[0], QStringList({QStringLiteral("BLUE RIDGE"), QStringLiteral("BLUECOAST")}));
    // With no choice, both code and name are cleared and focus stays on the buyer; choosing row 0
    // takes B002.
    QCOMPARE(f.buyer.code, code);
    QCOMPARE(f.buyer.name, name);
}

void TestRequirementLookups::emptyNamesClearTheCodes()
{
    LookupFields f;
    f.buyer = {QStringLiteral("B001"), QStringLiteral("   ")};
    f.customer = {QStringLiteral("0001"), QString()};
    f.style = {QStringLiteral("PO-1"), QStringLiteral("ST-1")};
    RequirementLookups l = lookups();
    // A name of blanks counts as empty: the code is cleared, no finder opens and focus is None.
    QCOMPARE(l.resolveBuyer(f), LookupFocus::None);
    QCOMPARE(f.buyer.code, QString());
    QCOMPARE(l.resolveCustomer(f), LookupFocus::None);
    QCOMPARE(f.customer.code, QString());
    // Clearing the customer also clears both style fields.
    QCOMPARE(f.style.code, QString());
    QCOMPARE(f.style.name, QString());
    f.style = {QStringLiteral("PO-1"), QStringLiteral(" ")};
    QCOMPARE(l.resolveStyle(f), LookupFocus::None);
    QCOMPARE(f.style.code, QString());
    QVERIFY(m_user.requests.isEmpty());
}

void TestRequirementLookups::customerNamesWithAQuote()
{
    LookupFields f;
    f.customer.name = QStringLiteral("O'Neil Knit");
    RequirementLookups l = lookups();
    // The exact name with a quote resolves to 0003 without a finder.
    QCOMPARE(l.resolveCustomer(f), LookupFocus::None);
    QCOMPARE(f.customer.code, QStringLiteral("0003"));
    QVERIFY(m_user.requests.isEmpty());

    m_user.choose = 0;
    f.customer = {QString(), QStringLiteral("O'N")};
    // The prefix opens the finder on "tsl15" in lower case, while findCustomer's request names
    // "TSL15".
    QCOMPARE(l.resolveCustomer(f), LookupFocus::None);
    QCOMPARE(m_user.requests.size(), 1);
    QCOMPARE(m_user.requests[0].table, QStringLiteral("tsl15"));
    // The statement with the quoted prefix ran, otherwise User's check would have failed, and it
    // lists only the matching name.
    QCOMPARE(m_user.listed[0], QStringList{QStringLiteral("O'Neil Knit")});
    QCOMPARE(f.customer.code, QStringLiteral("0003"));
    QCOMPARE(f.customer.name, QStringLiteral("O'Neil Knit"));
}

void TestRequirementLookups::inactiveCustomerIsNoChoice()
{
    LookupFields f;
    f.customer.name = QStringLiteral("동양텍스");
    f.style = {QStringLiteral("PO-1"), QStringLiteral("ST-1")};
    QCOMPARE(lookups().resolveCustomer(f), LookupFocus::Customer);
    QCOMPARE(m_user.requests.size(), 1);
    // Under the SELL_COM and TRANS_GUBUN filter the finder lists nothing for this name, so the
    // name, the code and both style fields are cleared and focus goes to the customer.
    QCOMPARE(m_user.requests[0].condition,
             QStringLiteral("SELL_COM = 'Y' AND TRANS_GUBUN = 'Y' AND SNAME LIKE '동양텍스%'"));
    QVERIFY(m_user.listed[0].isEmpty());
    QCOMPARE(f.customer.name, QString());
    QCOMPARE(f.customer.code, QString());
    QCOMPARE(f.style.code, QString());
    QCOMPARE(f.style.name, QString());
}

void TestRequirementLookups::styleFollowsTheCustomer_data()
{
    QTest::addColumn<QString>("newCustomer");
    QTest::addColumn<QString>("po");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("focus");
    QTest::newRow("the new customer has the style: its PO")
        << QStringLiteral("대원니트") << QStringLiteral("PO-9") << QStringLiteral("ST-1")
        << int(LookupFocus::None);
    QTest::newRow("the new customer has not: cleared")
        << QStringLiteral("한빛니트") << QString() << QString() << int(LookupFocus::Style);
}

void TestRequirementLookups::styleFollowsTheCustomer()
{
    QFETCH(QString, newCustomer);
    QFETCH(QString, po);
    QFETCH(QString, style);
    QFETCH(int, focus);
    using RequirementLogData::addStyle;
    QVERIFY(addStyle(*m_db, QStringLiteral("0001"), QStringLiteral("PO-1"), QStringLiteral("ST-1")));
    // ST-1 exists under 0001 as PO-1 and under 0002 as PO-9; ST-4 belongs to 0004.
    QVERIFY(addStyle(*m_db, QStringLiteral("0002"), QStringLiteral("PO-9"), QStringLiteral("ST-1")));
    QVERIFY(addStyle(*m_db, QStringLiteral("0004"), QStringLiteral("PO-4"), QStringLiteral("ST-4")));
    LookupFields f;
    f.customer = {QStringLiteral("0001"), QStringLiteral("한빛섬유")};
    f.style = {QStringLiteral("PO-1"), QStringLiteral("ST-1")};
    f.customer.name = newCustomer;
    // A new customer name makes the style name resolve again under that customer: the row expects
    // PO-9, or cleared fields with focus on the style, and never a finder.
    QCOMPARE(int(lookups().resolveCustomer(f)), focus);
    QCOMPARE(f.style.code, po);
    QCOMPARE(f.style.name, style);
    QVERIFY(m_user.requests.isEmpty());
}

void TestRequirementLookups::styleConditionFollowsProgressAndDate_data()
{
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QStringList>("styles");
    QTest::newRow("진행") << QStringLiteral("진행") << QStringList{"ST-A", "ST-D"};
    QTest::newRow("미진행") << QStringLiteral("미진행") << QStringList{"ST-B", "ST-C"};
    QTest::newRow("보류 adds nothing")
        << QStringLiteral("보류") << QStringList{"ST-A", "ST-B", "ST-C", "ST-D", "ST-H"};
    QTest::newRow("no selection") << QString() << QStringList{"ST-A", "ST-B", "ST-C", "ST-D", "ST-H"};
}

void TestRequirementLookups::styleConditionFollowsProgressAndDate()
{
    QFETCH(QString, progress);
    QFETCH(QStringList, styles);
    using RequirementLogData::addStyle;
    const QString c = QStringLiteral("0001");
    // A was made on the query date, B after it, C not made, D made without a date, H has its own
    // flag; X belongs to 0002 and never appears.
    QVERIFY(addStyle(*m_db, c, QStringLiteral("PO-A"), QStringLiteral("ST-A"), QStringLiteral("Y"),
                     QStringLiteral("2024/05/31")));
    QVERIFY(addStyle(*m_db, c, QStringLiteral("PO-B"), QStringLiteral("ST-B"), QStringLiteral("Y"),
                     QStringLiteral("2024/06/01")));
    QVERIFY(addStyle(*m_db, c, QStringLiteral("PO-C"), QStringLiteral("ST-C"), QStringLiteral("N")));
    QVERIFY(addStyle(*m_db, c, QStringLiteral("PO-D"), QStringLiteral("ST-D"), QStringLiteral("Y")));
    QVERIFY(addStyle(*m_db, c, QStringLiteral("PO-H"), QStringLiteral("ST-H"), QStringLiteral("H")));
    QVERIFY(addStyle(*m_db, QStringLiteral("0002"), QStringLiteral("PO-X"), QStringLiteral("ST-X")));

    LookupFields f;
    f.customer = {c, QStringLiteral("한빛섬유")};
    f.progressText = progress;
    f.date = QStringLiteral("2024/05/31");
    lookups().findStyle(f);
    QCOMPARE(m_user.requests.size(), 1);
    // 진행 lists A and D, made on or before 2024/05/31 or undated. B's later date puts it with C
    // under 미진행. 보류 and no selection only restrict to the customer.
    QCOMPARE(m_user.listed[0], styles);
    if (progress == QStringLiteral("진행")) {
        // The date is compared as text; yyyy/MM/dd sorts in date order.
        QVERIFY(m_user.requests[0].condition.endsWith(
            QStringLiteral("AND IS_MAKE = 'Y' AND (MAKE_DATE <= '2024/05/31' OR MAKE_DATE IS NULL) \r\n")));
    }
}

void TestRequirementLookups::withoutCustomerOnlyStylesWithoutOne()
{
    using RequirementLogData::addStyle;
    QVERIFY(addStyle(*m_db, QString(), QStringLiteral("PO-Z"), QStringLiteral("ST-Z")));
    QVERIFY(addStyle(*m_db, QStringLiteral("0001"), QStringLiteral("PO-1"), QStringLiteral("ST-1")));
    LookupFields f;
    f.style.name = QStringLiteral("ST-Z");
    RequirementLookups l = lookups();
    // With no customer, ST-Z resolves because it also has none.
    QCOMPARE(l.resolveStyle(f), LookupFocus::None);
    QCOMPARE(f.style.code, QStringLiteral("PO-Z"));
    f.style = {QString(), QStringLiteral("ST-1")};
    QCOMPARE(l.resolveStyle(f), LookupFocus::Style);
    // value(0) is empty whether or not a finder opened, so only the cleared name and the focus are
    // proven.
    QCOMPARE(m_user.listed.value(0), QStringList());
    QCOMPARE(f.style.name, QString());
}

void TestRequirementLookups::partialStyleOpensTheFinderUnderTheCondition()
{
    using RequirementLogData::addStyle;
    QVERIFY(addStyle(*m_db, QStringLiteral("0001"), QStringLiteral("PO-1"), QStringLiteral("ST-100")));
    QVERIFY(addStyle(*m_db, QStringLiteral("0001"), QStringLiteral("PO-2"), QStringLiteral("ST-200")));
    QVERIFY(addStyle(*m_db, QStringLiteral("0001"), QStringLiteral("PO-3"), QStringLiteral("XST-1")));
    QVERIFY(addStyle(*m_db, QStringLiteral("0002"), QStringLiteral("PO-4"), QStringLiteral("ST-300")));
    m_user.choose = 1;
    LookupFields f;
    f.customer = {QStringLiteral("0001"), QStringLiteral("한빛섬유")};
    f.style.name = QStringLiteral("ST-");
    QCOMPARE(lookups().resolveStyle(f), LookupFocus::None);
    // Customer code, then the prefix; the double blank and the trailing CRLF are compared exactly.
    QCOMPARE(m_user.requests[0].condition,
             QStringLiteral("COM_CODE = '0001'  AND STYLE_NO LIKE 'ST-%' \r\n"));
    QCOMPARE(m_user.requests[0].title, QStringLiteral("STYLE 코드 찾기"));
    // Only 0001's styles that begin with "ST-" are listed, which leaves out XST-1 and ST-300;
    // choose 1 takes ST-200.
    QCOMPARE(m_user.listed[0], QStringList({QStringLiteral("ST-100"), QStringLiteral("ST-200")}));
    QCOMPARE(f.style.code, QStringLiteral("PO-2"));
    QCOMPARE(f.style.name, QStringLiteral("ST-200"));
}

void TestRequirementLookups::buttonsOpenTheFinderWithTheFixedCondition()
{
    LookupFields f;
    RequirementLookups l = lookups();
    l.findBuyer(f);
    l.findCustomer(f);
    QCOMPARE(m_user.requests[0].title, QStringLiteral("바이어 찾기"));
    // The buttons send an empty condition, so the finder lists all four buyers.
    QCOMPARE(m_user.requests[0].condition, QString());
    QCOMPARE(m_user.listed[0].size(), 4);
    QCOMPARE(m_user.requests[1].table, QStringLiteral("TSL15"));
    // The button's customer list has no 동양텍스, matching the filtered lookup above.
    QCOMPARE(m_user.listed[1], QStringList({QStringLiteral("O'Neil Knit"), QStringLiteral("대원니트"),
                                            QStringLiteral("한빛니트"), QStringLiteral("한빛섬유")}));
}

void TestRequirementLookups::codeCheckEdges()
{
    const auto conn = m_db->connection();
    CodePair pair{QStringLiteral("B001"), QStringLiteral("BLUECOAST")};
    CodeLookup::CheckResult r =
        CodeLookup::check(conn, pair, QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("A"),
                          QStringLiteral("B"), S::CheckMode::ByName);
    // An unknown table gives count -1 and leaves the pair untouched.
    QCOMPARE(r.count, -1);
    QCOMPARE(pair.code, QStringLiteral("B001"));
    QCOMPARE(pair.name, QStringLiteral("BLUECOAST"));

    // Blanks are not empty here: the lookup runs and misses.
    pair = {QStringLiteral("B001"), QStringLiteral("  ")};
    r = CodeLookup::check(conn, pair, QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                          QStringLiteral("BUY_NAME"), S::CheckMode::ByName);
    // A lookup by blanks runs and misses: count 0, focus on the name, code cleared.
    QCOMPARE(r.count, 0);
    QCOMPARE(r.focus, CodeLookup::Focus::Name);
    QCOMPARE(pair.code, QString());

    pair = {QStringLiteral(" B003 "), QString()};
    r = CodeLookup::check(conn, pair, QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                          QStringLiteral("BUY_NAME"), S::CheckMode::ByCode);
    // ByCode trims " B003 " and fills in the matching name.
    QCOMPARE(r.count, 1);
    QCOMPARE(pair.code, QStringLiteral("B003"));
    QCOMPARE(pair.name, QStringLiteral("NORTHFIELD"));

    pair = {QString(), QStringLiteral("NORTHFIELD")};
    r = CodeLookup::check(conn, pair, QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                          QStringLiteral("BUY_NAME"), S::CheckMode::ByCode);
    // ByCode goes by the code alone: an empty code misses even with a valid name, and the name is
    // cleared.
    QCOMPARE(r.count, 0);
    QCOMPARE(pair.name, QString());
}

QTEST_GUILESS_MAIN(TestRequirementLookups)
#include "tst_requirement_lookups.moc"
