#pragma once

#include "core/workers/WorkerList.h"
#include "platform/ThreeDPanel.h"

class DbSession;
class QLabel;
class ThreeDButton;
class TouchGrid;

// The worker panel SP7 (its content): the seven team buttons, the workers of one team as touch
// cells in SS2 (a hidden code column beside each shown name), two pages at most. It lists and
// pages by itself; where a chosen worker's code goes is the screen's business.
class WorkerPanel : public ThreeDPanel
{
    Q_OBJECT

public:
    explicit WorkerPanel(QWidget* parent = nullptr);

    void setSession(DbSession* session) { m_session = session; }

    // Opening: the chosen department's team ("01".."07"; its team button hides, the others
    // show) and its workers; currentWorker is LBLWORKER's text, whose cell becomes active.
    void open(const QString& deptCode, const QString& currentWorker);
    // Lists a team's workers. A refused query shows the server message and leaves the grid as it
    // was; more than 80 workers show the too-many message and the first 80.
    WorkerList::Result::Status sbLoadWorkers(const QString& teamCode);
    // Page 1 (columns 1..8) or 2 (columns 9..16), with the page label and buttons.
    void showPage(int page);

    const WorkerList::Listing& listing() const { return m_listing; }

    // 1..7.
    ThreeDButton* cmdWORKER_TEAM(int index) const;
    TouchGrid* SS2() const { return m_grid; }
    // 0: next page (right), 1: previous page (left).
    ThreeDButton* cmdMOVE(int index) const { return m_move[index == 0 ? 0 : 1]; }
    QLabel* lblEMP_PAGE() const { return m_pageLabel; }
    ThreeDButton* BTNCLOSE() const { return m_close; }

signals:
    // A worker's cell was touched: the code (trimmed) and the shown text.
    void workerChosen(const QString& code, const QString& displayText);
    // A cell was touched (after workerChosen when it held a worker) or BTNCLOSE pressed.
    void closeRequested();

private:
    void onTeam(int index);
    void onCellTouched(int column, int row);

    DbSession* m_session = nullptr;
    QString m_currentWorker;
    WorkerList::Listing m_listing;

    QVector<ThreeDButton*> m_teams;
    TouchGrid* m_grid = nullptr;
    ThreeDButton* m_move[2] = {nullptr, nullptr};
    QLabel* m_pageLabel = nullptr;
    ThreeDButton* m_close = nullptr;
};
