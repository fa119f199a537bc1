#include "core/shift/IdleClock.h"

#include <QtGlobal>
#include <limits>

namespace IdleClock {

bool tick(int& idleMs, bool entryInProgress, bool serverTimeValid, int intervalMs)
{
    if (!entryInProgress) {
        // A terminal left alone for weeks must not wrap round to a negative idle time.
        const qint32 room = std::numeric_limits<qint32>::max() - idleMs;
        idleMs = intervalMs > room ? std::numeric_limits<qint32>::max() : idleMs + intervalMs;
    }
    return idleMs >= kIdleLimitMs && serverTimeValid;
}

} // namespace IdleClock
