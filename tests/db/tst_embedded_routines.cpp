// The embedded database's routines: the server clock, KT_CONVERT, MAKE_JAN, the stored procedure
// bodies, and the loadable module that carries the same functions.
#include "EmbeddedTestDb.h"

#include "db/embedded/ServerClock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

// Each test slot builds its own EmbeddedTestDb, so no slot depends on the clock, rows or
// procedures that another slot left behind. The _data slots only fill the QTest table that the
// slot of the same stem reads through QFETCH.
class TestEmbeddedRoutines : public QObject
{
    Q_OBJECT

private slots:
    void pinnedClockAnswersExactly();
    void shiftedClockRunsOn();
    void clockIsSharedThroughTheFile();
    void convert_data();
    void convert();
    void makeJan_data();
    void makeJan();
    void lotProcedures_data();
    void lotProcedures();
    void requirementProcedureColumnsAndOrder();
    void requirementProcedureFilters_data();
    void requirementProcedureFilters();
    void loadableModuleGivesTheSameRoutines();
};

namespace {

// Matches the text GETDATE() returns down to milliseconds, e.g. "2025-01-01 00:30:00.250". It is
// used both to parse that text and to print readings when a check fails.
const char* const kClockFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// Returns an invalid QDateTime when GETDATE()'s text does not fit kClockFormat. Callers therefore
// check isValid() or compare against the real time within a tolerance.
QDateTime getDate(EmbeddedTestDb& t)
{
    return QDateTime::fromString(t.value("SELECT GETDATE()").toString(), kClockFormat);
}

} // namespace

void TestEmbeddedRoutines::pinnedClockAnswersExactly()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // The 250 milliseconds make the checks below also show that the pinned clock keeps its
    // sub-second part in the text.
    const QDateTime at(QDate(2025, 1, 1), QTime(0, 30, 0, 250));
    QVERIFY(ServerClock::pin(t.db(), at));
    QCOMPARE(t.value("SELECT GETDATE()").toString(), QStringLiteral("2025-01-01 00:30:00.250"));
    // A running clock would have moved by 20 ms here, so an identical second reading shows that
    // the pin holds still.
    QThread::msleep(20);
    QCOMPARE(t.value("SELECT GETDATE()").toString(), QStringLiteral("2025-01-01 00:30:00.250"));
    // Style 120 of the pinned clock, as the close-order schedule rule reads it.
    QCOMPARE(t.value("SELECT KT_CONVERT(20, GETDATE(), 120)").toString(),
             QStringLiteral("2025-01-01 00:30:00"));

    // After release, GETDATE() follows the local wall clock again. The 2000 ms allow for a slow
    // run, not for any offset.
    QVERIFY(ServerClock::release(t.db()));
    const qint64 drift = qAbs(getDate(t).msecsTo(QDateTime::currentDateTime()));
    QVERIFY2(drift < 2000, qPrintable(QString::number(drift)));
    // pin refuses an invalid QDateTime and reports false.
    QVERIFY(!ServerClock::pin(t.db(), QDateTime()));
}

void TestEmbeddedRoutines::shiftedClockRunsOn()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // -5 * 3600 - 17 = -18017. The same number goes to shift and to addSecs, so the shift is
    // counted in seconds here, and the extra 17 s keep it off a whole hour.
    const qint64 shift = -5 * 3600 - 17;
    QVERIFY(ServerClock::shift(t.db(), shift));
    const QDateTime first = getDate(t);
    QVERIFY(first.isValid());
    QVERIFY(qAbs(first.msecsTo(QDateTime::currentDateTime().addSecs(shift))) < 2000);
    // After 30 ms of sleep, the second reading must be at least 25 ms later. The 5 ms below the
    // sleep leave room for timer granularity while still telling a running clock from a stopped
    // one.
    QThread::msleep(30);
    const QDateTime second = getDate(t);
    QVERIFY2(first.msecsTo(second) >= 25,
             qPrintable(first.toString(kClockFormat) + " " + second.toString(kClockFormat)));
    // A pin after a shift answers the pin, not the pin moved by the shift.
    QVERIFY(ServerClock::pin(t.db(), QDateTime(QDate(2024, 3, 1), QTime(5, 59))));
    // Exactly 05:59: no part of the -18017 s shift is added to the pinned time.
    QCOMPARE(t.value("SELECT GETDATE()").toString(), QStringLiteral("2024-03-01 05:59:00.000"));
}

