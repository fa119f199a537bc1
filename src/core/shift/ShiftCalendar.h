#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The mill's three shifts. The shift from 22:00 to 06:00 keeps the job date of the evening on
// which it began.
struct ShiftInfo
{
    QString label; // "(Day)", "(Night)" or "(Evening)"
    QString code;  // "D", "N" or "V"
    QDate jobDate;
};

namespace ShiftCalendar {

inline const QString kDay = QStringLiteral("(Day)");
inline const QString kNight = QStringLiteral("(Night)");
inline const QString kEvening = QStringLiteral("(Evening)");

// Only hour and minute matter: 13:59:59 is still the day shift.
ShiftInfo classify(const QDateTime& moment);

// The code that other screens derive from a shown label: "(Day)" D, "(Night)" N, anything else V.
QString codeOfLabel(const QString& label);

// "2024 / 03 / 07": the job date as the operator reads it.
QString spacedDate(const QDate& date);
// "2024/03/07": the job date that statements use.
QString slashedDate(const QDate& date);

} // namespace ShiftCalendar
