/*
 * Wraps a SpreadModel in a QTableView and converts the program's 1-based (column, row) addresses
 * into the 0-based ones the model and view use. It also turns the model's edits and the view's
 * clicks back into 1-based signals. Joined cells are kept in m_joins as well as in the view's
 * spans: while redraw is off only the list grows, and applyJoins rebuilds every span from it when
 * redraw comes back on or rows are cut. setRedraw pairs the view's update switch with the model's
 * batch, so a large fill ends in one model reset and one repaint.
 */
#include "SpreadView.h"

#include "SpreadModel.h"

#include <QApplication>
#include <QHeaderView>
#include <cmath>

namespace {
// Converts points to pixels at 96 dpi, rounded to the nearest pixel: 12 points give 16 pixels, and
// 7.5 points give 10.
int pointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}
} // namespace

SpreadView::SpreadView(int columns, QWidget* parent)
    : QTableView(parent), m_model(new SpreadModel(columns, this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    // Rows keep the default height that setRowHeightPoints sets, and the user cannot drag them to
    // another height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt reports 0-based indexes, so both signals add 1 to match the program's addressing.
    connect(m_model, &SpreadModel::edited, this,
            [this](int column, int row) { emit cellEdited(column + 1, row + 1); });
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit cellClicked(index.column() + 1, index.row() + 1); });
}

SpreadView::~SpreadView() = default;

int SpreadView::columnCount() const
{
    return m_model->columnCount();
}

int SpreadView::rowCount() const
{
    return m_model->rowCount();
}

void SpreadView::setRowCount(int rows)
{
    // Measured before setRows changes the count.
    const bool shrinks = rows < rowCount();
    m_model->setRows(rows);
    if (shrinks) {
        // A join is dropped when its last row passes the new count. With rows 10, a join from row
        // 9 over 3 rows ends at 11 and goes, while one over 2 rows ends at 10 and stays.
        m_joins.erase(std::remove_if(m_joins.begin(), m_joins.end(),
                                     [rows](const Join& j) { return j.row + j.rows - 1 > rows; }),
                      m_joins.end());
        // Lays the spans again from the trimmed list. While redraw is off this does nothing, and
        // setRedraw applies the spans later.
        applyJoins();
    }
}

int SpreadView::appendRow(const QStringList& texts)
{
    // Adds 1 to the model's 0-based result to give the row number.
    return m_model->appendRow(texts) + 1;
}

QString SpreadView::text(int column, int row) const
{
    return m_model->text(column - 1, row - 1);
}

void SpreadView::setText(int column, int row, const QString& value)
{
    m_model->setText(column - 1, row - 1, value);
}

void SpreadView::setHeading(int column, const QString& text)
{
    m_model->setHeading(column - 1, text);
}

QString SpreadView::heading(int column) const
{
    return m_model->heading(column - 1);
}

void SpreadView::setColumnWidthChars(int column, double characters)
{
    // Characters are measured by the width of '0' in the view's font, plus 6 pixels: 10 characters
    // at 7 pixels per '0' give 76.
    const int pixels =
        static_cast<int>(std::lround(characters * fontMetrics().horizontalAdvance(QLatin1Char('0')))) + 6;
    setColumnWidth(column - 1, pixels);
}

void SpreadView::setColumnHiddenAt(int column, bool hidden)
{
    setColumnHidden(column - 1, hidden);
}

bool SpreadView::isColumnHiddenAt(int column) const
{
    return isColumnHidden(column - 1);
}

void SpreadView::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_model->setColumnAlignment(column - 1, alignment);
}

void SpreadView::setRowHeightPoints(double points)
{
    // Lowering the minimum first lets a row height below the header's own minimum take effect.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pointsToPixels(points));
}

void SpreadView::setHeadingHeightPoints(double points)
{
    horizontalHeader()->setFixedHeight(pointsToPixels(points));
}

void SpreadView::setBlockColours(int column1, int row1, int column2, int row2, const QColor& back,
                                 const QColor& fore)
{
    m_model->setColours(column1 - 1, row1 - 1, column2 - 1, row2 - 1, back, fore);
}

void SpreadView::setBlockAlignment(int column1, int row1, int column2, int row2, Qt::Alignment alignment)
{
    m_model->setAlignment(column1 - 1, row1 - 1, column2 - 1, row2 - 1, alignment);
}

QColor SpreadView::backColour(int column, int row) const
{
    return m_model->back(column - 1, row - 1);
}

QColor SpreadView::foreColour(int column, int row) const
{
    return m_model->fore(column - 1, row - 1);
}

Qt::Alignment SpreadView::alignmentAt(int column, int row) const
{
    return m_model->alignment(column - 1, row - 1);
}

void SpreadView::joinCells(int column, int row, int columns, int rows)
{
    // A block of one cell is no join.
    if (columns < 1 || rows < 1 || (columns == 1 && rows == 1) || !m_model->contains(column - 1, row - 1)) {
        return;
    }
    // The join is stored in 1-based terms. The span is set now only while redraw is on; otherwise
    // applyJoins sets it when redraw returns.
    m_joins.append({column, row, columns, rows});
    if (m_redraw) {
        setSpan(row - 1, column - 1, rows, columns);
    }
}

int SpreadView::joinedRows(int column, int row) const
{
    // With redraw on, the view's span is current. During a batch the spans lag behind m_joins, so
    // the list is searched instead, and only a join that starts exactly at (column, row) counts.
    if (m_redraw) {
        return rowSpan(row - 1, column - 1);
    }
    for (const Join& j : m_joins) {
        if (j.column == column && j.row == row) {
            return j.rows;
        }
    }
    return 1;
}

void SpreadView::setCellEditable(int column, int row, bool editable)
{
    m_model->setEditable(column - 1, row - 1, editable);
}

bool SpreadView::isCellEditable(int column, int row) const
{
    return m_model->editable(column - 1, row - 1);
}

void SpreadView::commitEdit()
{
    // Outside an edit there is no editor to commit.
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    // The widget holding focus is taken as the open editor. It is committed only if it lies inside
    // this view, so focus elsewhere is left alone.
    QWidget* editor = QApplication::focusWidget();
    if (editor && isAncestorOf(editor)) {
        commitData(editor);
        // NoHint closes the editor without moving to another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void SpreadView::setRedraw(bool on)
{
    if (on == m_redraw) {
        return;
    }
    m_redraw = on;
    // Updates stop before the batch begins, so nothing is drawn from a half-filled model.
    if (!on) {
        setUpdatesEnabled(false);
        m_model->beginBatch();
        return;
    }
    // The batch ends first so the spans are laid on the final rows, and updates resume last so the
    // grid is drawn once.
    m_model->endBatch();
    applyJoins();
    setUpdatesEnabled(true);
}

void SpreadView::applyJoins()
{
    if (!m_redraw) {
        return;
    }
    // Spans are rebuilt from nothing, so a join removed from m_joins loses its span too.
    clearSpans();
    for (const Join& j : m_joins) {
        setSpan(j.row - 1, j.column - 1, j.rows, j.columns);
    }
}
