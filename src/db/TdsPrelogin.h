#pragma once

#include <QByteArray>
#include <QtGlobal>

// The first exchange of TDS 7.x, where client and server agree on encryption: the client's
// PRELOGIN message and the server's answer, each in TDS packets (an 8-byte header, at most 4096
// bytes a packet, the last one marked end of message). The TLS handshake travels in PRELOGIN
// packets too.
namespace TdsPrelogin {

inline constexpr quint8 kPreloginType = 0x12;
inline constexpr quint8 kReplyType = 0x04;
inline constexpr int kHeaderSize = 8;
inline constexpr int kPacketSize = 4096;

// The encryption flag of either side.
enum Encryption : quint8 {
    EncryptOff = 0,          // available, but only for the login packet
    EncryptOn = 1,           // the whole session
    EncryptNotSupported = 2, // none
    EncryptRequired = 3      // the server's: the whole session, or no connection
};

// The client's PRELOGIN payload for TDS 7.4 as FreeTDS sends it: version, encryption, no instance,
// thread id, MARS off.
QByteArray request(quint8 encryption);

// The payload in packets of the given type.
QByteArray packets(quint8 type, const QByteArray& payload);

// The server's encryption flag from its PRELOGIN answer's payload, or -1 when the answer does not
// parse (an option past its end, no terminator) or names none.
int encryptionOf(const QByteArray& reply);

} // namespace TdsPrelogin
