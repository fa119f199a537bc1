#pragma once

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <QVector>

class SpreadModel;

// The visible spreadsheet grid of a screen, reduced to what the program asks of it: a fixed number of
// text columns with headings and widths, cells addressed 1-based by (column, row), cell colours and
// alignment, joined cells, editable cells, and a redraw switch so that a large fill is drawn once.
class SpreadView : public QTableView
{
    Q_OBJECT

public:
    explicit SpreadView(int columns, QWidget* parent = nullptr);
    ~SpreadView() override;

    int columnCount() const;
    int rowCount() const;
    // New rows are empty; rows beyond the count go, with the joins that reach them.
    void setRowCount(int rows);
    // Adds a row with the texts of columns 1.. and returns its number.
    int appendRow(const QStringList& texts);

    // Empty text outside the grid; writes outside it are ignored.
    QString text(int column, int row) const;
    void setText(int column, int row, const QString& value);

    void setHeading(int column, const QString& text);
    QString heading(int column) const;
    // Width in characters of the grid's font; hidden columns keep theirs.
    void setColumnWidthChars(int column, double characters);
    void setColumnHiddenAt(int column, bool hidden);
    bool isColumnHiddenAt(int column) const;
    // Alignment of a column's cells unless a cell has its own.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Row and heading heights in points.
    void setRowHeightPoints(double points);
    void setHeadingHeightPoints(double points);

    // A block of cells from (column1, row1) to (column2, row2), both corners included.
    void setBlockColours(int column1, int row1, int column2, int row2, const QColor& back,
                         const QColor& fore);
    void setBlockAlignment(int column1, int row1, int column2, int row2, Qt::Alignment alignment);
    // Invalid when the cell keeps the grid's own colour.
    QColor backColour(int column, int row) const;
    QColor foreColour(int column, int row) const;
    Qt::Alignment alignmentAt(int column, int row) const;

    // Joins a block into one cell whose text is the first cell's.
    void joinCells(int column, int row, int columns, int rows);
    // Rows covered by the joined cell that starts at (column, row); 1 for a cell of its own.
    int joinedRows(int column, int row) const;

    void setCellEditable(int column, int row, bool editable);
    bool isCellEditable(int column, int row) const;
    // Ends an edit in progress, keeping what was typed.
    void commitEdit();

    // Off: changes are kept but neither drawn nor announced cell by cell; on again draws them once.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }

signals:
    // The user changed a cell's text (not the program).
    void cellEdited(int column, int row);
    void cellClicked(int column, int row);

private:
    struct Join
    {
        int column;
        int row;
        int columns;
        int rows;
    };

    void applyJoins();

    SpreadModel* m_model;
    QVector<Join> m_joins;
    bool m_redraw = true;
};
