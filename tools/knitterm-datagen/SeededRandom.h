#pragma once

#include <QtGlobal>

// A fixed-seed generator of our own: the same numbers on every platform and library version, so
// a seed always makes the same mill.
class SeededRandom
{
public:
    explicit SeededRandom(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x6b6e6974ULL) { next(); }

    quint32 next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33);
    }
    // low..high, both included.
    int range(int low, int high) { return low + int(next() % quint32(high - low + 1)); }
    bool chance(int percent) { return range(1, 100) <= percent; }

private:
    quint64 m_state;
};
