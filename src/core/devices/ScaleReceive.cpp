#include "core/devices/ScaleReceive.h"

namespace {
constexpr char kCarriageReturn = '\r';
const QString kUnit = QStringLiteral("kg");
} // namespace

QString scaleWeightText(const QString& recvBuffer)
{
    // Line feeds count as blanks here: the one after a reading's CR starts the next buffer.
    const QString trimmed = recvBuffer.trimmed();
    const qsizetype unitAt = trimmed.indexOf(kUnit);
    const QString upToUnit = unitAt < 0 ? trimmed : trimmed.left(unitAt + kUnit.size());
    return upToUnit.right(10).trimmed();
}

ScaleReceiveResult scaleReceive(const ScaleReceiveState& state, QByteArrayView waiting,
                                bool correctionVisible, bool readMarks)
{
    ScaleReceiveResult r;
    r.state = state;
    QString& buffer = r.state.recvBuffer;
    const qsizetype n = waiting.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char b = waiting[i];
        const qsizetype stillWaiting = n - i - 1;
        if (b != kCarriageReturn) {
            if (r.state.skipToCr) {
                continue;
            }
            if (buffer.size() >= kRecvBufferLimit) {
                buffer.clear();
                r.state.skipToCr = true;
                continue;
            }
            buffer.append(QChar(uchar(b)));
            continue;
        }
        if (r.state.skipToCr) {
            r.state.skipToCr = false;
            continue;
        }
        if (correctionVisible) {
            // A reading completed during a correction belongs to no roll: kept, it would become
            // the weight of the next save minutes later.
            buffer.clear();
            continue;
        }
        if (stillWaiting > 1) {
            continue;
        }
        if (!buffer.contains(kUnit)) {
            continue;
        }
        if (readMarks) {
            const ScaleMark mark = scaleMark(buffer);
            r.weight = scaleWeightText(mark.reading);
            r.stability = mark.stability;
        } else {
            r.weight = scaleWeightText(buffer);
        }
        buffer.clear();
        r.consumed = i + 1;
        return r;
    }
    r.consumed = n;
    return r;
}
