#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The only ways outside text enters a statement.
namespace SqlLiteral {

// The value's characters between single quotes would be the statement's own text: double every
// single quote so a value can never end the literal early. Returns the text without the quotes,
// so statement pieces keep their own quote characters ("... = '" + quoted(v) + "' ").
QString quoted(const QString& value);

// A bare number for places where the statement has no quotes (WS_SERL = 3). Accepts an optional
// sign, digits and one decimal point, with blanks around; anything else gives nullopt and the
// operation must fail the way a refused statement does.
std::optional<QString> number(const QString& value);

// The text number() accepts, without the blanks: an optional sign, then ASCII digits with at most
// one point and at least one digit.
bool isPlainNumber(QStringView text);

} // namespace SqlLiteral
