#pragma once

#include "platform/TouchGrid.h"

#include <QAbstractItemModel>
#include <QtTest>

// A finger on a grid cell (1-based column and row), through the grid's viewport.
inline bool touchCell(TouchGrid* grid, int column, int row)
{
    const QRect r = grid->visualRect(grid->model()->index(row - 1, column - 1));
    if (!r.isValid() || !grid->viewport()->rect().contains(r.center()))
        return false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    return true;
}

// The columns of a grid that show, 1-based.
inline QList<int> shownColumns(const TouchGrid* grid)
{
    QList<int> out;
    for (int c = 1; c <= grid->columnCount(); ++c) {
        if (grid->columnShown(c))
            out << c;
    }
    return out;
}
