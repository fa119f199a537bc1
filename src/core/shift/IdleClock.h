#pragma once

// The twice-a-second clock's bookkeeping of idle time.
namespace IdleClock {

constexpr int kIntervalMs = 500;
constexpr int kIdleLimitMs = 60000;

// Advances the idle time by one tick (not while a roll entry is open) and tells whether the
// terminal should now return to its home panel. Without a readable server time the return waits
// for the next tick that has one, since the job date it shows comes from that time.
bool tick(int& idleMs, bool entryInProgress, bool serverTimeValid, int intervalMs = kIntervalMs);

} // namespace IdleClock
