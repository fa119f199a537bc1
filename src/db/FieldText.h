#pragma once

#include <QString>
#include <QVariant>

// How DbSession::FieldText writes a column value as text.
namespace FieldText {

// Integers in decimal; doubles in the shortest fixed-point text that reads back to the same value
// (12.5 -> "12.5", 3.0 -> "3", never an exponent or grouping); booleans "1"/"0";
// QDateTime "yyyy-MM-dd HH:mm:ss"; QDate "yyyy-MM-dd"; QTime "HH:mm:ss"; text as is; NULL "".
// embeddedDates: the embedded engine keeps date-times as text "yyyy-MM-dd HH:mm:ss.zzz" (what its
// GETDATE() gives); such text is written like a date-time column of the server, without the
// milliseconds, so both engines give the same text.
QString fromValue(const QVariant& value, bool embeddedDates = false);

} // namespace FieldText
