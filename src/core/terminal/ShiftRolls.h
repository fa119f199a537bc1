#pragma once

#include "core/rolls/ShiftList.h"
#include "core/rolls/ShiftReport.h"
#include "core/rolls/ShiftRoll.h"

#include <QObject>
#include <QVector>
#include <functional>
#include <optional>

class DbSession;
class OperatorDialog;

// The shift's production list as last read: its rolls, the shift, department and machine it was
// read for, and whether it was read at all. A roll under correction takes its new lot and worker.
class ShiftRolls : public QObject
{
    Q_OBJECT

public:
    ShiftRolls(DbSession& session, OperatorDialog& dialog, QObject* parent = nullptr);

    // 1-based row; rows outside the list give an empty roll.
    ShiftRoll roll(int row) const;
    const QVector<ShiftRoll>& rolls() const { return m_rolls; }
    // The shift, department and machine of the last listing.
    const ShiftList::Query& query() const { return m_query; }

    // Reads the list anew; a list that cannot be read is told and leaves an empty list behind.
    void load(const ShiftList::Query& query);
    void setLot(int row, const QString& lotNo, const QString& passCom);
    void setWorker(int row, const QString& code);
    // The report of the list; nullopt (and told) when it cannot be made.
    std::optional<ShiftReport::Report> report();

signals:
    void listed(const ShiftList::Result& result);
    // A listed roll took a corrected lot, PASS_COM or worker.
    void rollChanged(int row, const ShiftRoll& roll);

private:
    // The roll of a row changed by edit; rows outside the list are left alone.
    void change(int row, const std::function<void(ShiftRoll&)>& edit);

    DbSession& m_session;
    OperatorDialog& m_dialog;
    QVector<ShiftRoll> m_rolls;
    // The last listing was read (it may be empty); a failed one leaves an empty list behind.
    bool m_read = false;
    ShiftList::Query m_query;
};
