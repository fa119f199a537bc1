#include "core/devices/ScaleStability.h"

#include <QRegularExpression>

namespace {
// Two upper-case letters and a comma: the stability header, then at most one gross/net header.
const QRegularExpression kHeader(QStringLiteral("^([A-Z]{2}),(?:[A-Z]{2},)?"));
// A status pair of a command-style scale: "S S" settled, "S D" still moving.
const QRegularExpression kStatusPair(QStringLiteral("^S ([SD]) "));
const QString kUnit = QStringLiteral("kg");
} // namespace

ScaleMark scaleMark(const QString& reading)
{
    const QString text = reading.trimmed();
    if (const auto header = kHeader.match(text); header.hasMatch()) {
        const QString code = header.captured(1);
        if (code == QLatin1String("ST")) {
            return {ScaleStability::Stable, text.mid(header.capturedLength())};
        }
        if (code == QLatin1String("US") || code == QLatin1String("OL")) {
            return {ScaleStability::Unstable, text.mid(header.capturedLength())};
        }
    } else if (const auto pair = kStatusPair.match(text); pair.hasMatch()) {
        const bool settled = pair.captured(1) == QLatin1String("S");
        return {settled ? ScaleStability::Stable : ScaleStability::Unstable, text.mid(pair.capturedLength())};
    }
    // A "?" after the unit marks a moving reading; its absence says nothing.
    const qsizetype unitAt = text.indexOf(kUnit);
    if (unitAt >= 0 && text.indexOf(QLatin1Char('?'), unitAt) >= 0) {
        return {ScaleStability::Unstable, reading};
    }
    return {ScaleStability::Unknown, reading};
}

bool scaleWeightSavable(ScaleStability stability, bool steadyOnly)
{
    return !steadyOnly || stability == ScaleStability::Stable;
}
