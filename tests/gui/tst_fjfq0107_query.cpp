/*
 * Runs the requirement log's query path against the fixture database: lines are stored through
 * Screen::addLine or raw SQL, the query date is set, and Data_Query fills the grid and four totals
 * labels. s.shape() sums up the grid rows as tokens: D for detail, E for the empty row, and 계, 소계
 * and 합계 for line, style and customer total rows. That lets the tests check grouping levels
 * without reading every cell. Other checks cover colours, alignment, hidden columns, merged
 * message cells, half-to-even rounding, statement text, filters, failure handling and the speed of
 * a 10,000-row fill.
 */
#include "tst_fjfq0107_support.h"

#include "core/requirement_log/RequirementStatements.h"
#include "screens/requirement_log/DateField.h"
#include "screens/requirement_log/NumberField.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlQuery>

using namespace Fjfq0107Test;
using RequirementLogData::Line;

namespace {
// Fixed query date for the stored lines; 2024/04/30 comes before their request date and lists
// nothing.
const QString kDate = QStringLiteral("2024/05/31");

// Starts from a default Line and applies the optional change, so each data row differs from the
// default in only the fields it sets.
Line line(std::function<void(Line&)> change = {})
{
    Line l;
    if (change) {
        change(l);
    }
    return l;
}

// The query date of the tests' lines.
void queryOn(Screen& s, const QString& date = kDate)
{
    s.bar()->NOWDate()->setText(date);
    s.log->Data_Query();
}
} // namespace

class TestFjfq0107Query : public QObject
{
    Q_OBJECT

private slots:
    void noRowsLeaveOneEmptyRowAndZeroTotals();
    void totalLevels_data();
    void totalLevels();
    void everyLineJoinsItsMessageCells();
    void totalRowsInTheirColours();
    void orderQuantityHalvesGoToTheEvenWholeNumber_data();
    void orderQuantityHalvesGoToTheEvenWholeNumber();
    void negativeRemainingTotalIsRed_data();
    void negativeRemainingTotalIsRed();
    void statementSendsZeroNeedlesAndNoProgress();
    void filtersReachTheProcedure();
    void everyQueryOperationGivesTheSameGrid();
    void refusedQueryKeepsGridAndTotals();
    void fillErrorKeepsTheRowsWrittenSoFar();
    void tenThousandLinesFillAtOnce();
};

// An empty result still leaves one empty grid row; all four totals read 0.0 and the remaining
// total is black.
void TestFjfq0107Query::noRowsLeaveOneEmptyRowAndZeroTotals()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    queryOn(s);
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    // A date before the line was requested lists nothing.
    queryOn(s, QStringLiteral("2024/04/30"));
    QCOMPARE(s.grid()->rowCount(), 1);
    QCOMPARE(s.shape(), QStringLiteral("E"));
    QCOMPARE(s.totals(), QStringList(4, QStringLiteral("0.0")));
    QCOMPARE(Screen::textColour(s.find("lblTJAN")), QColor(Qt::black));
    QVERIFY(MessageBox::records().isEmpty());
}

// A second step of the same style adds a second line total within one style total; a second
// customer repeats the whole group with its own 합계; two patterns on one line give two detail rows
// under one 계.
void TestFjfq0107Query::totalLevels_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("shape");
    QTest::newRow("one row") << QList<Line>{line()} << QStringLiteral("D 계 소계 합계");
    QTest::newRow("two steps of one style")
        << QList<Line>{line(), line([](Line& l) { l.step = 2; })} << QStringLiteral("D 계 D 계 소계 합계");
    QTest::newRow("two customers") << QList<Line>{line(), line([](Line& l) {
                                                      l.com = QStringLiteral("0002");
                                                      l.po = QStringLiteral("PO-9");
                                                  })}
                                   << QStringLiteral("D 계 소계 합계 D 계 소계 합계");
    QTest::newRow("two styles, patterns") << QList<Line>{line([](Line& l) {
                                                             l.patterns = {{1, 1.0}, {2, 2.0}};
                                                         }),
                                                         line([](Line& l) {
                                                             l.po = QStringLiteral("PO-2");
                                                             l.styleNo = QStringLiteral("ST-2");
                                                         })}
                                          << QStringLiteral("D D 계 소계 D 계 소계 합계");
}

