#pragma once

#include <QtGlobal>

// The label form's wait after a print. The clock it reads may be monotonic or a time of day in
// milliseconds; a reading below the start means the day rolled over midnight.
namespace LabelWait {

inline constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

qint64 elapsedMs(qint64 startMs, qint64 nowMs);
bool isOver(qint64 startMs, qint64 nowMs, int seconds);

} // namespace LabelWait
