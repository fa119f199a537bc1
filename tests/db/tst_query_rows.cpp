// A query's rows or why there are none, on the embedded database.

#include "DbTestFixture.h"
#include "db/DbSession.h"
#include "db/QueryRows.h"

#include <QtTest>

// Each test function gets a fresh fixture from init, which QtTest runs before every one, so rows
// or an open query never carry over into the next test.
class TstQueryRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reads_data();
    void reads();
    void refusedStatementGivesTheDriverText();
    void sessionIsFreeAfterwards();

private:
    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<DbSession> m_session;
};

void TstQueryRows::init()
{
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // Both machines share FT_CODE '01', so the "no row" case, which asks for '09', reads nothing.
    // USE_YN differs between the two machines, which lets the one-column case show that the second
    // selected column is dropped.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES "
                                      "('M01', 'K-01', 'Y', '01'), ('M02', 'K-02', 'N', '01')")));
    m_session = m_db->session();
}

void TstQueryRows::reads_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two rows") << "SELECT MACH_CODE, MACH_NAME FROM MK_MACHINE ORDER BY MACH_CODE" << 2
                              << QStringList{"M01|K-01", "M02|K-02"};
    QTest::newRow("first column only")
        << "SELECT MACH_CODE, USE_YN FROM MK_MACHINE ORDER BY MACH_CODE" << 1 << QStringList{"M01", "M02"};
    QTest::newRow("no row") << "SELECT MACH_CODE FROM MK_MACHINE WHERE FT_CODE = '09'" << 1 << QStringList{};
}

void TstQueryRows::reads()
{
    QFETCH(QString, sql);
    QFETCH(int, columns);
    QFETCH(QStringList, expected);
    const QueryRows read = queryRows(*m_session, sql, columns);
    QCOMPARE(read.status, QueryRows::Status::Read);
    QVERIFY(read.error.isEmpty());
    QStringList rows;
    // Each row's cells are joined with '|', so the row {"M01", "K-01"} is compared as "M01|K-01".
    for (const QStringList& row : read.rows) {
        rows << row.join(u'|');
    }
    QCOMPARE(rows, expected);
}

void TstQueryRows::refusedStatementGivesTheDriverText()
{
    // A table that does not exist gives Refused rather than Failed, with the driver's message and
    // no rows.
    const QueryRows read = queryRows(*m_session, QStringLiteral("SELECT NOPE FROM NO_TABLE"), 1);
    QCOMPARE(read.status, QueryRows::Status::Refused);
    QVERIFY(!read.error.isEmpty());
    QVERIFY(read.rows.isEmpty());
}

void TstQueryRows::sessionIsFreeAfterwards()
{
    // A column past the result's is a read failure, with nothing kept, and the session closed.
    const QueryRows read = queryRows(*m_session, QStringLiteral("SELECT MACH_CODE FROM MK_MACHINE"), 2);
    QCOMPARE(read.status, QueryRows::Status::Failed);
    QVERIFY(!read.error.isEmpty());
    QVERIFY(read.rows.isEmpty());
    // After the failed read the session reports EOF and can still open a new query; the count of 2
    // shows both rows seeded in init.
    QVERIFY(m_session->IsEof());
    QVERIFY(m_session->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM MK_MACHINE")));
    QCOMPARE(m_session->FieldText(0), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TstQueryRows)
#include "tst_query_rows.moc"
