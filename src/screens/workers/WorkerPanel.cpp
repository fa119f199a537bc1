/*
 * Builds the worker panel's content in twips: a two-line heading, one button per team, a touch
 * grid of code and name column pairs, and the paging and close buttons under it. attach ties it to
 * a WorkerChoice, which fills the grid through showListing, empties it through clearCells and
 * hides the listed team's button through hideTeam; team button clicks go back to it as chooseTeam.
 * showListing keeps the listing, so a later cell touch can take the code from the column left of
 * the touched name. showPage changes only which name columns show and the state of the paging
 * controls.
 */
#include "WorkerPanel.h"

#include "core/terminal/WorkerChoice.h"
#include "core/workers/WorkerTeams.h"
#include "core/workers/WorkerTexts.h"
#include "platform/PlacedControls.h"
#include "platform/ThreeDButton.h"
#include "platform/TouchGrid.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QLabel>

namespace {
// Width the headings span and the grid is centred in, e.g. grid x = (8040 - kGridWidth) / 2.
constexpr int kUsableWidth = 8040;
// Row height; the grid is made exactly kRows rows of this plus 30 high, so every row shows without
// a scroll bar.
constexpr int kRowTwips = 450;
// One page: three names of width 18 and the last of 22.
constexpr int kGridWidth =
    int(3 * WorkerList::kNameWidth + WorkerList::kLastNameWidth) * TouchGrid::kTwipsPerWidthUnit + 30;

} // namespace

