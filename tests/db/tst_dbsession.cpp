/*
 * Tests the database layer: DbSession's reads, writes, transactions and error handling,
 * FieldText's value formatting, SqlLiteral quoting, PreparedStatementCache and DbConnector's
 * connecting and connection strings. Slots whose _data calls addTransports run once with qsqlite
 * and once with odbc against a DbTestFixture; the others use the fixture's default or build a
 * DbConnector directly. readOne opens a new session for each short read, and the tests expect it
 * to see what another session of the same fixture wrote inside a transaction that is still open.
 * kInsertRoll is the common roll insert, filled with a roll number and a weight.
 */
#include "DbTestFixture.h"

#include "db/DbConnector.h"
#include "db/DbError.h"
#include "db/DbSession.h"
#include "db/FieldText.h"
#include "db/PreparedStatementCache.h"
#include "db/SqlLiteral.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

namespace {

// Adds the transport column; a slot whose _data calls this runs once per row, so every check runs
// over both transports.
void addTransports()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("qsqlite") << QStringLiteral("qsqlite");
    QTest::newRow("odbc") << QStringLiteral("odbc");
}

// Every value of the current row, as FieldText gives it, joined by "|".
QString rowText(const DbSession& s)
{
    // Only valid while on a row, since FieldText throws DbError past the end; a NULL shows as an
    // empty field, so "1|x|2.5|" ends in a NULL or an empty text.
    QStringList cols;
    for (int c = 0; c < s.FieldCount(); ++c)
        cols << s.FieldText(c);
    return cols.join(QLatin1Char('|'));
}

// One-row read through a fresh session, as the program's short reads do.
QString readOne(const DbTestFixture& db, const QString& sql)
{
    // Returns "<refused: reason>" when OpenQuery fails, "<no row>" for an empty result, otherwise
    // the first row only; callers tell the markers apart by the leading '<'.
    auto s = db.session();
    if (!s->OpenQuery(sql))
        return QStringLiteral("<refused: %1>").arg(s->LastError());
    if (s->IsEof())
        return QStringLiteral("<no row>");
    const QString text = rowText(*s);
    s->CloseQuery();
    return text;
}

// %1 is the roll number, %2 the weight; every other value is fixed, so inserting the same roll
// number twice is refused, as keptStatementsRunAgainCleanly expects.
const char kInsertRoll[] =
    "INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT, INS_DATE) "
    "VALUES ('2024/03/05', 'M01', 1, 'D', '%1', 'L1', %2, GETDATE())";

} // namespace

class TstDbSession : public QObject
{
    Q_OBJECT

private slots:
    void fieldText_data();
    void fieldText();

    void readLoop_data() { addTransports(); }
    void readLoop();
    void commitAndRollback_data() { addTransports(); }
    void commitAndRollback();
    void refusedStatements_data() { addTransports(); }
    void refusedStatements();
    void rowsAffected_data() { addTransports(); }
    void rowsAffected();
    void adapterConstructsRun_data() { addTransports(); }
    void adapterConstructsRun();
    void producedWeightTableMatchesGroupBy_data() { addTransports(); }
    void producedWeightTableMatchesGroupBy();
    void pinnedServerClock_data() { addTransports(); }
    void pinnedServerClock();
    void quotedValueRoundTrip_data() { addTransports(); }
    void quotedValueRoundTrip();
    void embeddedConnectFailures_data() { addTransports(); }
    void embeddedConnectFailures();

    void rowsAffectedByCondition_data() { addTransports(); }
    void rowsAffectedByCondition();
    void embeddedStatementPastItsLimitIsStopped();
    void embeddedLockWaitEndsAtTheLimit();
    void keptStatementsRunAgainCleanly();
    void procedureCallFollowsTheStoredBody();
    void preparedStatementCacheKeepsTheRecent();

    void sqlServerConnectionString();
    void sqlServerUnreachableFailsWithinTimeout_data();
    void sqlServerUnreachableFailsWithinTimeout();
};

