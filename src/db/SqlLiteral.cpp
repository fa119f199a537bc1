#include "SqlLiteral.h"

namespace SqlLiteral {

QString quoted(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

std::optional<QString> number(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (!isPlainNumber(trimmed))
        return std::nullopt;
    return trimmed;
}

bool isPlainNumber(QStringView t)
{
    // ASCII digits only: a Unicode digit would pass a \d check and then break the statement. Read by
    // hand, as the requirement grid reads four quantities of ten thousand rows at a time.
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    for (; i < t.size() && digit(t[i]); ++i)
        ++digits;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && digit(t[i]); ++i)
            ++digits;
    }
    return i == t.size() && digits > 0;
}

} // namespace SqlLiteral