WorkerPanel::WorkerPanel(QWidget* parent) : ThreeDPanel(parent, QStringLiteral("SP7_IN"))
{
    using namespace WorkerTexts;
    setBevel(Bevel::Inset);
    setBevelWidth(1);

    PlacedControls::label(this, QStringLiteral("SP7_HEAD_KOR"), kHeadKor, 0, 30, kUsableWidth, 450, 16, true);
    PlacedControls::label(this, QStringLiteral("SP7_HEAD_ENG"), kHeadEng, 0, 450, kUsableWidth, 300, 11);

    // Team numbers start at 1; button i sits at x = 60 + 1140 * (i - 1) and is 1080 wide, so i = 7
    // starts at 6900 and ends at 7980, inside the 8040 usable width.
    for (int i = 1; i <= WorkerTeams::kTeams; ++i) {
        auto* team = PlacedControls::button(this, QStringLiteral("cmdWORKER_TEAM_%1").arg(i),
                                            kTeamFace.arg(i), 60 + 1140 * (i - 1), 810, 1080, 600, 10);
        // i is captured by value, so each button emits its own 1-based team number.
        connect(team, &ThreeDButton::clicked, this, [this, i] { emit teamChosen(i); });
        // Kept in team order: index i - 1 is team i, which hideTeam relies on.
        m_teams.append(team);
    }

    m_grid = new TouchGrid(this, QStringLiteral("SS2"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setRowTwips(kRowTwips);
    m_grid->setColumns(WorkerList::kColumns);
    m_grid->setRows(WorkerList::kRows);
    // Columns count from 1; even columns hold names and stay visible on their page, odd ones hold
    // codes and are always hidden; only the last column takes the wider name width.
    for (int c = 1; c <= WorkerList::kColumns; ++c) {
        const bool name = c % 2 == 0;
        m_grid->setColumnUnits(c, c == WorkerList::kColumns ? WorkerList::kLastNameWidth
                                                            : WorkerList::kNameWidth);
        m_grid->setColumnShown(c, name && c < WorkerList::kSecondPageColumn);
    }
    Twips::place(m_grid, (kUsableWidth - kGridWidth) / 2, 1500, kGridWidth,
                 WorkerList::kRows * kRowTwips + 30);
    Twips::setFontPoints(m_grid, 9);

    // m_move[1] goes back to page 1 and m_move[0] forward to page 2; showPage enables each only on
    // the page it leaves.
    m_move[1] =
        PlacedControls::button(this, QStringLiteral("cmdMOVE_1"), kPreviousPage, 60, 6150, 1380, 780, 20);
    m_pageLabel = PlacedControls::label(this, QStringLiteral("lblEMP_PAGE"), QString(), 1500, 6150, 1560, 780,
                                        16, true);
    m_move[0] =
        PlacedControls::button(this, QStringLiteral("cmdMOVE_0"), kNextPage, 3120, 6150, 1380, 780, 20);
    m_close = PlacedControls::button(this, QStringLiteral("BTNCLOSE"), kClose, 5880, 6150, 2100, 780, 13);

    // Each button goes to a fixed page instead of stepping, as there are two pages at most.
    connect(m_move[0], &ThreeDButton::clicked, this, [this] { showPage(2); });
    connect(m_move[1], &ThreeDButton::clicked, this, [this] { showPage(1); });
    connect(m_grid, &TouchGrid::cellTouched, this, &WorkerPanel::onCellTouched);
    connect(m_close, &ThreeDButton::clicked, this, &WorkerPanel::closeRequested);
}

// Call once per WorkerChoice; each further call adds another connection, so each signal would be
// handled again.
void WorkerPanel::attach(WorkerChoice& workers)
{
    connect(&workers, &WorkerChoice::hiddenTeamChanged, this, &WorkerPanel::hideTeam);
    connect(&workers, &WorkerChoice::cleared, this, &WorkerPanel::clearCells);
    connect(&workers, &WorkerChoice::listed, this, &WorkerPanel::showListing);
    connect(this, &WorkerPanel::teamChosen, &workers, &WorkerChoice::chooseTeam);
}

void WorkerPanel::hideTeam(int team)
{
    // A team number outside 1..size, e.g. 0, leaves every team button visible.
    for (int i = 1; i <= m_teams.size(); ++i) {
        m_teams.at(i - 1)->setVisible(i != team);
    }
}

void WorkerPanel::clearCells()
{
    // m_listing is reset with the grid so a touch before the next listing finds no worker that is
    // no longer shown.
    m_grid->setRows(0);
    m_grid->setRows(WorkerList::kRows);
    m_listing = {};
}

void WorkerPanel::showListing(const WorkerList::Listing& listing)
{
    // Kept for onCellTouched, which reads codes and texts from it rather than from the grid.
    m_listing = listing;
    // Paints once after all cells are filled instead of once per setText.
    m_grid->setUpdatesEnabled(false);
    for (int i = 0; i < m_listing.workers.size(); ++i) {
        const WorkerList::Cell cell = WorkerList::codeCell(i);
        m_grid->setText(cell.column, cell.row, m_listing.workers.at(i).code);
        m_grid->setText(cell.column + 1, cell.row, m_listing.workers.at(i).display);
    }
    // showPage sets the page label, so the unpaged branch must clear the label after calling it.
    if (m_listing.paged) {
        m_move[0]->show();
        m_move[1]->show();
        showPage(m_listing.firstPage);
    } else {
        showPage(1);
        m_pageLabel->clear();
        m_move[0]->hide();
        m_move[1]->hide();
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->setActiveCell(m_listing.active.column, m_listing.active.row);
}

void WorkerPanel::showPage(int page)
{
    // Page 2 starts at kSecondPageColumn, any other value acts as page 1; with kSecondPageColumn
    // 9, page 1 shows columns 2, 4, 6, 8 and page 2 shows 10, 12, 14, 16.
    const int first = page == 2 ? WorkerList::kSecondPageColumn : 1;
    for (int c = 1; c <= WorkerList::kColumns; ++c) {
        m_grid->setColumnShown(c, c % 2 == 0 && c >= first && c < first + WorkerList::kSecondPageColumn - 1);
    }
    m_pageLabel->setText(page == 2 ? WorkerTexts::kSecondPage : WorkerTexts::kFirstPage);
    m_move[0]->setEnabled(page != 2);
    m_move[1]->setEnabled(page == 2);
}

void WorkerPanel::onCellTouched(int column, int row)
{
    // The code sits one column left of the touched name; a touch on a blank code still closes the
    // panel without choosing anyone.
    const QString code = m_listing.codeAt(column - 1, row).trimmed();
    if (!code.isEmpty()) {
        emit workerChosen(code, m_listing.textAt(column, row).trimmed());
    }
    emit closeRequested();
}
