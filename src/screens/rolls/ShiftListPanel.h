#pragma once

#include "core/rolls/ShiftList.h"
#include "platform/ThreeDPanel.h"

#include <QVector>

class QLabel;
class ThreeDButton;
class TouchGrid;

// The shift production list SP6 (its content): the grid SS1 with the machine's rolls of one
// shift, the roll count SPCNT, the weight total SPKG and the back button BTNBEFORE. The list
// buttons that fill it (BTNSNOW, BTNSBEFORE) are on the order board, the correction buttons
// on the roll entry.
class ShiftListPanel : public ThreeDPanel
{
    Q_OBJECT

public:
    explicit ShiftListPanel(QWidget* parent = nullptr);

    // Empties SS1 and shows a list's rolls and totals. A list that could not be read leaves the
    // totals as they were; an empty list shows zero totals.
    void showList(const ShiftList::Result& list);

    int rollCount() const { return int(m_rolls.size()); }
    // 1-based row of SS1; rows outside the list give an empty roll.
    ShiftRoll roll(int row) const;
    // Replaces a listed roll (a corrected lot, PASS_COM or worker) and redraws its row.
    void setRoll(int row, const ShiftRoll& roll);

    TouchGrid* SS1() const { return m_grid; }
    ThreeDPanel* SPCNT() const { return m_count; }
    ThreeDPanel* SPKG() const { return m_kg; }
    ThreeDButton* BTNBEFORE() const { return m_before; }
    // The shown shift's report.
    ThreeDButton* BTNREPORT() const { return m_report; }

signals:
    // A listed roll's cell was touched (header touches are not).
    void rollChosen(int row);
    void backRequested();
    void reportRequested();

private:
    void showTotals(int rolls, double kg);
    void drawRow(int row);

    QVector<ShiftRoll> m_rolls;
    TouchGrid* m_grid = nullptr;
    ThreeDPanel* m_count = nullptr;
    ThreeDPanel* m_kg = nullptr;
    ThreeDButton* m_before = nullptr;
    ThreeDButton* m_report = nullptr;
};
