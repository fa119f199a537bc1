/*
 * Checks the lot-picking list's logic with no database: the stored-procedure call built from an
 * order's key, keys taken from a shift-list row or a work order, and how lots are laid out and
 * paged. Lots fill ten rows per column, column by column. The column count is rounded up to an
 * even number, at least 2, and a page shows two columns. The listing opens on the page of the
 * current lot, or on page 1 at cell (1, 1). Helpers give one fixed key and n lots numbered by
 * position, so expected cells and pages can be read straight off the numbers.
 */
#include "core/rolls/LotList.h"
#include "core/rolls/ShiftList.h"

#include <QtTest>

namespace {
LotList::QueryKey ordinary()
{
    // Fields in QueryKey order: comCode, styleNo, nameNo, wsSerl, poNo, smpNo, bodyGubun. The
    // sample and body values reach the statement only for a sample style.
    return {QStringLiteral("C001"), QStringLiteral("ST-100"), QStringLiteral("2"), QStringLiteral("1"),
            QStringLiteral("PO-1"), QStringLiteral("S-9"),    QStringLiteral("B1")};
}

QVector<LotList::Lot> lots(int n)
{
    // Lot numbers are L01, L02 and so on, padded to two digits; pass companies are P1, P2 and so
    // on. So lot i sits at column (i - 1) / 10 + 1, row (i - 1) % 10 + 1; for example, L43 is in
    // column 5, row 3.
    QVector<LotList::Lot> out;
    for (int i = 1; i <= n; ++i)
        out.append({QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(i)});
    return out;
}
} // namespace