// The embedded flag only matters for text in the ISO date-time form with milliseconds, which is
// cut to whole seconds; the same text on the server, or a slash-separated one, stays as it is.
void TstDbSession::fieldText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QString>("expected");

    QTest::newRow("double with a fraction") << QVariant(12.5) << false << "12.5";
    QTest::newRow("whole double has no .0") << QVariant(3.0) << false << "3";
    // The shortest text that reads back as the same double, not a rounded 0.3.
    QTest::newRow("shortest round trip") << QVariant(0.1 + 0.2) << false << "0.30000000000000004";
    QTest::newRow("no exponent for large") << QVariant(1e20) << false << "100000000000000000000";
    QTest::newRow("no exponent for small") << QVariant(0.00001) << false << "0.00001";
    QTest::newRow("no grouping") << QVariant(1234567.25) << false << "1234567.25";
    QTest::newRow("negative zero") << QVariant(-0.0) << false << "0";
    QTest::newRow("negative") << QVariant(-40.75) << false << "-40.75";
    QTest::newRow("int") << QVariant(42) << false << "42";
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, so this fails if a long long
    // passes through a double on its way to text.
    QTest::newRow("long long") << QVariant(qlonglong(9007199254740993LL)) << false << "9007199254740993";
    QTest::newRow("bool") << QVariant(true) << false << "1";
    QTest::newRow("date-time drops milliseconds")
        << QVariant(QDateTime(QDate(2024, 3, 5), QTime(5, 59, 30, 123))) << false << "2024-03-05 05:59:30";
    QTest::newRow("date") << QVariant(QDate(2024, 12, 31)) << false << "2024-12-31";
    QTest::newRow("time") << QVariant(QTime(14, 0, 1)) << false << "14:00:01";
    QTest::newRow("text as is") << QVariant(QStringLiteral(" [샘플] 1.50 ")) << false << " [샘플] 1.50 ";
    // A typed null gives an empty text, the same as an invalid QVariant.
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << false << "";
    QTest::newRow("invalid") << QVariant() << false << "";
    QTest::newRow("embedded date-time text")
        << QVariant(QStringLiteral("2024-03-05 05:59:30.123")) << true << "2024-03-05 05:59:30";
    QTest::newRow("same text on the server stays")
        << QVariant(QStringLiteral("2024-03-05 05:59:30.123")) << false << "2024-03-05 05:59:30.123";
    QTest::newRow("embedded: other text stays")
        << QVariant(QStringLiteral("2024/03/05 05:59:30.123")) << true << "2024/03/05 05:59:30.123";
}

void TstDbSession::fieldText()
{
    QFETCH(QVariant, value);
    QFETCH(bool, embedded);
    QFETCH(QString, expected);
    QCOMPARE(FieldText::fromValue(value, embedded), expected);
}

void TstDbSession::readLoop()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE KT_TEST_ROWS (ID INTEGER, NAME TEXT, KG REAL, NOTE TEXT)")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO KT_TEST_ROWS VALUES (1, '원단 A', 12.5, NULL), "
                                   "(2, 'B', 3.0, 'x'), (3, 'C', 40.25, '')")));

    auto s = db.session();
    // Leading and trailing spaces in the statement text are accepted.
    QVERIFY2(s->OpenQuery(QStringLiteral(" SELECT ID, NAME, KG, NOTE FROM KT_TEST_ROWS ORDER BY ID ")),
             qPrintable(s->LastError()));
    QCOMPARE(s->RecordCount(), 3);
    QCOMPARE(s->FieldCount(), 4);
    // Positioned on the first row right after opening.
    QVERIFY(!s->IsEof());
    // Row 1's NULL NOTE and row 3's empty NOTE both show as nothing; only FieldIsNull tells them
    // apart.
    QCOMPARE(rowText(*s), QStringLiteral("1|원단 A|12.5|"));
    QVERIFY(s->FieldIsNull(3));

    QStringList seen;
    s->MoveFirst();
    // Stepping RecordCount times from MoveFirst lands exactly on the end.
    for (int r = 0; r < s->RecordCount(); ++r) {
        seen << rowText(*s);
        s->MoveNext();
    }
    QCOMPARE(seen, QStringList({QStringLiteral("1|원단 A|12.5|"), QStringLiteral("2|B|3|x"),
                                QStringLiteral("3|C|40.25|")}));
    QVERIFY(s->IsEof());
    // Reading at the end throws rather than returning an empty text.
    QVERIFY_THROWS_EXCEPTION(DbError, s->FieldText(0));
    s->MoveNext(); // past the end stays at the end
    QVERIFY(s->IsEof());

    s->MoveFirst();
    QCOMPARE(s->FieldText(0), QStringLiteral("1"));
    // Column 4 is one past the last of the four columns and throws like the end of rows does.
    QVERIFY_THROWS_EXCEPTION(DbError, s->FieldText(4));

    // After CloseQuery the session acts as if on an empty result: at the end with no records.
    s->CloseQuery();
    QVERIFY(s->IsEof());
    QCOMPARE(s->RecordCount(), 0);

    // An empty result is at the end straight after opening and has a record count of 0.
    QVERIFY(s->OpenQuery(QStringLiteral("SELECT ID FROM KT_TEST_ROWS WHERE ID > 99")));
    QVERIFY(s->IsEof());
    QCOMPARE(s->RecordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(DbError, s->FieldText(0));
}

