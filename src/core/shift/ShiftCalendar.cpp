/*
 * Maps a server moment to one of three shifts by its hour, and formats job dates; the codes here
 * must agree with codeOfLabel.
 */
#include "core/shift/ShiftCalendar.h"

namespace ShiftCalendar {

ShiftInfo classify(const QDateTime& moment)
{
    const QDate date = moment.date();
    const int hour = moment.time().hour();
    if (hour >= 6 && hour < 14) {
        return {kDay, QStringLiteral("D"), date};
    }
    if (hour >= 14 && hour < 22) {
        return {kNight, QStringLiteral("N"), date};
    }
    if (hour >= 22) {
        return {kEvening, QStringLiteral("V"), date};
    }
    // Hours 0 to 5 belong to the evening shift that began the day before: 03:00 on the 8th gives V
    // with job date the 7th.
    return {kEvening, QStringLiteral("V"), date.addDays(-1)};
}

QString codeOfLabel(const QString& label)
{
    if (label == kDay) {
        return QStringLiteral("D");
    }
    if (label == kNight) {
        return QStringLiteral("N");
    }
    return QStringLiteral("V");
}

QString spacedDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy / MM / dd"));
}

QString slashedDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace ShiftCalendar
