// What a server, or whoever answers in its place, sends before the login: the PRELOGIN answer and
// the certificate of the TLS handshake. Both are read without crashing, whatever the bytes.
#include "FuzzCheck.h"
#include "db/CertificateSummary.h"
#include "db/TdsPrelogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const int flag = TdsPrelogin::encryptionOf(bytes);
    // A flag is one of the answer's own bytes.
    FUZZ_CHECK(flag == -1 || (flag >= 0 && flag <= 255 && bytes.contains(char(flag))));

    if (const auto certificate = CertificateSummary::fromDer(bytes)) {
        FUZZ_CHECK(certificate->sha256.size() == 32 * 3 - 1);
        FUZZ_CHECK(certificate->der == bytes);
        FUZZ_CHECK(!certificate->brief().isEmpty());
        certificate->isFor(QStringLiteral("127.0.0.1"));
        FUZZ_CHECK(certificate->pem().startsWith("-----BEGIN CERTIFICATE-----\n"));
    }
    return 0;
}
