#pragma once

#include <QString>

class Terminal;

// The terminal's departments, machines and work orders: choosing a department and a machine,
// loading the machine's orders, taking an order and closing one. Part of Terminal, which offers
// these actions; it works on the terminal's state and session.
class OrderDesk
{
public:
    explicit OrderDesk(Terminal& terminal);

    void chooseDepartment(int index);
    void chooseMachine(int index);
    void leaveBoard();
    void takeOrder(int row);
    void closeOrder(int row);
    QString departmentOf(const QString& comCode, const QString& styleNo, const QString& wsName);
    // Code of the chosen machine; empty when none is chosen.
    QString chosenMachineCode() const;

private:
    void loadMachines(int department);
    void loadOrders(const QString& machineCode);
    void makeNextRollNo(int row);

    Terminal& m_t;
};