void TstDbSession::commitAndRollback()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // Three numbers: rows in MK_DAYMAKE and the weight sums of MK_DAYMAKE_MAIN and
    // KT_DAYMAKE_MAIN_SUM, which the test expects the triggers to keep equal to MK_DAYMAKE's;
    // ISNULL makes an empty table's sum 0.
    const QString sums = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM MK_DAYMAKE), (SELECT ISNULL(SUM(WEIGHT), 0) FROM MK_DAYMAKE_MAIN), "
        "(SELECT ISNULL(SUM(WEIGHT), 0) FROM KT_DAYMAKE_MAIN_SUM)");

    auto writer = db.session();
    QVERIFY(writer->BeginTrans());
    QVERIFY2(
        writer->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R1"), QStringLiteral("10.5"))),
        qPrintable(writer->LastError()));
    QVERIFY(writer->CommitTrans());
    QCOMPARE(readOne(db, sums), QStringLiteral("1|10.5|10.5"));

    // A second roll and a change to the first, then rolled back: every table is as before,
    // also the ones the triggers keep.
    QVERIFY(writer->BeginTrans());
    QVERIFY(
        writer->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R2"), QStringLiteral("20"))));
    QVERIFY(writer->Execute(QStringLiteral(" UPDATE MK_DAYMAKE SET WEIGHT = 11 WHERE ROLL_NUM = 'R1' ")));
    // Before the rollback: two rolls, and R1's 10.5 changed to 11, so 11 + 20 = 31 in both summary
    // tables.
    QCOMPARE(readOne(db, sums), QStringLiteral("2|31|31"));
    QVERIFY(writer->RollbackTrans());
    QCOMPARE(readOne(db, sums), QStringLiteral("1|10.5|10.5"));

    // The caller's pattern: one refused Execute, then RollbackTrans undoes the ones that ran.
    QVERIFY(writer->BeginTrans());
    QVERIFY(writer->Execute(QStringLiteral(" DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1' ")));
    // The refused Execute returns false but leaves the transaction open, so the RollbackTrans
    // below still undoes the DELETE that ran.
    QVERIFY(!writer->Execute(QStringLiteral(" UPDATE MK_DAYMAKE SET NO_SUCH_COLUMN = 1 ")));
    QVERIFY(writer->RollbackTrans());
    QCOMPARE(readOne(db, sums), QStringLiteral("1|10.5|10.5"));

    // Nothing to roll back: false, no exception. A refused commit is an error, not a silent true.
    QVERIFY(!writer->RollbackTrans());
    QVERIFY_THROWS_EXCEPTION(DbError, writer->CommitTrans());
}

void TstDbSession::refusedStatements()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto s = db.session();

    // A result is already open when the next OpenQuery is refused.
    QVERIFY(s->OpenQuery(QStringLiteral("SELECT 1")));
    QVERIFY(!s->OpenQuery(QStringLiteral(" SELECT * FROM NO_SUCH_TABLE ")));
    QVERIFY2(s->LastError().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive),
             qPrintable(s->LastError()));
    // The earlier result is closed, not left behind.
    QVERIFY(s->IsEof());
    QCOMPARE(s->RecordCount(), 0);

    QVERIFY(!s->Execute(QStringLiteral(" INSERT INTO NO_SUCH_TABLE VALUES (1) ")));
    QVERIFY(!s->LastError().isEmpty());

    // What the adapter does not know is refused the same way, with its own reason.
    QVERIFY(!s->OpenQuery(QStringLiteral("SELECT TOP 1 * FROM MK_MACHINE")));
    QVERIFY2(s->LastError().contains(QStringLiteral("TOP")), qPrintable(s->LastError()));
    // Two statements in one text are refused, so the DELETE never runs.
    QVERIFY(!s->Execute(QStringLiteral("SELECT 1; DELETE FROM MK_MACHINE")));

    // A session without a connection is a programming error, not a refused statement.
    DbSession loose;
    QVERIFY_THROWS_EXCEPTION(DbError, loose.OpenQuery(QStringLiteral("SELECT 1")));
}

