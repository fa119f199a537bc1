#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

// The cells of a SpreadView: texts, colours, alignment and edit flags of a fixed number of columns
// (at most kMaxColumns). In a batch (redraw off) changes are stored without a signal per cell; the
// batch ends with one reset.
//
// A grid holds tens of thousands of rows: a row keeps its texts in one string, and colours and
// alignment only when some cell of it has them.
class SpreadModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kMaxColumns = 64;

    explicit SpreadModel(int columns, QObject* parent = nullptr);
    ~SpreadModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // 0-based below.
    void setRows(int rows);
    int appendRow(const QStringList& texts);
    bool contains(int column, int row) const;
    QString text(int column, int row) const;
    void setText(int column, int row, const QString& value);
    void setHeading(int column, const QString& text);
    QString heading(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColours(int column1, int row1, int column2, int row2, const QColor& back, const QColor& fore);
    void setAlignment(int column1, int row1, int column2, int row2, Qt::Alignment alignment);
    QColor back(int column, int row) const;
    QColor fore(int column, int row) const;
    Qt::Alignment alignment(int column, int row) const;
    void setEditable(int column, int row, bool editable);
    bool editable(int column, int row) const;

    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_batch; }

signals:
    // A cell's text changed through the view's editor.
    void edited(int column, int row);

private:
    struct CellStyle
    {
        QRgb back = 0;
        QRgb fore = 0;
        quint16 alignment = 0;
        bool hasBack = false;
        bool hasFore = false;
    };

    struct Row
    {
        // The cells' texts one after the other; cell c ends at ends[c].
        QString texts;
        std::unique_ptr<quint32[]> ends;
        // Null while no cell of the row has a colour or an alignment of its own.
        std::unique_ptr<CellStyle[]> styles;
        quint64 editable = 0;
    };

    Row emptyRow() const;
    QString cellText(const Row& row, int column) const;
    void setCellText(Row& row, int column, const QString& value);
    CellStyle* styledCell(Row& row, int column);
    const CellStyle* style(int column, int row) const;
    void changed(int column1, int row1, int column2, int row2);

    int m_columns;
    std::vector<Row> m_rows;
    QStringList m_headings;
    QVector<Qt::Alignment> m_columnAlignment;
    bool m_batch = false;
};
