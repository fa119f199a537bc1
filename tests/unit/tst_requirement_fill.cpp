/*
 * Checks how result rows of the requirement procedure are grouped into grid lines: detail rows,
 * followed by total rows labelled 계, 소계 and 합계 whenever a key changes. Row builds one 20-cell
 * result row from defaults, and with() changes only the fields a case names. fill() passes the
 * rows through a RequirementFill, collects every emitted GridLine in a Run, calls finish() and
 * then reads the grand totals. Run::shape() turns the lines into one string of D and total labels,
 * so each grouping case compares a single value. The other tests check the cells of total rows,
 * joined row counts, rounding of the order quantity, per-group and grand sums, a quantity that is
 * not a number, a very long line and empty input.
 */
#include "core/requirement_log/RequirementFill.h"

#include <QtTest>
#include <stdexcept>

// A result row of the requirement procedure (20 columns).
struct Row
{
    QString com = QStringLiteral("C1");
    QString customer = QStringLiteral("한빛섬유");
    QString style = QStringLiteral("ST-1");
    QString fabric = QStringLiteral("싱글 30수");
    QString step = QStringLiteral("1");
    QString delivery = QStringLiteral("2024/06/10");
    QString serl = QStringLiteral("1");
    QString order = QStringLiteral("10");
    QString today = QStringLiteral("0");
    QString soFar = QStringLiteral("0");
    QString remaining = QStringLiteral("10");
    QString memo;

    // Fields are placed in the procedure's column order. The quantities sit at indexes 9 to 12
    // (order, today, so far, remaining) and the serial is last, at 19. The PO cell is built from
    // the style, so changing the style changes it too.
    QStringList cells() const
    {
        return {com,
                customer,
                QStringLiteral("NORTHFIELD"),
                style,
                fabric,
                step,
                delivery,
                QStringLiteral("1"),
                QStringLiteral("네이비"),
                order,
                today,
                soFar,
                remaining,
                QStringLiteral("본사"),
                memo,
                QStringLiteral("S1"),
                QStringLiteral("O1"),
                QStringLiteral("30"),
                QStringLiteral("PO-") + style,
                serl};
    }
};
Q_DECLARE_METATYPE(Row)

namespace {

// Every line one RequirementFill emitted, in emission order, together with the grand totals read
// after finish(); grand[0] to grand[3] are compared against quantity columns 9 to 12 in that
// order.
struct Run
{
    QVector<GridLine> lines;
    RequirementTotals grand{};

    // D for a detail row, else the total row's label.
    QString shape() const
    {
        QStringList out;
        for (const GridLine& l : lines) {
            // labelColumn is 1-based, hence the -1. It gives index 8 for 계, 2 for 소계 and 1 for 합계,
            // as totalRowsCopyTheKeysAbove checks. value() returns an empty string for an index
            // out of range.
            out << (l.kind == GridLine::Kind::Detail ? QStringLiteral("D")
                                                     : l.cells.value(l.labelColumn - 1));
        }
        return out.join(QLatin1Char(' '));
    }
};

Run fill(const QList<Row>& rows)
{
    Run run;
    // The callback holds run by reference and appends each line as it comes out, so lines keep the
    // order of emission.
    RequirementFill f([&run](const GridLine& line) { run.lines.append(line); });
    for (const Row& r : rows) {
        f.add(r.cells());
    }
    // Totals come out of add() only when a key changes, so the last group's 계, 소계 and 합계 are
    // expected from finish().
    f.finish();
    run.grand = f.grandTotals();
    return run;
}

// Starts from the default Row, so a case states only what differs; two default rows share every
// key.
Row with(std::function<void(Row&)> change)
{
    Row r;
    change(r);
    return r;
}

} // namespace

class TestRequirementFill : public QObject
{
    Q_OBJECT

private slots:
    void groupLevels_data();
    void groupLevels();
    void totalRowsCopyTheKeysAbove();
    void linesJoinTheirMessageCells();
    void orderQuantityRoundsHalfToEvenInTotalRowsOnly_data();
    void orderQuantityRoundsHalfToEvenInTotalRowsOnly();
    void sumsRestartPerGroupAndAddUpInTheGrandTotals();
    void aQuantityThatIsNoNumberStopsAfterItsRow();
    void moreThan32767RowsInOneLine();
    void noRowsGiveNoLines();
};

