// MAKE_JAN on the trigger-kept totals: the same answer as summing every roll of the line, whatever
// rolls and roll orders were inserted, corrected, moved or deleted; a cost that does not grow with
// the rolls or machines of the line; and connections that still close with the routines'
// statements kept.
#include "EmbeddedTestDb.h"

#include "db/embedded/sqlext.h"

#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>

// Each slot builds its own EmbeddedTestDb, so no test sees another's rows, triggers or registered
// functions.
class TestMakeJan : public QObject
{
    Q_OBJECT

private slots:
    void equalsThePlainSumOnRandomData();
    void fileFromBeforeTheTotalsIsSummedOnce();
    void costDoesNotGrowWithTheRolls();
    void connectionClosesAfterUse_data();
    void connectionClosesAfterUse();
    void registeringAgainKeepsWorking();
};

namespace {

// The line's balance straight from its rolls, as the routine was first written.
const char* const kPlainSum =
    "SELECT ROUND("
    " IFNULL((SELECT SUM(D.WEIGHT) FROM MK_ROLL_ORDER R"
    "  JOIN MK_DAYMAKE D ON D.MACH_CODE = R.MACH_CODE AND D.ORD_SERL = R.SERL"
    "  WHERE R.COM_CODE = :c AND R.PO_NO = :p AND R.WS_SERL = :w AND R.NAME_NO = :n"
    "  AND (:s = '' OR (R.SMP_NO = :s AND R.BODY_GUBUN = :b))), 0)"
    " - CASE WHEN :s = ''"
    "   THEN IFNULL((SELECT P.ORDER_KG FROM MK_WS_PATTERN P WHERE P.COM_CODE = :c AND P.PO_NO = :p"
    "        AND P.WS_SERL = :w AND P.NAME_NO = :n), 0)"
    "   ELSE IFNULL((SELECT G.ORDER_KG FROM SMP_REQ G WHERE G.SMP_NO = :s AND G.BODY_GUBUN = :b"
    "        AND G.SERL = :n), 0) END, 2)";

// One line as MAKE_JAN takes it: company, PO, worksheet serial and name number, plus sample and
// body. An empty smp takes the MK_WS_PATTERN branch of kPlainSum, and a non-empty one takes the
// SMP_REQ branch.
struct LineKey
{
    QString com, po;
    int ws, name;
    QString smp, body;
};

// Six ordinary lines and two sample lines; one key that no roll order has.
const LineKey kLines[] = {
    {"0001", "P1", 1, 1, "", ""},     {"0001", "P1", 1, 2, "", ""},     {"0001", "P1", 2, 1, "", ""},
    {"0002", "P2", 1, 1, "", ""},     {"0002", "P2", 1, 2, "", ""},     {"0003", "P3", 1, 1, "", ""},
    {"0001", "P9", 1, 1, "S1", "01"}, {"0001", "P9", 1, 1, "S1", "02"}, {"0004", "P4", 1, 1, "", ""},
};
// Four machines; insertRoll and the correction and roll-order phases pick among them with
// bounded(4), so that bound follows this count.
const char* const kMachines[] = {"M1", "M2", "M3", "M4"};

// Compares as two-decimal text, so a float sum of 12.299999 and 12.30 both read 12.30; kPlainSum
// already rounds to two places.
QString text(double v)
{
    return QString::number(v, 'f', 2);
}

// Every line's MAKE_JAN next to the plain sum; also with the sample's number given for an
// ordinary line and left out for a sample line.
void compareAllLines(EmbeddedTestDb& t, const char* phase)
{
    QSqlQuery fast(t.db());
    QSqlQuery plain(t.db());
    // Both queries are prepared once and then run for 9 lines × 2 samples × 3 bodies = 54 keys per
    // phase.
    QVERIFY(fast.prepare("SELECT MAKE_JAN(?, ?, ?, ?, ?, ?)"));
    QVERIFY(plain.prepare(kPlainSum));
    // Each line is also asked with keys that mix its own fields with sample S1 and bodies 01 or
    // 02, and sample lines with them left empty. Both branches of the plain sum thus meet keys
    // that may match no roll order.
    const QStringList samples{"", "S1"};
    const QStringList bodies{"", "01", "02"};
    for (const LineKey& l : kLines) {
        for (const QString& s : samples) {
            for (const QString& b : bodies) {
                for (const QVariant& v : {QVariant(l.com), QVariant(l.po), QVariant(l.ws), QVariant(l.name),
                                          QVariant(s), QVariant(b)})
                    fast.addBindValue(v);
                plain.bindValue(":c", l.com);
                plain.bindValue(":p", l.po);
                plain.bindValue(":w", l.ws);
                plain.bindValue(":n", l.name);
                plain.bindValue(":s", s);
                plain.bindValue(":b", b);
                QVERIFY2(fast.exec() && fast.next(), qPrintable(fast.lastError().text()));
                QVERIFY2(plain.exec() && plain.next(), qPrintable(plain.lastError().text()));
                const QString where = QStringLiteral("%1: %2/%3/%4/%5 '%6' '%7'")
                                          .arg(QLatin1String(phase), l.com, l.po)
                                          .arg(l.ws)
                                          .arg(l.name)
                                          .arg(s, b);
                // A mismatch names the phase and the full key, so a failing random case can be
                // traced.
                QVERIFY2(
                    text(fast.value(0).toDouble()) == text(plain.value(0).toDouble()),
                    qPrintable(where + ": " + fast.value(0).toString() + " vs " + plain.value(0).toString()));
            }
        }
    }
    // The totals themselves: exactly the rolls of each roll order, nothing left over.
    QCOMPARE(t.rows("SELECT MACH_CODE, ORD_SERL, ROLL_CNT, WEIGHT_MG FROM KT_ROLL_ORDER_MADE "
                    "ORDER BY MACH_CODE, ORD_SERL"),
             t.rows("SELECT MACH_CODE, ORD_SERL, COUNT(*), SUM(CAST(ROUND(WEIGHT * 1000000) AS INTEGER)) "
                    "FROM MK_DAYMAKE GROUP BY MACH_CODE, ORD_SERL ORDER BY MACH_CODE, ORD_SERL"));
    // Line totals must equal the join of rolls to roll orders per line key. Rolls on serial 6, or
    // on any serial without a roll order, drop out of the join and must be absent here too.
    // Weights are kept as whole millionths, for example 20.5 as 20500000, so the sums compare
    // exactly.
    QCOMPARE(t.rows("SELECT COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, BODY_GUBUN, ROLL_CNT, WEIGHT_MG "
                    "FROM KT_LINE_MADE ORDER BY 1, 2, 3, 4, 5, 6"),
             t.rows("SELECT R.COM_CODE, R.PO_NO, R.WS_SERL, R.NAME_NO, R.SMP_NO, R.BODY_GUBUN, COUNT(*), "
                    "SUM(CAST(ROUND(D.WEIGHT * 1000000) AS INTEGER)) FROM MK_DAYMAKE D JOIN MK_ROLL_ORDER R "
                    "ON R.MACH_CODE = D.MACH_CODE AND R.SERL = D.ORD_SERL GROUP BY 1, 2, 3, 4, 5, 6 "
                    "ORDER BY 1, 2, 3, 4, 5, 6"));
}

// Gives every line an ordered weight between 10.00 and 399.99, taken from bounded(1000, 40000) /
// 100.0. Ordinary lines go in MK_WS_PATTERN and sample lines in SMP_REQ. It then adds 20 roll
// orders, five per machine.
void seedLines(EmbeddedTestDb& t, QRandomGenerator& rnd)
{
    for (const LineKey& l : kLines) {
        if (l.smp.isEmpty())
            QVERIFY(t.run(
                QStringLiteral("INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, ORDER_KG) "
                               "VALUES ('%1', '%2', %3, %4, %5)")
                    .arg(l.com, l.po)
                    .arg(l.ws)
                    .arg(l.name)
                    .arg(rnd.bounded(1000, 40000) / 100.0)));
        else
            QVERIFY(t.run(QStringLiteral("INSERT INTO SMP_REQ (SMP_NO, BODY_GUBUN, SERL, ORDER_KG) "
                                         "VALUES ('%1', '%2', %3, %4)")
                              .arg(l.smp, l.body)
                              .arg(l.name)
                              .arg(rnd.bounded(1000, 40000) / 100.0)));
    }
    // Five roll orders per machine on random lines (the last line has none).
    for (const char* m : kMachines) {
        for (int serl = 1; serl <= 5; ++serl) {
            // bounded(size - 1) never picks the last entry, 0004/P4, so that line has no roll
            // order until the roll-order phase, which may add one.
            const LineKey& l = kLines[rnd.bounded(int(std::size(kLines)) - 1)];
            QVERIFY(
                t.run(QStringLiteral("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, "
                                     "NAME_NO, SMP_NO, BODY_GUBUN) VALUES ('%1', %2, '%3', '%4', %5, %6, "
                                     "'%7', '%8')")
                          .arg(QLatin1String(m))
                          .arg(serl)
                          .arg(l.com, l.po)
                          .arg(l.ws)
                          .arg(l.name)
                          .arg(l.smp, l.body)));
        }
    }
}

// A roll on a random roll order; serial 6 has no roll order, so its rolls count for no line.
void insertRoll(EmbeddedTestDb& t, QRandomGenerator& rnd, int n)
{
    // Each roll gets a day from 01 to 28, zero-padded, and a serial from 1 to 6, where 6 has no
    // roll order at first. It also gets shift D, N or V, lot L0 to L2, weight 1.00 to 39.99, and
    // roll number R plus n.
    QVERIFY(
        t.run(QStringLiteral("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, "
                             "LOT_NO, WEIGHT) VALUES ('2024/03/%1', '%2', %3, '%4', 'R%5', 'L%6', %7)")
                  .arg(rnd.bounded(1, 29), 2, 10, QLatin1Char('0'))
                  .arg(QLatin1String(kMachines[rnd.bounded(4)]))
                  .arg(rnd.bounded(1, 7))
                  .arg(QStringList{"D", "N", "V"}.at(rnd.bounded(3)))
                  .arg(n)
                  .arg(rnd.bounded(3))
                  .arg(rnd.bounded(100, 4000) / 100.0)));
}

} // namespace

