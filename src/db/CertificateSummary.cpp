/*
 * Parses X.509 certificates with GnuTLS into CertificateSummary values. fromDer fills every field
 * from the DER bytes. readFile collects each PEM block of a file, or the whole file read as DER
 * when it holds no block. pem, isFor and describe work only from the stored fields, and isFor
 * parses der again. Every GnuTLS certificate handle is created and released within a single call;
 * only the DER bytes are kept.
 */
#include "CertificateSummary.h"

#include <QCryptographicHash>
#include <QFile>

#include <arpa/inet.h>
#include <gnutls/x509.h>

namespace {

// A certificate file is a few kB; a CA bundle of a system a few hundred.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// The datum's buffer was allocated by GnuTLS; the text is copied out and the buffer freed, so the
// datum must not be used again.
QString datumText(gnutls_datum_t& datum)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(datum.data), int(datum.size));
    gnutls_free(datum.data);
    return text;
}

QStringList alternativeNames(gnutls_x509_crt_t crt)
{
    QStringList names;
    // Entries are fetched by index until GnuTLS reports that none are left; entries of other types
    // (mail, URI) add nothing.
    for (unsigned i = 0;; ++i) {
        char buffer[256];
        size_t size = sizeof(buffer);
        const int type = gnutls_x509_crt_get_subject_alt_name(crt, i, buffer, &size, nullptr);
        if (type == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE) {
            break;
        }
        if (type == GNUTLS_SAN_DNSNAME) {
            names << QString::fromLatin1(buffer, qsizetype(size));
        } else if (type == GNUTLS_SAN_IPADDRESS && (size == 4 || size == 16)) {
            char text[INET6_ADDRSTRLEN] = {};
            if (inet_ntop(size == 4 ? AF_INET : AF_INET6, buffer, text, sizeof(text))) {
                names << QString::fromLatin1(text);
            }
        }
    }
    return names;
}

} // namespace

std::optional<CertificateSummary> CertificateSummary::fromDer(const QByteArray& der)
{
    gnutls_x509_crt_t crt = nullptr;
    if (gnutls_x509_crt_init(&crt) < 0) {
        return std::nullopt;
    }
    // The datum points at der's own bytes without a copy; the const_cast only fits GnuTLS's
    // non-const field.
    gnutls_datum_t data{reinterpret_cast<unsigned char*>(const_cast<char*>(der.constData())),
                        unsigned(der.size())};
    std::optional<CertificateSummary> out;
    if (gnutls_x509_crt_import(crt, &data, GNUTLS_X509_FMT_DER) >= 0) {
        CertificateSummary s;
        // dn is reused: each successful call fills it anew, and datumText frees it.
        gnutls_datum_t dn{};
        if (gnutls_x509_crt_get_dn3(crt, &dn, 0) >= 0) {
            s.subject = datumText(dn);
        }
        if (gnutls_x509_crt_get_issuer_dn3(crt, &dn, 0) >= 0) {
            s.issuer = datumText(dn);
        }
        s.names = alternativeNames(crt);
        s.notBefore = QDateTime::fromSecsSinceEpoch(gnutls_x509_crt_get_activation_time(crt), Qt::UTC);
        s.notAfter = QDateTime::fromSecsSinceEpoch(gnutls_x509_crt_get_expiration_time(crt), Qt::UTC);
        // The digest covers the input bytes, shown as upper-case hex pairs joined by colons, for
        // example "AB:CD:…".
        const QByteArray digest = QCryptographicHash::hash(der, QCryptographicHash::Sha256);
        s.sha256 = QString::fromLatin1(digest.toHex(':').toUpper());
        unsigned critical = 0;
        // A positive result means the CA flag is set; zero (not a CA) and a negative result (no
        // such extension) both give false.
        s.authority = gnutls_x509_crt_get_basic_constraints(crt, &critical, nullptr, nullptr) > 0;
        s.selfIssued = gnutls_x509_crt_check_issuer(crt, crt) != 0;
        s.der = der;
        out = s;
    }
    // Reached on both the parsed and the unparsed path once init has succeeded.
    gnutls_x509_crt_deinit(crt);
    return out;
}

