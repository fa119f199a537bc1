// Shift and job date of a moment, the server time text, and the idle clock's bookkeeping.

#include "core/shift/IdleClock.h"
#include "core/shift/ServerTime.h"
#include "core/shift/ShiftCalendar.h"

#include <QtTest>
#include <ctime>
#include <limits>

// Each `_data` slot fills a table of rows, and the slot with the same name without `_data` runs
// once per row, reading it with `QFETCH`. `initTestCase` runs before any row, so every parse and
// classify below sees the zone it sets.
class TestShift : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classify_data();
    void classify();
    void codeOfLabel_data();
    void codeOfLabel();
    void parseServerTime_data();
    void parseServerTime();
    void daylightSavingGapIsNotMoved();
    void idleTick_data();
    void idleTick();
};

void TestShift::initTestCase()
{
    // A zone with daylight saving, so a wall-clock time inside its spring gap can be read.
    qputenv("TZ", "Europe/Berlin");
    // `qputenv` only changes the environment. `tzset` makes the C library read `TZ` again; without
    // it, local-time conversions could keep the zone the process started with.
    tzset();
}

// The rows pin the shift boundaries. From 06:00 to 13:59:59 is Day "D", 14:00 to 21:59:59 is Night
// "N", and 22:00 to 05:59:59 is Evening "V". An Evening moment before 06:00 belongs to the
// previous calendar day's job date, so 2024-03-07 05:59:59 gives 2024/03/06.
void TestShift::classify_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("jobDate");
    auto row = [](const char* name, QDate d, QTime t, const char* label, const char* code,
                  const char* jobDate) {
        // Each moment is built with `Qt::UTC`, and the expected shift follows the hour exactly as
        // written in the row.
        QTest::newRow(name) << QDateTime(d, t, Qt::UTC) << QString::fromUtf8(label) << QString::fromUtf8(code)
                            << QString::fromUtf8(jobDate);
    };
    const QDate day(2024, 3, 7);
    row("midnight", day, QTime(0, 0), "(Evening)", "V", "2024/03/06");
    row("05:59:59", day, QTime(5, 59, 59), "(Evening)", "V", "2024/03/06");
    row("06:00", day, QTime(6, 0), "(Day)", "D", "2024/03/07");
    row("13:59:59", day, QTime(13, 59, 59), "(Day)", "D", "2024/03/07");
    row("14:00", day, QTime(14, 0), "(Night)", "N", "2024/03/07");
    row("21:59:59", day, QTime(21, 59, 59), "(Night)", "N", "2024/03/07");
    row("22:00", day, QTime(22, 0), "(Evening)", "V", "2024/03/07");
    row("23:59", day, QTime(23, 59), "(Evening)", "V", "2024/03/07");
    row("00:01 next day", day.addDays(1), QTime(0, 1), "(Evening)", "V", "2024/03/07");
    row("1 March leap year", QDate(2024, 3, 1), QTime(5, 59), "(Evening)", "V", "2024/02/29");
    row("1 March common year", QDate(2023, 3, 1), QTime(5, 59), "(Evening)", "V", "2023/02/28");
    // 2100 is divisible by 100 but not by 400, so it has no 29 February, and the day before 1
    // March is 28 February.
    row("1 March 2100, no leap day", QDate(2100, 3, 1), QTime(3, 0), "(Evening)", "V", "2100/02/28");
    row("29 February day shift", QDate(2024, 2, 29), QTime(12, 0), "(Day)", "D", "2024/02/29");
    row("New Year 00:30", QDate(2025, 1, 1), QTime(0, 30), "(Evening)", "V", "2024/12/31");
    row("month end 1 May", QDate(2024, 5, 1), QTime(4, 0), "(Evening)", "V", "2024/04/30");
    // A single-digit month or day must come out padded to two digits, as in "2024/01/02".
    row("single digits padded", QDate(2024, 1, 2), QTime(8, 0), "(Day)", "D", "2024/01/02");
}

void TestShift::classify()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, label);
    QFETCH(QString, code);
    QFETCH(QString, jobDate);
    const ShiftInfo s = ShiftCalendar::classify(moment);
    QCOMPARE(s.label, label);
    QCOMPARE(s.code, code);
    QCOMPARE(ShiftCalendar::slashedDate(s.jobDate), jobDate);
    // `spacedDate` is expected to equal the slashed form with each '/' widened to " / ", for
    // example "2024/03/07" becomes "2024 / 03 / 07".
    QCOMPARE(ShiftCalendar::spacedDate(s.jobDate), QString(jobDate).replace(u'/', QStringLiteral(" / ")));
    // Feeding `classify`'s own label back through `codeOfLabel` must give the same code, so the
    // two mappings cannot drift apart.
    QCOMPARE(ShiftCalendar::codeOfLabel(s.label), code);
}

// Only the exact texts "(Day)" and "(Night)" map to D and N. Everything else falls back to V,
// including an empty label, lowercase "(day)" and " (Night)" with a leading blank, so matching is
// case-sensitive and not trimmed.
void TestShift::codeOfLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("code");
    const QList<std::pair<const char*, const char*>> rows = {
        {"(Day)", "D"}, {"(Night)", "N"}, {"(Evening)", "V"}, {"(-)", "V"},
        {"", "V"},      {"(day)", "V"},   {" (Night)", "V"},
    };
    for (const auto& [label, code] : rows) {
        QTest::newRow(label) << QString::fromUtf8(label) << QString::fromUtf8(code);
    }
}

