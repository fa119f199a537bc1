#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Demo data for trying the terminal on any day: departments, machines with roll orders and day
// orders for the job dates around `today`, styles (sample orders too), workers of the seven teams,
// allowed lots, rolls already made and customer requirement lines. The same `today` always gives
// the same data.
namespace DemoData {

// Creates the schema when missing, then fills it in one transaction. Refuses (false, error) a
// database that already holds machines, so nothing of a working database is touched.
bool create(QSqlDatabase& db, const QDate& today, QString* error);

} // namespace DemoData