// The pin is kept in the database file, so a second connection on the same path, with the routines
// registered on it, reads the same pinned time.
void TestEmbeddedRoutines::clockIsSharedThroughTheFile()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(ServerClock::pin(t.db(), QDateTime(QDate(2024, 2, 29), QTime(14, 0))));
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "second-connection");
    other.setDatabaseName(t.path());
    QVERIFY(other.open());
    QString error;
    // A bare QSQLITE connection has no GETDATE(). registerOn must succeed first, or the SELECT
    // below fails.
    QVERIFY2(EmbeddedTestDb::registerOn(other, &error), qPrintable(error));
    {
        QSqlQuery q(other);
        QVERIFY(q.exec("SELECT GETDATE()") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2024-02-29 14:00:00.000"));
    }
    other.close();
    // Dropping the last QSqlDatabase handle before removeDatabase keeps Qt from warning that the
    // connection is still in use.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("second-connection");
}

void TestEmbeddedRoutines::convert_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // A null QVariant of type QString: convert() takes isNull() as the sign that SQL NULL is
    // expected, while the column stays a QVariant for every row.
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    QTest::newRow("null stays null") << "KT_CONVERT(11, NULL)" << null;
    QTest::newRow("integer") << "KT_CONVERT(11, -42)" << QVariant("-42");
    // The first argument is the length limit in characters and the second is the value. A real is
    // written with two decimals, so -12.5 becomes "-12.50".
    QTest::newRow("real as two decimals") << "KT_CONVERT(11, -12.5)" << QVariant("-12.50");
    QTest::newRow("whole real keeps decimals") << "KT_CONVERT(11, 3.0)" << QVariant("3.00");
    // 0.125 alone is an exact half. Adding 0.0000001 lifts it above the half, so the expected
    // "0.13" does not hinge on how ties are rounded.
    QTest::newRow("real rounds to cents") << "KT_CONVERT(11, 0.125 + 0.0000001)" << QVariant("0.13");
    // -0.001 rounds to minus zero cents and must come out as "0.00", with no sign.
    QTest::newRow("no negative zero") << "KT_CONVERT(11, -0.001)" << QVariant("0.00");
    QTest::newRow("text as is") << "KT_CONVERT(20, 'LOT-7')" << QVariant("LOT-7");
    QTest::newRow("text cut") << "KT_CONVERT(3, 'ABCDEFG')" << QVariant("ABC");
    // Each of these Hangul syllables is three bytes in UTF-8, so a cut to 3 bytes would keep one
    // character. "생산잔" shows that the limit counts characters.
    QTest::newRow("cut counts characters") << "KT_CONVERT(3, '생산잔량')" << QVariant("생산잔");
    // The integer 123456 is made text first and then cut to 4 characters.
    QTest::newRow("number cut") << "KT_CONVERT(4, 123456)" << QVariant("1234");
    // Style 120 rewrites a date text as yyyy-MM-dd HH:mm:ss. A slash date gains midnight, the cut
    // to 10 is applied after formatting and leaves "2024-05-31", and text that is no date passes
    // through unchanged.
    QTest::newRow("style 120 drops milliseconds")
        << "KT_CONVERT(20, '2024-05-31 13:04:05.123', 120)" << QVariant("2024-05-31 13:04:05");
    QTest::newRow("style 120 of a slash date")
        << "KT_CONVERT(20, '2024/05/31', 120)" << QVariant("2024-05-31 00:00:00");
    QTest::newRow("style 120 then cut")
        << "KT_CONVERT(10, '2024-05-31 13:04:05', 120)" << QVariant("2024-05-31");
    QTest::newRow("style 120 leaves other text")
        << "KT_CONVERT(20, 'not a date', 120)" << QVariant("not a date");
    QTest::newRow("style without effect on numbers") << "KT_CONVERT(11, 7, 120)" << QVariant("7");
}

