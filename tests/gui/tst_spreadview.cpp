/*
 * Tests SpreadView, a grid whose cells are addressed as (column, row) from 1. Each cell maps to
 * model index (row - 1, column - 1). The cases cover text and colours, ignored out-of-range
 * writes, and the loss of data and joins when the row count shrinks. They also check that turning
 * redraw off suppresses model signals until a single reset, and that cellEdited fires only for
 * edits made through the model.
 */
#include "platform/SpreadView.h"

#include <QSignalSpy>
#include <QtTest>

class TestSpreadView : public QObject
{
    Q_OBJECT

private slots:
    void cellsAreAddressedFromOne();
    void redrawOffAnnouncesTheFillOnce();
    void joinsFollowTheRows();
    void onlyTheUsersEditsAreReported();
    void aWrittenCellLeavesItsNeighbours_data();
    void aWrittenCellLeavesItsNeighbours();
};

void TestSpreadView::cellsAreAddressedFromOne()
{
    // Three columns. Writes outside three columns or the current row count are ignored.
    SpreadView grid(3);
    grid.setRowCount(2);
    grid.setText(1, 1, QStringLiteral("a"));
    grid.setText(3, 2, QStringLiteral("c"));
    grid.setText(4, 1, QStringLiteral("outside"));
    grid.setText(1, 3, QStringLiteral("outside"));
    QCOMPARE(grid.text(1, 1), QStringLiteral("a"));
    QCOMPARE(grid.text(3, 2), QStringLiteral("c"));
    QCOMPARE(grid.text(4, 1), QString());
    // Model index (1, 2) is the cell at column 3, row 2.
    QCOMPARE(grid.model()->index(1, 2).data().toString(), QStringLiteral("c"));
    // appendRow returns the new 1-based row number, here 3.
    QCOMPARE(grid.appendRow({QStringLiteral("x"), QStringLiteral("y")}), 3);
    QCOMPARE(grid.text(2, 3), QStringLiteral("y"));
    // Arguments are first column, first row, last column, last row, then back and fore colours, so
    // columns 2 to 3 of row 3 are coloured and column 1 is left alone.
    grid.setBlockColours(2, 3, 3, 3, Qt::red, Qt::blue);
    QCOMPARE(grid.backColour(1, 3), QColor());
    QCOMPARE(grid.backColour(2, 3), QColor(Qt::red));
    QCOMPARE(grid.foreColour(3, 3), QColor(Qt::blue));
    // A shrunken grid forgets the rows it dropped.
    grid.setRowCount(1);
    grid.setRowCount(3);
    QCOMPARE(grid.text(3, 2), QString());
    QCOMPARE(grid.backColour(2, 3), QColor());
}

void TestSpreadView::redrawOffAnnouncesTheFillOnce()
{
    SpreadView grid(2);
    grid.setRowCount(1);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
    // With redraw off, 100 appends, colours and a join emit no model signals. Turning redraw on
    // emits exactly one modelReset.
    grid.setRedraw(false);
    QVERIFY(!grid.updatesEnabled());
    grid.setRowCount(0);
    for (int i = 0; i < 100; ++i) {
        const int row = grid.appendRow({QString::number(i)});
        grid.setBlockColours(1, row, 2, row, Qt::gray, Qt::black);
    }
    grid.joinCells(2, 1, 1, 50);
    QCOMPARE(grid.joinedRows(2, 1), 50);
    QCOMPARE(inserted.count() + changed.count() + reset.count(), 0);
    grid.setRedraw(true);
    QVERIFY(grid.updatesEnabled());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count() + changed.count(), 0);
    QCOMPARE(grid.rowCount(), 100);
    // Joined cell (2, 1) appears to the view as a span of 50 starting at model row 0, column 1.
    QCOMPARE(grid.rowSpan(0, 1), 50);
}

void TestSpreadView::joinsFollowTheRows()
{
    SpreadView grid(2);
    grid.setRowCount(10);
    // Arguments are column, row, column count, row count, so column 1 is joined from row 2 over 3
    // rows.
    grid.joinCells(1, 2, 1, 3);
    grid.joinCells(1, 6, 1, 4);
    grid.joinCells(2, 1, 1, 1); // one cell is no join
    QCOMPARE(grid.joinedRows(1, 2), 3);
    QCOMPARE(grid.joinedRows(2, 1), 1);
    // At 7 rows, the join over rows 2 to 4 stays. The join starting at row 6 would reach row 9,
    // and it is dropped rather than cut down.
    grid.setRowCount(7);
    QCOMPARE(grid.joinedRows(1, 2), 3);
    QCOMPARE(grid.joinedRows(1, 6), 1);
    // Clearing to zero rows removes every join, so regrowing leaves none.
    grid.setRowCount(0);
    grid.setRowCount(10);
    QCOMPARE(grid.joinedRows(1, 2), 1);
}

void TestSpreadView::onlyTheUsersEditsAreReported()
{
    SpreadView grid(2);
    grid.setRowCount(2);
    // Only cell (2, 2) is editable; (2, 1) refuses setData.
    grid.setCellEditable(2, 2, true);
    QSignalSpy edited(&grid, &SpreadView::cellEdited);
    grid.setText(2, 2, QStringLiteral("by the program"));
    QVERIFY(!grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("locked")));
    QVERIFY(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("typed")));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited[0], (QList<QVariant>{2, 2}));
    QCOMPARE(grid.text(2, 2), QStringLiteral("typed"));
    QCOMPARE(grid.text(2, 1), QString());
}

void TestSpreadView::aWrittenCellLeavesItsNeighbours_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Each row picks a column and a text that is longer, shorter, emptied or filled, to show the
    // write touches no neighbour.
    QTest::newRow("first, longer") << 1 << QStringLiteral("first cell, longer");
    QTest::newRow("middle, longer") << 2 << QStringLiteral("거래처 합계");
    QTest::newRow("middle, emptied") << 2 << QString();
    QTest::newRow("last, shorter") << 4 << QStringLiteral("d");
    QTest::newRow("empty one filled") << 3 << QStringLiteral("filled");
}

void TestSpreadView::aWrittenCellLeavesItsNeighbours()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    SpreadView grid(4);
    QStringList row{QStringLiteral("a"), QStringLiteral("bb"), QString(), QStringLiteral("dddd")};
    grid.appendRow(row);
    grid.appendRow(row);
    grid.setText(column, 2, text);
    row[column - 1] = text;
    for (int c = 1; c <= 4; ++c) {
        QCOMPARE(grid.text(c, 2), row[c - 1]);
        // text() and the model's data must agree for every column.
        QCOMPARE(grid.model()->index(1, c - 1).data().toString(), row[c - 1]);
    }
    // The row above is another row.
    QCOMPARE(grid.text(column, 1), (QStringList{QStringLiteral("a"), QStringLiteral("bb"), QString(),
                                                QStringLiteral("dddd")})[column - 1]);
    // Written twice, the cell holds the second text only.
    grid.setText(column, 2, QStringLiteral("again"));
    QCOMPARE(grid.text(column, 2), QStringLiteral("again"));
    // Checks the right-hand neighbour, or column 3 when column 4 was written. row[column] is the
    // 0-based slot of column + 1.
    QCOMPARE(grid.text(column == 4 ? 3 : column + 1, 2), row[column == 4 ? 2 : column]);
}

QTEST_MAIN(TestSpreadView)
#include "tst_spreadview.moc"
