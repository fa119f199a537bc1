// The shift report built from the list's rows: machines in order of appearance, their rolls and
// kilograms, the rolls with the list's visible columns, and totals summed as the list sums them.

#include "core/rolls/ShiftList.h"
#include "core/rolls/ShiftReport.h"

#include <QtTest>

namespace {
// "machine:weight" per roll; the roll number is "R<n>".
QVector<ShiftRoll> rollsOf(const QStringList& specs)
{
    // Each spec becomes a 30-column row, as the list would return it, and ShiftList::rollOf turns
    // that row into a roll; only the columns the report reads are filled, and the rest stay empty.
    QVector<ShiftRoll> rolls;
    int n = 0;
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(u':');
        // Thirty empty strings, so every index written below exists; the first roll's check shows
        // the report's roll line reads columns 0, 14, 16, 20, 21, 22 and 23, in that order.
        QStringList v(30);
        // Pre-increment numbers the rolls from R1, so the second spec is R2, the name the weight
        // error cites.
        v[0] = QStringLiteral("R%1").arg(++n);
        v[7] = parts.value(0);
        v[8] = parts.value(0) + QStringLiteral(" 호기");
        v[14] = QStringLiteral("Navy");
        // QStringList::value gives an empty string when a spec has no colon, so such a roll
        // carries an empty weight.
        v[16] = QStringLiteral("Kim");
        v[20] = QStringLiteral("L1");
        v[21] = QStringLiteral("25");
        v[22] = QStringLiteral("130");
        v[23] = parts.value(1);
        rolls.append(ShiftList::rollOf(v));
    }
    return rolls;
}

// Flattens each machine section to "code|name|rolls|kg", with kg through kgText, so a whole table
// row compares in one QCOMPARE.
QStringList machineLines(const ShiftReport::Report& r)
{
    QStringList out;
    for (const auto& m : r.machines) {
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(m.machineCode, m.machineName)
                   .arg(m.rolls)
                   .arg(ShiftReport::kgText(m.kg));
    }
    return out;
}
} // namespace

class TstShiftReport : public QObject
{
    Q_OBJECT

private slots:
    void sectionsAndTotals_data()
    {
        QTest::addColumn<QStringList>("rolls");
        QTest::addColumn<QStringList>("machines");
        QTest::addColumn<int>("totalRolls");
        QTest::addColumn<QString>("totalKg");
        // With no rolls the report still builds, with no machine sections and zero rolls, and
        // kgText still shows two decimals.
        QTest::newRow("no rolls") << QStringList{} << QStringList{} << 0 << "0.00";
        QTest::newRow("one machine") << QStringList{"M01:12.4", "M01:18.7"}
                                     << QStringList{"M01|M01 호기|2|31.10"} << 2 << "31.10";
        // M02 comes first and collects both its rolls, 10 + 1.25 = 11.25; M01 holds 20.5, shown as
        // 20.50; the total is 31.75.
        QTest::newRow("machines in order of first appearance")
            << QStringList{"M02:10", "M01:20.5", "M02:1.25"}
            << QStringList{"M02|M02 호기|2|11.25", "M01|M01 호기|1|20.50"} << 3 << "31.75";
        // Twelve rolls weighing 1,234.5 kg in all, grouped as the list's total.
        QTest::newRow("thousands grouped")
            << QStringList{"M01:100", "M01:100", "M01:100", "M01:100", "M01:100", "M01:100",
                           "M01:100", "M01:100", "M01:100", "M01:100", "M01:100", "M01:134.5"}
            << QStringList{"M01|M01 호기|12|1,234.50"} << 12 << "1,234.50";
        // Summed in double, 0.1 + 0.2 + 0.005 rounds to 0.31 at two decimals, and the machine line
        // and the total must agree on it.
        QTest::newRow("weights summed in double") << QStringList{"M01:0.1", "M01:0.2", "M01:0.005"}
                                                  << QStringList{"M01|M01 호기|3|0.31"} << 3 << "0.31";
    }
    void sectionsAndTotals()
    {
        QFETCH(QStringList, rolls);
        QFETCH(QStringList, machines);
        QFETCH(int, totalRolls);
        QFETCH(QString, totalKg);
        // The date carries blanks on both sides; the jobDate check below shows that build trims
        // it.
        const ShiftList::Query shown{QStringLiteral(" 2024/03/07 "), QStringLiteral("D"),
                                     QStringLiteral("01"), QStringLiteral("M01")};
        const ShiftReport::Report r = ShiftReport::build(shown, rollsOf(rolls));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.jobDate, QStringLiteral("2024/03/07"));
        QCOMPARE(machineLines(r), machines);
        QCOMPARE(r.totalRolls, totalRolls);
        QCOMPARE(ShiftReport::kgText(r.totalKg), totalKg);
        // One roll line per input roll.
        QCOMPARE(r.rolls.size(), rolls.size());
        if (!rolls.isEmpty()) {
            // The list's visible columns, in its order: roll, combo, worker, lot, RPM, count, weight.
            QCOMPARE(r.rolls.first(),
                     (QStringList{"R1", "Navy", "Kim", "L1", "25", "130", rolls.first().section(u':', 1)}));
        }
    }

    void aWeightThatIsNoNumberMakesNoReport()
    {
        // The first roll is valid, yet one unreadable weight clears the whole report: no sections,
        // no roll lines, zero totals, only the error.
        const auto r = ShiftReport::build({}, rollsOf({"M01:12.4", "M01:12,4"}));
        QCOMPARE(r.error, QStringLiteral("The weight of roll R2 is not a number: '12,4'."));
        QVERIFY(r.machines.isEmpty());
        QVERIFY(r.rolls.isEmpty());
        QCOMPARE(r.totalRolls, 0);
    }

    void shiftCaptions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("day") << "D"
                             << "(Day)";
        QTest::newRow("night") << "N"
                               << "(Night)";
        QTest::newRow("evening") << "V"
                                 << "(Evening)";
    }
    void shiftCaptions()
    {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        // Each shift code maps to its English caption in parentheses.
        QCOMPARE(ShiftReport::shiftCaption(code), caption);
    }
};

QTEST_GUILESS_MAIN(TstShiftReport)
#include "tst_shift_report.moc"
