#pragma once

#include "MillPlan.h"

#include <QString>

struct sqlite3;

// Writes a planned mill year into an embedded database that has the schema and nothing else. Rolls
// go into MK_DAYMAKE one by one, so the database's own triggers build the summaries. Runs on a raw
// connection inside one transaction; throws std::runtime_error on any refused row.
class YearWriter
{
public:
    YearWriter(sqlite3* db, const MillPlan& plan) : m_db(db), m_plan(plan) {}

    void write();

    qint64 rolls() const { return m_rolls; }
    qint64 dayOrders() const { return m_dayOrders; }

private:
    void codes();
    void workers();
    void purchaseOrders();
    void requirements();
    void samples();
    void lotPasses();
    void machines();
    void rollOrders();
    void production();
    void orderedKg();

    sqlite3* m_db;
    const MillPlan& m_plan;
    std::vector<double> m_producedKg; // per line
    qint64 m_rolls = 0;
    qint64 m_dayOrders = 0;
};