void TestFjfq0107Query::totalLevels()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QString, shape);
    Screen s;
    QVERIFY(s.ok());
    for (const Line& l : lines) {
        QVERIFY(s.addLine(l));
    }
    queryOn(s);
    QCOMPARE(s.shape(), shape);
    QVERIFY(MessageBox::records().isEmpty());
}

// Three lines of one style with three, one and two patterns give rows 1–3, 5 and 7–8 as details,
// and totals at 4, 6, 9, 10 and 11.
void TestFjfq0107Query::everyLineJoinsItsMessageCells()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine(line([](Line& l) {
        l.patterns = {{1, 1.0}, {2, 2.0}, {3, 3.0}};
        l.memo = QStringLiteral("급히");
    })));
    QVERIFY(s.addLine(line([](Line& l) { l.step = 2; })));
    QVERIFY(s.addLine(line([](Line& l) {
        l.step = 3;
        l.patterns = {{1, 1.0}, {2, 2.0}};
    })));
    queryOn(s);
    QCOMPARE(s.shape(), QStringLiteral("D D D 계 D 계 D D 계 소계 합계"));
    // Column 15 of a line's detail rows is merged into one cell carrying the memo, here three rows
    // for the first line.
    QCOMPARE(s.grid()->joinedRows(15, 1), 3);
    QCOMPARE(s.grid()->text(15, 1), QStringLiteral("급히"));
    QCOMPARE(s.grid()->joinedRows(15, 5), 1);
    // The last line too.
    QCOMPARE(s.grid()->joinedRows(15, 7), 2);
    // Total rows are not merged, and column 14 stays unmerged next to it.
    QCOMPARE(s.grid()->joinedRows(15, 4), 1);
    QCOMPARE(s.grid()->joinedRows(14, 1), 1);
}

void TestFjfq0107Query::totalRowsInTheirColours()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    queryOn(s);
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    // With one default line, row 1 is the detail, row 2 its line total, row 3 the style total and
    // row 4 the customer total.
    RequirementGrid* g = s.grid();
    // Detail row: as delivered, quantities in the number format.
    QCOMPARE(g->text(2, 1), QStringLiteral("한빛섬유"));
    QCOMPARE(g->text(3, 1), QStringLiteral("BLUECOAST"));
    QCOMPARE(g->text(10, 1), QStringLiteral("10.0"));
    QCOMPARE(g->text(19, 1), QStringLiteral("PO-1"));
    QVERIFY(!g->backColour(9, 1).isValid());
    const struct
    {
        int row;
        int labelColumn;
        QColor back;
    } totals[] = {
        {2, 9, QColor(0xF0, 0xF0, 0xF0)}, {3, 3, QColor(0xE6, 0xE6, 0xE6)}, {4, 2, QColor(0xDC, 0xDC, 0xDC)}};
    for (const auto& t : totals) {
        for (int c = 1; c <= 20; ++c) {
            const bool coloured = c >= t.labelColumn;
            QCOMPARE(g->backColour(c, t.row), coloured ? t.back : QColor());
            QCOMPARE(g->foreColour(c, t.row), coloured ? QColor(0x00, 0x00, 0xFA) : QColor());
            if (c <= t.labelColumn) {
                QCOMPARE(g->alignmentAt(c, t.row), Qt::Alignment(Qt::AlignCenter));
            }
        }
        // Total rows repeat the 10.0 ordered quantity in columns 10 and 13 and the customer code
        // in column 1.
        QCOMPARE(g->text(10, t.row), QStringLiteral("10.0"));
        QCOMPARE(g->text(13, t.row), QStringLiteral("10.0"));
        QCOMPARE(g->text(1, t.row), QStringLiteral("0001"));
    }
    QCOMPARE(g->text(5, 2), QStringLiteral("싱글 30수"));
    QCOMPARE(g->text(2, 3), QStringLiteral("한빛섬유"));
    QCOMPARE(g->text(2, 4), QStringLiteral("합계"));
    QCOMPARE(g->alignmentAt(10, 1), Qt::AlignRight | Qt::AlignVCenter);
    // These columns exist in the model but are hidden, while the message column 15 stays visible.
    for (int c : {1, 8, 16, 17, 19, 20}) {
        QVERIFY(g->isColumnHiddenAt(c));
    }
    QVERIFY(!g->isColumnHiddenAt(15));
}

