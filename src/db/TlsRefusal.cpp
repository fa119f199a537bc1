/*
 * Words the operator reads when encryption stops a connection: tlsRefusal turns a probe's verdict
 * into a DbError that names the certificate, its dates or names, says the login was not sent and
 * says what to do, or nullopt when the verdict explains nothing. settingsRefusal explains settings
 * the driver would not take, and linkWarnings lists the risks that weak encryption settings leave.
 */
#include "TlsRefusal.h"

namespace {

const QString kNotSent = QStringLiteral("; the login was not sent. ");
const QString kTrustServer = QStringLiteral("knitterm-config trust-server FILE");

QString trusted(const DbEngineOptions& options)
{
    // Any other value appears as the configured path, as written.
    if (options.trustFile.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("the system's CA store");
    }
    return options.trustFile;
}

QString shown(const TlsFinding& finding)
{
    // The probe may have seen no certificate, or one it could not read.
    return finding.certificate ? finding.certificate->brief() : QStringLiteral("unreadable");
}

} // namespace

std::optional<DbError> tlsRefusal(const TlsFinding& finding, const QString& serverLabel, const QString& host,
                                  const DbEngineOptions& options)
{
    using Verdict = TlsFinding::Verdict;
    const auto& certificate = finding.certificate;
    switch (finding.verdict) {
    case Verdict::Untrusted:
        return DbError(
            QStringLiteral("Certificate not trusted: the server %1 showed a certificate (%2) that "
                           "[Database] TrustFile (%3) does not vouch for")
                    .arg(serverLabel, shown(finding), trusted(options)) +
                kNotSent +
                QStringLiteral("Compare its fingerprint with the one on the server, then trust it: ") +
                kTrustServer + QLatin1Char('.'),
            DbError::Kind::CertificateUntrusted);
    case Verdict::Expired:
    // Both date verdicts share the kind CertificateExpired and differ only in words.
    case Verdict::NotYetValid: {
        const bool expired = finding.verdict == Verdict::Expired;
        // Expired shows the end date, not yet valid the start date; "?" when no certificate was
        // read.
        const QString moment = certificate ? CertificateSummary::timeText(expired ? certificate->notAfter
                                                                                  : certificate->notBefore)
                                           : QStringLiteral("?");
        const QString what =
            expired ? QStringLiteral(
                          "Certificate expired: the server %1 showed a certificate that expired on %2 (%3)")
                    : QStringLiteral(
                          "Certificate not yet valid: the server %1 showed a certificate valid only from %2 "
                          "(%3)");
        const QString todo =
            expired
                ? QStringLiteral("Renew it on the server, then trust the new one ([Database] TrustFile): ") +
                      kTrustServer + QLatin1Char('.')
                : QStringLiteral("Check this computer's clock and the certificate ([Database] TrustFile).");
        return DbError(what.arg(serverLabel, moment, shown(finding)) + kNotSent + todo,
                       DbError::Kind::CertificateExpired);
    }
    case Verdict::HostMismatch: {
        // Prefers the certificate's name list, then its subject, then "another host" when no
        // certificate was read.
        const QString names = certificate && !certificate->names.isEmpty()
                                  ? certificate->names.join(QStringLiteral(", "))
                                  : (certificate ? certificate->subject : QStringLiteral("another host"));
        return DbError(
            QStringLiteral("Host name mismatch: the certificate of the server %1 is for %2, not %3")
                    .arg(serverLabel, names, host) +
                kNotSent +
                QStringLiteral("Connect by a name it holds (knitterm-config write --server NAME) or give "
                               "the server a certificate for %1 ([Database] CheckHostName).")
                    .arg(host),
            DbError::Kind::HostNameMismatch);
    }
    case Verdict::NoEncryption:
        return DbError(
            QStringLiteral("Server will not encrypt: the server %1 offers no encryption, and "
                           "[Database] Encryption=%2 lets no login go without it")
                    .arg(serverLabel, options.encryption) +
                kNotSent +
                QStringLiteral("Give the server a certificate (SQL Server Configuration Manager), or "
                               "only on a network you trust set Encryption=request."),
            DbError::Kind::EncryptionRefused);
    case Verdict::HandshakeFailed:
        return DbError(QStringLiteral("Encryption failed: the TLS handshake with the server %1 failed (%2)")
                               .arg(serverLabel, finding.detail) +
                           kNotSent +
                           QStringLiteral("The server must offer TLS 1.2 ([Database] Encryption)."),
                       DbError::Kind::EncryptionFailed);
    case Verdict::NoAnswer:
    // These verdicts leave the driver's own diagnostics as the reason.
    case Verdict::Clear:
    case Verdict::Verified:
        break;
    }
    return std::nullopt;
}

DbError settingsRefusal(const DbEngineOptions& options)
{
    // "strict" in any case gets its own explanation; every other value gets the general one.
    if (options.encryption.compare(QLatin1String("strict"), Qt::CaseInsensitive) == 0) {
        return DbError(
            QStringLiteral("Settings refused: this FreeTDS does not know [Database] Encryption=strict "
                           "(TDS 8.0, FreeTDS 1.5 and later); set Encryption=require."),
            DbError::Kind::SettingsRefused);
    }
    return DbError(
        QStringLiteral("Settings refused: FreeTDS refused the connection's settings; check [Database] "
                       "TdsVersion, Encryption and TrustFile."),
        DbError::Kind::SettingsRefused);
}

QStringList linkWarnings(const DbEngineOptions& options)
{
    // Only the sqlserver engine has these settings; any other engine gets no warnings.
    if (options.engine.compare(QLatin1String("sqlserver"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    const auto is = [](const QString& value, const char* word) {
        return value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    QStringList out;
    // "off" gives one warning and skips the TrustFile one, as nothing is encrypted to check.
    if (is(options.encryption, "off")) {
        out << QStringLiteral(
            "[Database] Encryption=off: the login and every statement cross the network in the "
            "clear; set Encryption=require.");
    } else if (is(options.encryption, "request")) {
        out << QStringLiteral(
            "[Database] Encryption=request: the statements cross the network in the clear, and "
            "a server that answers without encryption gets the login barely scrambled; set "
            "Encryption=require.");
    }
    // E.g. Encryption=request with TrustFile=none gives two warnings; require with none gives one.
    if (!is(options.encryption, "off") && is(options.trustFile, "none")) {
        out << QStringLiteral(
                   "[Database] TrustFile=none: the server's certificate is not checked, so whoever "
                   "answers in the server's place gets the login; trust the server's certificate: ") +
                   kTrustServer + QLatin1Char('.');
    }
    return out;
}