void TestRequirementFill::groupLevels_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("shape");

    // A single row closes all three levels: its 계, then 소계, then 합계.
    QTest::newRow("one row") << QList<Row>{Row()} << QStringLiteral("D 계 소계 합계");
    QTest::newRow("two patterns of one line")
        << QList<Row>{Row(), Row()} << QStringLiteral("D D 계 소계 합계");
    // A change of step, delivery date, serial or fabric closes only a 계; the 소계 and 합계 stay open
    // across it.
    QTest::newRow("two steps of one style")
        << QList<Row>{Row(), with([](Row& r) { r.step = QStringLiteral("2"); })}
        << QStringLiteral("D 계 D 계 소계 합계");
    QTest::newRow("another delivery date")
        << QList<Row>{Row(), with([](Row& r) { r.delivery = QStringLiteral("2024/06/11"); })}
        << QStringLiteral("D 계 D 계 소계 합계");
    QTest::newRow("another worksheet serial")
        << QList<Row>{Row(), with([](Row& r) { r.serl = QStringLiteral("2"); })}
        << QStringLiteral("D 계 D 계 소계 합계");
    QTest::newRow("another fabric") << QList<Row>{Row(),
                                                  with([](Row& r) { r.fabric = QStringLiteral("인터록"); })}
                                    << QStringLiteral("D 계 D 계 소계 합계");
    // A new style closes both 계 and 소계, while one 합계 still spans both styles.
    QTest::newRow("two styles of one customer")
        << QList<Row>{Row(), with([](Row& r) { r.style = QStringLiteral("ST-2"); })}
        << QStringLiteral("D 계 소계 D 계 소계 합계");
    QTest::newRow("two customers") << QList<Row>{Row(), with([](Row& r) {
                                                     r.com = QStringLiteral("C2");
                                                     r.customer = QStringLiteral("대원니트");
                                                 })}
                                   << QStringLiteral("D 계 소계 합계 D 계 소계 합계");
    // The code C1 is unchanged here, yet the new customer name alone closes all three levels.
    QTest::newRow("same code, another customer name")
        << QList<Row>{Row(), with([](Row& r) { r.customer = QStringLiteral("대원니트"); })}
        << QStringLiteral("D 계 소계 합계 D 계 소계 합계");
    // Keys are compared exactly.
    QTest::newRow("style differing in case")
        << QList<Row>{Row(), with([](Row& r) { r.style = QStringLiteral("st-1"); })}
        << QStringLiteral("D 계 소계 D 계 소계 합계");
    // "1 " is not "1" under exact comparison, so the trailing blank starts a new 계.
    QTest::newRow("step with a trailing blank")
        << QList<Row>{Row(), with([](Row& r) { r.step = QStringLiteral("1 "); })}
        << QStringLiteral("D 계 D 계 소계 합계");
    // Order quantity and memo may differ inside one 계.
    QTest::newRow("other columns do not group") << QList<Row>{Row(), with([](Row& r) {
                                                                  r.order = QStringLiteral("3");
                                                                  r.memo = QStringLiteral("다른 메모");
                                                              })}
                                                << QStringLiteral("D D 계 소계 합계");
}

void TestRequirementFill::groupLevels()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QString, shape);
    QCOMPARE(fill(rows).shape(), shape);
}