void TestEmbeddedRoutines::convert()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    EmbeddedTestDb t(false);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QSqlQuery q(t.db());
    // typeof() of the same expression tells SQL NULL from text, which the value alone cannot,
    // since both would read as an empty string.
    QVERIFY2(q.exec("SELECT " + expression + ", typeof(" + expression + ")") && q.next(),
             qPrintable(q.lastError().text()));
    if (expected.isNull()) {
        QCOMPARE(q.value(1).toString(), QStringLiteral("null"));
    } else {
        QCOMPARE(q.value(1).toString(), QStringLiteral("text"));
        QCOMPARE(q.value(0).toString(), expected.toString());
    }
}

namespace {

// Two ordinary order lines of customer 0001 (PO P1, worksheet line 1, names 1 and 2), one sample
// line (S1, body 01, name 1), run on two machines.
void makeJanFixture(EmbeddedTestDb& t)
{
    // Worked figures for MAKE_JAN, produced weight minus ordered weight. Name 1 of P1 has 30.25 on
    // M1 serial 1 and 20.5 on M2 serial 4, so 50.75 - 100 = -49.25 across both machines and both
    // dates. Name 2 has 25.1 + 20.0 on M1 serial 2, so 45.1 - 40 = 5.10. The sample line, M2
    // serial 5, has 12.345 against the sample request's 30, shown as -17.66. Shift codes D, V and
    // N all count.
    const char* statements[] = {
        "INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME, ORDER_KG) VALUES "
        "('0001', 'P1', 1, 1, 'BLACK', 100), ('0001', 'P1', 1, 2, 'NAVY', 40)",
        "INSERT INTO SMP_REQ (SMP_NO, BODY_GUBUN, SERL, WS_NAME, ORDER_KG) VALUES ('S1', '01', 1, 'RIB', 30)",
        "INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, BODY_GUBUN) "
        "VALUES "
        "('M1', 1, '0001', 'P1', 1, 1, '', ''), ('M2', 4, '0001', 'P1', 1, 1, '', ''), "
        "('M1', 2, '0001', 'P1', 1, 2, '', ''), ('M2', 5, '0001', 'P9', 1, 1, 'S1', '01')",
        "INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT) VALUES "
        "('2024/03/01', 'M1', 1, 'D', 'A01', 'L1', 30.25), ('2024/03/02', 'M2', 4, 'V', 'B01', 'L1', 20.5), "
        "('2024/03/01', 'M1', 2, 'N', 'A02', 'L2', 25.1), ('2024/03/01', 'M1', 2, 'N', 'A03', 'L2', 20.0), "
        "('2024/03/01', 'M2', 5, 'D', 'B02', 'L3', 12.345)",
    };
    // A failing QVERIFY here returns only from this helper, so callers check
    // QTest::currentTestFailed() before going on.
    for (const char* s : statements)
        QVERIFY(t.run(s));
}

} // namespace

void TestEmbeddedRoutines::makeJan_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("expected"); // KT_CONVERT(11, ...) of the figure, as the board shows it
    QTest::newRow("under-produced over two machines") << "'0001', 'P1', 1, 1, '', ''"
                                                      << "-49.25";
    QTest::newRow("over-produced") << "'0001', 'P1', 1, 2, '', ''"
                                   << "5.10";
    QTest::newRow("serials given as text") << "'0001', 'P1', '1', '2', '', ''"
                                           << "5.10";
    // Order line P9 has no MK_WS_PATTERN row; its 30 kg target comes from SMP_REQ for S1 body 01.
    QTest::newRow("sample line: target from the sample request") << "'0001', 'P9', 1, 1, 'S1', '01'"
                                                                 << "-17.66";
    // Name 3 has neither a pattern row nor rolls. The figure is zero rather than NULL, since
    // KT_CONVERT keeps NULL as NULL and would not give "0.00".
    QTest::newRow("no rolls yet") << "'0001', 'P1', 1, 3, '', ''"
                                  << "0.00";
    QTest::newRow("null sample arguments count as empty") << "'0001', 'P1', 1, 1, NULL, NULL"
                                                          << "-49.25";
    // Body 02 has no SMP_REQ row and no rolls on M2 serial 5, so nothing is ordered or produced.
    QTest::newRow("sample body not requested") << "'0001', 'P9', 1, 1, 'S1', '02'"
                                               << "0.00";
}

