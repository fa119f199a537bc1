#pragma once

#include "core/board/OrderEntry.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QVector>

class BoardHost;
class DbSession;
class OrderBoardView;
class OrderRecord;
class ThreeDButton;
struct TerminalState;

// Departments, machines and the order board: choosing a department and a machine, loading the
// machine's work orders into the order record, taking an order and closing one. The department
// and machine buttons are the board's own controls, placed on the main screen's background.
class MachineBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMachineButtons = 70;

    struct Parts
    {
        BoardHost& host;
        TerminalState& state;
        DbSession& session;
        OrderRecord& orders;
        // BTN_S(1..n) and BTN_HO(1..n): element 0 is index 1.
        QVector<ThreeDButton*> departments;
        QVector<ThreeDButton*> machines;
        // The content of SP3; the board does not own it.
        OrderBoardView* view;
    };

    explicit MachineBoard(Parts parts, QObject* parent = nullptr);

    void BTN_S_Click(int index);
    void sbLoadMachines(const QString& department);
    void BTN_HO_Click(int index);
    void sbLoadOrders(const QString& machineCode);
    void BTNORD_Click(int p);
    void sbNextRollNo(int p);
    void Command2_Click();
    void BTNEND_Click(int i);
    // Department code of a worksheet; a database error goes to the caller.
    QString FNFind_Dept(const QString& comCode, const QString& styleNo, const QString& wsName);

    // Every machine button back to the unchosen colour.
    void resetMachineColours();
    // No department or machine chosen: machines hidden, every department shown.
    void clearChoice();
    // The area of the shown panel (empty: none): machine buttons there are hidden until it goes.
    void setCoveredArea(const QRect& area);

signals:
    // An order was taken: the roll entry shows these values (before any question is asked).
    void orderTaken(const OrderEntry& entry);
    // The order is confirmed: its next roll number and the preset inspection room (1..4).
    void rollNumberMade(const QString& rollNo);
    void inspectionRoomPreset(int room);

private:
    void connectButtons();
    // Machine buttons 1..m_machinesInUse are shown unless a panel covers them.
    void showMachines();
    void showError(const std::exception& e) const;
    void closeFailed();

    BoardHost& m_host;
    TerminalState& m_state;
    DbSession& m_db;
    OrderRecord& m_orders;
    QVector<ThreeDButton*> m_departments;
    QVector<ThreeDButton*> m_machines;
    OrderBoardView* m_view;
    int m_machinesInUse = 0;
    QRect m_covered;
};