void TestRequirementFill::totalRowsCopyTheKeysAbove()
{
    Row r;
    r.customer = QStringLiteral(" 한빛섬유 ");
    const Run run = fill({r});
    QCOMPARE(run.lines.size(), 4);

    const QStringList& detail = run.lines[0].cells;
    QCOMPARE(detail.size(), 20);
    // Detail cells pass through unchanged, blanks around the customer included, except the four
    // quantities, which are rewritten with one decimal: "10" becomes "10.0".
    QCOMPARE(
        detail,
        QStringList({QStringLiteral("C1"),         QStringLiteral(" 한빛섬유 "), QStringLiteral("NORTHFIELD"),
                     QStringLiteral("ST-1"),       QStringLiteral("싱글 30수"),  QStringLiteral("1"),
                     QStringLiteral("2024/06/10"), QStringLiteral("1"),          QStringLiteral("네이비"),
                     QStringLiteral("10.0"),       QStringLiteral("0.0"),        QStringLiteral("0.0"),
                     QStringLiteral("10.0"),       QStringLiteral("본사"),       QString(),
                     QStringLiteral("S1"),         QStringLiteral("O1"),         QStringLiteral("30"),
                     QStringLiteral("PO-ST-1"),    QStringLiteral("1")}));

    // 계: customer, style, fabric, serial, step and delivery date (trimmed), label in column 9.
    const QString e;
    const QString sum = QStringLiteral("10.0");
    const QString zero = QStringLiteral("0.0");
    QCOMPARE(run.lines[1].labelColumn, 9);
    // The 계 row keeps the code, the trimmed customer, style, fabric, step, delivery date and the
    // serial at index 19. The other key cells are blank, and columns 9 to 12 hold the group's
    // sums.
    QCOMPARE(run.lines[1].cells, QStringList({QStringLiteral("C1"),
                                              QStringLiteral("한빛섬유"),
                                              e,
                                              QStringLiteral("ST-1"),
                                              QStringLiteral("싱글 30수"),
                                              QStringLiteral("1"),
                                              QStringLiteral("2024/06/10"),
                                              e,
                                              QStringLiteral("계"),
                                              sum,
                                              zero,
                                              zero,
                                              sum,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              QStringLiteral("1")}));
    // 소계 copies from the 계 row, 합계 from the 소계 row.
    QCOMPARE(run.lines[2].labelColumn, 3);
    // 소계 keeps only the code and customer, and its label takes index 2.
    QCOMPARE(run.lines[2].cells, QStringList({QStringLiteral("C1"),
                                              QStringLiteral("한빛섬유"),
                                              QStringLiteral("소계"),
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              sum,
                                              zero,
                                              zero,
                                              sum,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e}));
    QCOMPARE(run.lines[3].labelColumn, 2);
    // 합계 keeps only the code, and its label takes index 1, where the customer stood.
    QCOMPARE(run.lines[3].cells, QStringList({QStringLiteral("C1"),
                                              QStringLiteral("합계"),
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              sum,
                                              zero,
                                              zero,
                                              sum,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e,
                                              e}));
}

void TestRequirementFill::linesJoinTheirMessageCells()
{
    const Row two = with([](Row& r) { r.step = QStringLiteral("2"); });
    // Three rows at step 1 and two at step 2 give two 계 groups.
    const Run run = fill({Row(), Row(), Row(), two, two});
    QCOMPARE(run.shape(), QStringLiteral("D D D 계 D D 계 소계 합계"));
    // The 계 lines carry how many detail rows they close (3, then 2); the 소계 and 합계 lines carry 0.
    QCOMPARE(run.lines[3].joinedRows, 3);
    // The last line is joined as well.
    QCOMPARE(run.lines[6].joinedRows, 2);
    QCOMPARE(run.lines[7].joinedRows, 0);
    QCOMPARE(run.lines[8].joinedRows, 0);
}

void TestRequirementFill::orderQuantityRoundsHalfToEvenInTotalRowsOnly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("inTotalRows");
    QTest::addColumn<double>("grand");
    // Sums: 1+1.5=2.5 is shown as "2.0" and 1.5+2=3.5 as "4.0", because halves go to the even
    // whole number; 1.1+1.5=2.6 is shown as "3.0".
    QTest::newRow("2.5") << QStringLiteral("1") << QStringLiteral("1.5") << QStringLiteral("2.0") << 2.5;
    QTest::newRow("3.5") << QStringLiteral("1.5") << QStringLiteral("2") << QStringLiteral("4.0") << 3.5;
    QTest::newRow("2.6") << QStringLiteral("1.1") << QStringLiteral("1.5") << QStringLiteral("3.0") << 2.6;
}

void TestRequirementFill::orderQuantityRoundsHalfToEvenInTotalRowsOnly()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, inTotalRows);
    QFETCH(double, grand);
    const Run run = fill({with([&](Row& r) { r.order = first; }), with([&](Row& r) { r.order = second; })});
    QCOMPARE(run.shape(), QStringLiteral("D D 계 소계 합계"));
    // Indexes 2 to 4 are the 계, 소계 and 합계 lines, and each must show the same rounded order.
    for (int i = 2; i < 5; ++i) {
        QCOMPARE(run.lines[i].cells[9], inTotalRows);
    }
    // The grand total keeps the exact sum, so 2.5 stays 2.5; rounding touches only the text of
    // total rows.
    QCOMPARE(run.grand[0], grand);
}