// Runs six phases on one file and compares every line after each: inserts, corrections, roll-order
// changes, deletions, a rolled-back save, and the removal of every roll. The fixed seed makes the
// random data the same on every run, so a failure repeats.
void TestMakeJan::equalsThePlainSumOnRandomData()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QRandomGenerator rnd(20240307);
    // Each phase in one transaction, so the test does not wait for the disk row by row.
    QVERIFY(t.db().transaction());
    seedLines(t, rnd);
    for (int n = 0; n < 400; ++n)
        insertRoll(t, rnd, n);
    QVERIFY(t.db().commit());
    compareAllLines(t, "after inserts");
    // Stops at the first failing phase; later phases would build on totals already known to
    // differ.
    if (QTest::currentTestFailed())
        return;

    // Corrections: a new weight, another lot, another order serial or machine, or a whole new key.
    QVERIFY(t.db().transaction());
    for (int k = 0; k < 120; ++k) {
        // Picks a roll by position among the first 300 by ROWID; with 400 rolls inserted, each
        // position exists.
        const QString roll =
            QStringLiteral("ROWID = (SELECT ROWID FROM MK_DAYMAKE ORDER BY ROWID LIMIT 1 OFFSET %1)")
                .arg(rnd.bounded(300));
        QString set;
        switch (rnd.bounded(5)) {
        case 0:
            set = QStringLiteral("WEIGHT = %1").arg(rnd.bounded(100, 4000) / 100.0);
            break;
        case 1:
            set = QStringLiteral("LOT_NO = 'L%1'").arg(rnd.bounded(3, 6));
            break;
        case 2:
            set = QStringLiteral("ORD_SERL = %1").arg(rnd.bounded(1, 7));
            break;
        case 3:
            set = QStringLiteral("MACH_CODE = '%1'").arg(QLatin1String(kMachines[rnd.bounded(4)]));
            break;
        default:
            set = QStringLiteral("MACH_CODE = '%1', ORD_SERL = %2, WEIGHT = %3")
                      .arg(QLatin1String(kMachines[rnd.bounded(4)]))
                      .arg(rnd.bounded(1, 7))
                      .arg(rnd.bounded(100, 4000) / 100.0);
            break;
        }
        // A move onto a key that is taken is refused and changes nothing.
        QSqlQuery q(t.db());
        q.exec(QStringLiteral("UPDATE MK_DAYMAKE SET %1 WHERE %2").arg(set, roll));
    }
    QVERIFY(t.db().commit());
    compareAllLines(t, "after corrections");
    if (QTest::currentTestFailed())
        return;

    // Roll orders that come (serial 6 had rolls and no roll order), go, or change line or key.
    QVERIFY(t.db().transaction());
    for (int k = 0; k < 40; ++k) {
        const QString mach = QLatin1String(kMachines[rnd.bounded(4)]);
        // The full range here includes 0004/P4, and the serial-6 inserts bring rolls already made
        // on that serial into a line.
        const LineKey& l = kLines[rnd.bounded(int(std::size(kLines)))];
        QString sql;
        switch (rnd.bounded(5)) {
        case 0:
            sql = QStringLiteral(
                      "INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, NAME_NO, "
                      "SMP_NO, BODY_GUBUN) VALUES ('%1', 6, '%2', '%3', %4, %5, '%6', '%7')")
                      .arg(mach, l.com, l.po)
                      .arg(l.ws)
                      .arg(l.name)
                      .arg(l.smp, l.body);
            break;
        case 1:
            sql = QStringLiteral("DELETE FROM MK_ROLL_ORDER WHERE MACH_CODE = '%1' AND SERL = %2")
                      .arg(mach)
                      .arg(rnd.bounded(1, 7));
            break;
        case 2:
            sql = QStringLiteral(
                      "UPDATE MK_ROLL_ORDER SET COM_CODE = '%1', PO_NO = '%2', WS_SERL = %3, NAME_NO = %4, "
                      "SMP_NO = '%5', BODY_GUBUN = '%6' WHERE MACH_CODE = '%7' AND SERL = %8")
                      .arg(l.com, l.po)
                      .arg(l.ws)
                      .arg(l.name)
                      .arg(l.smp, l.body, mach)
                      .arg(rnd.bounded(1, 7));
            break;
        case 3:
            sql = QStringLiteral("UPDATE MK_ROLL_ORDER SET SERL = %1 WHERE MACH_CODE = '%2' AND SERL = %3")
                      .arg(rnd.bounded(1, 7))
                      .arg(mach)
                      .arg(rnd.bounded(1, 7));
            break;
        default:
            sql = QStringLiteral("UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' WHERE MACH_CODE = '%1'").arg(mach);
            break;
        }
        // A key that is taken refuses the change, which leaves everything as it was.
        QSqlQuery q(t.db());
        q.exec(sql);
    }
    QVERIFY(t.db().commit());
    compareAllLines(t, "after roll order changes");
    if (QTest::currentTestFailed())
        return;

    QVERIFY(t.db().transaction());
    // Starting from 400 rolls, 251 remain before the last deletion, so an offset below 200 always
    // finds one.
    for (int k = 0; k < 150; ++k)
        QVERIFY(t.run(QStringLiteral("DELETE FROM MK_DAYMAKE WHERE ROWID = (SELECT ROWID FROM MK_DAYMAKE "
                                     "ORDER BY ROWID LIMIT 1 OFFSET %1)")
                          .arg(rnd.bounded(200))));
    QVERIFY(t.db().commit());
    compareAllLines(t, "after deletions");
    if (QTest::currentTestFailed())
        return;

    // A save that is rolled back leaves the totals as they were.
    QVERIFY(t.db().transaction());
    for (int n = 1000; n < 1050; ++n)
        insertRoll(t, rnd, n);
    // Deletes in the same transaction as the inserts, so the rollback must undo trigger work from
    // both directions.
    QVERIFY(t.run("DELETE FROM MK_DAYMAKE WHERE ORD_SERL = 2"));
    QVERIFY(t.db().rollback());
    compareAllLines(t, "after a rollback");
    if (QTest::currentTestFailed())
        return;

    // Runs outside a transaction; once every roll is gone the per-order totals must hold no rows
    // at all, not rows of zero.
    QVERIFY(t.run("DELETE FROM MK_DAYMAKE"));
    QCOMPARE(t.value("SELECT COUNT(*) FROM KT_ROLL_ORDER_MADE").toInt(), 0);
    compareAllLines(t, "with no rolls");
    if (QTest::currentTestFailed())
        return;
}