// What a write changed, as the writes that must change exactly one roll check it.
void TstDbSession::rowsAffected()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto s = db.session();
    // -1 means no write has run yet on this session.
    QCOMPARE(s->RowsAffected(), -1);
    QVERIFY(s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R1"), QStringLiteral("10.5"))));
    QCOMPARE(s->RowsAffected(), 1);
    QVERIFY(s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R2"), QStringLiteral("12"))));
    // The summary rows the triggers rewrite are not counted.
    QVERIFY(s->Execute(QStringLiteral(" UPDATE MK_DAYMAKE SET WEIGHT = WEIGHT + 1 ")));
    // Two: only the rolls R1 and R2 in MK_DAYMAKE.
    QCOMPARE(s->RowsAffected(), 2);
    QVERIFY(s->Execute(QStringLiteral(" DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R9' ")));
    QCOMPARE(s->RowsAffected(), 0);
    QVERIFY(!s->Execute(QStringLiteral(" UPDATE MK_DAYMAKE SET NO_SUCH_COLUMN = 1 ")));
    // A refused write resets the count to -1 rather than leaving the previous 0, and so does a
    // read.
    QCOMPARE(s->RowsAffected(), -1);
    QVERIFY(s->OpenQuery(QStringLiteral("SELECT 1")));
    QCOMPARE(s->RowsAffected(), -1);
}

void TstDbSession::adapterConstructsRun()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));

    // SET NOCOUNT ON before the SELECT is accepted in the same text, and + between strings
    // concatenates them.
    QCOMPARE(readOne(db, QStringLiteral(" SET NOCOUNT ON \n SELECT '[' + 'a' + '] ' + '샘플' ")),
             QStringLiteral("[a] 샘플"));
    QCOMPARE(readOne(db, QStringLiteral("SELECT ISNULL(NULL, 'x'), ISNULL('y', 'x'), ISNULL(NULL, 0) + 2")),
             QStringLiteral("x|y|2"));
    // CONVERT to VARCHAR(4) cuts the text to four characters, and the number 12 becomes the text
    // "12".
    QCOMPARE(
        readOne(db, QStringLiteral("SELECT CONVERT(VARCHAR(4), 'abcdef') + '|' + CONVERT(VARCHAR(11), 12)")),
        QStringLiteral("abcd|12"));
    QCOMPARE(readOne(db, QStringLiteral("SELECT 1 + 2, 'n=' + CONVERT(VARCHAR(11), 3 * 2)")),
             QStringLiteral("3|n=6"));
    // MAKE_JAN is expected to return a value, not NULL, for these arguments.
    QCOMPARE(readOne(db, QStringLiteral("SELECT CASE WHEN DBO.MAKE_JAN('C', 'P', 1, 1, '', '') IS NULL "
                                        "THEN 'null' ELSE 'number' END")),
             QStringLiteral("number"));

    // A stored procedure with its arguments, one of them holding a quote.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO KT_LOT_PASS (COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, "
                                   "BODY_GUBUN, LOT_NO, PASS_COM, PASS_DATE) VALUES "
                                   "('C''1', 'P1', 1, 2, '', '', 'LOT-7', '대한', '2024/01/01')")));
    // The doubled quote matches the stored C'1, and the quoted '1' and '2' match the numeric
    // WS_SERL and NAME_NO; the second call, with a date before the stored PASS_DATE, finds no row.
    QCOMPARE(readOne(db, QStringLiteral(" EXEC CHK_LOT_NO_PASS_COM_MULTI 'C''1', 'P1', '1', '2', "
                                        "'2024/03/05', '', ''")),
             QStringLiteral("LOT-7|대한"));
    QCOMPARE(readOne(db, QStringLiteral(" EXEC CHK_LOT_NO_PASS_COM_MULTI 'C''1', 'P1', '1', '2', "
                                        "'2023/12/31', '', ''")),
             QStringLiteral("<no row>"));
}

// Checks a grouping query written as a derived table against hand-worked sums read from
// MK_DAYMAKE_MAIN after the inserts.
void TstDbSession::producedWeightTableMatchesGroupBy()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto w = db.session();
    const QList<QPair<QString, QString>> rolls = {{QStringLiteral("R1"), QStringLiteral("10.25")},
                                                  {QStringLiteral("R2"), QStringLiteral("20")}};
    QVERIFY(w->BeginTrans());
    for (const auto& r : rolls)
        QVERIFY(w->Execute(QString::fromLatin1(kInsertRoll).arg(r.first, r.second)));
    // Several rows in one VALUES list, without INS_DATE; R3 has another LOT_NO, but grouping
    // leaves lots out.
    QVERIFY(w->Execute(QStringLiteral(
        "INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT) "
        "VALUES ('2024/03/05', 'M01', 1, 'D', 'R3', 'L2', 5), ('2024/03/05', 'M01', 1, 'N', 'R4', 'L1', "
        "7)")));
    QVERIFY(w->CommitTrans());

    const QString aggregate =
        QStringLiteral(" ( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS WEIGHT "
                       "         From MK_DAYMAKE_MAIN "
                       "         GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN) ");
    // Day D holds R1 10.25 + R2 20 + R3 5 = 35.25 and day N holds R4's 7, ordered by DAY_GUBUN.
    const QString adapted = QStringLiteral("SELECT X.DAY_GUBUN, X.WEIGHT FROM") + aggregate +
                            QStringLiteral("X ORDER BY X.DAY_GUBUN");
    QStringList viaSession;
    auto s = db.session();
    QVERIFY2(s->OpenQuery(adapted), qPrintable(s->LastError()));
    for (; !s->IsEof(); s->MoveNext())
        viaSession << rowText(*s);
    QCOMPARE(viaSession, QStringList({QStringLiteral("D|35.25"), QStringLiteral("N|7")}));
}

