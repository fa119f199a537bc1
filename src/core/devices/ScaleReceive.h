#pragma once

#include "core/devices/ScaleStability.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// What the receive side keeps between reads of the serial port.
struct ScaleReceiveState
{
    // Characters received since the last accepted reading (RecvBuffer).
    QString recvBuffer;
    // Set when recvBuffer overflowed: the rest of that line is dropped up to the next carriage
    // return, so a reading cut in the middle never yields a weight.
    bool skipToCr = false;
};

struct ScaleReceiveResult
{
    ScaleReceiveState state;
    // How many of the waiting bytes were taken; the rest stay in the port for the next read.
    qsizetype consumed = 0;
    // The weight text of an accepted reading, e.g. "12.45kg".
    std::optional<QString> weight;
    // The accepted reading's mark; Unknown whenever marks are not read.
    ScaleStability stability = ScaleStability::Unknown;
};

// A scale that never sends a carriage return (or never "kg") must not grow memory without bound.
inline constexpr qsizetype kRecvBufferLimit = 1024;

// One pass of the receive event over the bytes waiting in the port. A carriage return ends a
// reading only when at most one byte is still waiting after it; a reading is accepted when it
// holds "kg" (case-sensitive). While the correction buttons are shown every carriage return
// drops what was received, so no reading of that time is shown later. Stops after an accepted
// reading. With readMarks the accepted reading's stability mark is read and left out of its
// weight text; without, the weight text is the reading's as it came.
ScaleReceiveResult scaleReceive(const ScaleReceiveState& state, QByteArrayView waiting,
                                bool correctionVisible, bool readMarks = false);

// The weight text of an accepted buffer: trimmed, cut after the first "kg", its last ten
// characters, trimmed again.
QString scaleWeightText(const QString& recvBuffer);
