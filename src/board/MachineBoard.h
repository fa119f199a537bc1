#pragma once

#include "BoardContext.h"

#include <QObject>
#include <QString>

class OrderBoardView;

// Departments, machines and the order board: choosing a department and a machine, loading the
// machine's work orders, taking an order into the roll entry and closing an order.
class MachineBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMachineButtons = 70;

    // The view becomes the content of SP3; the board does not own it.
    MachineBoard(BoardContext context, OrderBoardView* view, QObject* parent = nullptr);

    // Connects the department, machine, order, end and back buttons to the handlers below.
    void connectButtons();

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

    OrderBoardView* view() const { return m_view; }
    const BoardContext& context() const { return m_ctx; }

private:
    void showError(const std::exception& e) const;
    void closeFailed();

    BoardContext m_ctx;
    OrderBoardView* m_view;
};
