// The shift report of the demo database's shifts: its totals are the production list's, and the
// rolls the database holds for the machine and shift.

#include "DbTestFixture.h"
#include "RollSeed.h"
#include "core/rolls/ShiftList.h"
#include "core/rolls/ShiftReport.h"

#include <QtTest>

class TstShiftReportDb : public QObject
{
    Q_OBJECT

private slots:
    void reportTotalsAreTheListsTotals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shift");
        // The demo day and the shift before it (the evening of the day before) both hold rolls.
        QTest::newRow("day shift of the demo day") << "2024/02/29"
                                                   << "D";
        QTest::newRow("evening of the day before") << "2024/02/28"
                                                   << "V";
    }
    void reportTotalsAreTheListsTotals()
    {
        QFETCH(QString, date);
        QFETCH(QString, shift);
        DbTestFixture fx(QStringLiteral("qsqlite"), QDate(2024, 2, 29));
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        auto session = fx.session();
        // Every machine with rolls in the shift: department, machine, rolls and kilograms by SQL.
        const QStringList machines = RollSeed::rows(
            fx,
            QStringLiteral("SELECT E.FT_CODE, A.MACH_CODE, COUNT(*), printf('%.2f', SUM(A.WEIGHT)) "
                           "FROM MK_DAYMAKE A JOIN MK_MACHINE E ON E.MACH_CODE = A.MACH_CODE "
                           "WHERE A.JOB_DATE = '%1' AND A.DAY_GUBUN = '%2' GROUP BY E.FT_CODE, A.MACH_CODE "
                           "ORDER BY E.FT_CODE, A.MACH_CODE")
                .arg(date, shift));
        QVERIFY2(machines.size() >= 2, qPrintable(machines.join(u',')));
        int listedRolls = 0;
        for (const QString& line : machines) {
            const QStringList m = line.split(u'|');
            const ShiftList::Query query{date, shift, m[0], m[1]};
            const ShiftList::Result list = ShiftList::load(*session, query);
            QCOMPARE(list.status, ShiftList::Result::Status::Listed);
            const ShiftReport::Report report = ShiftReport::build(query, list.rolls);
            QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
            // What the list shows in SPCNT and SPKG.
            QCOMPARE(ShiftReport::countText(report.totalRolls), ShiftList::countText(int(list.rolls.size())));
            QCOMPARE(ShiftReport::kgText(report.totalKg) + QStringLiteral("  (Kg)"),
                     ShiftList::totalKgText(list.totalKg));
            // What the database holds for the machine and shift.
            QCOMPARE(QString::number(report.totalRolls), m[2]);
            QCOMPARE(QString::number(report.totalKg, 'f', 2), m[3]);
            QCOMPARE(report.machines.size(), 1);
            QCOMPARE(report.machines.first().machineCode, m[1]);
            QCOMPARE(report.machines.first().rolls, report.totalRolls);
            QCOMPARE(report.rolls.size(), list.rolls.size());
            listedRolls += report.totalRolls;
        }
        QVERIFY(listedRolls >= 5);
    }
};

QTEST_GUILESS_MAIN(TstShiftReportDb)
#include "tst_shift_report_db.moc"