// Turns the file into one made before the totals existed, then requires createSchema to build them
// from the rolls already there. A second createSchema must not count those rolls again.
void TestMakeJan::fileFromBeforeTheTotalsIsSummedOnce()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QRandomGenerator rnd(7);
    QVERIFY(t.db().transaction());
    seedLines(t, rnd);
    // A file as it was before the totals: no table, no triggers for it, and rolls already made.
    QVERIFY(t.run("DROP TRIGGER TR_MK_DAYMAKE_MADE_AI"));
    QVERIFY(t.run("DROP TRIGGER TR_MK_DAYMAKE_MADE_AD"));
    QVERIFY(t.run("DROP TRIGGER TR_MK_DAYMAKE_MADE_AU"));
    QVERIFY(t.run("DROP TRIGGER TR_MK_ROLL_ORDER_MADE_AI"));
    QVERIFY(t.run("DROP TRIGGER TR_MK_ROLL_ORDER_MADE_AD"));
    QVERIFY(t.run("DROP TRIGGER TR_MK_ROLL_ORDER_MADE_AU"));
    QVERIFY(t.run("DROP TABLE KT_ROLL_ORDER_MADE"));
    QVERIFY(t.run("DROP TABLE KT_LINE_MADE"));
    for (int n = 0; n < 60; ++n)
        insertRoll(t, rnd, n);
    QVERIFY(t.db().commit());

    QString error;
    // The comparison right after this is what proves the existing 60 rolls were summed into the
    // new tables.
    QVERIFY2(EmbeddedDatabase::createSchema(t.db(), &error), qPrintable(error));
    compareAllLines(t, "summed on opening");
    if (QTest::currentTestFailed())
        return;
    // Opening it again adds nothing; new rolls are counted by the triggers from now on.
    QVERIFY2(EmbeddedDatabase::createSchema(t.db(), &error), qPrintable(error));
    QVERIFY(t.db().transaction());
    for (int n = 100; n < 130; ++n)
        insertRoll(t, rnd, n);
    QVERIFY(t.db().commit());
    compareAllLines(t, "opened again");
    if (QTest::currentTestFailed())
        return;
}

