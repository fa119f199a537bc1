#include "RequirementRules.h"

#include "RequirementTexts.h"
#include "db/SqlLiteral.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace RequirementRules {

QString dateText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<double> quantityValue(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return 0.0;
    }
    const std::optional<QString> plain = SqlLiteral::number(text);
    if (!plain) {
        return std::nullopt;
    }
    return plain->toDouble();
}

qint32 wholeQuantity(double sum)
{
    double whole = std::floor(sum);
    const double rest = sum - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    if (!std::isfinite(whole) || whole > std::numeric_limits<qint32>::max() ||
        whole < std::numeric_limits<qint32>::min()) {
        throw std::overflow_error(RequirementTexts::kOrderSumTooLarge.arg(sum, 0, 'f', 1).toStdString());
    }
    return static_cast<qint32>(whole);
}

QString formatQuantity(double value)
{
    const double magnitude = std::fabs(value);
    qint64 tenths = 0;
    if (magnitude < 1e15) {
        // Fifteen significant digits first: the binary value of 0.15 lies just below it, yet the
        // figure the user sees is 0.15.
        const int integerDigits = magnitude >= 1.0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
        const QString digits = QString::number(magnitude, 'f', std::max(1, 15 - integerDigits));
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        tenths = digits.left(dot).toLongLong() * 10 + digits.at(dot + 1).digitValue();
        if (dot + 2 < digits.size() && digits.at(dot + 2).digitValue() >= 5) {
            ++tenths;
        }
    } else {
        tenths = static_cast<qint64>(std::llround(magnitude * 10.0));
    }
    QString whole = QString::number(tenths / 10);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) {
        whole.insert(i, QLatin1Char(','));
    }
    const QString sign = value < 0 && tenths != 0 ? QStringLiteral("-") : QString();
    return sign + whole + QLatin1Char('.') + QString::number(tenths % 10);
}

QString quantityCellText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return text;
    }
    const std::optional<double> value = quantityValue(text);
    return value ? formatQuantity(*value) : text;
}

bool totalIsRed(double total)
{
    return total < 0.0;
}

std::optional<QString> needleCountArgument(const QString& fieldText)
{
    QString text = fieldText.trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) {
        return QStringLiteral("0");
    }
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch()) {
        return std::nullopt;
    }
    return SqlLiteral::number(text);
}

} // namespace RequirementRules