void TstDbSession::pinnedServerClock()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    const QDateTime at(QDate(2024, 3, 5), QTime(5, 59, 30));
    // From here GETDATE returns this fixed time on the fixture's connection.
    QVERIFY(db.pinClock(at));

    const QString clock = readOne(db, QStringLiteral(" SELECT GETDATE() "));
    QCOMPARE(clock, QStringLiteral("2024-03-05 05:59:30"));
    QCOMPARE(QDateTime::fromString(clock, QStringLiteral("yyyy-MM-dd HH:mm:ss")), at);
    // CONVERT style 120 gives the same text as the plain GETDATE read, both without milliseconds.
    QCOMPARE(readOne(db, QStringLiteral("SELECT CONVERT(VARCHAR(20), GETDATE(), 120) ")),
             QStringLiteral("2024-03-05 05:59:30"));

    QVERIFY(db.pinClock(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))));
    QCOMPARE(readOne(db, QStringLiteral(" SELECT GETDATE() ")), QStringLiteral("2024-12-31 23:59:59"));

    // Released: the real clock again (the test's own clock, within a few seconds).
    QVERIFY(db.releaseClock());
    const QDateTime now = QDateTime::fromString(readOne(db, QStringLiteral(" SELECT GETDATE() ")),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(now.isValid());
    // A five-second margin between the database's clock and the test's own.
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 5);
}

void TstDbSession::quotedValueRoundTrip()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // A value with single and doubled quotes, a semicolon and a comment marker must go in and come
    // back as plain text once SqlLiteral::quoted wraps it.
    const QString value = QStringLiteral("O'Brien ''샘플'' '); DELETE FROM MK_MACHINE; --");

    auto s = db.session();
    QVERIFY(s->BeginTrans());
    QVERIFY2(
        s->Execute(QStringLiteral(" INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, FT_CODE) VALUES ('Q1', '") +
                   SqlLiteral::quoted(value) + QStringLiteral("', '01') ")),
        qPrintable(s->LastError()));
    QVERIFY(s->CommitTrans());

    QVERIFY(s->OpenQuery(
        QStringLiteral(" SELECT MACH_NAME + '|' + MACH_CODE FROM MK_MACHINE WHERE MACH_NAME = '") +
        SqlLiteral::quoted(value) + QStringLiteral("' ")));
    // One row found by comparing with the same quoted value, so the stored text equals the
    // original.
    QCOMPARE(s->RecordCount(), 1);
    QCOMPARE(s->FieldText(0), value + QStringLiteral("|Q1"));
}

void TstDbSession::embeddedConnectFailures()
{
    QFETCH(QString, transport);
    // Each run gets its own empty directory, so the file checks below see only what Connect made.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DbEngineOptions options;
    options.engine = QStringLiteral("sqlite");
    options.transport = transport;
    options.baseDir = dir.path();

    // A missing file is a failure, and no empty database appears in its place.
    DbConnector missing(options);
    // A database file that does not exist must make Connect throw and leave Connection() null.
    missing.SetDatabase(QStringLiteral("absent.db"));
    QVERIFY_THROWS_EXCEPTION(DbError, missing.Connect());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.db"))));
    QVERIFY(!missing.Connection());

    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database file, so Connect throws on opening it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    DbConnector notADatabase(options);
    notADatabase.SetDatabase(QStringLiteral("junk.db"));
    QVERIFY_THROWS_EXCEPTION(DbError, notADatabase.Connect());

    DbEngineOptions unknown = options;
    // An engine name not supported must throw, with that name in the error text.
    unknown.engine = QStringLiteral("oracle");
    DbConnector wrongEngine(unknown);
    try {
        wrongEngine.Connect();
        QFAIL("an unknown engine connected");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("oracle")), qPrintable(e.text()));
    }
}