namespace {

// Progress callback installed with a period of 1, so it counts one call per virtual machine step.
// It returns 0 so the statement is never interrupted.
int countSteps(void* counter)
{
    ++*static_cast<int*>(counter);
    return 0;
}

// Virtual machine steps of one MAKE_JAN call, nested statements included.
int stepsOf(EmbeddedTestDb& t, const QString& arguments)
{
    // Takes the raw sqlite3 handle from Qt's SQLite driver, whose handle() holds a sqlite3
    // pointer.
    sqlite3* db = *static_cast<sqlite3* const*>(t.db().driver()->handle().data());
    int steps = 0;
    sqlite3_progress_handler(db, 1, countSteps, &steps);
    QSqlQuery q(t.db());
    const bool ok = q.exec("SELECT MAKE_JAN(" + arguments + ")") && q.next();
    // The handler is removed before returning, so later statements do not write into the finished
    // local counter.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return ok ? steps : -1;
}

} // namespace

// The cost of one MAKE_JAN call is measured in virtual machine steps for a line of 10 rolls and
// for a line of 3,000 rolls on thirty machines. The large one may take at most a tenth more steps.
void TestMakeJan::costDoesNotGrowWithTheRolls()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // One line with 10 rolls on one machine, one with 3,000 rolls on thirty machines.
    QVERIFY(t.run("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, NAME_NO) VALUES "
                  "('M1', 1, '0001', 'SHORT', 1, 1)"));
    for (int m = 0; m < 30; ++m)
        QVERIFY(t.run(
            QStringLiteral("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, NAME_NO) "
                           "VALUES ('L%1', 1, '0001', 'LONG', 1, 1)")
                .arg(m)));
    QVERIFY(t.run("INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, ORDER_KG) VALUES "
                  "('0001', 'SHORT', 1, 1, 100), ('0001', 'LONG', 1, 1, 100)"));
    QVERIFY(t.db().transaction());
    QSqlQuery ins(t.db());
    QVERIFY(ins.prepare("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, "
                        "WEIGHT) VALUES (?, ?, 1, 'D', ?, 'L1', 20.5)"));
    auto roll = [&ins](const QString& mach, int n) {
        // Spreads rolls over dates: for n = 1234, 1234 / 600 = 2 gives month 3 and 1234 / 20 = 61,
        // 61 % 28 = 5 gives day 6, so 2024/03/06.
        ins.addBindValue(QStringLiteral("2024/%1/%2")
                             .arg(1 + n / 600 % 12, 2, 10, QLatin1Char('0'))
                             .arg(1 + n / 20 % 28, 2, 10, QLatin1Char('0')));
        ins.addBindValue(mach);
        ins.addBindValue(QStringLiteral("R%1").arg(n));
        return ins.exec();
    };
    for (int n = 0; n < 10; ++n)
        QVERIFY(roll("M1", n));
    for (int n = 0; n < 3000; ++n)
        QVERIFY(roll(QStringLiteral("L%1").arg(n % 30), n));
    QVERIFY(t.db().commit());

    // 3000 × 20.5 = 61500 rolled, less the 100 ordered, gives 61400.
    QCOMPARE(t.value("SELECT MAKE_JAN('0001', 'LONG', 1, 1, '', '')").toDouble(), 3000 * 20.5 - 100);
    const int few = stepsOf(t, "'0001', 'SHORT', 1, 1, '', ''");
    const int many = stepsOf(t, "'0001', 'LONG', 1, 1, '', ''");
    QVERIFY(few > 0);
    // Summing the rolls, or even the roll orders, of the line would take many times the steps.
    QVERIFY2(many <= few + few / 10, qPrintable(QStringLiteral("%1 steps vs %2").arg(many).arg(few)));
}

