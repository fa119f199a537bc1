#pragma once

#include "core/rolls/LotList.h"
#include "platform/ThreeDPanel.h"

class DbSession;
class QLabel;
class QLineEdit;
class ThreeDButton;
class TouchGrid;

// The lot panel sspLot (its content): the lots the database accepts for the roll's order, ten
// to a column and two columns to a page, a search box that the keypads type into, and the page
// buttons. It lists and pages by itself; what a chosen lot changes is the screen's business.
class LotPanel : public ThreeDPanel
{
    Q_OBJECT

public:
    explicit LotPanel(QWidget* parent = nullptr);

    // The screen's database session; nothing is listed without one.
    void setSession(DbSession* session) { m_session = session; }

    // Opening: keeps the order's key, the job date (LBLDATE) and the entry's lot (LBLLOT_NO),
    // lists with an empty search and empties the search box.
    LotList::Result::Status open(const LotList::QueryKey& key, const QString& jobDate,
                                 const QString& currentLot);
    // Empties the grid, runs the lot procedure (the search procedure for a non-empty text) and
    // shows the page of the current lot. A refused call or an unreadable result shows its
    // message; an empty result leaves the page label and buttons as they were.
    LotList::Result::Status sbLoadLotList(const QString& search);
    // Shows the page that starts at a column.
    void sbShowLotPage(int firstColumn);

    const LotList::Listing& listing() const { return m_listing; }

    QLineEdit* TxtLot_Search() const { return m_search; }
    TouchGrid* ssLot() const { return m_grid; }
    QLabel* lblLOT_PAGE() const { return m_pageLabel; }
    ThreeDButton* cmdLOT_MOVE(int index) const { return m_move[index == 0 ? 0 : 1]; }
    ThreeDButton* btnLot_Search() const { return m_searchButton; }
    ThreeDButton* btnLot_Close() const { return m_close; }

signals:
    // A list with at least one lot was loaded: the keypads now type into the search box.
    void lotsListed();
    // A cell with a lot was touched (values trimmed).
    void lotChosen(const QString& lotNo, const QString& passCom);
    // A cell was touched (after lotChosen when it held a lot) or the close button pressed.
    void closeRequested();

private:
    void onSearch();
    void onMove(int index);
    void onCellTouched(int column, int row);
    void setPagingShown(bool shown);

    DbSession* m_session = nullptr;
    LotList::QueryKey m_key;
    QString m_jobDate;
    QString m_currentLot;
    LotList::Listing m_listing;

    QLineEdit* m_search = nullptr;
    ThreeDButton* m_searchButton = nullptr;
    TouchGrid* m_grid = nullptr;
    ThreeDButton* m_move[2] = {nullptr, nullptr};
    QLabel* m_pageLabel = nullptr;
    ThreeDButton* m_close = nullptr;
};