// Counts follow the WHERE clause: both M01 rolls give 2, a code that matches nothing gives 0, the
// delete gives 1, and a refused update gives -1.
void TstDbSession::rowsAffectedByCondition()
{
    QFETCH(QString, transport);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto s = db.session();
    QVERIFY(s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R1"), QStringLiteral("10"))));
    QCOMPARE(s->RowsAffected(), 1);
    QVERIFY(s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R2"), QStringLiteral("20"))));
    QVERIFY(s->Execute(QStringLiteral(" UPDATE MK_DAYMAKE SET LOT_NO = 'L9' WHERE MACH_CODE = 'M01' ")));
    QCOMPARE(s->RowsAffected(), 2);
    QVERIFY(s->Execute(QStringLiteral(" UPDATE MK_DAYMAKE SET LOT_NO = 'L9' WHERE MACH_CODE = 'NONE' ")));
    QCOMPARE(s->RowsAffected(), 0);
    QVERIFY(s->Execute(QStringLiteral(" DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R2' ")));
    QCOMPARE(s->RowsAffected(), 1);
    QVERIFY(!s->Execute(QStringLiteral(" UPDATE NO_SUCH_TABLE SET A = 1 ")));
    QCOMPARE(s->RowsAffected(), -1);
}

// A statement that runs past its limit is stopped and refused, and the connection goes on.
void TstDbSession::embeddedStatementPastItsLimitIsStopped()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE KT_MANY (ID INTEGER)")));
    // A recursive query fills KT_MANY with the numbers 1 to 2000 in one statement.
    QVERIFY(db.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO KT_MANY SELECT i FROM n")));
    auto s = db.session();
    // One second: the read below must fail between 900 ms and 2 s, and its error must start with
    // "Timeout expired".
    s->SetTimeLimit(1);
    QElapsedTimer timer;
    timer.start();
    // Eight thousand million rows to count: minutes without the limit.
    QVERIFY(!s->OpenQuery(QStringLiteral(" SELECT COUNT(*) FROM KT_MANY A, KT_MANY B, KT_MANY C ")));
    QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 1000 + 1000,
             qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(s->LastError().startsWith(QStringLiteral("Timeout expired")), qPrintable(s->LastError()));

    // The same session runs the next statement normally and counts all 2000 rows.
    QVERIFY2(s->OpenQuery(QStringLiteral(" SELECT COUNT(*) FROM KT_MANY ")), qPrintable(s->LastError()));
    QCOMPARE(s->FieldText(0), QStringLiteral("2000"));
}

// Another program holds the database file's write lock: the write waits until its limit, then
// fails like any refused statement instead of freezing the screen.
void TstDbSession::embeddedLockWaitEndsAtTheLimit()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    const QString other = QStringLiteral("lock-holder");
    {
        // A second connection under its own name, on the same file; BEGIN EXCLUSIVE holds the
        // write lock until the ROLLBACK below.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        holder.setDatabaseName(db.databasePath());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));

        auto s = db.session();
        s->SetTimeLimit(1);
        QElapsedTimer timer;
        timer.start();
        // BeginTrans succeeds under the lock; it is the insert that waits about one second and
        // then fails naming the lock.
        QVERIFY(s->BeginTrans());
        QVERIFY(
            !s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R1"), QStringLiteral("10"))));
        QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 1000 + 1000,
                 qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(s->LastError().contains(QStringLiteral("locked")), qPrintable(s->LastError()));
        s->RollbackTrans();

        // Once the lock is released, the same insert runs and commits on the same session.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        QVERIFY(s->BeginTrans());
        QVERIFY2(s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R1"), QStringLiteral("10"))),
                 qPrintable(s->LastError()));
        QVERIFY(s->CommitTrans());
        // Closed, and every QSqlDatabase and QSqlQuery for it destroyed with the block, before
        // removeDatabase, which Qt expects of a connection it removes.
        holder.close();
    }
    QSqlDatabase::removeDatabase(other);
}

void TstDbSession::keptStatementsRunAgainCleanly()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto s = db.session();
    const QString insert = QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R1"), QStringLiteral("10"));

    // A statement refused once (the roll is already there) runs when it can again, the same text.
    QVERIFY2(s->Execute(insert), qPrintable(s->LastError()));
    // The second insert of the same roll breaks the UNIQUE constraint; after the fixture deletes
    // the rows, the very same text runs and affects one row.
    QVERIFY(!s->Execute(insert));
    QVERIFY2(s->LastError().contains(QStringLiteral("UNIQUE")), qPrintable(s->LastError()));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM MK_DAYMAKE")));
    QVERIFY2(s->Execute(insert), qPrintable(s->LastError()));
    QCOMPARE(s->RowsAffected(), 1);

    // The same read again sees what was written in between.
    const QString read = QStringLiteral(" SELECT ROLL_NUM, WEIGHT FROM MK_DAYMAKE ORDER BY ROLL_NUM ");
    QVERIFY(s->OpenQuery(read));
    QCOMPARE(s->RecordCount(), 1);
    QVERIFY(s->Execute(QString::fromLatin1(kInsertRoll).arg(QStringLiteral("R2"), QStringLiteral("20"))));
    // Reopened after the R2 insert, the same text now counts two rows, and the second is R2 with
    // weight 20.
    QVERIFY(s->OpenQuery(read));
    QCOMPARE(s->RecordCount(), 2);
    s->MoveNext();
    QCOMPARE(rowText(*s), QStringLiteral("R2|20"));

    // "?" in a literal or a comment is text, not a parameter.
    QVERIFY2(s->OpenQuery(QStringLiteral("SELECT 'a?b', ':c' -- why?\n")), qPrintable(s->LastError()));
    QCOMPARE(rowText(*s), QStringLiteral("a?b|:c"));

    // A read kept compiled holds no lock afterwards, also one whose rows were never read:
    // another terminal saves at once.
    QVERIFY(s->OpenQuery(read));
    QVERIFY(s->Execute(QStringLiteral(" SELECT ROLL_NUM FROM MK_DAYMAKE ")));
    const QString other = QStringLiteral("other-terminal");
    {
        QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        second.setDatabaseName(db.databasePath());
        // A busy timeout of 0 makes the other connection fail at once instead of waiting if the
        // session still held a lock.
        second.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(second.open());
        QSqlQuery write(second);
        QVERIFY2(write.exec(QStringLiteral("DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")),
                 qPrintable(write.lastError().text()));
        second.close();
    }
    QSqlDatabase::removeDatabase(other);
    // Only R2 is left, so the other connection's DELETE went through.
    QCOMPARE(readOne(db, QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE")), QStringLiteral("1"));
}

void TstDbSession::procedureCallFollowsTheStoredBody()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // KT_PROCEDURE holds a procedure's parameter list and body; the body is written with || as
    // stored, and the call takes it from this table.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO KT_PROCEDURE (NAME, PARAMS, BODY) "
                                   "VALUES ('KT_TEST_PROC', '@A', 'SELECT @A || ''-one''')")));
    const QString call = QStringLiteral(" EXEC KT_TEST_PROC 'x' ");
    QCOMPARE(readOne(db, call), QStringLiteral("x-one"));
    // Calling twice checks that the repeat call gives the same answer as the first.
    QCOMPARE(readOne(db, call), QStringLiteral("x-one"));

    // Changed on this connection: the next call runs the new body.
    QVERIFY(db.exec(QStringLiteral("UPDATE KT_PROCEDURE SET BODY = 'SELECT @A || ''-two''' "
                                   "WHERE NAME = 'KT_TEST_PROC'")));
    QCOMPARE(readOne(db, call), QStringLiteral("x-two"));

    // Changed by another connection: seen once this one has read the file again.
    const QString other = QStringLiteral("upgrade");
    {
        QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        second.setDatabaseName(db.databasePath());
        QVERIFY(second.open());
        QSqlQuery write(second);
        QVERIFY(write.exec(QStringLiteral("UPDATE KT_PROCEDURE SET BODY = 'SELECT @A || ''-three''' "
                                          "WHERE NAME = 'KT_TEST_PROC'")));
        second.close();
    }
    QSqlDatabase::removeDatabase(other);
    // Any read that succeeds; only the absence of the '<' marker is checked before the call.
    QVERIFY(!readOne(db, QStringLiteral("SELECT COUNT(*) FROM KT_PROCEDURE")).startsWith(u'<'));
    QCOMPARE(readOne(db, call), QStringLiteral("x-three"));

    // Gone: the call is refused, not answered from before.
    QVERIFY(db.exec(QStringLiteral("DELETE FROM KT_PROCEDURE WHERE NAME = 'KT_TEST_PROC'")));
    // After the row is deleted the call is refused; an earlier body is not used.
    QVERIFY(readOne(db, call).startsWith(QStringLiteral("<refused")));
}

