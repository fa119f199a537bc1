#pragma once

#include "core/workers/WorkerList.h"
#include "platform/ThreeDPanel.h"

class QLabel;
class WorkerChoice;
class ThreeDButton;
class TouchGrid;

// The worker panel SP7 (its content): the seven team buttons, the workers of one team as touch
// cells in SS2 (a hidden code column beside each shown name), two pages at most. It draws and
// pages the list it is given; where a chosen worker's code goes is the terminal's business.
class WorkerPanel : public ThreeDPanel
{
    Q_OBJECT

public:
    explicit WorkerPanel(QWidget* parent = nullptr);

    // Draws what the choice lists and forwards the team buttons to it.
    void attach(WorkerChoice& workers);
    // The listed team's button hides, the others show.
    void hideTeam(int team);
    // An empty grid; the page label and buttons stay as they were.
    void clearCells();
    void showListing(const WorkerList::Listing& listing);
    // Page 1 (columns 1..8) or 2 (columns 9..16), with the page label and buttons.
    void showPage(int page);

signals:
    // Team button 1..7.
    void teamChosen(int index);
    // A worker's cell was touched: the code (trimmed) and the shown text.
    void workerChosen(const QString& code, const QString& displayText);
    // A cell was touched (after workerChosen when it held a worker) or BTNCLOSE pressed.
    void closeRequested();

private:
    void onCellTouched(int column, int row);

    WorkerList::Listing m_listing;

    QVector<ThreeDButton*> m_teams;
    TouchGrid* m_grid = nullptr;
    ThreeDButton* m_move[2] = {nullptr, nullptr};
    QLabel* m_pageLabel = nullptr;
    ThreeDButton* m_close = nullptr;
};
