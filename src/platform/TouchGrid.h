#pragma once

#include <QTableWidget>

// The visible spreadsheet grid of the touch panels: text cells addressed 1-based by
// (column, row) like the program's grids, column widths in the grid's width units, one touch
// reported per cell. Header touches are not cell touches.
class TouchGrid : public QTableWidget
{
    Q_OBJECT

public:
    // One width unit of the grid in twips (about one character of its font).
    static constexpr int kTwipsPerWidthUnit = 100;

    explicit TouchGrid(QWidget* parent = nullptr, const QString& objectName = QString());

    // Column and row counts; new columns take their set widths at once.
    void setColumns(int columns);
    void setRows(int rows);

    // Empty for a cell outside the grid or never written.
    QString text(int column, int row) const;
    // Writes outside the grid are ignored.
    void setText(int column, int row, const QString& value);

    // Width in units; 0 gives the default width.
    void setColumnUnits(int column, double units);
    double columnUnits(int column) const;
    void setDefaultColumnUnits(double units);
    void setRowTwips(int twips);
    // Height of the column header row.
    void setHeaderTwips(int twips);
    void setColumnRightAligned(int column, bool right);
    // 1-based; hides or shows one column.
    void setColumnShown(int column, bool shown);
    bool columnShown(int column) const;
    // The first column that is not hidden; 0 when every column is.
    int firstVisibleColumn() const;

    // (0, 0) clears the active cell.
    void setActiveCell(int column, int row);
    int activeColumn() const { return m_activeColumn; }
    int activeRow() const { return m_activeRow; }

signals:
    void cellTouched(int column, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidths();

    QVector<double> m_units;
    QVector<bool> m_rightAligned;
    double m_defaultUnits = 9;
    int m_rowTwips = 450;
    int m_headerTwips = 0;
    int m_activeColumn = 0;
    int m_activeRow = 0;
};
