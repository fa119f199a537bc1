/*
 * Splits received bytes into lines, carrying an unfinished line in m_pending from one chunk to the
 * next.
 */
#include "core/devices/ScanLines.h"

QStringList ScanLines::take(const QByteArray& chunk)
{
    QStringList lines;
    for (const char byte : chunk) {
        if (byte == '\r' || byte == '\n') {
            if (!m_pending.isEmpty()) {
                lines.append(QString::fromLatin1(m_pending));
            }
            m_pending.clear();
        } else if (m_pending.size() <= kMaxLine) {
            m_pending.append(byte);
        }
    }
    return lines;
}
