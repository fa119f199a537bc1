#pragma once

#include "CertificateSummary.h"
#include "DbEngineOptions.h"

#include <QString>
#include <optional>

struct FreeTdsEntry;

// What the terminal's own look at the server's encryption found. FreeTDS answers every refusal
// (a certificate that does not verify, one that expired, one for another host, a server that
// will not encrypt) with the same "Adaptive Server connection failed"; after a failed connect
// this look tells them apart. It goes as far as the driver does before the login: PRELOGIN, then
// the TLS handshake inside PRELOGIN packets, checked with the same trust settings (GnuTLS, as
// Debian's FreeTDS uses), and closes without sending a login.
struct TlsFinding
{
    enum class Verdict {
        NoAnswer,        // no TDS answer in time: nothing to add to the driver's reason
        Clear,           // neither side encrypts: the driver's reason stands
        Verified,        // encrypted, and the certificate passes every check the settings ask for
        NoEncryption,    // the server will not encrypt, and the settings require it
        Untrusted,       // the certificate does not verify against the trusted ones
        Expired,         // ... it does, but its time is over
        NotYetValid,     // ... or has not begun
        HostMismatch,    // ... and does not name the server
        HandshakeFailed, // the TLS handshake itself failed
    };
    Verdict verdict = Verdict::NoAnswer;
    // The certificate the server showed, when it showed one.
    std::optional<CertificateSummary> certificate;
    // The TLS library's words for what failed.
    QString detail;
};

// Connects to the entry's host and port and looks, within timeoutMs.
TlsFinding probeServerTls(const FreeTdsEntry& entry, const DbEngineOptions& options, int timeoutMs);

// Why FreeTDS could not load the trusted certificates of the settings, or "" when it can (and for
// "none"): a file that cannot be read, that holds no PEM certificate, or an empty system store.
QString trustFileProblem(const QString& trustFile);
