#include "core/shift/IdleClock.h"

#include "core/state/TerminalState.h"

#include <limits>

namespace IdleClock {

bool tick(TerminalState& state, bool serverTimeValid, int intervalMs)
{
    if (!state.entryInProgress) {
        // A terminal left alone for weeks must not wrap round to a negative idle time.
        const qint32 room = std::numeric_limits<qint32>::max() - state.idleMs;
        state.idleMs = intervalMs > room ? std::numeric_limits<qint32>::max() : state.idleMs + intervalMs;
    }
    return state.idleMs >= kIdleLimitMs && serverTimeValid;
}

} // namespace IdleClock
