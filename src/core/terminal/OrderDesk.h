#pragma once

#include "core/board/BoardReads.h"
#include "core/board/OrderEntry.h"
#include "core/state/OrderRecord.h"
#include "core/terminal/DeskLinks.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

// The departments, their machines and a machine's work orders: choosing a department and a
// machine, loading the machine's orders, taking one for a roll and closing one.
class OrderDesk : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMachineButtons = 70;

    explicit OrderDesk(const DeskLinks& links, QObject* parent = nullptr);

    // The department button hidden as chosen (1..7); 0 = every department shown.
    int chosenDepartment() const { return m_chosenDepartment; }
    // "01".."07" of the chosen department.
    QString departmentCode() const { return m_deptCode; }
    // 1-based button of the chosen machine; 0 = none.
    int machineIndex() const { return m_machineIndex; }
    // The machine button shown in the chosen colour; 0 = none.
    int litMachine() const { return m_litMachine; }
    // Machine buttons 1..machinesInUse() are in use; a button keeps its machine beyond that.
    const QVector<BoardReads::Machine>& machines() const { return m_machines; }
    int machinesInUse() const { return m_machinesInUse; }
    // Code of the chosen machine; empty when none is chosen.
    QString chosenMachineCode() const;
    const OrderRecord& orders() const { return m_orders; }
    // 1-based row of the order taken; 0 = none.
    int takenRow() const { return m_takenRow; }
    // The order taken; an empty order when none is.
    const WorkOrder& takenOrder() const { return m_orders.at(m_takenRow); }

    void chooseDepartment(int index);
    void chooseMachine(int index);
    void leaveBoard();
    // The order of a board row goes to the roll entry: its values as the entry shows them.
    OrderEntry takeOrder(int row);
    // Asks what the taken order's shortfall or an old shift calls for and refuses an order made
    // beyond its target; false (back to the board) when the roll is not to be made.
    bool confirmTaken(const OrderEntry& entry);
    void closeOrder(int row);
    // A department's machines, read without choosing it.
    BoardReads::Machines machinesOf(int department);
    // Department code of a worksheet; a database error goes to the caller.
    QString departmentOf(const QString& comCode, const QString& styleNo, const QString& wsName);
    // The lot or worker chosen for a new roll goes back into its order.
    void setTakenLot(const QString& lotNo, const QString& passCom);
    void setTakenWorker(const QString& code);
    // A department or machine button got the focus.
    void touchChoiceButton();
    // No machine lit (the exit panel, a wrong exit code).
    void resetMachineColours();
    // The roll was saved or its entry left: no machine chosen or lit.
    void releaseMachine();
    // The idle return: no department or machine chosen, no machine in use.
    void forgetChoice();

signals:
    // Department buttons, machine colours or the machines in use changed.
    void choiceChanged();
    void machinesChanged();
    void ordersCleared();
    void ordersLoaded();

private:
    void loadMachines(int department);
    void loadOrders(const QString& machineCode);
    void tellError(const std::exception& e);

    DeskLinks m_links;
    int m_chosenDepartment = 0;
    QString m_deptCode;
    int m_machineIndex = 0;
    int m_litMachine = 0;
    QVector<BoardReads::Machine> m_machines{kMachineButtons};
    int m_machinesInUse = 0;
    OrderRecord m_orders;
    int m_takenRow = 0;
};