void TstDbSession::preparedStatementCacheKeepsTheRecent()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    const QSqlDatabase sql = db.connection()->database();
    // Holds at most two prepared queries and drops the one used longest ago when a third is added.
    PreparedStatementCache cache(2);
    QString error;
    const QString a = QStringLiteral("SELECT 1");
    const QString b = QStringLiteral("SELECT 2");
    const QString c = QStringLiteral("SELECT 3");

    QSqlQuery* first = cache.acquire(sql, a, &error);
    QVERIFY2(first, qPrintable(error));
    // A mark a newly prepared query would not carry.
    first->setNumericalPrecisionPolicy(QSql::HighPrecision);
    QVERIFY(cache.acquire(sql, b, &error));
    // The same text returns the same QSqlQuery, and using it makes a the most recent.
    QCOMPARE(cache.acquire(sql, a, &error), first);
    QVERIFY(cache.acquire(sql, c, &error)); // b is the least recent: it goes
    QCOMPARE(cache.size(), 2);
    QSqlQuery* again = cache.acquire(sql, a, &error);
    // a still carries the mark, so it is the same query and was not prepared again.
    QCOMPARE(again->numericalPrecisionPolicy(), QSql::HighPrecision);
    QVERIFY(again->exec() && again->next());
    QCOMPARE(again->value(0).toInt(), 1);
    // finish ends the active result before the query is handed out again.
    again->finish();

    QVERIFY(cache.acquire(sql, b, &error)); // now c goes
    // a was used more recently than c, so c goes and a keeps its mark.
    QCOMPARE(cache.acquire(sql, a, &error)->numericalPrecisionPolicy(), QSql::HighPrecision);

    // Refused text is not kept, and the reason is the engine's.
    QVERIFY(!cache.acquire(sql, QStringLiteral("SELEC 1"), &error));
    QVERIFY2(error.contains(QStringLiteral("syntax error")), qPrintable(error));
    QCOMPARE(cache.size(), 2);

    cache.discard(a);
    QCOMPARE(cache.size(), 1);
    QSqlQuery* fresh = cache.acquire(sql, a, &error);
    // After discard, a is prepared anew and has the default policy, without the mark.
    QCOMPARE(fresh->numericalPrecisionPolicy(), QSql::LowPrecisionDouble);
    cache.clear();
    QCOMPARE(cache.size(), 0);
}

