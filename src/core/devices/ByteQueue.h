#pragma once

#include <QtGlobal>

#include <array>

// Ring buffer of bytes offered by the serial side. One slot always stays empty, so it holds at
// most 1023 bytes; a full queue refuses a byte instead of overwriting the oldest.
class ByteQueue
{
public:
    static constexpr int Slots = 1024;

    ByteQueue();

    void clear();
    bool putByte(quint8 b);
    // An empty queue gives false and b = 0.
    bool getByte(quint8& b);
    int size() const;

    int writeIndex() const { return m_write; }
    int readIndex() const { return m_read; }

private:
    std::array<quint8, Slots> m_storage{};
    int m_write = 0;
    int m_read = 0;
};
