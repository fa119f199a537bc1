/*
 * Builds a read-only QTableWidget whose sizes come from twips and width units scaled by the
 * nearest Twips scale, and whose cell addresses and touches are 1-based. Column widths, row height
 * and header height are held in fields. applyWidths lays them all out again after any of them, the
 * column count or the widget's size changes. Cell items are made on first write, and each write
 * chooses the alignment from the column's right-aligned flag. The active cell is remembered as
 * given, even when it lies outside the grid.
 */
#include "TouchGrid.h"

#include "Twips.h"

#include <QHeaderView>
#include <QResizeEvent>

TouchGrid::TouchGrid(QWidget* parent, const QString& objectName) : QTableWidget(parent)
{
    setObjectName(objectName);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The keypads type into whatever field the screen names; a touched grid must not take focus.
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int column) { emit cellTouched(column + 1, row + 1); });
}

void TouchGrid::setColumns(int columns)
{
    setColumnCount(columns);
    applyWidths();
}

void TouchGrid::setRows(int rows)
{
    // Row heights come from the header's default size, so new rows need no widths.
    setRowCount(rows);
}

QString TouchGrid::text(int column, int row) const
{
    // item() gives null for a cell that is out of range or never written, and that reads as empty
    // text.
    const QTableWidgetItem* it = item(row - 1, column - 1);
    return it ? it->text() : QString();
}

void TouchGrid::setText(int column, int row, const QString& value)
{
    if (column < 1 || row < 1 || column > columnCount() || row > rowCount()) {
        return;
    }
    QTableWidgetItem* it = item(row - 1, column - 1);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, column - 1, it);
    }
    it->setText(value);
    // Alignment is set on each write, so setColumnRightAligned affects only texts written after
    // it.
    const bool right = column - 1 < m_rightAligned.size() && m_rightAligned.at(column - 1);
    it->setTextAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignHCenter));
}

void TouchGrid::setColumnUnits(int column, double units)
{
    if (column < 1) {
        return;
    }
    // The list grows on demand, and columns never set read as 0 units, which means the default.
    if (m_units.size() < column) {
        m_units.resize(column);
    }
    m_units[column - 1] = units;
    applyWidths();
}

double TouchGrid::columnUnits(int column) const
{
    const double units = column >= 1 && column <= m_units.size() ? m_units.at(column - 1) : 0;
    // A zero or negative width falls back to the default. With the default of 9 units, a column is
    // 900 twips wide before scaling.
    return units > 0 ? units : m_defaultUnits;
}

void TouchGrid::setDefaultColumnUnits(double units)
{
    m_defaultUnits = units;
    applyWidths();
}

void TouchGrid::setRowTwips(int twips)
{
    m_rowTwips = twips;
    applyWidths();
}

void TouchGrid::setHeaderTwips(int twips)
{
    m_headerTwips = twips;
    applyWidths();
}

void TouchGrid::setColumnRightAligned(int column, bool right)
{
    if (column < 1) {
        return;
    }
    if (m_rightAligned.size() < column) {
        m_rightAligned.resize(column);
    }
    m_rightAligned[column - 1] = right;
}

void TouchGrid::setColumnShown(int column, bool shown)
{
    setColumnHidden(column - 1, !shown);
}

bool TouchGrid::columnShown(int column) const
{
    return column >= 1 && column <= columnCount() && !isColumnHidden(column - 1);
}

int TouchGrid::firstVisibleColumn() const
{
    for (int c = 1; c <= columnCount(); ++c) {
        if (columnShown(c)) {
            return c;
        }
    }
    return 0;
}

void TouchGrid::setActiveCell(int column, int row)
{
    m_activeColumn = column;
    m_activeRow = row;
    // The given values are kept even when they lie outside the grid, so activeColumn and activeRow
    // return them, and the view then has no current cell.
    if (column < 1 || row < 1 || column > columnCount() || row > rowCount()) {
        setCurrentCell(-1, -1);
        clearSelection();
        return;
    }
    setCurrentCell(row - 1, column - 1);
}

void TouchGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Widths are recomputed after each resize, so they pick up the scale in force at that time.
    applyWidths();
}

void TouchGrid::applyWidths()
{
    // Widths follow the screen's scale like every placed control.
    const double scale = Twips::scaleOf(this);
    for (int c = 1; c <= columnCount(); ++c) {
        setColumnWidth(c - 1, Twips::toPixels(int(columnUnits(c) * kTwipsPerWidthUnit), scale));
    }
    verticalHeader()->setDefaultSectionSize(Twips::toPixels(m_rowTwips, scale));
    // A minimum of 1 keeps short rows from being held at the header's minimum height.
    verticalHeader()->setMinimumSectionSize(1);
    // With no header height set, the header keeps its own height.
    if (m_headerTwips > 0) {
        horizontalHeader()->setFixedHeight(Twips::toPixels(m_headerTwips, scale));
    }
}