namespace {

// Enables extension loading on the raw connection and loads the module found at extensionPath.
// SQLite's allocated message is copied, or read as empty when there is none, then freed.
bool loadModule(sqlite3* db, QString* error)
{
    sqlite3_enable_load_extension(db, 1);
    char* text = nullptr;
    const int rc =
        sqlite3_load_extension(db, EmbeddedDatabase::extensionPath().toUtf8().constData(), nullptr, &text);
    *error = QString::fromUtf8(text ? text : "");
    sqlite3_free(text);
    return rc == SQLITE_OK;
}

} // namespace

// The same check with the functions registered from the program's own code and from the loadable
// module.
void TestMakeJan::connectionClosesAfterUse_data()
{
    QTest::addColumn<bool>("asModule");
    QTest::newRow("linked into the program") << false;
    QTest::newRow("loadable module") << true;
}

// Opens a second raw connection on the same file and registers the functions on it one of two
// ways. It runs a statement using GETDATE and MAKE_JAN three times, then requires a plain
// sqlite3_close to succeed.
void TestMakeJan::connectionClosesAfterUse()
{
    QFETCH(bool, asModule);
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.run("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, NAME_NO) "
                  "VALUES ('M1', 1, '0001', 'P1', 1, 1)"));
    QVERIFY(
        t.run("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT) "
              "VALUES ('2024/03/01', 'M1', 1, 'D', 'R1', 'L1', 12.5)"));

    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open_v2(t.path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QString error;
    char* text = nullptr;
    const bool registered =
        asModule ? loadModule(raw, &error) : knitterm_sqlext_register(raw, &text) == SQLITE_OK;
    sqlite3_free(text);
    // On a failed registration the handle is closed before QVERIFY2 leaves the test, so it is not
    // left open.
    if (!registered)
        sqlite3_close_v2(raw);
    QVERIFY2(registered, qPrintable(error));
    for (int i = 0; i < 3; ++i) {
        sqlite3_stmt* stmt = nullptr;
        QCOMPARE(sqlite3_prepare_v2(raw, "SELECT GETDATE(), MAKE_JAN('0001', 'P1', 1, 1, '', '')", -1, &stmt,
                                    nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        // Column 1 is MAKE_JAN. The line has one roll of 12.5 and no MK_WS_PATTERN row, so the
        // balance is that roll's weight.
        QCOMPARE(sqlite3_column_double(stmt, 1), 12.5);
        sqlite3_finalize(stmt);
    }
    // The routines' kept statements must not hold the connection open.
    const int rc = sqlite3_close(raw);
    // sqlite3_close returns an error and keeps the handle while statements remain unfinalized.
    // close_v2 then defers the close, so the handle is still released before the compare reports
    // the failure.
    if (rc != SQLITE_OK)
        sqlite3_close_v2(raw);
    QCOMPARE(rc, SQLITE_OK);

    // The same through Qt's driver, which closes with sqlite3_close and reports a refusal.
    QCOMPARE(t.value("SELECT MAKE_JAN('0001', 'P1', 1, 1, '', '')").toDouble(), 12.5);
    t.db().close();
    QVERIFY2(!t.db().lastError().isValid(), qPrintable(t.db().lastError().text()));
}

// Registers the functions twice more on a connection that already has them. It checks that
// MAKE_JAN still gives 7.25, that GETDATE still returns text, and that the connection closes
// without error.
void TestMakeJan::registeringAgainKeepsWorking()
{
    EmbeddedTestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.run("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, NAME_NO) "
                  "VALUES ('M1', 1, '0001', 'P1', 1, 1)"));
    QVERIFY(
        t.run("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT) "
              "VALUES ('2024/03/01', 'M1', 1, 'D', 'R1', 'L1', 7.25)"));
    QCOMPARE(t.value("SELECT MAKE_JAN('0001', 'P1', 1, 1, '', '')").toDouble(), 7.25);
    QString error;
    QVERIFY2(EmbeddedTestDb::registerOn(t.db(), &error), qPrintable(error));
    QVERIFY2(EmbeddedTestDb::registerOn(t.db(), &error), qPrintable(error));
    QCOMPARE(t.value("SELECT MAKE_JAN('0001', 'P1', 1, 1, '', '')").toDouble(), 7.25);
    QVERIFY(!t.value("SELECT GETDATE()").toString().isEmpty());
    t.db().close();
    QVERIFY2(!t.db().lastError().isValid(), qPrintable(t.db().lastError().text()));
}

// Creates the application object the tests need and runs each slot in turn; the moc include
// supplies the meta-object.
QTEST_MAIN(TestMakeJan)
#include "tst_make_jan.moc"
