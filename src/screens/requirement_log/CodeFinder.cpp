/*
 * Implements a modal picker over code and name pairs read through RequirementLog. find asks the
 * log for the rows and returns false when it gets none; otherwise it runs the dialog and copies
 * the chosen pair out. m_rows and the table's rows share their indices, and filtering only hides
 * rows, so chooseCurrent maps the current table row straight back to its pair. applyFilter keeps
 * the current cell on the first shown row, and OK is enabled only while a shown row is current.
 */
#include "CodeFinder.h"

#include "Fjfq0107Texts.h"
#include "core/requirement_log/RequirementLog.h"
#include "core/requirement_log/RequirementStatements.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Finger-sized rows and buttons.
constexpr int kRowHeight = 40;
constexpr int kButtonHeight = 52;
constexpr int kFontPixels = 18;
} // namespace

CodeFinder::CodeFinder(const FinderRequest& request, const QVector<CodePair>& rows, QWidget* parent)
    : QDialog(parent), m_request(request), m_rows(rows)
{
    setObjectName(QStringLiteral("CodeFinder"));
    setWindowTitle(request.title);
    setModal(true);
    QFont f = font();
    f.setPixelSize(kFontPixels);
    setFont(f);

    auto* filterLabel = new QLabel(Fjfq0107Texts::kFinderFilter, this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setMinimumHeight(kRowHeight);

    m_list = new QTableWidget(int(rows.size()), 2, this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setHorizontalHeaderLabels({request.codeCaption, request.nameCaption});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Column widths come in characters and are turned into pixels with the width of '0' plus 12: a
    // code width of 8 with a 10-pixel digit gives 92 pixels. A width of zero or less hides the
    // column and adds nothing to the window's width.
    const int charWidth = m_list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int widths[2] = {request.codeWidth, request.nameWidth};
    int listWidth = 0;
    for (int c = 0; c < 2; ++c) {
        m_list->setColumnHidden(c, widths[c] <= 0);
        m_list->setColumnWidth(c, widths[c] * charWidth + 12);
        listWidth += widths[c] > 0 ? widths[c] * charWidth + 12 : 0;
    }
    for (int r = 0; r < rows.size(); ++r) {
        m_list->setItem(r, 0, new QTableWidgetItem(rows[r].code));
        m_list->setItem(r, 1, new QTableWidgetItem(rows[r].name));
    }

    m_ok = new QPushButton(Fjfq0107Texts::kFinderOk, this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setMinimumHeight(kButtonHeight);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(Fjfq0107Texts::kFinderCancel, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setMinimumHeight(kButtonHeight);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // The window is at least 480 pixels wide, or else as wide as the shown columns plus 60 pixels.
    resize(std::max(480, listWidth + 60), 560);

    connect(m_filter, &QLineEdit::textChanged, this, &CodeFinder::applyFilter);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &CodeFinder::chooseCurrent);
    connect(m_list, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_ok->setEnabled(row >= 0 && !m_list->isRowHidden(row)); });
    connect(m_ok, &QPushButton::clicked, this, &CodeFinder::chooseCurrent);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Filtering with empty text shows every row and makes the first one current before the dialog
    // appears.
    applyFilter(QString());
    m_filter->setFocus();
}

bool CodeFinder::find(QWidget* parent, const FinderRequest& request, CodePair& pair, RequirementLog& log)
{
    const std::optional<QVector<CodePair>> rows = log.finderRows(request);
    // An empty optional ends the lookup without showing the dialog, while an empty list still
    // opens it.
    if (!rows) {
        return false;
    }
    CodeFinder finder(request, *rows, parent);
    if (finder.exec() != QDialog::Accepted) {
        return false;
    }
    pair = finder.chosen();
    return true;
}

int CodeFinder::shownRows() const
{
    int shown = 0;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        shown += m_list->isRowHidden(r) ? 0 : 1;
    }
    return shown;
}

void CodeFinder::applyFilter(const QString& text)
{
    // A row matches when its code or name contains the trimmed text in any letter case, so blank
    // text shows every row.
    const QString wanted = text.trimmed();
    int first = -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        const bool shown = wanted.isEmpty() || m_rows[r].code.contains(wanted, Qt::CaseInsensitive) ||
                           m_rows[r].name.contains(wanted, Qt::CaseInsensitive);
        m_list->setRowHidden(r, !shown);
        if (shown && first < 0) {
            first = r;
        }
    }
    if (first >= 0) {
        // The current cell goes to the name column when the code column is hidden.
        m_list->setCurrentCell(first, m_list->isColumnHidden(0) ? 1 : 0);
    } else {
        m_list->setCurrentCell(-1, -1);
    }
    m_ok->setEnabled(first >= 0);
}

void CodeFinder::chooseCurrent()
{
    const int row = m_list->currentRow();
    // Covers both OK and a double click: with no current row, or one the filter hid, nothing is
    // chosen and the dialog stays open.
    if (row < 0 || row >= m_rows.size() || m_list->isRowHidden(row)) {
        return;
    }
    m_chosen = m_rows[row];
    accept();
}