QList<CertificateSummary> CertificateSummary::readFile(const QString& path, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return QList<CertificateSummary>();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    }
    // Reading one byte past the limit tells a file of exactly 4 MiB (4194304 bytes) from a larger
    // one, which is refused.
    const QByteArray content = file.read(kMaxFileBytes + 1);
    if (content.size() > kMaxFileBytes) {
        return fail(QStringLiteral("%1 is larger than %2 MB; a certificate file is a few kB")
                        .arg(path)
                        .arg(kMaxFileBytes / (1024 * 1024)));
    }
    QList<CertificateSummary> out;
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    static const QByteArray end = "-----END CERTIFICATE-----";
    // Each search starts again from the previous END line, so text between blocks is ignored; a
    // BEGIN line without an END fails the whole file.
    for (qsizetype from = content.indexOf(begin); from >= 0; from = content.indexOf(begin, from)) {
        const qsizetype to = content.indexOf(end, from);
        if (to < 0) {
            return fail(QStringLiteral("%1 has a certificate without its END line").arg(path));
        }
        QByteArray body = content.mid(from + begin.size(), to - from - begin.size());
        body.removeIf([](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
        // Line breaks and blanks were stripped first, so only a character outside base64 aborts
        // the decoding, and that fails the file.
        const auto decoded = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
        const auto summary = decoded ? fromDer(*decoded) : std::nullopt;
        if (!summary) {
            return fail(QStringLiteral("%1 holds a certificate that does not parse").arg(path));
        }
        out << *summary;
        from = to;
    }
    // No PEM block was found, so the whole content is tried as a single DER certificate.
    if (out.isEmpty()) {
        if (const auto summary = fromDer(content)) {
            out << *summary;
        }
    }
    if (out.isEmpty()) {
        return fail(QStringLiteral("%1 holds no certificate (PEM or DER)").arg(path));
    }
    return out;
}

QByteArray CertificateSummary::pem() const
{
    const QByteArray base64 = der.toBase64();
    QByteArray out = "-----BEGIN CERTIFICATE-----\n";
    // 1000 DER bytes give 1336 base64 characters: 20 lines of 64 and one of 56.
    for (qsizetype i = 0; i < base64.size(); i += 64) {
        out += base64.mid(i, 64) + '\n';
    }
    return out + "-----END CERTIFICATE-----\n";
}

bool CertificateSummary::isFor(const QString& host) const
{
    gnutls_x509_crt_t crt = nullptr;
    if (gnutls_x509_crt_init(&crt) < 0) {
        return false;
    }
    gnutls_datum_t data{reinterpret_cast<unsigned char*>(const_cast<char*>(der.constData())),
                        unsigned(der.size())};
    const bool named = gnutls_x509_crt_import(crt, &data, GNUTLS_X509_FMT_DER) >= 0 &&
                       gnutls_x509_crt_check_hostname(crt, host.toUtf8().constData()) != 0;
    gnutls_x509_crt_deinit(crt);
    return named;
}

QStringList CertificateSummary::describe() const
{
    QStringList lines{QStringLiteral("Subject:  ") + subject, QStringLiteral("Issuer:   ") + issuer};
    lines << QStringLiteral("Names:    ") +
                 (names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", ")));
    lines << QStringLiteral("Valid:    %1 to %2").arg(timeText(notBefore), timeText(notAfter));
    lines << QStringLiteral("SHA-256:  ") + sha256;
    // Self-issued with the CA flag prints "(self-signed, a CA)"; a CA that is not self-issued
    // prints "(a CA)"; any other certificate adds no line.
    if (selfIssued) {
        lines << QStringLiteral("          (self-signed%1)")
                     .arg(authority ? QStringLiteral(", a CA") : QString());
    } else if (authority) {
        lines << QStringLiteral("          (a CA)");
    }
    return lines;
}

QString CertificateSummary::brief() const
{
    return QStringLiteral("%1, SHA-256 %2").arg(subject, sha256);
}

QString CertificateSummary::timeText(const QDateTime& moment)
{
    // The moment is converted to UTC first, so a local time is shown as its UTC equivalent.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}