void TestFjfq0107Query::orderQuantityHalvesGoToTheEvenWholeNumber_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("inTotalRows");
    QTest::addColumn<QString>("grand");
    // 1.0 + 1.5 = 2.5 rounds down to the even 2.0 in the total rows, and 1.5 + 2.0 = 3.5 rounds up
    // to 4.0; the grand label shows the unrounded sum.
    QTest::newRow("2.5") << 1.0 << 1.5 << QStringLiteral("2.0") << QStringLiteral("2.5");
    QTest::newRow("3.5") << 1.5 << 2.0 << QStringLiteral("4.0") << QStringLiteral("3.5");
}

void TestFjfq0107Query::orderQuantityHalvesGoToTheEvenWholeNumber()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, inTotalRows);
    QFETCH(QString, grand);
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine(line([&](Line& l) { l.patterns = {{1, first}, {2, second}}; })));
    queryOn(s);
    QCOMPARE(s.shape(), QStringLiteral("D D 계 소계 합계"));
    // Rows 3 to 5 are the 계, 소계 and 합계 rows under the two pattern details.
    for (int r = 3; r <= 5; ++r) {
        QCOMPARE(s.grid()->text(10, r), inTotalRows);
    }
    QCOMPARE(s.find("lblTALLOC")->text(), grand);
}

void TestFjfq0107Query::negativeRemainingTotalIsRed_data()
{
    QTest::addColumn<double>("shippedToday");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QColor>("colour");
    // The default line orders 10.0, so shipping 12.0 leaves −2.0 and turns the remaining label
    // red; zero and positive stay black.
    QTest::newRow("over-shipped: red") << 12.0 << QStringLiteral("-2.0") << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("zero: black") << 10.0 << QStringLiteral("0.0") << QColor(Qt::black);
    QTest::newRow("left: black") << 4.0 << QStringLiteral("6.0") << QColor(Qt::black);
}

void TestFjfq0107Query::negativeRemainingTotalIsRed()
{
    QFETCH(double, shippedToday);
    QFETCH(QString, remaining);
    QFETCH(QColor, colour);
    Screen s;
    QVERIFY(s.ok());
    const Line l;
    QVERIFY(s.addLine(l));
    QVERIFY(RequirementLogData::ship(s.fx, l, 1, kDate, shippedToday));
    queryOn(s);
    // The totals are ordered, then the shipped amount twice, then what remains.
    QCOMPARE(s.totals(), QStringList({QStringLiteral("10.0"), QString::number(shippedToday, 'f', 1),
                                      QString::number(shippedToday, 'f', 1), remaining}));
    QCOMPARE(Screen::textColour(s.find("lblTJAN")), colour);
    QCOMPARE(Screen::textColour(s.find("lblTALLOC")), QColor(Qt::black));
    // The next query starts black again.
    queryOn(s, QStringLiteral("2024/04/30"));
    QCOMPARE(Screen::textColour(s.find("lblTJAN")), QColor(Qt::black));
}

void TestFjfq0107Query::statementSendsZeroNeedlesAndNoProgress()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    s.bar()->NOWDate()->setText(kDate);
    s.bar()->txtCHIM_CNT()->clear();
    // value_or turns a missing statement into an empty string, so the contains checks fail with
    // nothing printed instead of crashing.
    const QString sql = RequirementStatements::requirementQuery(s.bar()->queryFilter()).value_or(QString());
    // With the needle field cleared, the statement must still carry these argument fragments, CRLF
    // endings included.
    QVERIFY2(sql.contains(QStringLiteral(" '-1', \r\n")), qPrintable(sql));
    QVERIFY2(sql.contains(QStringLiteral(" '', \r\n  0, \r\n")), qPrintable(sql));
    s.log->Data_Query();
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
}

