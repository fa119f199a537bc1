#pragma once

#include "core/terminal/OrderDesk.h"

#include <QObject>
#include <QRect>
#include <QVector>

class OrderBoardView;
class Terminal;
class ThreeDButton;

// Departments, machines and the order board on the main screen: the buttons and the board show
// the terminal's choice and orders, and their touches go to the terminal. The department and
// machine buttons are placed on the main screen's background.
class MachineBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMachineButtons = OrderDesk::kMachineButtons;

    // BTN_S(1..n) and BTN_HO(1..n): element 0 is index 1. The view is the content of SP3; the
    // board does not own it.
    MachineBoard(Terminal& terminal, QVector<ThreeDButton*> departments, QVector<ThreeDButton*> machines,
                 OrderBoardView* view, QObject* parent = nullptr);

    void BTN_S_Click(int index);
    void BTN_HO_Click(int index);
    void BTNORD_Click(int p);
    void Command2_Click();
    void BTNEND_Click(int i);

    // The area of the shown panel (empty: none): machine buttons there are hidden until it goes.
    void setCoveredArea(const QRect& area);

private:
    void renderChoice();
    void renderMachines();
    void renderOrders();

    Terminal& m_terminal;
    QVector<ThreeDButton*> m_departments;
    QVector<ThreeDButton*> m_machines;
    OrderBoardView* m_view;
    QRect m_covered;
};
