/*
 * Builds and reads the PRELOGIN exchange: request lays out the client's options as a table of
 * token, offset and length entries followed by their data, packets splits any payload into TDS
 * packets, and encryptionOf walks the server's table for the encryption option.
 */
#include "TdsPrelogin.h"

#include <QList>
#include <utility>

namespace TdsPrelogin {

namespace {

void putBigEndian16(QByteArray* out, int value)
{
    out->append(char((value >> 8) & 0xFF));
    out->append(char(value & 0xFF));
}

int bigEndian16(const QByteArray& data, qsizetype at)
{
    return (quint8(data.at(at)) << 8) | quint8(data.at(at + 1));
}

} // namespace

QByteArray request(quint8 encryption)
{
    // Version 9.0 of the client library, as FreeTDS names itself for TDS 7.2 and later.
    const QList<std::pair<quint8, QByteArray>> options = {
        {0x00, QByteArray::fromHex("090000000000")}, // version
        {0x01, QByteArray(1, char(encryption))},     // encryption
        {0x02, QByteArray(1, '\0')},                 // instance: the default
        {0x03, QByteArray(4, '\0')},                 // thread id
        {0x04, QByteArray(1, '\0')}};                // MARS off
    QByteArray table;
    QByteArray data;
    // Each table entry is 5 bytes (token, 2-byte offset, 2-byte length), plus one terminator byte:
    // 5 options give 26, so version sits at 26, encryption at 32, instance at 33, thread id at 34,
    // MARS at 38, 39 bytes in all.
    const int start = int(options.size()) * 5 + 1;
    for (const auto& [token, value] : options) {
        table.append(char(token));
        putBigEndian16(&table, start + int(data.size()));
        putBigEndian16(&table, int(value.size()));
        data += value;
    }
    return table + char(0xFF) + data;
}

QByteArray packets(quint8 type, const QByteArray& payload)
{
    // Each packet carries at most 4088 payload bytes: a 10000-byte payload gives packets of 4088,
    // 4088 and 1824, only the last marked end of message.
    constexpr int chunk = kPacketSize - kHeaderSize;
    QByteArray out;
    qsizetype pos = 0;
    int number = 1;
    // An empty payload still gives one packet, holding only its header and marked end of message.
    do {
        const QByteArray part = payload.mid(pos, chunk);
        pos += part.size();
        out.append(char(type));
        out.append(char(pos >= payload.size() ? 0x01 : 0x00)); // end of message
        putBigEndian16(&out, int(part.size()) + kHeaderSize);
        out.append(QByteArray(2, '\0')); // server process id
        // Packet numbers start at 1 and wrap after 255.
        out.append(char(number++ % 256));
        out.append('\0'); // window
        out += part;
    } while (pos < payload.size());
    return out;
}

int encryptionOf(const QByteArray& reply)
{
    int flag = -1;
    // Entries are 5 bytes each, up to the 0xFF terminator; offsets count from the start of the
    // payload.
    for (qsizetype i = 0;; i += 5) {
        if (i >= reply.size()) {
            return -1;
        }
        if (quint8(reply.at(i)) == 0xFF) {
            return flag;
        }
        // An entry cut short, or one pointing past the payload, makes the whole answer unreadable.
        if (i + 5 > reply.size()) {
            return -1;
        }
        const int offset = bigEndian16(reply, i + 1);
        const int length = bigEndian16(reply, i + 3);
        if (offset + length > reply.size()) {
            return -1;
        }
        // A zero-length encryption option is skipped; if the option repeats, the last one counts.
        if (quint8(reply.at(i)) == 0x01 && length >= 1) {
            flag = quint8(reply.at(offset));
        }
    }
}

} // namespace TdsPrelogin
