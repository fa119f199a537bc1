/*
 * Measures the wait after a print across a midnight rollover of the clock.
 */
#include "core/devices/LabelWait.h"

namespace LabelWait {

qint64 elapsedMs(qint64 startMs, qint64 nowMs)
{
    // Start 86,399,000 and now 1,000 give 1,000+86,400,000-86,399,000 = 2,000 ms.
    return nowMs >= startMs ? nowMs - startMs : nowMs + kDayMs - startMs;
}

bool isOver(qint64 startMs, qint64 nowMs, int seconds)
{
    return elapsedMs(startMs, nowMs) >= qint64(seconds) * 1000;
}

} // namespace LabelWait