void TestShift::codeOfLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, code);
    QCOMPARE(ShiftCalendar::codeOfLabel(label), code);
}

// The accepted form is "yyyy-MM-dd HH:mm:ss" with an optional fraction and blanks trimmed around
// it. The fraction is cut to milliseconds, so ".5" gives 500 ms and ".1234567" gives 123 ms.
// Impossible dates, hour 24, a missing seconds field, a 'T', slashes and trailing text are all
// rejected.
void TestShift::parseServerTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime t(QDate(2024, 3, 7), QTime(10, 5, 9), Qt::UTC);
    QTest::newRow("server text") << "2024-03-07 10:05:09" << true << t;
    QTest::newRow("milliseconds") << "2024-03-07 10:05:09.123" << true << t.addMSecs(123);
    QTest::newRow("one fraction digit") << "2024-03-07 10:05:09.5" << true << t.addMSecs(500);
    QTest::newRow("seven fraction digits") << "2024-03-07 10:05:09.1234567" << true << t.addMSecs(123);
    QTest::newRow("blanks around") << " 2024-03-07 10:05:09 " << true << t;
    QTest::newRow("empty") << "" << false << QDateTime();
    QTest::newRow("no such day") << "2024-02-30 10:05:09" << false << QDateTime();
    QTest::newRow("no leap day") << "2023-02-29 10:05:09" << false << QDateTime();
    QTest::newRow("hour 24") << "2024-03-07 24:00:00" << false << QDateTime();
    QTest::newRow("no seconds") << "2024-03-07 10:05" << false << QDateTime();
    QTest::newRow("date only") << "2024-03-07" << false << QDateTime();
    QTest::newRow("T separator") << "2024-03-07T10:05:09" << false << QDateTime();
    QTest::newRow("slashes") << "2024/03/07 10:05:09" << false << QDateTime();
    QTest::newRow("trailing text") << "2024-03-07 10:05:09 PM" << false << QDateTime();
    QTest::newRow("words") << "Type mismatch" << false << QDateTime();
}

void TestShift::parseServerTime()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDateTime, expected);
    const auto parsed = ServerTime::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    // Only `date()` and `time()` are compared, so these rows do not fix which time spec `parse`
    // gives its result.
    if (valid) {
        QCOMPARE(parsed->date(), expected.date());
        QCOMPARE(parsed->time(), expected.time());
    }
}

// In Europe/Berlin the clocks jump from 02:00 to 03:00 on 31 March 2024. The parsed value must
// stay valid at 02:30 rather than being pushed to 03:30. Because 02:30 is before 06:00, it
// classifies as the Evening of 30 March.
void TestShift::daylightSavingGapIsNotMoved()
{
    // 02:30 on 31 March 2024 does not exist in this zone; the server's wall clock still says it.
    const auto parsed = ServerTime::parse(QStringLiteral("2024-03-31 02:30:00"));
    QVERIFY(parsed);
    QVERIFY(parsed->isValid());
    QCOMPARE(parsed->time(), QTime(2, 30));
    const ShiftInfo s = ShiftCalendar::classify(*parsed);
    QCOMPARE(s.label, QStringLiteral("(Evening)"));
    QCOMPARE(ShiftCalendar::slashedDate(s.jobDate), QStringLiteral("2024/03/30"));
}

// Each tick adds 500 ms. It returns true once the count reaches 60000 ms while server time is
// valid, and keeps returning true after that. An open entry freezes the count. Without a valid
// time the count grows but never returns true. The count stops at the `qint32` maximum: max − 100
// plus 500 would overflow, so it is clamped to max.
void TestShift::idleTick_data()
{
    QTest::addColumn<int>("idleBefore");
    QTest::addColumn<bool>("entryInProgress");
    QTest::addColumn<bool>("timeValid");
    QTest::addColumn<int>("idleAfter");
    QTest::addColumn<bool>("returnsHome");
    QTest::newRow("counting") << 0 << false << true << 500 << false;
    QTest::newRow("one tick short") << 59000 << false << true << 59500 << false;
    QTest::newRow("reaches the minute") << 59500 << false << true << 60000 << true;
    QTest::newRow("after activation") << 60000 << false << true << 60500 << true;
    QTest::newRow("entry open") << 30000 << true << true << 30000 << false;
    QTest::newRow("entry open at the minute") << 59500 << true << true << 59500 << false;
    QTest::newRow("no server time: waits") << 59500 << false << false << 60000 << false;
    QTest::newRow("no server time, long idle") << 90000 << false << false << 90500 << false;
    QTest::newRow("never wraps") << std::numeric_limits<qint32>::max() - 100 << false << false
                                 << std::numeric_limits<qint32>::max() << false;
}

void TestShift::idleTick()
{
    QFETCH(int, idleBefore);
    QFETCH(bool, entryInProgress);
    QFETCH(bool, timeValid);
    QFETCH(int, idleAfter);
    QFETCH(bool, returnsHome);
    // `tick` takes the counter by reference and updates it in place, so the new value is read back
    // from `idleMs`.
    int idleMs = idleBefore;
    QCOMPARE(IdleClock::tick(idleMs, entryInProgress, timeValid), returnsHome);
    QCOMPARE(idleMs, idleAfter);
}

// `QTEST_APPLESS_MAIN` runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestShift)
#include "tst_shift.moc"