class TstLotList : public QObject
{
    Q_OBJECT

private slots:
    // The statement passes company, PO, wsSerl, nameNo and the trimmed date in that order. Only a
    // sample style adds smpNo and bodyGubun. A search switches to the _FIND procedure, with the
    // untrimmed search text as the last argument.
    void statement_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sql");
        QTest::newRow("ordinary order")
            << "ST-100"
            << ""
            << " EXEC CHK_LOT_NO_PASS_COM_MULTI 'C001', 'PO-1', '1', '2', '2024/03/05', '', ''";
        QTest::newRow("sample order passes sample and body")
            << "샘플"
            << ""
            << " EXEC CHK_LOT_NO_PASS_COM_MULTI 'C001', 'PO-1', '1', '2', '2024/03/05', 'S-9', 'B1'";
        QTest::newRow("sample style of the order grid")
            << "[샘플]SM-7"
            << ""
            << " EXEC CHK_LOT_NO_PASS_COM_MULTI 'C001', 'PO-1', '1', '2', '2024/03/05', 'S-9', 'B1'";
        QTest::newRow("search as typed")
            << "ST-100"
            << "L0 "
            << " EXEC CHK_LOT_NO_PASS_COM_MULTI_FIND 'C001', 'PO-1', '1', '2', '2024/03/05', '', '', 'L0 '";
        // A quote is doubled, so L'0 becomes 'L''0' and stays one literal.
        QTest::newRow("a quote in the search stays inside its literal")
            << "ST-100"
            << "L'0"
            << " EXEC CHK_LOT_NO_PASS_COM_MULTI_FIND 'C001', 'PO-1', '1', '2', '2024/03/05', '', '', 'L''0'";
    }
    void statement()
    {
        QFETCH(QString, style);
        QFETCH(QString, search);
        QFETCH(QString, sql);
        LotList::QueryKey key = ordinary();
        key.styleNo = style;
        // The date comes in with spaces and goes out trimmed.
        QCOMPARE(LotList::statement(key, QStringLiteral(" 2024/03/05 "), search), sql);
    }

    void keysFromTheirRows()
    {
        // Thirty columns. The key reads v[9], v[10], v[13] and v[25] to v[28], and comCode is
        // trimmed.
        QStringList v(30);
        v[10] = QStringLiteral(" C001 ");
        v[9] = QStringLiteral("샘플");
        v[13] = QStringLiteral("2");
        v[26] = QStringLiteral("1");
        v[25] = QStringLiteral("PO-1");
        v[27] = QStringLiteral("S-9");
        v[28] = QStringLiteral("B1");
        const LotList::QueryKey fromList = LotList::QueryKey::fromShiftRoll(ShiftList::rollOf(v));
        QCOMPARE(fromList.comCode, QStringLiteral("C001"));
        QCOMPARE(fromList.styleNo, QStringLiteral("샘플"));
        QCOMPARE(fromList.nameNo, QStringLiteral("2"));
        QCOMPARE(fromList.wsSerl, QStringLiteral("1"));
        QCOMPARE(fromList.poNo, QStringLiteral("PO-1"));
        QCOMPARE(fromList.smpNo, QStringLiteral("S-9"));
        QCOMPARE(fromList.bodyGubun, QStringLiteral("B1"));

        // Every key field of the order is given surrounding spaces to show each is trimmed; lotNo
        // is not part of the key.
        WorkOrder order;
        order.comCode = QStringLiteral(" C002 ");
        order.styleNo = QStringLiteral(" ST-1 ");
        order.nameNo = QStringLiteral(" 3 ");
        order.wsSerl = QStringLiteral(" 4 ");
        order.poNo = QStringLiteral(" PO-2 ");
        order.smpNo = QStringLiteral(" S-1 ");
        order.bodyGubun = QStringLiteral(" B2 ");
        order.lotNo = QStringLiteral("not a key");
        const LotList::QueryKey fromOrder = LotList::QueryKey::fromOrder(order);
        QCOMPARE(fromOrder.comCode, QStringLiteral("C002"));
        QCOMPARE(fromOrder.styleNo, QStringLiteral("ST-1"));
        QCOMPARE(fromOrder.nameNo, QStringLiteral("3"));
        QCOMPARE(fromOrder.wsSerl, QStringLiteral("4"));
        QCOMPARE(fromOrder.poNo, QStringLiteral("PO-2"));
        QCOMPARE(fromOrder.smpNo, QStringLiteral("S-1"));
        QCOMPARE(fromOrder.bodyGubun, QStringLiteral("B2"));
    }

    void columnCount_data()
    {
        QTest::addColumn<int>("lots");
        QTest::addColumn<int>("columns");
        // Ten lots per column, rounded up to an even column count: 1 to 20 lots give 2 columns, 21
        // to 40 give 4, 41 to 60 give 6, and 61 gives 8.
        for (int n : {1, 9, 10, 11, 19, 20})
            QTest::newRow(qPrintable(QString::number(n))) << n << 2;
        for (int n : {21, 30, 39, 40})
            QTest::newRow(qPrintable(QString::number(n))) << n << 4;
        for (int n : {41, 45, 50, 60})
            QTest::newRow(qPrintable(QString::number(n))) << n << 6;
        QTest::newRow("61") << 61 << 8;
    }
    void columnCount()
    {
        QFETCH(int, lots);
        QFETCH(int, columns);
        QCOMPARE(LotList::columnCount(lots), columns);
    }

    // Where the list opens: the page of the current lot, or page 1 with cell (1, 1).
    void placement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("paged");
        QTest::addColumn<int>("activeColumn");
        QTest::addColumn<int>("activeRow");
        QTest::addColumn<int>("firstColumn");
        // 20 lots fit two columns on one page, so there is no paging; L15 is in column 2, row 5.
        QTest::newRow("20 lots, one page") << 20 << "L15" << 2 << false << 2 << 5 << 1;
        // The current lot is not listed, so the listing opens at cell (1, 1) on page 1.
        QTest::newRow("21 lots, current not listed") << 21 << "X" << 4 << true << 1 << 1 << 1;
        // L43 is in column 5 of 6, so the listing opens on the page starting at column 5.
        QTest::newRow("45 lots, current in column 5") << 45 << "L43" << 6 << true << 5 << 3 << 5;
        // L37 is position 37, column 4 row 7, on the page whose first column is 3.
        QTest::newRow("37 lots, current in column 4 row 7") << 37 << "L37" << 4 << true << 4 << 7 << 3;
        // " L22 " is trimmed to L22, position 22: column 3, row 2.
        QTest::newRow("current lot trimmed") << 25 << " L22 " << 4 << true << 3 << 2 << 3;
        QTest::newRow("empty current lot") << 5 << "" << 2 << false << 1 << 1 << 1;
    }
    void placement()
    {
        QFETCH(int, count);
        QFETCH(QString, current);
        QFETCH(int, columns);
        QFETCH(bool, paged);
        QFETCH(int, activeColumn);
        QFETCH(int, activeRow);
        QFETCH(int, firstColumn);
        const LotList::Listing l = LotList::place(lots(count), current);
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.paged, paged);
        QCOMPARE(l.activeColumn, activeColumn);
        QCOMPARE(l.activeRow, activeRow);
        QCOMPARE(l.firstColumn, firstColumn);
    }

    void cellsColumnByColumn()
    {
        // 21 lots in 4 columns: column 3 holds only L21, and column 4 is empty.
        const LotList::Listing l = LotList::place(lots(21), QString());
        QCOMPARE(l.at(1, 1).lotNo, QStringLiteral("L01"));
        QCOMPARE(l.at(1, 10).lotNo, QStringLiteral("L10"));
        QCOMPARE(l.at(2, 1).lotNo, QStringLiteral("L11"));
        QCOMPARE(l.at(3, 1).lotNo, QStringLiteral("L21"));
        QCOMPARE(l.at(3, 1).passCom, QStringLiteral("P21"));
        QCOMPARE(l.at(3, 2).lotNo, QString());
        QCOMPARE(l.at(4, 1).lotNo, QString());
        // Column 0 and row 11 lie outside the grid and give an empty lot, not an error.
        QCOMPARE(l.at(0, 1).lotNo, QString());
        QCOMPARE(l.at(1, 11).lotNo, QString());
    }

    void lotListedTwiceLastWins()
    {
        // The 13th lot is renamed L03, so L03 stands at positions 3 and 13. The active cell is
        // position 13: column 2, row 3.
        QVector<LotList::Lot> v = lots(15);
        v[12].lotNo = QStringLiteral("L03");
        const LotList::Listing l = LotList::place(v, QStringLiteral("L03"));
        QCOMPARE(l.activeColumn, 2);
        QCOMPARE(l.activeRow, 3);
    }

    void page_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // Pages are two columns each, so first column 3 is page 2. Previous is off on page 1, and
        // next is off on the last page.
        QTest::newRow("1/2") << 1 << 4 << "1/2" << false << true;
        QTest::newRow("2/2") << 3 << 4 << "2/2" << true << false;
        QTest::newRow("2/3") << 3 << 6 << "2/3" << true << true;
        QTest::newRow("3/3") << 5 << 6 << "3/3" << true << false;
        QTest::newRow("1/3") << 1 << 6 << "1/3" << false << true;
    }
    void page()
    {
        QFETCH(int, first);
        QFETCH(int, columns);
        QFETCH(QString, label);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        const LotList::Page p = LotList::page(first, columns);
        QCOMPARE(p.firstColumn, first);
        QCOMPARE(p.label, label);
        QCOMPARE(p.previousEnabled, previous);
        QCOMPARE(p.nextEnabled, next);
    }

    void moveTarget_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("target");
        // Index 1 moves forward two columns and 0 moves back two. Forward stops at the first
        // column of the last page (5 of 6), and back stops at 1.
        QTest::newRow("next") << 1 << 1 << 6 << 3;
        QTest::newRow("next to last") << 3 << 1 << 6 << 5;
        QTest::newRow("next past the end") << 5 << 1 << 6 << 5;
        QTest::newRow("previous") << 5 << 0 << 6 << 3;
        QTest::newRow("previous on page 1 stays at 1") << 1 << 0 << 6 << 1;
    }
    void moveTarget()
    {
        QFETCH(int, first);
        QFETCH(int, index);
        QFETCH(int, columns);
        QFETCH(int, target);
        QCOMPARE(LotList::moveTarget(first, index, columns), target);
    }
};

QTEST_GUILESS_MAIN(TstLotList)
#include "tst_lot_list.moc"
