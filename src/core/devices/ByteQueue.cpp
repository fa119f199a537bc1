/*
 * Fixed ring of 1024 byte slots whose write and read indices wrap modulo Slots; the queue size
 * comes from their difference.
 */
#include "core/devices/ByteQueue.h"

ByteQueue::ByteQueue()
{
    clear();
}

void ByteQueue::clear()
{
    m_write = 0;
    m_read = 0;
    m_storage.fill(0);
}

bool ByteQueue::putByte(quint8 b)
{
    // Equal indices mean empty, so one slot is left unused to tell a full queue apart.
    if (size() == Slots - 1) {
        return false;
    }
    m_storage[m_write] = b;
    m_write = (m_write + 1) % Slots;
    return true;
}

bool ByteQueue::getByte(quint8& b)
{
    if (size() == 0) {
        b = 0;
        return false;
    }
    b = m_storage[m_read];
    m_read = (m_read + 1) % Slots;
    return true;
}

int ByteQueue::size() const
{
    // Adding Slots keeps the result non-negative: write 3 and read 1020 give (3-1020+1024)%1024 =
    // 7.
    return (m_write - m_read + Slots) % Slots;
}