void TestEmbeddedRoutines::makeJan()
{
    QFETCH(QString, arguments);
    QFETCH(QString, expected);
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    makeJanFixture(t);
    // Without this return, a failed fixture would go on to the query and report a second,
    // misleading failure.
    if (QTest::currentTestFailed())
        return;
    QSqlQuery q(t.db());
    // The raw figure and its KT_CONVERT text are read in one row, so both checks below see the
    // same data.
    QVERIFY2(q.exec("SELECT MAKE_JAN(" + arguments + "), KT_CONVERT(11, MAKE_JAN(" + arguments + "))") &&
                 q.next(),
             qPrintable(q.lastError().text()));
    QCOMPARE(q.value(1).toString(), expected);
    // QCOMPARE on doubles allows only a tiny relative difference. For the sample row, MAKE_JAN
    // itself must therefore return -17.66 rather than -17.655.
    QCOMPARE(q.value(0).toDouble(), expected.toDouble());
}

namespace {

// Lots of P1 name 1 pass on 2024/01/05, 2024/02/10 and 2024/03/02. The rows for name 2 and for
// customer 0002 share every other key, and the two sample lots differ only in body.
void lotFixture(EmbeddedTestDb& t)
{
    QVERIFY(t.run(
        "INSERT INTO KT_LOT_PASS (COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, BODY_GUBUN, LOT_NO, PASS_COM, "
        "PASS_DATE) VALUES "
        "('0001', 'P1', 1, 1, '', '', 'YL-2402A', 'HANIL', '2024/02/10'), "
        "('0001', 'P1', 1, 1, '', '', 'YL-2401B', 'TAEKWANG', '2024/01/05'), "
        "('0001', 'P1', 1, 1, '', '', 'YL-2403C', 'HANIL', '2024/03/02'), " // passes after the job date
        "('0001', 'P1', 1, 2, '', '', 'YL-9999', 'OTHER', '2024/01/01'), "  // another name number
        "('0002', 'P1', 1, 1, '', '', 'YL-8888', 'OTHER', '2024/01/01'), "  // another customer
        "('0001', 'P9', 1, 1, 'S1', '01', 'SM-01', 'SAMPLEYARN', '2024/02/01'), "
        "('0001', 'P9', 1, 1, 'S1', '02', 'SM-02', 'SAMPLEYARN', '2024/02/01')"));
}

} // namespace

void TestEmbeddedRoutines::lotProcedures_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    // Arguments are SQL literals in call order: customer, PO, worksheet line, name number, job
    // date, sample number, body. The serials are given as text.
    const QStringList order{"'0001'", "'P1'", "'1'", "'1'", "'2024/03/01'", "''", "''"};
    // YL-2403C passes on 2024/03/02, after the job date 2024/03/01, and is left out. Each row
    // reads lot|pass company.
    QTest::newRow("lots of an order line, oldest pass first")
        << "CHK_LOT_NO_PASS_COM_MULTI" << order << QStringList{"YL-2401B|TAEKWANG", "YL-2402A|HANIL"};
    QStringList later = order;
    later[4] = "'2024/03/02'";
    // With the job date set to 2024/03/02 itself, YL-2403C is listed, so a pass on the job date
    // counts.
    QTest::newRow("a lot counts from its pass date")
        << "CHK_LOT_NO_PASS_COM_MULTI" << later
        << QStringList{"YL-2401B|TAEKWANG", "YL-2402A|HANIL", "YL-2403C|HANIL"};
    QTest::newRow("sample lots by sample number and body")
        << "CHK_LOT_NO_PASS_COM_MULTI"
        << QStringList{"'0001'", "'P9'", "'1'", "'1'", "'2024/03/01'", "'S1'", "'01'"}
        << QStringList{"SM-01|SAMPLEYARN"};
    QTest::newRow("unknown order: no lots")
        << "CHK_LOT_NO_PASS_COM_MULTI"
        << QStringList{"'0003'", "'P1'", "'1'", "'1'", "'2024/03/01'", "''", "''"} << QStringList();
    // The _FIND variant takes one more argument. '2402a' finds YL-2402A whatever the letter case.
    QTest::newRow("search narrows, either case")
        << "CHK_LOT_NO_PASS_COM_MULTI_FIND" << (QStringList(order) << "'2402a'")
        << QStringList{"YL-2402A|HANIL"};
    // '%' is matched as a plain character, not as a LIKE wildcard, so no lot matches.
    QTest::newRow("search text is no pattern")
        << "CHK_LOT_NO_PASS_COM_MULTI_FIND" << (QStringList(order) << "'YL-%'") << QStringList();
    // 'YL' occurs in every P1 lot, yet YL-2403C, YL-9999 and YL-8888 stay out through the date,
    // name and customer limits.
    QTest::newRow("search keeps the order's limits")
        << "CHK_LOT_NO_PASS_COM_MULTI_FIND" << (QStringList(order) << "'YL'")
        << QStringList{"YL-2401B|TAEKWANG", "YL-2402A|HANIL"};
}