void TstDbSession::sqlServerConnectionString()
{
    DbEngineOptions options;
    options.engine = QStringLiteral("sqlserver");
    options.odbcDriver = QStringLiteral("/opt/odbc/libtdsodbc.so");
    options.port = 1444;
    options.tdsVersion = QStringLiteral("7.3");
    options.encryption = QStringLiteral("require");
    DbConnector c(options);
    c.SetUser(QStringLiteral("knit"));
    c.SetPassword(QStringLiteral("s3cr;et}"));
    c.SetDatabase(QStringLiteral("HVMES"));
    c.SetServer(QStringLiteral("10.1.2.3"));

    QCOMPARE(c.ConnectionString(),
             QStringLiteral(
                 "DRIVER={/opt/odbc/libtdsodbc.so};TDS_Version=7.3;Encryption=require;"
                 "ClientCharset=UTF-8;Timeout=15;UID={knit};SERVERNAME={10.1.2.3};DATABASE={HVMES};PWD=***"));
    // Every value braced as it is (the driver does not undo a doubled "}"), so a value can never
    // add an attribute; the password part ends in ";" so nothing trails into it. Host and port come
    // from the server's FreeTDS entry, which SERVERNAME names.
    QCOMPARE(
        c.ConnectionString(true),
        QStringLiteral("DRIVER={/opt/odbc/libtdsodbc.so};TDS_Version=7.3;Encryption=require;"
                       "ClientCharset=UTF-8;Timeout=15;UID={knit};SERVERNAME={10.1.2.3};DATABASE={HVMES};"
                       "PWD={s3cr;et}};"));

    // A driver name unixODBC does not know falls back to the FreeTDS library itself; the time
    // limit of the settings is the driver's.
    options.odbcDriver = QStringLiteral("NoSuchDriverRegistered");
    // The Timeout attribute comes from statementTimeoutSeconds; an unset user and database give
    // empty braces, as the expected text shows.
    options.statementTimeoutSeconds = 40;
    DbConnector fallback(options);
    // A server name carrying a semicolon and its own DRIVER attribute stays a single braced
    // SERVERNAME value.
    fallback.SetServer(QStringLiteral("db;DRIVER=evil"));
    QCOMPARE(
        fallback.ConnectionString(),
        QStringLiteral("DRIVER={/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so};TDS_Version=7.3;"
                       "Encryption=require;ClientCharset=UTF-8;Timeout=40;UID={};SERVERNAME={db;DRIVER=evil};"
                       "DATABASE={};PWD=***"));
}

void TstDbSession::sqlServerUnreachableFailsWithinTimeout_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("nothing listens") << false;
    QTest::newRow("listens but never answers") << true;
}

void TstDbSession::sqlServerUnreachableFailsWithinTimeout()
{
    QFETCH(bool, listening);
    QTcpServer server;
    // Port 0 takes a free local port; closing the server leaves a port nothing listens on, while
    // keeping it open accepts the connection but never answers the login.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    if (!listening)
        server.close();

    DbEngineOptions options;
    options.engine = QStringLiteral("sqlserver");
    options.port = port;
    // Two seconds to log in; the check below allows 2.5 s beyond that, for the driver's own steps.
    options.loginTimeoutSeconds = 2;
    DbConnector c(options);
    c.SetUser(QStringLiteral("knit"));
    c.SetPassword(QStringLiteral("Pa55word-knit"));
    c.SetDatabase(QStringLiteral("HVMES"));
    c.SetServer(QStringLiteral("127.0.0.1"));

    QElapsedTimer timer;
    timer.start();
    try {
        c.Connect();
        QFAIL("connected to a server that is not there");
    } catch (const DbError& e) {
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 2000 + 2500, qPrintable(QString::number(elapsed)));
        // The error names the server it tried, and the password must not appear in it.
        QVERIFY2(e.text().contains(QStringLiteral("127.0.0.1")), qPrintable(e.text()));
        QVERIFY2(!e.text().contains(QStringLiteral("Pa55word")), qPrintable(e.text()));
    }
    // After a failed Connect, no connection is left behind.
    QVERIFY(!c.Connection());
}

QTEST_GUILESS_MAIN(TstDbSession)
#include "tst_dbsession.moc"
