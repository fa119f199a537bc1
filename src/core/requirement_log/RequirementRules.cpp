/*
 * Holds the number rules of the requirement log: quantity texts read as doubles, sums rounded to
 * whole numbers, quantities written with grouping and one decimal, and the needle count checked as
 * a bare number. quantityValue and formatQuantity read and write ASCII in small local buffers,
 * without a locale. quantityCellText joins the two, and its second form lets a caller reuse a
 * value it has already read. wholeQuantity signals a sum outside 32 bits with std::overflow_error
 * carrying a message from RequirementTexts.
 */
#include "RequirementRules.h"

#include "RequirementTexts.h"
#include "db/SqlLiteral.h"

#include <QRegularExpression>
#include <QStringView>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace RequirementRules {

QString dateText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<double> quantityValue(const QString& text)
{
    // A view: the blanks are trimmed without copying the text.
    const QStringView trimmed = QStringView(text).trimmed();
    // A blank cell reads as 0, so it adds nothing to a sum.
    if (trimmed.isEmpty()) {
        return 0.0;
    }
    // A text that is not a plain number gives nullopt rather than 0, so callers can tell it apart
    // from an empty cell.
    if (!SqlLiteral::isPlainNumber(trimmed)) {
        return std::nullopt;
    }
    // Plain ASCII by now: read without a locale or a copy of the text, rounded like any reading.
    char ascii[64];
    if (trimmed.size() <= qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (const QChar c : trimmed) {
            if (c != QLatin1Char('+')) {
                ascii[n++] = char(c.unicode());
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(ascii, ascii + n, value);
        if (error == std::errc() && end == ascii + n) {
            return value;
        }
    }
    return trimmed.toDouble();
}

qint32 wholeQuantity(double sum)
{
    // Worked: 2.5 gives floor 2, rest 0.5, 2 even, so 2; 3.5 gives 4; 2.7 gives 3; -2.5 gives
    // floor -3, whose fmod is -1, so -2.
    double whole = std::floor(sum);
    const double rest = sum - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    // The test runs on the rounded value; NaN and infinities fail isfinite and throw too, with the
    // sum written to one decimal.
    if (!std::isfinite(whole) || whole > std::numeric_limits<qint32>::max() ||
        whole < std::numeric_limits<qint32>::min()) {
        throw std::overflow_error(RequirementTexts::kOrderSumTooLarge.arg(sum, 0, 'f', 1).toStdString());
    }
    return static_cast<qint32>(whole);
}

QString formatQuantity(double value)
{
    // Written into a buffer of its own: a filled grid formats about a hundred thousand figures.
    const double magnitude = std::fabs(value);
    qint64 tenths = 0;
    // Below 1e15 the digits come from to_chars; larger values are rounded straight to tenths with
    // llround.
    if (magnitude < 1e15) {
        // Fifteen significant digits first: the binary value of 0.15 lies just below it, yet the
        // figure the user sees is 0.15.
        const int integerDigits = magnitude >= 1.0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
        char digits[64];
        // One byte is held back for the terminator written below; fifteen integer digits, a dot
        // and up to fourteen decimals fit.
        const auto written = std::to_chars(digits, digits + sizeof digits - 1, magnitude,
                                           std::chars_format::fixed, std::max(1, 15 - integerDigits));
        *written.ptr = '\0';
        // Fixed format with at least one decimal always writes a dot, so dot[1] is a digit.
        const char* dot = std::strchr(digits, '.');
        qint64 whole = 0;
        for (const char* d = digits; d < dot; ++d) {
            whole = whole * 10 + (*d - '0');
        }
        tenths = whole * 10 + (dot[1] - '0');
        // Only the second decimal decides, and the magnitude is used, so halves go away from zero
        // once the sign is added.
        if (dot[2] != '\0' && dot[2] >= '5') {
            ++tenths;
        }
    } else {
        tenths = static_cast<qint64>(std::llround(magnitude * 10.0));
    }
    char whole[32];
    // A comma goes before each digit whose count of remaining digits is a multiple of 3: seven
    // digits give "1,234,567".
    const int digitCount = std::snprintf(whole, sizeof whole, "%lld", static_cast<long long>(tenths / 10));
    char out[48];
    int n = 0;
    // -0.04 rounds to 0 tenths and is written "0.0", with no sign.
    if (value < 0 && tenths != 0) {
        out[n++] = '-';
    }
    for (int i = 0; i < digitCount; ++i) {
        if (i > 0 && (digitCount - i) % 3 == 0) {
            out[n++] = ',';
        }
        out[n++] = whole[i];
    }
    out[n++] = '.';
    out[n++] = char('0' + tenths % 10);
    return QString::fromLatin1(out, n);
}

QString quantityCellText(const QString& text)
{
    return quantityCellText(text, quantityValue(text));
}

QString quantityCellText(const QString& text, const std::optional<double>& value)
{
    // A blank text comes back as it is, blanks included, not as "0.0", although quantityValue
    // reads it as 0.
    if (text.trimmed().isEmpty()) {
        return text;
    }
    return value ? formatQuantity(*value) : text;
}

bool totalIsRed(double total)
{
    return total < 0.0;
}

std::optional<QString> needleCountArgument(const QString& fieldText)
{
    QString text = fieldText.trimmed();
    // Grouping commas go first: "1,200" becomes "1200", while "1.5" fails the whole-number
    // pattern.
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) {
        return QStringLiteral("0");
    }
    // Compiled once, on the first call.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch()) {
        return std::nullopt;
    }
    return SqlLiteral::number(text);
}

} // namespace RequirementRules