void TestEmbeddedRoutines::lotProcedures()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    lotFixture(t);
    const QString sql = t.procedureSql(procedure, arguments);
    QVERIFY2(!sql.isEmpty(), "procedure missing or its parameters do not match the call");
    // No '@' may remain in the statement text. This is checked before running, so a failure prints
    // the whole SQL.
    QVERIFY2(!sql.contains('@'), qPrintable(sql));
    QSqlQuery q(t.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    // Two columns, lot and pass company, match the pairs in the expected rows.
    QCOMPARE(q.record().count(), 2);
    QCOMPARE(t.rows(sql), expected);
}

namespace {

// Two customers; customer 0001 has two styles, style ST-A two worksheet lines, line 1 two steps.
void requirementFixture(EmbeddedTestDb& t)
{
    // IS_MAKE values Y, N and H are the styles the filters call in work, not in work and on hold.
    // Shipments dated after the report date, such as the 999 kg on 2024/06/01, are not counted.
    const char* statements[] = {
        "INSERT INTO TSL15 (CODE, SNAME) VALUES ('0001', '한빛섬유'), ('0002', 'Daewon Knit')",
        "INSERT INTO MK_BUYER (BUY_CODE, BUY_NAME) VALUES ('B1', 'NORTHFIELD'), ('B2', 'BLUECOAST')",
        "INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO, IS_MAKE, MAKE_DATE) VALUES "
        "('0001', 'PA', 'ST-A', 'Y', '2024/05/01'), ('0001', 'PB', 'ST-B', 'N', NULL), "
        "('0002', 'PC', 'ST-C', 'Y', '2024/06/10'), ('0002', 'PD', 'ST-D', 'H', NULL)",
        "INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, BUY_CODE, TG_CODE, CHIM_SU) VALUES "
        "('0001', 'PA', 1, '싱글저지 30수', 'B1', '01', 24), ('0001', 'PA', 2, '립 2x1', 'B1', '03', 18), "
        "('0001', 'PB', 1, '인터록', 'B2', '02', 24), ('0002', 'PC', 1, '플리스', 'B2', '04', 20), "
        "('0002', 'PD', 1, '피케', 'B1', '01', 24)",
        "INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME, ORDER_KG) VALUES "
        "('0001', 'PA', 1, 1, 'BLACK', 0), ('0001', 'PA', 1, 2, 'WHITE', 0)",
        // PA line 1 step 1: two patterns; step 2 one; line 2 one; PB one; PC one fully shipped before
        // the date; PD one; and one line noticed only after the date.
        "INSERT INTO MK_WS_STYLE (COM_CODE, PO_NO, WS_SERL, STEP, NAME_NO, REQ_DATE, DELI_DATE, ORDER_KG, "
        "OUT_NAME, SOYO_MEMO, SUB_COM, OUT_COM) VALUES "
        "('0001', 'PA', 1, 1, 1, '2024/05/20', '2024/06/15', 1000, '본사', 'memo A1', 'S1', 'O1'), "
        "('0001', 'PA', 1, 1, 2, '2024/05/20', '2024/06/15', 500.5, '본사', 'memo A1', 'S1', 'O1'), "
        "('0001', 'PA', 1, 2, 1, '2024/05/20', '2024/07/01', 300, '본사', NULL, NULL, NULL), "
        "('0001', 'PA', 2, 1, 1, '2024/05/25', '2024/06/20', 200, NULL, NULL, NULL, NULL), "
        "('0001', 'PB', 1, 1, 1, '2024/05/01', '2024/06/30', 150, NULL, NULL, NULL, NULL), "
        "('0002', 'PC', 1, 1, 1, '2024/05/01', '2024/05/30', 80, NULL, NULL, NULL, NULL), "
        "('0002', 'PD', 1, 1, 1, '2024/05/01', '2024/06/30', 60, NULL, NULL, NULL, NULL), "
        "('0002', 'PD', 1, 2, 1, '2024/06/01', '2024/07/30', 60, NULL, NULL, NULL, NULL)",
        "INSERT INTO KT_SHIPMENT (COM_CODE, PO_NO, WS_SERL, STEP, NAME_NO, OUT_DATE, OUT_KG) VALUES "
        "('0001', 'PA', 1, 1, 1, '2024/05/30', 100.2), ('0001', 'PA', 1, 1, 1, '2024/05/31', 50.1), "
        "('0001', 'PA', 1, 1, 1, '2024/06/01', 999), ('0002', 'PC', 1, 1, 1, '2024/05/29', 80), "
        "('0002', 'PD', 1, 1, 1, '2024/05/31', 60)",
    };
    for (const char* s : statements)
        QVERIFY(t.run(s));
}

// Thirteen arguments in the order FJFQ0107_4 takes them: date, customer, textile group, progress
// state, PO, buyer, one blank, needle count and five blanks. All but the needle count are quoted
// text. Progress -1 and needle count 0 leave those filters open, as the default rows cover every
// state and both needle counts.
QStringList requirementArgs(const QString& date, const QString& com = "", const QString& tg = "",
                            const QString& gubun = "-1", const QString& po = "", const QString& buy = "",
                            const QString& chim = "0")
{
    return {"'" + date + "'",
            "'" + com + "'",
            "'" + tg + "'",
            "'" + gubun + "'",
            "'" + po + "'",
            "'" + buy + "'",
            "''",
            chim,
            "''",
            "''",
            "''",
            "''",
            "''"};
}

} // namespace

