#pragma once

#include "core/rolls/LotList.h"
#include "platform/ThreeDPanel.h"

class LotChoice;
class QLabel;
class QLineEdit;
class ThreeDButton;
class TouchGrid;

// The lot panel sspLot (its content): the lots the terminal lists for the roll's order, ten to a
// column and two columns to a page, a search box that the keypads type into, and the page buttons.
// It draws and pages the list it is given; what a chosen lot changes is the terminal's business.
class LotPanel : public ThreeDPanel
{
    Q_OBJECT

public:
    explicit LotPanel(QWidget* parent = nullptr);

    // Draws what the choice lists and forwards the search button to it.
    void attach(LotChoice& lots);
    // An empty grid; the page label and buttons stay as they were.
    void clearCells();
    // The lots placed, on the page of the current lot.
    void showListing(const LotList::Listing& listing);
    // Shows the page that starts at a column.
    void sbShowLotPage(int firstColumn);

    // The keypads type into the search box.
    QLineEdit* TxtLot_Search() const { return m_search; }

signals:
    // The search button, with the search box's text.
    void searchRequested(const QString& text);
    // A cell with a lot was touched (values trimmed).
    void lotChosen(const QString& lotNo, const QString& passCom);
    // A cell was touched (after lotChosen when it held a lot) or the close button pressed.
    void closeRequested();

private:
    void onMove(int index);
    void onCellTouched(int column, int row);
    void setPagingShown(bool shown);

    LotList::Listing m_listing;

    QLineEdit* m_search = nullptr;
    ThreeDButton* m_searchButton = nullptr;
    TouchGrid* m_grid = nullptr;
    ThreeDButton* m_move[2] = {nullptr, nullptr};
    QLabel* m_pageLabel = nullptr;
    ThreeDButton* m_close = nullptr;
};
