/*
 * A fixed ring of Slots bytes with separate read and write indexes. One slot always stays unused,
 * so equal indexes mean empty.
 */
#include "devices/vbQueue.h"

vbQueue::vbQueue()
{
    Clear();
}

void vbQueue::Clear()
{
    m_write = 0;
    m_read = 0;
    m_storage.fill(0);
}

bool vbQueue::PutByte(quint8 b)
{
    // Full at Slots - 1 bytes.
    if (QueueSize() == Slots - 1) {
        return false;
    }
    m_storage[m_write] = b;
    m_write = (m_write + 1) % Slots;
    return true;
}

bool vbQueue::GetByte(quint8& b)
{
    if (QueueSize() == 0) {
        b = 0;
        return false;
    }
    b = m_storage[m_read];
    m_read = (m_read + 1) % Slots;
    return true;
}

int vbQueue::QueueSize() const
{
    return (m_write - m_read + Slots) % Slots;
}