void TestEmbeddedRoutines::requirementProcedureColumnsAndOrder()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    requirementFixture(t);
    const QString sql = t.procedureSql("FJFQ0107_4", requirementArgs("2024/05/31"));
    QVERIFY2(!sql.isEmpty(), "procedure missing or its parameters do not match the call");
    QSqlQuery q(t.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QVERIFY(q.record().count() >= 20);
    // Columns in the roles the requirement log gives them; customer, style and line rows adjacent.
    // PC (all shipped before the date) and PD step 2 (noticed later) are not listed; PD step 1
    // shipped in full on the date and is.
    QCOMPARE(
        t.rows(sql),
        (QStringList{
            "0001|한빛섬유|NORTHFIELD|ST-A|싱글저지 "
            "30수|1|2024/06/15|1|BLACK|1000|50.1|150.3|849.7|본사|memo A1|S1|O1|24|PA|1",
            "0001|한빛섬유|NORTHFIELD|ST-A|싱글저지 30수|1|2024/06/15|2|WHITE|500.5|0|0|500.5|본사|memo "
            "A1|S1|O1|24|PA|1",
            "0001|한빛섬유|NORTHFIELD|ST-A|싱글저지 30수|2|2024/07/01|1|BLACK|300|0|0|300|본사||||24|PA|1",
            "0001|한빛섬유|NORTHFIELD|ST-A|립 2x1|1|2024/06/20|1||200|0|0|200|||||18|PA|2",
            "0001|한빛섬유|BLUECOAST|ST-B|인터록|1|2024/06/30|1||150|0|0|150|||||24|PB|1",
            "0002|Daewon Knit|NORTHFIELD|ST-D|피케|1|2024/06/30|1||60|60|60|0|||||24|PD|1",
        }));
}

