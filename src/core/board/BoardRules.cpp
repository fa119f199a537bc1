/*
 * Pure rules of the order board: font sizes and label placement from caption lengths, parsing and
 * formatting of grid weights, building roll numbers, and terminal permissions taken from the last
 * three characters of its address. None of them touch the database, and nextRollNo is the only one
 * that throws.
 */
#include "core/board/BoardRules.h"

#include "core/board/BoardTexts.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace BoardRules {

namespace {
std::optional<double> strictNumber(const QString& text)
{
    // Accepts an optional sign and digits with an optional decimal point, or a leading point, with
    // blanks around. "12", "-3.5", ".5" and "7." pass; "1e3", "1,5" and "" fail.
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    return text.trimmed().toDouble();
}
} // namespace

int orderButtonFontSize(int captionLength)
{
    // Steps of nine characters: up to 68 gives 12, 69..77 gives 11, 78..86 gives 10, 87..95 gives
    // 9, and above 95 gives 8.
    if (captionLength > 95) {
        return 8;
    }
    if (captionLength > 86) {
        return 9;
    }
    if (captionLength > 77) {
        return 10;
    }
    if (captionLength > 68) {
        return 11;
    }
    return 12;
}

int fabricNameFontSize(int captionLength)
{
    // Up to 58 gives 12, 59..72 gives 11, 73..86 gives 10, 87..95 gives 9, and above 95 gives 8.
    if (captionLength > 95) {
        return 8;
    }
    if (captionLength > 86) {
        return 9;
    }
    if (captionLength > 72) {
        return 10;
    }
    if (captionLength > 58) {
        return 11;
    }
    return 12;
}

QString fabricNameWithBalance(const QString& name, const QString& balance)
{
    if (name.size() > 50) {
        return name + balance;
    }
    return name + QStringLiteral("\r\n") + balance;
}

int workerLabelTop(int neededWidth, int labelWidth)
{
    return neededWidth > labelWidth ? kWorkerTopTwoLines : kWorkerTopOneLine;
}

double numberOf(const QString& text)
{
    // Text that strictNumber refuses reads as 0, the same as an empty cell.
    return strictNumber(text).value_or(0.0);
}

QString formatKg(double value)
{
    QString text = QString::number(value, 'f', 2);
    // For example, -0.004 rounds to "-0.00", which is shown as "0.00".
    if (text == QStringLiteral("-0.00")) {
        text = QStringLiteral("0.00");
    }
    return text;
}

QString plainNumber(double value)
{
    // Six decimals hide the binary noise of a difference of two-decimal weights.
    QString text = QString::number(value, 'f', 6);
    // For example, 12.5 gives "12.500000", which is trimmed to "12.5". 3.0 ends as "3" once the
    // bare point is removed too.
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // For example, -0.0000001 gives "-0.000000", which trims to "-0" and is shown as "0".
    if (text == QStringLiteral("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

QString rollNoPrefix(const QString& machineName, const QString& jobDate)
{
    // Takes characters 2-3, 5-6 and 8-9 of the date by position, which are YY, MM and DD of a
    // YYYY/MM/DD date.
    return machineName.trimmed() + QStringLiteral("-") + jobDate.mid(2, 2) + jobDate.mid(5, 2) +
           jobDate.mid(8, 2);
}

QString nextRollNo(const QString& prefix, const QString& highestRoll)
{
    if (highestRoll.isEmpty()) {
        return prefix + QStringLiteral("01");
    }
    // Only the last two characters of the highest roll are used, not its prefix. A roll ending in
    // "07" gives prefix + "08". One ending in "99" gives 100, which is cut to "00". A
    // one-character roll "5" gives "06".
    const QString tail = highestRoll.right(2);
    for (const QChar c : tail) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            throw std::runtime_error(BoardTexts::rollNumberNotNumeric(highestRoll).toStdString());
        }
    }
    const int next = tail.toInt() + 1;
    return prefix + (QStringLiteral("00") + QString::number(next)).right(2);
}

int inspectionRoom(const QString& localAddress)
{
    // Only the exact values 161 to 166 pick rooms 1 to 3. strictNumber accepts a leading point, so
    // an ending such as ".16" reads as 0.16 and gives room 4.
    const auto value = strictNumber(localAddress.right(3));
    if (!value) {
        return 4;
    }
    if (*value == 161 || *value == 162) {
        return 1;
    }
    if (*value == 163 || *value == 164) {
        return 2;
    }
    if (*value == 165 || *value == 166) {
        return 3;
    }
    return 4;
}

bool mayCloseOrders(const QString& localAddress)
{
    // The comparison is on text, not numbers: "159" and "099" pass, "160" and "200" do not. '.'
    // sorts before the digits, so an ending ".99" passes.
    return localAddress.right(3).compare(QStringLiteral("160"), Qt::CaseSensitive) < 0;
}

bool overProduced(double balanceFigure)
{
    return balanceFigure > 0;
}

} // namespace BoardRules
