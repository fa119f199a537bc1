#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

// Number and date rules of the requirement log.
namespace RequirementRules {

// The date field's text of a day: yyyy/mm/dd.
QString dateText(const QDate& day);

// A quantity of a result row as a number: blanks trimmed, an empty text counts as 0; nullopt when
// the text is not a plain decimal number.
std::optional<double> quantityValue(const QString& text);

// The order-quantity sum as a total row receives it: the nearest whole number, halves to the even
// one. Throws std::overflow_error outside the 32-bit range.
qint32 wholeQuantity(double sum);

// "#,###,##0.0": thousands grouped with ",", one decimal, halves away from zero as the figure is
// written (0.15 gives 0.2); a value that rounds to zero never shows a minus sign.
QString formatQuantity(double value);

// A quantity cell's text: a number is shown in the quantity format, any other text as it is.
QString quantityCellText(const QString& text);
// The same with the text's quantityValue already read.
QString quantityCellText(const QString& text, const std::optional<double>& value);

// A grand total shows red below zero, black otherwise.
bool totalIsRed(double total);

// The needle-count field's text as the bare number the query sends: grouping commas dropped, an
// empty text gives "0"; nullopt when what is left is not a whole number.
std::optional<QString> needleCountArgument(const QString& fieldText);

} // namespace RequirementRules
