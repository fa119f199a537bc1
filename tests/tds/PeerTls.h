#pragma once

// The test peer's encryption: the certificate it shows (made by the peer with the openssl CLI),
// the capture of every byte it receives, and the terminal's settings that trust a test CA.

#include "TdsPeer.h"

#include "db/DbEngineOptions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace PeerTls {

// The peer shows the named certificate from now on ("ca-signed", "self-signed", "expired",
// "other-host", "other-ca"; empty: it has none and will not encrypt). The test certificates are
// those in folder, made there the first time. The paths of every one by name, "ca" (the test CA)
// and "impostor-ca" among them; empty when the peer could not make them.
inline QJsonObject present(TdsPeer& peer, const QString& certificate, const QString& folder)
{
    const QJsonValue name = certificate.isEmpty() ? QJsonValue() : QJsonValue(certificate);
    if (!peer.command({{QStringLiteral("cmd"), QStringLiteral("tls")},
                       {QStringLiteral("certificate"), name},
                       {QStringLiteral("folder"), folder}})) {
        return {};
    }
    const auto made = peer.events(QStringLiteral("certificates"));
    return made.isEmpty() ? QJsonObject() : made.last();
}

// Every byte the peer receives from now on is appended to the file.
inline bool capture(TdsPeer& peer, const QString& path)
{
    return peer.command({{QStringLiteral("cmd"), QStringLiteral("capture")}, {QStringLiteral("path"), path}});
}

// Text as a TDS client sends it: UTF-16LE.
inline QByteArray onTheWire(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A password as LOGIN7 carries it: UTF-16LE with each byte's halves swapped and XORed with 0xA5,
// which anyone can undo.
inline QByteArray scrambledPassword(const QString& password)
{
    QByteArray out = onTheWire(password);
    for (char& c : out) {
        const auto b = quint8(c);
        c = char(quint8((b << 4) | (b >> 4)) ^ 0xA5);
    }
    return out;
}

} // namespace PeerTls
