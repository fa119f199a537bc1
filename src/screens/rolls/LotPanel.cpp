/*
 * Builds the lot panel: captions, a search box with its button, a TouchGrid of lot numbers, page
 * buttons and a close button. attach() wires a LotChoice to the panel. The choice's cleared and
 * listed signals drive clearCells and showListing, its search signals clear or focus the box, and
 * searchRequested goes back to LotChoice::search. showListing keeps the listing in m_listing,
 * which paging and cell touches read later. Touching any cell closes the panel; when the cell
 * holds a lot number, lotChosen is emitted first.
 */
#include "LotPanel.h"

#include "core/rolls/RollListTexts.h"
#include "core/terminal/LotChoice.h"
#include "platform/PlacedControls.h"
#include "platform/ThreeDButton.h"
#include "platform/TouchGrid.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace {
// Everything stays left of the right-hand machine buttons that reach over the panel.
constexpr int kUsableWidth = 8040;
constexpr int kRowTwips = 450;
// One page of columns converted from width units to twips, with 30 twips more; the grid is centred
// on it inside kUsableWidth.
constexpr int kGridWidth =
    int(LotList::kColumnsPerPage * LotList::kColumnWidth) * TouchGrid::kTwipsPerWidthUnit + 30;

} // namespace

LotPanel::LotPanel(QWidget* parent) : ThreeDPanel(parent, QStringLiteral("sspLot_IN"))
{
    using namespace RollListTexts;
    setBevel(Bevel::Inset);
    setBevelWidth(1);

    PlacedControls::label(this, QStringLiteral("sspLot_HEAD_KOR"), kLotHeadKor, 0, 60, kUsableWidth, 480, 18,
                          true);
    PlacedControls::label(this, QStringLiteral("sspLot_HEAD_ENG"), kLotHeadEng, 0, 540, kUsableWidth, 330,
                          12);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("TxtLot_Search"));
    Twips::place(m_search, 60, 960, 5040, 660);
    Twips::setFontPoints(m_search, 16);
    m_searchButton =
        PlacedControls::button(this, QStringLiteral("btnLot_Search"), kLotSearch, 5160, 960, 2820, 660, 12);

    m_grid = new TouchGrid(this, QStringLiteral("ssLot"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setDefaultColumnUnits(LotList::kColumnWidth);
    m_grid->setRowTwips(kRowTwips);
    m_grid->setColumns(LotList::kColumnsPerPage);
    m_grid->setRows(LotList::kRows);
    // Left edge (8040 - kGridWidth) / 2 centres the grid; the height is kRows rows of 450 twips
    // plus 30.
    Twips::place(m_grid, (kUsableWidth - kGridWidth) / 2, 1740, kGridWidth, LotList::kRows * kRowTwips + 30);
    Twips::setFontPoints(m_grid, 14);

    m_move[0] =
        PlacedControls::button(this, QStringLiteral("cmdLOT_MOVE_0"), kPreviousPage, 60, 6480, 1380, 900, 20);
    m_pageLabel = PlacedControls::label(this, QStringLiteral("lblLOT_PAGE"), kLotPageDesign, 1500, 6480, 1560,
                                        900, 16, true);
    m_move[1] =
        PlacedControls::button(this, QStringLiteral("cmdLOT_MOVE_1"), kNextPage, 3120, 6480, 1380, 900, 20);
    m_close = PlacedControls::button(this, QStringLiteral("btnLot_Close"), kClose, 5880, 6480, 2100, 900, 13);

    // The box's text is sent as typed, without trimming.
    connect(m_searchButton, &ThreeDButton::clicked, this, [this] { emit searchRequested(m_search->text()); });
    connect(m_move[0], &ThreeDButton::clicked, this, [this] { onMove(0); });
    connect(m_move[1], &ThreeDButton::clicked, this, [this] { onMove(1); });
    connect(m_grid, &TouchGrid::cellTouched, this, &LotPanel::onCellTouched);
    connect(m_close, &ThreeDButton::clicked, this, &LotPanel::closeRequested);
}

void LotPanel::attach(LotChoice& lots)
{
    connect(&lots, &LotChoice::cleared, this, &LotPanel::clearCells);
    connect(&lots, &LotChoice::listed, this, &LotPanel::showListing);
    connect(&lots, &LotChoice::searchCleared, m_search, &QLineEdit::clear);
    connect(&lots, &LotChoice::searchTextWanted, this, [this] { m_search->setFocus(); });
    connect(this, &LotPanel::searchRequested, &lots, &LotChoice::search);
}

void LotPanel::clearCells()
{
    // Dropping every row and adding kRows back is how the cells are emptied; the column count and
    // the page controls are left alone.
    m_grid->setRows(0);
    m_grid->setRows(LotList::kRows);
    // The old lots go with the cells.
    m_listing.lots.clear();
}

void LotPanel::showListing(const LotList::Listing& listing)
{
    m_listing = listing;
    // Repaints are held off while every cell is written and resumed once the columns are set.
    m_grid->setUpdatesEnabled(false);
    m_grid->setColumns(m_listing.columns);
    for (int i = 0; i < m_listing.lots.size(); ++i) {
        // Lots fill column by column, 1-based: with ten rows, lot 23 lands in column 3, row 4.
        m_grid->setText(1 + i / LotList::kRows, 1 + i % LotList::kRows, m_listing.lots.at(i).lotNo);
    }
    if (m_listing.paged) {
        setPagingShown(true);
        sbShowLotPage(m_listing.firstColumn);
    } else {
        setPagingShown(false);
        for (int c = 1; c <= m_listing.columns; ++c) {
            m_grid->setColumnShown(c, c <= LotList::kColumnsPerPage);
        }
    }
    m_grid->setUpdatesEnabled(true);
    // Set after updates resume, so the active cell is drawn.
    m_grid->setActiveCell(m_listing.activeColumn, m_listing.activeRow);
}

void LotPanel::sbShowLotPage(int firstColumn)
{
    // The page label and which buttons are enabled come from the first column and the listing's
    // column count.
    const LotList::Page p = LotList::page(firstColumn, m_listing.columns);
    for (int c = 1; c <= m_grid->columnCount(); ++c) {
        // Only kColumnsPerPage columns from firstColumn stay visible: with two to a page,
        // firstColumn 3 shows columns 3 and 4.
        m_grid->setColumnShown(c, c >= firstColumn && c < firstColumn + LotList::kColumnsPerPage);
    }
    m_pageLabel->setText(p.label);
    m_move[0]->setEnabled(p.previousEnabled);
    m_move[1]->setEnabled(p.nextEnabled);
}

void LotPanel::setPagingShown(bool shown)
{
    m_pageLabel->setVisible(shown);
    m_move[0]->setVisible(shown);
    m_move[1]->setVisible(shown);
}

void LotPanel::onMove(int index)
{
    // The target is worked out from the column now leftmost on screen; index 0 is the previous
    // button and 1 the next.
    sbShowLotPage(LotList::moveTarget(m_grid->firstVisibleColumn(), index, m_listing.columns));
}

void LotPanel::onCellTouched(int column, int row)
{
    const LotList::Lot lot = m_listing.at(column, row);
    const QString lotNo = lot.lotNo.trimmed();
    // A blank cell gives no lotChosen, but the panel still asks to close.
    if (!lotNo.isEmpty()) {
        emit lotChosen(lotNo, lot.passCom.trimmed());
    }
    emit closeRequested();
}