void TestFjfq0107Query::filtersReachTheProcedure()
{
    Screen s;
    QVERIFY(s.ok());
    // Line one has 24 needles, line two 30 needles and textile group 02, and line three belongs to
    // customer 0002 with buyer B003.
    QVERIFY(s.addLine(line([](Line& l) { l.needles = 24; })));
    QVERIFY(s.addLine(line([](Line& l) {
        l.serl = 2;
        l.needles = 30;
        l.textileGroup = QStringLiteral("02");
    })));
    QVERIFY(s.addLine(line([](Line& l) {
        l.com = QStringLiteral("0002");
        l.po = QStringLiteral("PO-9");
        l.buyer = QStringLiteral("B003");
    })));
    s.bar()->NOWDate()->setText(kDate);
    // The needle filter 24 leaves only line one, whose column 18 shows 24.
    s.bar()->txtCHIM_CNT()->setText(QStringLiteral("24"));
    s.log->Data_Query();
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    QCOMPARE(s.grid()->text(18, 1), QStringLiteral("24"));

    // A needle count of 0 does not filter, so the group chosen at combo index 2 alone leaves a
    // single line.
    s.bar()->txtCHIM_CNT()->setText(QStringLiteral("0"));
    s.bar()->CBOTG_CODE()->setCurrentIndex(2);
    s.log->Data_Query();
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    QCOMPARE(s.grid()->text(20, 1), QStringLiteral("2"));

    s.bar()->CBOTG_CODE()->setCurrentIndex(0);
    // Group index 0 lifts that filter, and buyer B003 then keeps only the 0002 line.
    s.bar()->TXTBUY_CODE()->setText(QStringLiteral("B003"));
    s.log->Data_Query();
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    QCOMPARE(s.grid()->text(1, 1), QStringLiteral("0002"));
}

void TestFjfq0107Query::everyQueryOperationGivesTheSameGrid()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine(line([](Line& l) { l.patterns = {{1, 1.0}, {2, 2.5}}; })));
    QVERIFY(s.addLine(line([](Line& l) { l.step = 2; })));
    queryOn(s);
    const QStringList grid = s.snapshot();
    const QStringList totals = s.totals();
    // Two patterns, a step-2 line and three totals make seven rows.
    QCOMPARE(grid.size(), 7);
    for (auto op :
         {&FJFQ0107::Data_Top, &FJFQ0107::Data_Previous, &FJFQ0107::Data_Next, &FJFQ0107::Data_Bottom}) {
        // Each navigation runs after Data_Insert and a fresh date, and must rebuild the same grid
        // and totals as Data_Query.
        s.log->Data_Insert();
        s.bar()->NOWDate()->setText(kDate);
        (s.log.get()->*op)();
        QCOMPARE(s.snapshot(), grid);
        QCOMPARE(s.totals(), totals);
    }
}

void TestFjfq0107Query::refusedQueryKeepsGridAndTotals()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(s.addLine({}));
    queryOn(s);
    const QStringList grid = s.snapshot();
    // Removing the stored procedure row makes the next query fail on the server side.
    QVERIFY(s.fx.exec(QStringLiteral("DELETE FROM KT_PROCEDURE WHERE NAME = 'FJFQ0107_4'")));
    s.log->Data_Query();
    QCOMPARE(MessageBox::records().size(), 1);
    const MessageBox::Record m = MessageBox::records()[0];
    QCOMPARE(m.text, QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     "));
    QCOMPARE(m.title, QStringLiteral("서버 오류"));
    QCOMPARE(m.icon, MessageBox::Critical);
    // The failed query leaves the earlier grid and totals untouched, hides the progress panel and
    // restores the arrow cursor.
    QCOMPARE(s.snapshot(), grid);
    QCOMPARE(s.totals().first(), QStringLiteral("10.0"));
    QVERIFY(s.find<QFrame>("xPanel3")->isHidden());
    QCOMPARE(s.log->cursor().shape(), Qt::ArrowCursor);
}

void TestFjfq0107Query::fillErrorKeepsTheRowsWrittenSoFar()
{
    Screen s;
    QVERIFY(s.ok());
    // A procedure whose second row carries a shipped quantity that is no number.
    const QString row =
        QStringLiteral("SELECT '0001', '한빛섬유', 'B', 'ST-1', 'F', %1, '2024/06/10', 1, 'C', 10, 0, "
                       "%2, 10, '', '', '', '', 30, 'PO-1', 1");
    QVERIFY(
        s.fx.exec(QStringLiteral("UPDATE KT_PROCEDURE SET BODY = %1 WHERE NAME = 'FJFQ0107_4'")
                      .arg(RequirementLogData::lit(row.arg(QStringLiteral("1"), QStringLiteral("0")) +
                                                   QStringLiteral(" UNION ALL ") +
                                                   row.arg(QStringLiteral("2"), QStringLiteral("'x'"))))));
    s.log->Data_Query();
    QCOMPARE(MessageBox::records().size(), 1);
    QCOMPARE(MessageBox::records()[0].title, QStringLiteral("자료 관리"));
    QCOMPARE(MessageBox::records()[0].icon, MessageBox::Exclamation);
    QVERIFY2(MessageBox::records()[0].text.contains(QStringLiteral("x")),
             qPrintable(MessageBox::records()[0].text));
    // Filling stops at the bad value: the first detail, its line total and the second detail stay,
    // and the totals remain at zero.
    QCOMPARE(s.shape(), QStringLiteral("D 계 D"));
    QCOMPARE(s.totals(), QStringList(4, QStringLiteral("0.0")));
    // The grid must be redrawing again after the fill breaks off.
    QVERIFY(s.grid()->redraw());
    QVERIFY(s.find<QFrame>("xPanel3")->isHidden());
    QCOMPARE(s.log->cursor().shape(), Qt::ArrowCursor);
}

