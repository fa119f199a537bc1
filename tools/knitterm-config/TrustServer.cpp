/*
 * Shows the certificates in a file and checks the first one's validity period. When host names are
 * checked, it also checks whether that certificate names the host the terminal connects to. After
 * a typed yes, it writes all the certificates as the trusted-server file, sets [Database]
 * TrustFile to it, and sets Encryption=require unless encryption is already strict. It then
 * reloads the settings to confirm the change, and refreshes the report data source when a
 * connection file exists. It returns 0 when the trust was written and 1 when the answer is not yes
 * or a step fails.
 */
#include "TrustServer.h"

#include "SettingsEdit.h"
#include "config/ConfigFileAccess.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "config/DsnRegistration.h"
#include "db/CertificateSummary.h"
#include "db/FreeTdsEntry.h"

#include <QDir>
#include <exception>

namespace {

// A CA bundle can hold hundreds; the first few show what it is.
constexpr int kShown = 3;

// The server the connection file names, or "" when there is none yet.
QString configuredServer()
{
    try {
        // Any exception gives an empty name, which skips the host-name check in trustServer.
        return fnConfigItem(1);
    } catch (const std::exception&) {
        return {};
    }
}

void show(const QString& file, const QList<CertificateSummary>& certificates, QTextStream& out)
{
    out << "The certificate" << (certificates.size() > 1 ? "s" : "") << " in " << file << ":\n";
    // At most kShown certificates are printed, and they are numbered only when there are several.
    // A bundle of 5 shows "Certificate 1 of 5" through "3 of 5", then "... and 2 more".
    for (qsizetype i = 0; i < certificates.size() && i < kShown; ++i) {
        if (certificates.size() > 1) {
            out << QStringLiteral("Certificate %1 of %2\n").arg(i + 1).arg(certificates.size());
        }
        for (const QString& line : certificates.at(i).describe()) {
            out << "  " << line << "\n";
        }
    }
    if (certificates.size() > kShown) {
        out << QStringLiteral("  ... and %1 more\n").arg(certificates.size() - kShown);
    }
}

} // namespace

int trustServer(const QString& configDir, const QString& file, const QString& group, QTextStream& in,
                QTextStream& out, QTextStream& err)
{
    const auto fail = [&err](const QString& message) {
        err << "knitterm-config: " << message << Qt::endl;
        return 1;
    };
    // Refuse to edit settings the terminal could not read anyway.
    DeploymentSettings settings;
    QString error;
    // The settings are loaded first, so a knitterm.ini the terminal cannot read stops the run
    // before any prompt.
    if (!DeploymentSettings::load(configDir, &settings, &error)) {
        return fail(error);
    }
    const QList<CertificateSummary> certificates = CertificateSummary::readFile(file, &error);
    // An empty list means the file could not be read, and readFile has set error.
    if (certificates.isEmpty()) {
        return fail(error);
    }
    show(file, certificates, out);
    const CertificateSummary& first = certificates.first();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Only the first certificate's dates are checked, against the current UTC time.
    if (now > first.notAfter) {
        return fail(QStringLiteral("this certificate expired on %1; get the server's current one")
                        .arg(CertificateSummary::timeText(first.notAfter)));
    }
    if (now < first.notBefore) {
        return fail(QStringLiteral("this certificate is valid only from %1; check this computer's clock")
                        .arg(CertificateSummary::timeText(first.notBefore)));
    }
    if (const QString server = configuredServer();
        !server.isEmpty() && settings.database.checkHostName && !first.authority) {
        const auto entry = freeTdsEntry(server, settings.database, nullptr);
        if (entry && !first.isFor(entry->host)) {
            out << "The terminal connects to " << entry->host
                << ", which this certificate does not name: the host-name check ([Database] CheckHostName) "
                   "will refuse it. Connect by one of its names (knitterm-config write --server NAME).\n";
        }
    }
    out << "Compare the SHA-256 fingerprint with the server's own before you trust it." << Qt::endl;
    err << "Trust this for the terminal's connection to SQL Server? Type yes: " << Qt::flush;
    // Any answer other than yes, ignoring case and surrounding spaces, leaves everything as it
    // was.
    if (in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0) {
        out << "Nothing changed." << Qt::endl;
        return 1;
    }

    std::optional<gid_t> gid = ConfigFileAccess::groupOf(configDir);
    // A named group replaces the directory's group. A name that does not resolve stops the run
    // before anything is written.
    if (!group.isEmpty() && !(gid = ConfigFileAccess::groupId(group, &error))) {
        return fail(error);
    }
    const QString path = QDir(configDir).filePath(QString::fromLatin1(kTrustedServerFile));
    QByteArray pem;
    // Every certificate in the file goes into the trust file, not only those shown.
    for (const CertificateSummary& c : certificates) {
        pem += c.pem();
    }
    if (!ConfigFileAccess::write(path, pem, gid, ConfigFileAccess::kGroupReadable, &error)) {
        return fail(error);
    }
    QList<SettingValue> values{
        {QStringLiteral("Database"), QStringLiteral("TrustFile"), QString::fromLatin1(kTrustedServerFile)}};
    if (settings.database.encryption != QLatin1String("strict")) {
        values.append({QStringLiteral("Database"), QStringLiteral("Encryption"), QStringLiteral("require")});
    }
    DeploymentSettings after;
    // The settings are read back, and TrustFile must resolve to the path just written. A mismatch
    // is reported like a failed write.
    if (!editSettings(configDir, values, &error) || !DeploymentSettings::load(configDir, &after, &error) ||
        after.database.trustFile != path) {
        return fail(QStringLiteral("knitterm.ini in %1 was not set: %2").arg(configDir, error));
    }
    out << "Wrote " << path << "; [Database] TrustFile=" << kTrustedServerFile
        << ", Encryption=" << after.database.encryption << " in knitterm.ini.\n";
    // Report programs reach the server as the terminal does.
    try {
        // Failing to write the data-source files is only reported. The result stays 0, because the
        // trust file and knitterm.ini are already set.
        const DsnFields fields{fnConfigItem(1), fnConfigItem(2), fnConfigItem(4)};
        if (fnRegisterDsnFiles(after, fields)) {
            out << "The report data source and its FreeTDS entry [" << fields.server << "] in "
                << after.freeTdsConf << " have them too.\n";
        } else {
            out << "The report data source could not be written (" << after.odbcIni << ", "
                << after.freeTdsConf << "); the terminal does not need it.\n";
        }
    } catch (const std::exception&) {
        // No connection file yet: knitterm-config write comes later.
    }
    out << "The terminal checks the server against it from its next start." << Qt::endl;
    return 0;
}
