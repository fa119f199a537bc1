#include "SqlLiteral.h"

#include <QRegularExpression>

namespace SqlLiteral {

QString quoted(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

std::optional<QString> number(const QString& value)
{
    // ASCII digits only: a Unicode digit would pass a \d check and then break the statement.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = value.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

} // namespace SqlLiteral