void TestRequirementFill::sumsRestartPerGroupAndAddUpInTheGrandTotals()
{
    auto q = [](const char* c, const char* order, const char* today, const char* soFar,
                const char* remaining) {
        return with([=](Row& r) {
            r.com = QString::fromLatin1(c);
            r.order = QString::fromLatin1(order);
            r.today = QString::fromLatin1(today);
            r.soFar = QString::fromLatin1(soFar);
            r.remaining = QString::fromLatin1(remaining);
        });
    };
    // A second style under C1 gives C1 two 소계 inside one 합계.
    Row styleTwo = q("C1", "4", "0.4", "1", "3");
    styleTwo.style = QStringLiteral("ST-2");
    const Run run =
        fill({q("C1", "10", "1.5", "2.5", "7.5"), styleTwo, q("C2", "100", "0", "120.25", "-20.25")});
    QCOMPARE(run.shape(), QStringLiteral("D 계 소계 D 계 소계 합계 D 계 소계 합계"));
    auto sums = [&](int line) { return run.lines[line].cells.mid(9, 4).join(QLatin1Char('|')); };
    // This style has one 계, so its 소계 repeats the 계 sums.
    QCOMPARE(sums(1), QStringLiteral("10.0|1.5|2.5|7.5"));
    QCOMPARE(sums(2), QStringLiteral("10.0|1.5|2.5|7.5"));
    QCOMPARE(sums(4), QStringLiteral("4.0|0.4|1.0|3.0"));
    QCOMPARE(sums(5), QStringLiteral("4.0|0.4|1.0|3.0"));
    // C1's 합계 adds both styles: 10+4=14.0, 1.5+0.4=1.9, 2.5+1=3.5, 7.5+3=10.5.
    QCOMPARE(sums(6), QStringLiteral("14.0|1.9|3.5|10.5"));
    // The sums restart for C2. Here 120.25 shows as 120.3 and -20.25 as -20.3, halves rounded away
    // from zero at one decimal, unlike the order column's half-to-even whole number.
    QCOMPARE(sums(10), QStringLiteral("100.0|0.0|120.3|-20.3"));
    // Grand totals span both customers and stay unrounded: 10+4+100=114, 2.5+1+120.25=123.75,
    // 7.5+3-20.25=-9.75.
    QCOMPARE(run.grand[0], 114.0);
    QCOMPARE(run.grand[1], 1.9);
    QCOMPARE(run.grand[2], 123.75);
    QCOMPARE(run.grand[3], -9.75);
}

void TestRequirementFill::aQuantityThatIsNoNumberStopsAfterItsRow()
{
    QVector<GridLine> lines;
    RequirementFill f([&lines](const GridLine& line) { lines.append(line); });
    f.add(Row().cells());
    // The new step makes the bad row close the first 계 before its quantities are read.
    const Row bad = with([](Row& r) {
        r.step = QStringLiteral("2");
        r.soFar = QStringLiteral("x");
    });
    // "x" sits at index 11, the so-far quantity.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.add(bad.cells()));
    // The line's total and the row itself went out; its quantities were not added.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[2].kind, GridLine::Kind::Detail);
    QCOMPARE(lines[2].cells[11], QStringLiteral("x"));
    QCOMPARE(f.grandTotals()[0], 10.0);
}

void TestRequirementFill::moreThan32767RowsInOneLine()
{
    // A 16-bit row count would overflow here; the line must still close with its sums and join.
    const int n = 40000;
    int details = 0;
    QVector<GridLine> totals;
    RequirementFill f([&](const GridLine& line) {
        if (line.kind == GridLine::Kind::Detail) {
            ++details;
        } else {
            totals.append(line);
        }
    });
    // 0.5 and 0.25 are exact in binary, so the 40000-fold sums are exactly 20000 and 10000.
    const QStringList row = with([](Row& r) {
                                r.order = QStringLiteral("0.5");
                                r.remaining = QStringLiteral("0.25");
                            }).cells();
    for (int i = 0; i < n; ++i) {
        f.add(row);
    }
    f.finish();
    QCOMPARE(details, n);
    QCOMPARE(totals.size(), 3);
    QCOMPARE(totals[0].joinedRows, n);
    for (const GridLine& t : totals) {
        // Total rows group thousands with a comma: 20000 shows as "20,000.0".
        QCOMPARE(t.cells[9], QStringLiteral("20,000.0"));
        QCOMPARE(t.cells[12], QStringLiteral("10,000.0"));
    }
    QCOMPARE(f.grandTotals()[0], 20000.0);
}

void TestRequirementFill::noRowsGiveNoLines()
{
    const Run run = fill({});
    QVERIFY(run.lines.isEmpty());
    // With no rows, finish() emits nothing and all four grand totals stay zero.
    QCOMPARE(run.grand, (RequirementTotals{0.0, 0.0, 0.0, 0.0}));
}

QTEST_GUILESS_MAIN(TestRequirementFill)
#include "tst_requirement_fill.moc"