void TestEmbeddedRoutines::requirementProcedureFilters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected"); // PO_NO, WS_SERL, STEP, NAME_NO of the rows
    // Customer 0002 has PC and PD. PC is fully shipped before the date and PD step 2 is not yet
    // required, which leaves PD 1|1|1.
    QTest::newRow("customer") << requirementArgs("2024/05/31", "0002") << QStringList{"PD|1|1|1"};
    // Only PA's second line has textile group 03.
    QTest::newRow("textile group") << requirementArgs("2024/05/31", "", "03") << QStringList{"PA|2|1|1"};
    // In work is IS_MAKE Y: PA's four rows. PC is Y too, but it is shipped in full.
    QTest::newRow("in work") << requirementArgs("2024/05/31", "", "", "1")
                             << QStringList{"PA|1|1|1", "PA|1|1|2", "PA|1|2|1", "PA|2|1|1"};
    QTest::newRow("not in work") << requirementArgs("2024/05/31", "", "", "2") << QStringList{"PB|1|1|1"};
    QTest::newRow("on hold") << requirementArgs("2024/05/31", "", "", "3") << QStringList{"PD|1|1|1"};
    // State 0 lists the same rows for customer 0002 as no state filter at all.
    QTest::newRow("blank progress state is all")
        << requirementArgs("2024/05/31", "0002", "", "0") << QStringList{"PD|1|1|1"};
    QTest::newRow("PO number") << requirementArgs("2024/05/31", "", "", "-1", "PB")
                               << QStringList{"PB|1|1|1"};
    // Buyer B2 is on PB and PC, and PC is shipped in full.
    QTest::newRow("buyer") << requirementArgs("2024/05/31", "", "", "-1", "", "B2")
                           << QStringList{"PB|1|1|1"};
    QTest::newRow("needle count") << requirementArgs("2024/05/31", "0001", "", "-1", "", "", "18")
                                  << QStringList{"PA|2|1|1"};
    QTest::newRow("earlier date: later notices not yet listed")
        << requirementArgs("2024/05/22", "0001")
        << QStringList{"PA|1|1|1", "PA|1|1|2", "PA|1|2|1", "PB|1|1|1"};
    // Every REQ_DATE falls on 2024/05/01 or later.
    QTest::newRow("nothing") << requirementArgs("2024/04/01") << QStringList();
}

void TestEmbeddedRoutines::requirementProcedureFilters()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    requirementFixture(t);
    const QString sql = t.procedureSql("FJFQ0107_4", arguments);
    QVERIFY(!sql.isEmpty());
    QSqlQuery q(t.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QStringList got;
    // Rows are read in the procedure's own order, so the comparison checks the ordering as well as
    // the set.
    while (q.next())
        got << QStringList{q.value(18).toString(), q.value(19).toString(), q.value(5).toString(),
                           q.value(7).toString()}
                   .join('|');
    QCOMPARE(got, expected);
}

// The same routines, loaded as an SQLite extension on a separate raw connection, must give the
// registered functions' answers. That means the pinned clock read from the file, and -49.25 from
// makeJanFixture's rows.
void TestEmbeddedRoutines::loadableModuleGivesTheSameRoutines()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    makeJanFixture(t);
    // 05:59:59.999 checks that style 120 drops the milliseconds rather than rounding up to
    // 06:00:00.
    QVERIFY(ServerClock::pin(t.db(), QDateTime(QDate(2024, 3, 1), QTime(5, 59, 59, 999))));

    const QString module = EmbeddedDatabase::extensionPath();
    QVERIFY2(QFileInfo::exists(module), qPrintable(module));
    sqlite3* raw = nullptr;
    // The connection is read-only, so the routines must answer without writing to the file.
    QCOMPARE(sqlite3_open_v2(t.path().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The guard closes the handle even when a later QCOMPARE returns early.
    auto closeRaw = qScopeGuard([raw] { sqlite3_close(raw); });
    // SQLite connections start with extension loading off. Without this call,
    // sqlite3_load_extension fails.
    QCOMPARE(sqlite3_enable_load_extension(raw, 1), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_load_extension(raw, module.toUtf8().constData(), nullptr, &error);
    // SQLite allocates the error text, which may be null on success. It is copied before
    // sqlite3_free releases it.
    const QString errorText = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    QVERIFY2(rc == SQLITE_OK, qPrintable(errorText));

    sqlite3_stmt* stmt = nullptr;
    // A length of -1 makes SQLite read the statement up to its terminating NUL.
    QCOMPARE(sqlite3_prepare_v2(raw,
                                "SELECT GETDATE(), KT_CONVERT(11, MAKE_JAN('0001', 'P1', 1, 1, '', '')), "
                                "KT_CONVERT(20, GETDATE(), 120)",
                                -1, &stmt, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
             QStringLiteral("2024-03-01 05:59:59.999"));
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
             QStringLiteral("-49.25"));
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))),
             QStringLiteral("2024-03-01 05:59:59"));
    sqlite3_finalize(stmt);
}

QTEST_MAIN(TestEmbeddedRoutines)
#include "tst_embedded_routines.moc"