void TestFjfq0107Query::tenThousandLinesFillAtOnce()
{
    Screen s;
    QVERIFY(s.ok());
    // Five customers, fifty styles each, ten lines per style, four patterns per line: 10,000 rows.
    QVERIFY(s.fx.exec(
        QStringLiteral("INSERT INTO TSL15 (CODE, SNAME) VALUES ('C1', 'A'), ('C2', 'B'), ('C3', 'C'), "
                       "('C4', 'D'), ('C5', 'E')")));
    const QString n =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) ");
    QVERIFY(s.fx.exec(
        n + QStringLiteral(
                "INSERT INTO MK_WS_STYLE (COM_CODE, PO_NO, WS_SERL, STEP, NAME_NO, REQ_DATE, DELI_DATE, "
                "ORDER_KG, OUT_NAME, SOYO_MEMO) SELECT 'C' || (1 + i / 2000), printf('PO-%04d', i / 40), "
                "1 + (i / 4) % 10, 1, 1 + i % 4, '2024/05/01', '2024/06/10', 1 + (i % 7) * 0.5, '본사', "
                "'메모' FROM n")));
    // One style per PO and one worksheet per line, so every generated line has the joins the query
    // needs.
    QVERIFY(
        s.fx.exec(QStringLiteral("INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO, IS_MAKE) SELECT DISTINCT "
                                 "COM_CODE, PO_NO, 'S' || PO_NO, 'Y' FROM MK_WS_STYLE")));
    QVERIFY(s.fx.exec(
        QStringLiteral("INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, BUY_CODE, TG_CODE, "
                       "CHIM_SU) SELECT DISTINCT COM_CODE, PO_NO, WS_SERL, 'F' || WS_SERL, 'B001', '01', 30 "
                       "FROM MK_WS_STYLE")));
    QSqlQuery sum(s.fx.connection()->database());
    // SQLite's TOTAL returns a floating sum, the expected grand total.
    QVERIFY(sum.exec(QStringLiteral("SELECT TOTAL(ORDER_KG) FROM MK_WS_STYLE")) && sum.next());
    const double ordered = sum.value(0).toDouble();

    int rowsInserted = 0;
    int resets = 0;
    QAbstractItemModel* model = s.grid()->model();
    // Counting row insertions and resets shows whether the grid was filled row by row or all at
    // once.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++rowsInserted; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    s.bar()->NOWDate()->setText(kDate);
    QElapsedTimer clock;
    clock.start();
    s.log->Data_Query();
    const qint64 ms = clock.elapsed();
    qInfo("10,000 requirement rows: query and fill with totals in %lld ms", ms);

    QVERIFY(MessageBox::records().isEmpty());
    // 10,000 rows, 2,500 line totals, 250 style totals, 5 customer totals.
    QCOMPARE(s.grid()->rowCount(), 12755);
    // English locale formatting gives the thousands separators the label is expected to show.
    QCOMPARE(s.find("lblTALLOC")->text(), QLocale(QLocale::English).toString(ordered, 'f', 1));
    // The first line's four pattern rows share one merged message cell.
    QCOMPARE(s.grid()->joinedRows(15, 1), 4);
    QCOMPARE(s.grid()->text(2, 12755), QStringLiteral("합계"));
    // Drawn once: no row announced on its own while the grid filled.
    QCOMPARE(rowsInserted, 0);
    QCOMPARE(resets, 1);
    // The time limit is printed on failure so a slow run shows how slow it was.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_MAIN(TestFjfq0107Query)
#include "tst_fjfq0107_query.moc"
